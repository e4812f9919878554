/*
 * Checks CLogoPicture and CLinkStatic. For CLogoPicture the tests cover loading from files that
 * may or may not be readable pictures, pixel size against device resolution, fitting a picture
 * into a box and drawing it. For CLinkStatic they cover deciding which addresses may be opened,
 * opening through an injected opener, reporting failures and deriving text and address from each
 * other. The fixture writes a 40 x 20 red PNG into a fresh temporary folder and removes the folder
 * afterwards.
 */
#include "graphics/LinkStatic.h"
#include "graphics/LogoPicture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QUrl>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace rg {
namespace {

namespace fs = std::filesystem;

class LogoPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing X characters in place, so the pattern must be a writable
        // array. It returns nullptr on failure.
        char pattern[] = "/tmp/rg_logo_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(QColor(200, 0, 0));
        // The target images below use the same resolution, so the logo maps one to one onto their
        // pixels.
        logo.setDotsPerMeterX(3780); // 96 dpi
        logo.setDotsPerMeterY(3780);
        png_ = folder_ / "logo.png";
        ASSERT_TRUE(logo.save(QString::fromStdString(png_.string()), "PNG"));
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps teardown from throwing when the folder is already gone.
        fs::remove_all(folder_, ec);
    }
    fs::path folder_;
    fs::path png_;
};

TEST_F(LogoPictureTest, LoadsReadablePicturesAndStaysEmptyOtherwise) {
    CLogoPicture logo;
    EXPECT_FALSE(logo.HasPicture());
    EXPECT_EQ(logo.GetPixelSize(), QSize(0, 0));
    ASSERT_TRUE(logo.LoadFromFile(png_));
    EXPECT_TRUE(logo.HasPicture());

    const fs::path garbage = folder_ / "garbage.jpg";
    std::ofstream(garbage) << "0123456789";
    // A failed load also discards the picture loaded before it, as the next line checks.
    EXPECT_FALSE(logo.LoadFromFile(garbage));
    EXPECT_FALSE(logo.HasPicture()) << "rejected content leaves no picture";

    ASSERT_TRUE(logo.LoadFromFile(png_));
    EXPECT_FALSE(logo.LoadFromFile(folder_ / "missing.png"));
    EXPECT_FALSE(logo.HasPicture()) << "a missing file leaves no logo";
    EXPECT_FALSE(logo.LoadFromFile(folder_)) << "a folder is no picture";
    // Opening a FIFO for reading would wait for a writer. The load must return false instead of
    // hanging the test.
    ASSERT_EQ(::mkfifo((folder_ / "fifo.png").c_str(), 0600), 0);
    EXPECT_FALSE(logo.LoadFromFile(folder_ / "fifo.png")) << "a FIFO must not block the load";
}

TEST_F(LogoPictureTest, PixelSizeFollowsTheDeviceResolution) {
    CLogoPicture logo;
    ASSERT_TRUE(logo.LoadFromFile(png_));
    QImage screen(10, 10, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    EXPECT_EQ(logo.GetPixelSize(&screen), QSize(40, 20));
    QImage printer(10, 10, QImage::Format_RGB32);
    printer.setDotsPerMeterX(3780 * 2);
    printer.setDotsPerMeterY(3780 * 2);
    // Pixel size scales with the device resolution over the picture's own: doubling the dots per
    // metre turns 40 x 20 into 80 x 40.
    EXPECT_EQ(logo.GetPixelSize(&printer), QSize(80, 40));
}

TEST(LogoPicture, FittedRectangleKeepsTheAspectAndCentres) {
    // Rectangles are left, top, right, bottom. A 400 x 100 picture in a 200 x 100 box scales to
    // 200 x 50, leaving 50 spare rows split 25 above and 25 below.
    struct Case { int w, h; GraphRect box, expected; };
    const Case cases[] = {
        {400, 100, {0, 0, 200, 100}, {0, 25, 200, 75}},     // twice as wide as the box: full width
        {100, 100, {0, 0, 200, 100}, {50, 0, 150, 100}},    // full height, centred horizontally
        {100, 100, {10, 20, 211, 120}, {60, 20, 160, 120}}, // odd spare width halves down
        {30, 70, {0, 0, 100, 100}, {29, 0, 71, 100}},       // width 30 x 100/70 truncated to 42
        {0, 70, {0, 0, 100, 100}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLogoPicture::FittedRect(c.w, c.h, c.box), c.expected) << c.w << "x" << c.h;
    }
}

TEST_F(LogoPictureTest, DrawFittedPaintsInsideTheBoxOnly) {
    CLogoPicture logo;
    QImage target(300, 100, QImage::Format_RGB32);
    target.setDotsPerMeterX(3780);
    target.setDotsPerMeterY(3780);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        // With no picture loaded nothing is drawn and the call reports false.
        EXPECT_FALSE(logo.DrawFitted(painter, {0, 0, 200, 50}));
        ASSERT_TRUE(logo.LoadFromFile(png_));
        EXPECT_TRUE(logo.DrawFitted(painter, {0, 0, 200, 50})); // 40 x 20 -> 100 x 50 at x 50
    }
    // The sample points lie at the centre of the drawn area, left and right of its 50 to 150 span,
    // and below its 50-pixel height.
    EXPECT_EQ(target.pixel(100, 25), qRgb(200, 0, 0));
    EXPECT_EQ(target.pixel(20, 25), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(180, 25), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(100, 70), qRgb(255, 255, 255));
}

// Only http and https with a host are accepted, and the scheme is matched without regard to case.
// A leading blank, a blank inside the host or an empty host makes the address refused.
TEST(LinkStatic, OnlyHttpAndHttpsAddressesAreOpenable) {
    struct Case { const char* address; bool ok; };
    const Case cases[] = {
        {"http://www.example.com", true},
        {"https://example.com/path?x=1#y", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"www.example.com", false},
        {"/usr/bin/xterm", false},
        {"", false},
        {"http://", false},
        {" http://example.com", false},
        {"http://exa mple.com", false},
        {"smb://server/share", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableWebAddress(QString::fromUtf8(c.address)), c.ok) << c.address;
}

TEST(LinkStatic, ClickOpensThroughTheDesktopAndReportsFailures) {
    CLinkStatic link;
    QList<QUrl> opened;
    bool succeed = true;
    // The injected opener records each address instead of reaching the desktop. Flipping succeed
    // makes it report failure.
    link.SetOpener([&](const QUrl& url) { opened.push_back(url); return succeed; });
    QString report;
    link.SetFailureReporter([&](const QString& text) { report = text; });
    link.m_caption = QStringLiteral("Maker's site");
    link.SetAddress(QStringLiteral("https://example.com/rugolith"));
    link.MarkVisited(false);
    link.PreSubclassWindow();
    EXPECT_EQ(link.text(), QStringLiteral("Maker's site"));
    EXPECT_TRUE(link.font().underline());
    // 0, 0, 238 is the colour before a visit; after a click the link is marked visited and turns
    // 85, 26, 139.
    EXPECT_EQ(link.CurrentColour(), QColor(0, 0, 238));

    link.OnClicked();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://example.com/rugolith"));
    EXPECT_TRUE(link.m_visited);
    EXPECT_EQ(link.CurrentColour(), QColor(85, 26, 139));
    EXPECT_TRUE(report.isEmpty());

    succeed = false;
    // An opener that fails yields the kLinkNoAssociation text through the reporter.
    link.OnClicked();
    EXPECT_EQ(report, HyperlinkFailureMessage(kLinkNoAssociation));

    // A refused scheme is rejected before the opener is called, and OpenAddress returns
    // kLinkAccessDenied directly.
    link.SetAddress(QStringLiteral("file:///bin/sh"));
    report.clear();
    link.OnClicked();
    EXPECT_EQ(opened.size(), 2) << "a refused address never reaches the desktop";
    EXPECT_EQ(report, HyperlinkFailureMessage(kLinkAccessDenied));
    EXPECT_EQ(link.OpenAddress(QStringLiteral("javascript:x")), kLinkAccessDenied);
}

TEST(LinkStatic, AttachmentSharesTextAndAddressAndEscapesTheTip) {
    CLinkStatic fromText;
    // With only text set, the text becomes the address. The tooltip must not carry the raw markup,
    // and the label shows plain text.
    fromText.setText(QStringLiteral("http://example.com/<b>"));
    fromText.PreSubclassWindow();
    EXPECT_EQ(fromText.m_address, QStringLiteral("http://example.com/<b>"));
    EXPECT_FALSE(fromText.toolTip().contains(QStringLiteral("<b>")));
    EXPECT_EQ(fromText.textFormat(), Qt::PlainText);

    CLinkStatic fromAddress;
    // With only an address set, the address becomes the shown text.
    fromAddress.m_address = QStringLiteral("https://example.org");
    fromAddress.PreSubclassWindow();
    EXPECT_EQ(fromAddress.text(), QStringLiteral("https://example.org"));
}

TEST(LinkStatic, FailureTexts) {
    EXPECT_EQ(HyperlinkFailureMessage(26).toStdString(), "Unable to open hyperlink:\n\nA sharing violation occurred. ");
    EXPECT_EQ(HyperlinkFailureMessage(0).toStdString(),
              "Unable to open hyperlink:\n\nThe operating system is out\nof memory or resources.");
    // A code without its own text falls back to a message that embeds the number.
    EXPECT_EQ(HyperlinkFailureMessage(99).toStdString(), "Unable to open hyperlink:\n\nUnknown Error (99) occurred.");
}

} // namespace
} // namespace rg

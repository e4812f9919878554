// The one-line prompt that refuses a value stays open with the reason; the two parameter file
// dialogs carry captions that say what each is for.
#include "dialogs/QtCommandDialogs.h"
#include "platform/core/TypedNumbers.h"
#include "platform/core/ScriptedHost.h"
#include "resources/DialogIds.h"
#include "tests/platform_qt/QtTestSupport.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace rg {
namespace {

class PromptAndCaptions : public test::QtTest {};

// Polls until the condition holds or a generous deadline passes.
bool WaitFor(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 30000) return false;
        QTest::qWait(5);
    }
    return true;
}

TEST_F(PromptAndCaptions, ARefusedValueKeepsThePromptOpenWithTheReason) {
    ScriptedHost host;
    QtCommandDialogs dialogs(nullptr, {});
    std::vector<QString> reasons;
    bool stayedOpen = false;
    QString shownAfterRefusal;
    // Drives the prompt from inside its own loop: a refused text, the message, then a good one.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(WaitFor([] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr; }));
        QWidget* prompt = QApplication::activeModalWidget();
        auto* edit = prompt->findChild<QLineEdit*>(QString::number(ids::kTextInputValue));
        auto* ok = prompt->findChild<QPushButton*>(QString::number(ids::kOk));
        ASSERT_TRUE(edit && ok);
        for (const char* bad : {"abc", "0", "-2"}) {
            edit->setText(QString::fromLatin1(bad));
            // The message box opens inside the click; it is answered once it is up.
            QTimer::singleShot(0, [&] {
                ASSERT_TRUE(WaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                reasons.push_back(box->text());
                box->accept();
            });
            QTest::mouseClick(ok, Qt::LeftButton);
        }
        stayedOpen = prompt->isVisible();
        shownAfterRefusal = edit->text();
        edit->setText(QStringLiteral("2.5"));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    const auto answer = dialogs.PromptChecked(host, "Enter the width for Wseg (mm):", "4.0",
                                              [](const std::string& t) { return TypedNumberRefusal(t, TypedNumberRule::AboveZero); });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shownAfterRefusal, QStringLiteral("-2"));
    ASSERT_EQ(reasons.size(), 3u);
    for (const QString& r : reasons) EXPECT_EQ(r, QString::fromUtf8(kEnterNumberAboveZeroText));
    EXPECT_EQ(answer, std::optional<std::string>("2.5"));
}

TEST_F(PromptAndCaptions, AnUnattendedPromptShowsNothing) {
    ScriptedHost host;
    host.SetUnattendedPredicate([] { return true; });
    QtCommandDialogs dialogs(nullptr, {});
    EXPECT_EQ(dialogs.PromptChecked(host, "p", "1", nullptr), std::nullopt);
}

TEST_F(PromptAndCaptions, TheParameterFileDialogsSayWhatTheyAreFor) {
    std::vector<QString> captions;
    FileDialogs files;
    files.appendFile = [&](QWidget*, const QString& caption, const std::string&, const std::string&, const QString&) {
        captions.push_back(caption);
        return std::string("/x/p.csv");
    };
    QtCommandDialogs dialogs(nullptr, files);
    EXPECT_EQ(dialogs.ChooseParameterExportFile("Rugolith.csv"), std::optional<std::string>("/x/p.csv"));
    EXPECT_EQ(dialogs.ChooseParameterFile("Rugolith.csv"), std::optional<std::string>("/x/p.csv"));
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("Export Parameters As"),
                                              QStringLiteral("Auto Export After Loading")}));
}

} // namespace
} // namespace rg

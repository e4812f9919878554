#include "dialogs/BearingRatioPictures.h"

#include "dialogs/DialogKit.h"
#include "graphics/GraphPrimitives.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace rg {

namespace {

constexpr int kSamples = 240;
// Material ratios of the marked levels: the offset that fixes the reference level, the level a
// depth below it, and the level a height above the mean line.
constexpr double kOffsetRatio = 0.08;
constexpr double kDepthLevelRatio = 0.55;
constexpr double kHeightLevelRatio = 0.3;

const QColor kProfileColour{0, 0, 0};
const QColor kReferenceColour{0, 0, 160};
const QColor kLevelColour{192, 0, 0};
const QColor kGuideColour{128, 128, 128};

// A profile of a few waves with finer roughness on them.
double ProfileHeight(double t) {
    const double pi2 = 2.0 * std::numbers::pi;
    return 0.5 * std::sin(pi2 * 3.2 * t) + 0.2 * std::sin(pi2 * 17.0 * t + 1.0) + 0.1 * std::sin(pi2 * 41.0 * t + 2.0);
}

struct Picture {
    std::array<double, kSamples> heights{};
    std::array<double, kSamples> sorted{};  // highest first: the material-ratio curve
    double top = 1.0, bottom = -1.0;

    Picture() {
        for (int i = 0; i < kSamples; ++i) heights[i] = ProfileHeight(double(i) / (kSamples - 1));
        sorted = heights;
        std::sort(sorted.begin(), sorted.end(), std::greater<double>());
        top = sorted.front();
        bottom = sorted.back();
    }
    // The height whose material ratio is the given fraction.
    double LevelAt(double ratio) const {
        return sorted[std::clamp(static_cast<int>(ratio * (kSamples - 1) + 0.5), 0, kSamples - 1)];
    }
};

void DrawArrowHead(QPainter& painter, int x, int y, int size, bool up) {
    const int d = up ? size : -size;
    painter.drawPolygon(QPolygon({QPoint(x, y), QPoint(x - size / 2, y + d), QPoint(x + size / 2, y + d)}));
}

// The text on a white patch, so that the lines under it stay readable around it.
void Label(QPainter& painter, int x, int y, const QString& text, HAlign h, VAlign v) {
    const QFontMetrics fm(painter.font(), painter.device());
    const int width = fm.horizontalAdvance(text);
    int left = x;
    if (h == HAlign::Centre) left -= width / 2;
    else if (h == HAlign::Right) left -= width;
    int top = y;
    if (v == VAlign::Baseline) top -= fm.ascent();
    else if (v == VAlign::Bottom) top -= fm.height();
    painter.fillRect(QRect(left - 1, top, width + 2, fm.height()), Qt::white);
    DrawAlignedText(painter, x, y, text, h, v);
}

} // namespace

QStringList BearingRatioPictureLabels(BearingRatioPictureKind kind, const QString& ratioName) {
    if (kind == BearingRatioPictureKind::DepthBelowReference)
        return {ratioName + QStringLiteral("0"), QStringLiteral("Depth"), ratioName, QStringLiteral("%")};
    return {QStringLiteral("Mean line"), QStringLiteral("Height"), ratioName, QStringLiteral("%")};
}

void DrawBearingRatioPicture(QPainter& painter, const QRect& rect, BearingRatioPictureKind kind,
                             const QString& ratioName) {
    static const Picture picture;
    const QStringList labels = BearingRatioPictureLabels(kind, ratioName);
    painter.save();
    // Straight lines crisp, the profile and its curve smooth.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, Qt::white);
    const int w = rect.width();
    const int h = rect.height();
    const int fontHeight = std::max(8, h / 10);
    painter.setFont(MakeArialFont(fontHeight));
    const int margin = std::max(2, h / 16);
    const int head = std::max(4, fontHeight / 2);

    // The profile on the left; between it and its material-ratio curve on the right the arrow of
    // the depth or height with its name; one height axis for all.
    const int x0 = rect.left() + margin, x1 = rect.left() + w * 48 / 100;
    const int arrowX = x1 + head;
    const int x2 = arrowX + head + TextWidth(painter, labels[1]) + margin;
    const int x3 = rect.right() - margin - TextWidth(painter, labels[3]) - 2;
    const int y0 = rect.top() + margin + fontHeight, y1 = rect.bottom() - margin - fontHeight - 2;
    const auto row = [&](double z) {
        return static_cast<int>(std::lround(y0 + (picture.top - z) / (picture.top - picture.bottom) * (y1 - y0)));
    };
    const auto ratioColumn = [&](double ratio) { return static_cast<int>(std::lround(x2 + ratio * (x3 - x2))); };

    QPolygon profile, curve;
    for (int i = 0; i < kSamples; ++i) {
        profile << QPoint(static_cast<int>(std::lround(x0 + double(i) / (kSamples - 1) * (x1 - x0))), row(picture.heights[i]));
        curve << QPoint(ratioColumn(double(i) / (kSamples - 1)), row(picture.sorted[i]));
    }
    const int line = std::max(1, h / 90);
    painter.setPen(QPen(kGuideColour, line));
    painter.drawLine(x2, y0, x2, y1);  // the ratio axis: 0 % at the top left, 100 % along the bottom
    painter.drawLine(x2, y1, x3, y1);
    painter.setPen(QPen(kProfileColour, line));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPolyline(profile);
    painter.drawPolyline(curve);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const bool depth = kind == BearingRatioPictureKind::DepthBelowReference;
    const double referenceLevel = depth ? picture.LevelAt(kOffsetRatio) : 0.0;
    const double levelRatio = depth ? kDepthLevelRatio : kHeightLevelRatio;
    const double level = picture.LevelAt(levelRatio);
    const int referenceRow = row(referenceLevel);
    const int levelRow = row(level);

    // The reference: the level of the offset ratio, or the mean line.
    painter.setPen(QPen(depth ? kReferenceColour : kProfileColour, line, depth ? Qt::DashLine : Qt::DashDotLine));
    painter.drawLine(x0, referenceRow, x3, referenceRow);
    // The row's level.
    painter.setPen(QPen(kLevelColour, line * 2));
    painter.drawLine(x0, levelRow, x3, levelRow);

    // The depth or height between them.
    painter.setPen(QPen(kLevelColour, line));
    painter.setBrush(kLevelColour);
    painter.drawLine(arrowX, referenceRow, arrowX, levelRow);
    const bool down = levelRow > referenceRow;
    DrawArrowHead(painter, arrowX, levelRow, head, !down);
    DrawArrowHead(painter, arrowX, referenceRow, head, down);
    painter.setBrush(Qt::NoBrush);

    // The ratio read off the curve at the level, and the offset ratio of the reference.
    painter.setPen(QPen(kGuideColour, line, Qt::DotLine));
    const int levelColumn = ratioColumn(levelRatio);
    painter.drawLine(levelColumn, levelRow, levelColumn, y1);
    if (depth) painter.drawLine(ratioColumn(kOffsetRatio), referenceRow, ratioColumn(kOffsetRatio), y1);

    painter.setPen(depth ? kReferenceColour : kProfileColour);
    Label(painter, x0, referenceRow - line - 1, labels[0], HAlign::Left, VAlign::Bottom);
    painter.setPen(kLevelColour);
    Label(painter, arrowX + head, (referenceRow + levelRow) / 2 + fontHeight / 3, labels[1], HAlign::Left,
          VAlign::Baseline);
    Label(painter, levelColumn, y1 + 2, labels[2], HAlign::Centre, VAlign::Top);
    painter.setPen(kProfileColour);
    DrawAlignedText(painter, x3 + 2, y1 + 2, labels[3], HAlign::Left, VAlign::Top);
    painter.restore();
}

CBearingRatioPicture::CBearingRatioPicture(BearingRatioPictureKind kind, const QString& ratioName, QWidget* parent)
    : QWidget(parent), kind_(kind), ratioName_(ratioName) {
    SetControlId(this, kind == BearingRatioPictureKind::DepthBelowReference ? kDepthPictureId : kHeightPictureId);
    setMinimumSize(sizeHint());
    setToolTip(kind == BearingRatioPictureKind::DepthBelowReference
                   ? QStringLiteral("Depth: the level lies this far below the level of the offset ratio.")
                   : QStringLiteral("Height (Mean Referenced): the level lies this far from the mean line, above it "
                                    "when positive."));
}

QSize CBearingRatioPicture::sizeHint() const {
    const int line = fontMetrics().height();
    return QSize(line * 22, line * 9);
}

void CBearingRatioPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawBearingRatioPicture(painter, rect(), kind_, ratioName_);
}

} // namespace rg

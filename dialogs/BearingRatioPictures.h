#pragma once
// The two explanatory pictures of the bearing-ratio pages: how a row's level is given. Beside a
// profile and its material-ratio curve, the first shows a level at a depth below the reference
// level that the offset ratio fixes (Pmr0 / Rmr0), the second a level at a height from the mean
// line; each reads the row's ratio (Pmr / Rmr) off the curve at that level.
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

namespace rg {

enum class BearingRatioPictureKind { DepthBelowReference, HeightFromMeanLine };

// The ids the pictures carry on their page.
inline constexpr int kDepthPictureId = 134;
inline constexpr int kHeightPictureId = 135;

// The labels of a picture, in drawing order; ratioName is "Pmr" or "Rmr".
QStringList BearingRatioPictureLabels(BearingRatioPictureKind kind, const QString& ratioName);

// Draws the picture into the rectangle (white background, the device's own resolution).
void DrawBearingRatioPicture(QPainter& painter, const QRect& rect, BearingRatioPictureKind kind,
                             const QString& ratioName);

class CBearingRatioPicture : public QWidget {
public:
    CBearingRatioPicture(BearingRatioPictureKind kind, const QString& ratioName, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    BearingRatioPictureKind Kind() const { return kind_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BearingRatioPictureKind kind_;
    QString ratioName_;
};

} // namespace rg

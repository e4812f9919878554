#pragma once
// The bar of the progress window: paints its filled part and a centred text itself, the text in
// two colours that change exactly at the bar's edge, and repaints only when the filled width
// moves by a whole pixel, so that callers may set the position in every pass of a tight loop.
#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace rg {

class CCaptionProgressCtrl : public QWidget {
public:
    explicit CCaptionProgressCtrl(QWidget* parent = nullptr);

    // Stores the position (a percentage: the bounds are fixed at 0..100) and repaints at once
    // when the filled width changed; returns the previous position.
    int SetPos(int position);
    int GetPos() const { return position_; }
    void SetStep(int step) { step_ = step; }
    int GetStep() const { return step_; }

    // The control's own text: when not empty it is shown in place of the percentage.
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetShowText(bool show);

    // The text drawn now: the caption, or "37%".
    QString DisplayText() const;
    // Filled pixels for the current position on a bar of the given width.
    int FilledWidth(int clientWidth) const;

    // Draws the whole control into the rectangle (screen, image or printer alike).
    void Paint(QPainter& painter, const QRect& client) const;

    int PaintCount() const { return paintCount_; }
    QColor BarColour() const { return barColour_; }
    QColor BackgroundColour() const { return backgroundColour_; }
    QColor TextOverBarColour() const { return textOverBarColour_; }
    QColor TextOverBackgroundColour() const { return textOverBackgroundColour_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kLower = 0;
    static constexpr int kUpper = 100;

    int position_ = 0;
    int step_ = 1;
    QString caption_;
    bool showText_ = true;
    int lastFilledWidth_ = -1;  // none measured yet
    int paintCount_ = 0;
    QColor barColour_;
    QColor backgroundColour_;
    QColor textOverBackgroundColour_;
    QColor textOverBarColour_;
};

} // namespace rg

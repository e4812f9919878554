#include "platform/qt/CaptionProgressCtrl.h"

#include "platform/core/Numbers.h"

#include <QPainter>
#include <QPalette>

namespace rg {

CCaptionProgressCtrl::CCaptionProgressCtrl(QWidget* parent) : QWidget(parent) {
    // The colours are the desktop's at construction: highlight for the bar, window background
    // for the rest, and each used for the text over the other.
    const QPalette pal = palette();
    barColour_ = pal.color(QPalette::Active, QPalette::Highlight);
    backgroundColour_ = pal.color(QPalette::Active, QPalette::Base);
    textOverBackgroundColour_ = barColour_;
    textOverBarColour_ = backgroundColour_;
    // Painting covers the whole client area; no separate erase, no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int CCaptionProgressCtrl::FilledWidth(int clientWidth) const {
    if (clientWidth <= 0) return 0;
    // Integer arithmetic: a fraction in floating point would truncate 29 % of 100 px to 28.
    long long w = static_cast<long long>(position_ - kLower) * clientWidth / (kUpper - kLower);
    if (w < 0) w = 0;
    if (w > clientWidth) w = clientWidth;
    return static_cast<int>(w);
}

int CCaptionProgressCtrl::SetPos(int position) {
    const int previous = position_;
    position_ = position;
    const int w = FilledWidth(width());
    if (w != lastFilledWidth_) {
        lastFilledWidth_ = w;
        // Synchronous: callers that never return to the event loop still see the bar move.
        repaint();
    }
    return previous;
}

void CCaptionProgressCtrl::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void CCaptionProgressCtrl::SetShowText(bool show) {
    if (show == showText_) return;
    showText_ = show;
    update();
}

QString CCaptionProgressCtrl::DisplayText() const {
    if (!caption_.isEmpty()) return caption_;
    int percent = position_ - kLower;
    if (percent < 0) percent = 0;
    if (percent > kUpper - kLower) percent = kUpper - kLower;
    return QString::fromStdString(FormatC("%d%%", percent * 100 / (kUpper - kLower)));
}

void CCaptionProgressCtrl::Paint(QPainter& painter, const QRect& client) const {
    const int filled = FilledWidth(client.width());
    const QRect barPart(client.left(), client.top(), filled, client.height());
    const QRect restPart(client.left() + filled, client.top(), client.width() - filled, client.height());
    painter.fillRect(barPart, barColour_);
    painter.fillRect(restPart, backgroundColour_);
    if (!showText_) return;
    const QString text = DisplayText();
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.save();
    painter.setFont(font());
    painter.setClipRect(barPart);
    painter.setPen(textOverBarColour_);
    painter.drawText(client, flags, text);
    painter.setClipRect(restPart);
    painter.setPen(textOverBackgroundColour_);
    painter.drawText(client, flags, text);
    painter.restore();
}

QSize CCaptionProgressCtrl::sizeHint() const { return QSize(200, fontMetrics().height() + 8); }

void CCaptionProgressCtrl::paintEvent(QPaintEvent*) {
    ++paintCount_;
    QPainter painter(this);
    Paint(painter, rect());
}

void CCaptionProgressCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    lastFilledWidth_ = -1;  // the next SetPos repaints whatever the position
}

} // namespace rg

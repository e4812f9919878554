#include "app/StatusPane.h"

#include <QPainter>

namespace rg {

namespace {
constexpr int kTextMargin = 3;  // pixels between the frame and the text on each side
}

CStatusPane::CStatusPane(const QString& sizingText, QWidget* parent) : QLabel(parent), sizingText_(sizingText) {
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CStatusPane::SetPaneText(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    setToolTip(text);
}

QSize CStatusPane::sizeHint() const {
    const int frame = 2 * frameWidth() + 2 * kTextMargin;
    return QSize(fontMetrics().horizontalAdvance(sizingText_) + frame, QLabel::sizeHint().height());
}

QSize CStatusPane::minimumSizeHint() const {
    const int frame = 2 * frameWidth() + 2 * kTextMargin;
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("...")) + frame, QLabel::minimumSizeHint().height());
}

QString CStatusPane::ShownText() const {
    const int room = contentsRect().width() - 2 * kTextMargin;
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room));
}

void CStatusPane::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);  // the sunken frame only; the text follows, cut to the room
    QPainter painter(this);
    const QRect r = contentsRect().adjusted(kTextMargin, 0, -kTextMargin, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, ShownText());
}

} // namespace rg

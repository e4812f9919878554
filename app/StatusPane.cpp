#include "app/StatusPane.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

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
    if (keepsStart_) setMinimumWidth(text.isEmpty() ? 0 : StartWidth());
    updateGeometry();  // a text longer than the sizing text widens the pane
}

void CStatusPane::SetSizedByText(bool byText) {
    if (byText == sizedByText_) return;
    sizedByText_ = byText;
    updateGeometry();
}

void CStatusPane::SetKeepsTextWhole(bool whole) {
    keepsWhole_ = whole;
    updateGeometry();
}

void CStatusPane::SetKeepsStartShown(bool keep) {
    keepsStart_ = keep;
    setMinimumWidth(keep && !text().isEmpty() ? StartWidth() : 0);
}

QSize CStatusPane::sizeHint() const {
    // An empty pane (an indicator that is off) keeps only a narrow slot, so that the message
    // pane has the room for a whole sentence.
    int width = EmptyWidth();
    if (!text().isEmpty()) width = sizedByText_ ? TextWidth(text()) : std::max(TextWidth(sizingText_), TextWidth(text()));
    return QSize(width + FrameAndMargins(), QLabel::sizeHint().height());
}

QSize CStatusPane::minimumSizeHint() const {
    int width = EmptyWidth();
    if (!text().isEmpty()) width = keepsWhole_ ? TextWidth(text()) : fontMetrics().horizontalAdvance(QStringLiteral("..."));
    return QSize(width + FrameAndMargins(), QLabel::minimumSizeHint().height());
}

int CStatusPane::FrameAndMargins() const { return 2 * frameWidth() + 2 * kTextMargin; }

int CStatusPane::StartWidth() const {
    constexpr int kLongestSubject = 48;  // characters; a longer start is cut to the first words
    constexpr int kFirstWords = 32;
    const QString whole = text();
    const int colon = static_cast<int>(whole.indexOf(QStringLiteral(": ")));
    const QString start = whole.left(colon > 0 && colon <= kLongestSubject ? colon : kFirstWords);
    if (start == whole) return TextWidth(whole) + FrameAndMargins();
    return TextWidth(start + QChar(0x2026)) + FrameAndMargins();
}

int CStatusPane::EmptyWidth() const { return fontMetrics().height() / 2; }

int CStatusPane::TextWidth(const QString& text) const {
    // Whole pixels up: a text rounded down to its advance would be cut by a pixel's fraction.
    return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + 1;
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

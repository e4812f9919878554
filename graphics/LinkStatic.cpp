/*
 * A QLabel stays passive until PreSubclassWindow runs, either called directly or on first show.
 * That call merges caption and address, underlines the font, shrinks the label to its text, and
 * sets cursor, tool tip and colour. Enter and leave events switch to the hover colour. A left
 * release inside the label calls OnClicked, which opens the address through OpenAddress and then
 * either marks the link visited or reports the failure. The opener and reporter hooks replace the
 * desktop call and the warning box. IsOpenableWebAddress gates every open attempt.
 */
#include "graphics/LinkStatic.h"

#include "platform/core/Host.h"
#include "platform/core/Numbers.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QUrl>

namespace rg {

bool IsOpenableWebAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    // Surrounding whitespace refuses the address rather than being trimmed away, so the text
    // checked is exactly the text opened.
    if (trimmed.isEmpty() || trimmed != address) return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return false;
    // The scheme is lower-cased, so "HTTPS:" is accepted as well.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    // A scheme without a host, such as "http:foo", is refused.
    return !url.host().isEmpty();
}

QString HyperlinkFailureMessage(int code) {
    const char* text = nullptr;
    switch (code) {
    case 0: text = "The operating system is out\nof memory or resources."; break;
    case 2: text = "The specified file was not found."; break;
    case 3: text = "The specified path was not found."; break;
    case 5: text = "The operating system denied\naccess to the specified file."; break;
    case 8: text = "There was not enough memory to complete the operation."; break;
    case 11: text = "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."; break;
    case 26: text = "A sharing violation occurred. "; break;
    case 27: text = "The filename association is\nincomplete or invalid."; break;
    case 28: text = "The DDE transaction could not\nbe completed because the request timed out."; break;
    case 29: text = "The DDE transaction failed."; break;
    case 30: text = "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."; break;
    case 31: text = "There is no application associated\nwith the given filename extension."; break;
    case 32: text = "The specified dynamic-link library was not found."; break;
    default: break;
    }
    // Codes missing from the table give "Unknown Error (n) occurred."; both failure codes that
    // OpenAddress returns, 5 and 31, have texts.
    const std::string detail = text ? std::string(text) : FormatC("Unknown Error (%d) occurred.", code);
    return QStringLiteral("Unable to open hyperlink:\n\n") + QString::fromStdString(detail);
}

CLinkStatic::CLinkStatic(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAutoFillBackground(false);
    // The hover colour comes from the palette's highlight at construction time and can be
    // overwritten through m_hoverColour.
    m_hoverColour = palette().color(QPalette::Highlight);
    m_linkFont = font();
}

void CLinkStatic::PreSubclassWindow() {
    attached_ = true;
    // A caption replaces the label text. An empty address takes the label text, and an empty text
    // takes the address: with text "Home" and no address, the address becomes "Home".
    if (!m_caption.isEmpty()) setText(m_caption);
    if (m_address.isEmpty()) m_address = text();
    if (text().isEmpty()) setText(m_address);
    // The font is re-read here, so a font set before attachment is kept and only the underline is
    // added.
    m_linkFont = font();
    m_linkFont.setUnderline(m_underline);
    setFont(m_linkFont);
    setCursor(Qt::PointingHandCursor);
    FitToText();
    UpdateToolTip();
    ApplyColour();
}

void CLinkStatic::SetAddress(const QString& address) {
    m_address = address;
    // Before attachment the address is only stored; PreSubclassWindow applies size and tool tip
    // later.
    if (attached_) {
        FitToText();
        UpdateToolTip();
    }
}

void CLinkStatic::MarkVisited(bool visited) {
    m_visited = visited;
    if (attached_) ApplyColour();
}

int CLinkStatic::OpenAddress(const QString& address) {
    // Anything but a web address (files, other schemes, programs) is refused, whoever set it.
    if (!IsOpenableWebAddress(address)) return kLinkAccessDenied;
    const QUrl url(address, QUrl::StrictMode);
    // The opener hook, when set, replaces the desktop call; either one only ever receives an
    // address that passed the check above.
    const bool opened = opener_ ? opener_(url) : QDesktopServices::openUrl(url);
    return opened ? kLinkOpened : kLinkNoAssociation;
}

QColor CLinkStatic::CurrentColour() const {
    if (m_mouseOver) return m_hoverColour;
    return m_visited ? m_visitedColour : m_linkColour;
}

void CLinkStatic::OnClicked() {
    const int result = OpenAddress(m_address);
    // Any result above 32 counts as success, matching kLinkOpened = 33.
    if (result > 32) {
        m_visited = true;
        ApplyColour();
        return;
    }
    const QString message = HyperlinkFailureMessage(result);
    // A reporter, when set, replaces both the beep and the modal warning.
    if (reporter_) { reporter_(message); return; }
    QApplication::beep();
    QMessageBox::warning(window(), QString::fromLatin1(kProgramTitle), message);
}

void CLinkStatic::showEvent(QShowEvent* event) {
    // Attachment happens at most once, because PreSubclassWindow sets attached_.
    if (!attached_) PreSubclassWindow();
    QLabel::showEvent(event);
}

void CLinkStatic::enterEvent(QEnterEvent* event) {
    m_mouseOver = true;
    ApplyColour();
    QLabel::enterEvent(event);
}

void CLinkStatic::leaveEvent(QEvent* event) {
    m_mouseOver = false;
    ApplyColour();
    QLabel::leaveEvent(event);
}

void CLinkStatic::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the label opens the link, so pressing and then dragging off the label
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) OnClicked();
    QLabel::mouseReleaseEvent(event);
}

void CLinkStatic::ApplyColour() {
    QPalette p = palette();
    // QLabel draws plain text in the WindowText role, so changing the palette recolours the text.
    p.setColor(QPalette::WindowText, CurrentColour());
    setPalette(p);
    update();
}

void CLinkStatic::UpdateToolTip() {
    // Escaped, so that an address is never taken as markup.
    setToolTip(m_address.isEmpty() ? QString() : QStringLiteral("<p style='white-space:pre'>") + m_address.toHtmlEscaped() + QStringLiteral("</p>"));
}

void CLinkStatic::FitToText() {
    // Example: geometry left 10, width 100, text width 40. AlignHCenter gives left 10 + 30 = 40;
    // AlignRight gives left 109 + 1 - 40 = 70; any other alignment keeps left 10. The width
    // becomes 40 in each case.
    if (!m_fitToText) return;
    const QFontMetrics fm(m_linkFont);
    const QSize textSize(fm.horizontalAdvance(text()), fm.height());
    QRect g = geometry();
    const Qt::Alignment a = alignment();
    QRect fitted = g;
    // Vertical centring moves the top by half the spare height; otherwise the top stays and only
    // the height shrinks to the text height.
    if (a & Qt::AlignVCenter) fitted.setTop(g.top() + (g.height() - textSize.height()) / 2);
    fitted.setHeight(textSize.height());
    if (a & Qt::AlignHCenter) fitted.setLeft(g.left() + (g.width() - textSize.width()) / 2);
    else if (a & Qt::AlignRight) fitted.setLeft(g.right() + 1 - textSize.width());
    fitted.setWidth(textSize.width());
    setGeometry(fitted);
}

} // namespace rg

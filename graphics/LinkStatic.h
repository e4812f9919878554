#pragma once
// A static text that behaves as a web link: underlined, coloured by state (link, visited,
// hovered), a hand cursor, the address as its tool tip, and a click that opens the address in
// the desktop's browser. Only http and https addresses are ever opened.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <functional>

class QUrl;

namespace rg {

// Result codes of OpenAddress: above 32 is success, as the callers expect.
inline constexpr int kLinkOpened = 33;
inline constexpr int kLinkAccessDenied = 5;  // the address is not an http or https address
inline constexpr int kLinkNoAssociation = 31; // the desktop could not open it

// True for a well-formed absolute http or https address with a host.
bool IsOpenableWebAddress(const QString& address);
// "Unable to open hyperlink:\n\n" followed by the text for the failure code.
QString HyperlinkFailureMessage(int code);

class CLinkStatic : public QLabel {
    Q_OBJECT
public:
    explicit CLinkStatic(QWidget* parent = nullptr);

    QString m_caption;
    QColor m_linkColour{0, 0, 238};
    QColor m_visitedColour{85, 26, 139};
    QColor m_hoverColour;
    bool m_mouseOver = false;
    bool m_visited = false;
    bool m_underline = true;
    bool m_fitToText = true;
    QString m_address;
    QFont m_linkFont;

    void SetAddress(const QString& address);
    void MarkVisited(bool visited);
    // Opens an http or https address through the desktop; kLinkOpened, or a failure code.
    int OpenAddress(const QString& address);
    // Takes over the caption and address and sets up font, size, cursor and tool tip; done
    // automatically before the control is first shown.
    void PreSubclassWindow();
    // The colour the text is drawn in now.
    QColor CurrentColour() const;

    // Test seams: the desktop opener and the failure report (a warning box by default).
    void SetOpener(std::function<bool(const QUrl&)> opener) { opener_ = std::move(opener); }
    void SetFailureReporter(std::function<void(const QString&)> reporter) { reporter_ = std::move(reporter); }

    // The click: opens m_address; marks the link visited, or reports the failure.
    void OnClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyColour();
    void FitToText();
    void UpdateToolTip();

    bool attached_ = false;
    std::function<bool(const QUrl&)> opener_;
    std::function<void(const QString&)> reporter_;
};

} // namespace rg

#pragma once
// One pane of the status bar: as wide as its sizing text, or as its text where that is longer,
// when the bar has room; narrower (with its text cut short) when it has not, so that panes never
// draw over each other at any window size. The tool tip holds the whole text. An empty pane is
// a narrow slot.
#include <QLabel>

namespace rg {

class CStatusPane : public QLabel {
    Q_OBJECT
public:
    CStatusPane(const QString& sizingText, QWidget* parent);
    void SetPaneText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as it fits the pane now.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int EmptyWidth() const;
    int TextWidth(const QString& text) const;
    QString sizingText_;
};

} // namespace rg

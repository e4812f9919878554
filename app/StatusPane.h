#pragma once
// One pane of the status bar: as wide as its sizing text when the bar has room, narrower (with
// its text cut short and shown whole in the tool tip) when it has not, so that panes never draw
// over each other at any window size.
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
    QString sizingText_;
};

} // namespace rg

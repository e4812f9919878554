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
    // While a note beside the panes needs the room, a pane is as wide as its text: the blanks of
    // its sizing text go to the note.
    void SetSizedByText(bool byText);
    // An indicator's short text stays whole: the pane never shrinks below it.
    void SetKeepsTextWhole(bool whole);
    // The message pane keeps the room for the start of its text (up to its first ": ", the file
    // a note is about, or its first words) and an ellipsis, however narrow the window.
    void SetKeepsStartShown(bool keep);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as it fits the pane now.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int EmptyWidth() const;
    int TextWidth(const QString& text) const;
    int FrameAndMargins() const;
    int StartWidth() const;
    QString sizingText_;
    bool sizedByText_ = false;
    bool keepsWhole_ = false;
    bool keepsStart_ = false;
};

} // namespace rg

#pragma once
// The up and down arrows beside an integer field, as an up-down control beside its buddy edit:
// a click (or the Up and Down keys in the field) steps the field's number by one within the
// arrows' range. The field itself stays a typed field: what the user types there is read by the
// typed-number rule when the dialog reads it, never corrected or cut to what a spin box allows.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace rg {

class SpinArrows : public QWidget {
public:
    SpinArrows(QLineEdit* buddy, QWidget* parent);
    void SetRange(int minimum, int maximum);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    // The field's number moved by steps and kept in the range; from a text that is no integer
    // a step up goes to the range's low end and a step down to its high end.
    void Step(int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* buddy_;
    int minimum_ = 0, maximum_ = 99;
};

} // namespace rg

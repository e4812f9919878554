/*
 * Steps the integer in a buddy line edit by clicks on two stacked arrow buttons or by the Up and
 * Down keys caught through an event filter on that edit. Both paths end in Step, which parses the
 * text, moves it, clamps it to the range from SetRange and writes it back selected.
 */
#include "dialogs/SpinArrows.h"

#include "dialogs/DialogKit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rg {
namespace {

QToolButton* MakeArrow(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Auto repeat keeps stepping while an arrow is held down.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);  // the keyboard stays in the field
    // Each arrow is three quarters of a text line high.
    button->setFixedHeight(parent->fontMetrics().height() * 3 / 4);
    return button;
}

} // namespace

SpinArrows::SpinArrows(QLineEdit* buddy, QWidget* parent) : QWidget(parent), buddy_(buddy) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QToolButton* up = MakeArrow(Qt::UpArrow, this);
    QToolButton* down = MakeArrow(Qt::DownArrow, this);
    layout->addWidget(up);
    layout->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    if (buddy_) buddy_->installEventFilter(this);
}

void SpinArrows::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum collapses the range, so SetRange(5, 2) gives 5..5.
    maximum_ = std::max(minimum, maximum);
}

void SpinArrows::Step(int steps) {
    if (!buddy_) return;
    int value = 0;
    // Adding in long long keeps value + steps from overflowing int before the clamp; with range
    // 0..99, "99" stepped up gives 100, clamped back to 99.
    long long moved = steps > 0 ? minimum_ : maximum_;  // from a text that is no integer
    if (ParseFieldInteger(buddy_->text(), value)) moved = static_cast<long long>(value) + steps;
    buddy_->setText(FormatFieldInteger(std::clamp<long long>(moved, minimum_, maximum_)));
    // Selecting the new text lets the next typed digits replace it.
    buddy_->selectAll();
}

bool SpinArrows::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Returning true swallows the key, so the edit never sees Up or Down itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rg

/*
 * Turns the client size and two row percentages into wanted pane sizes and restore percentages,
 * and provides the splitter that lays them out. After SetFirstPaneSize or a drag of its bar, the
 * splitter holds its first pane at a fixed share of its extent on every resize. A double click on
 * its bar puts the first pane back at a percentage of the frame's client area. Empty placeholder
 * panes come from the default factory.
 */
#include "app/PaneLayout.h"

#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace rg {

// Example with W = 800, H = 600, upper 40 and param 30, both rows split: a = 240, profileWidth =
// 560, upperRestorePercent = 70, parameterWidth = 240 and lowerRowHeight = 360.
PaneLayoutPlan PlanPaneLayout(int w, int h, int upperPercent, int paramPercent, bool upperIsSplit, bool lowerIsSplit) {
    upperPercent = std::clamp(upperPercent, 1, 99);
    paramPercent = std::clamp(paramPercent, 1, 99);
    w = std::max(w, 1);
    h = std::max(h, 1);
    PaneLayoutPlan plan;
    plan.upperRowHeight = h * upperPercent / 100;
    plan.mainRestorePercent = upperPercent;
    // Capping a at w keeps the profile width and its restore percentage from going negative when
    // the upper row is taller than the window is wide.
    const int a = std::min(plan.upperRowHeight, w);
    if (upperIsSplit) {
        plan.profileWidth = w - a;
        plan.upperRestorePercent = (w - a) * 100 / w;
    } else {
        plan.profileWidth = w;
    }
    plan.lowerRestorePercent = paramPercent;
    plan.parameterWidth = lowerIsSplit ? w * paramPercent / 100 : w;
    plan.lowerRowHeight = h * (100 - upperPercent) / 100;
    return plan;
}

namespace {

class LockableHandle : public QSplitterHandle {
public:
    LockableHandle(Qt::Orientation o, CLockableSplitterWnd* parent) : QSplitterHandle(o, parent), owner_(parent) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        owner_->RestoreSplit();
        QSplitterHandle::mouseDoubleClickEvent(event);
    }

private:
    CLockableSplitterWnd* owner_;
};

} // namespace

CLockableSplitterWnd::CLockableSplitterWnd(bool columns, std::function<QSize()> clientSize, QWidget* parent)
    : QSplitter(columns ? Qt::Horizontal : Qt::Vertical, parent), m_bColumns(columns), clientSize_(std::move(clientSize)) {
    setChildrenCollapsible(false);
    setOpaqueResize(true);
    connect(this, &QSplitter::splitterMoved, this, [this](int, int) {
        const QList<int> s = sizes();
        // The bar's width is counted in the divisor, so the share is of the whole extent, which is
        // what ApplyShare multiplies by; a zero sum is skipped to avoid dividing by zero.
        if (s.size() == 2 && s[0] + s[1] > 0) firstShare_ = double(s[0]) / double(s[0] + s[1] + handleWidth());
    });
}

// Every bar this splitter makes is a LockableHandle, so a double click anywhere on it restores the
// split.
QSplitterHandle* CLockableSplitterWnd::createHandle() { return new LockableHandle(orientation(), this); }

// Making total at least 2 keeps the clamp range 1 to total-1 non-empty. Example: first 560 of 800
// with a 5-pixel bar gives share 0.7 and sizes {560, 235}.
void CLockableSplitterWnd::SetFirstPaneSize(int first, int total) {
    total = std::max(total, 2);
    first = std::clamp(first, 1, total - 1);
    firstShare_ = double(first) / double(total);
    setSizes({first, std::max(1, total - first - handleWidth())});
}

void CLockableSplitterWnd::ApplyShare() {
    // Until a share is set (it stays negative), Qt's own resize spreading stands.
    if (count() != 2 || firstShare_ < 0.0) return;
    const int extent = m_bColumns ? width() : height();
    const int room = extent - handleWidth();
    if (room < 2) return;
    auto minimum = [this](int i) {
        const QSize m = widget(i)->minimumSizeHint().expandedTo(widget(i)->minimumSize());
        return m_bColumns ? m.width() : m.height();
    };
    // The share is of the whole extent, so the first pane gets its wanted size exactly and the
    // second (beyond the bar) the rest.
    int first = static_cast<int>(std::lround(firstShare_ * extent));
    // Each pane keeps its minimum while the room allows both.
    if (room >= minimum(0) + minimum(1)) first = std::clamp(first, minimum(0), room - minimum(1));
    // When the room cannot fit both minimums, this still leaves each pane at least one pixel.
    first = std::clamp(first, 1, room - 1);
    setSizes({first, room - first});
}

void CLockableSplitterWnd::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    // The panes keep their shares (the layout's or the user's) at any size of the window.
    ApplyShare();
}

void CLockableSplitterWnd::RestoreSplit() {
    if (count() < 2) return;
    // The percentage is taken of the frame's client extent but applied within this splitter's own
    // extent; without a client-size source, the splitter's own size is used.
    const QSize client = clientSize_ ? clientSize_() : size();
    const int extent = m_bColumns ? client.width() : client.height();
    const int first = extent * m_nRestorePercent / 100;
    const int own = m_bColumns ? width() : height();
    SetFirstPaneSize(first, own);
}

// The document is not used; every kind gets the same white 20 by 20 minimum pane and differs only
// in its object name.
QWidget* CreateDefaultPane(PaneKind kind, CRugolithDoc&, QWidget* parent) {
    auto* pane = new QWidget(parent);
    switch (kind) {
    case PaneKind::BearingRatio: pane->setObjectName(QStringLiteral("BearingRatioPane")); break;
    case PaneKind::ParameterTable: pane->setObjectName(QStringLiteral("ParameterPane")); break;
    case PaneKind::Spectrum: pane->setObjectName(QStringLiteral("SpectrumPane")); break;
    }
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Window, Qt::white);
    pane->setPalette(palette);
    pane->setAutoFillBackground(true);
    pane->setMinimumSize(20, 20);
    return pane;
}

} // namespace rg

#include "app/PaneLayout.h"

#include <QMouseEvent>
#include <QPalette>
#include <algorithm>

namespace rg {

PaneLayoutPlan PlanPaneLayout(int w, int h, int upperPercent, int paramPercent, bool upperIsSplit, bool lowerIsSplit) {
    upperPercent = std::clamp(upperPercent, 1, 99);
    paramPercent = std::clamp(paramPercent, 1, 99);
    w = std::max(w, 1);
    h = std::max(h, 1);
    PaneLayoutPlan plan;
    plan.upperRowHeight = h * upperPercent / 100;
    plan.mainRestorePercent = upperPercent;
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
}

QSplitterHandle* CLockableSplitterWnd::createHandle() { return new LockableHandle(orientation(), this); }

void CLockableSplitterWnd::RestoreSplit() {
    if (count() < 2) return;
    const QSize client = clientSize_ ? clientSize_() : size();
    const int extent = m_bColumns ? client.width() : client.height();
    const int first = extent * m_nRestorePercent / 100;
    const int own = m_bColumns ? width() : height();
    setSizes({first, std::max(1, own - first - handleWidth())});
}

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

// The frame's panes: the profile view and the result views in their splitters, rebuilt when a
// row is split or joined.
#include "app/MainFrame.h"

#include "analysis/document/RugolithDoc.h"
#include "app/RugolithView.h"
#include "app/ShellServices.h"
#include "app/views/ResultViews.h"
#include "resources/CommandIds.h"

namespace rg {

// Returns a factory that maps each PaneKind to a result view: Spectrum and BearingRatio get their
// own view, and ParameterTable falls through to the Parameters view. Every view it makes posts and
// queries commands through this frame.
PaneFactory CMainFrame::ResultPaneFactory() {
    return [this](PaneKind kind, CRugolithDoc& doc, QWidget* parent) -> QWidget* {
        ResultViewKind view = ResultViewKind::Parameters;
        if (kind == PaneKind::Spectrum) view = ResultViewKind::Spectrum;
        if (kind == PaneKind::BearingRatio) view = ResultViewKind::BearingRatio;
        // Commands the views raise run after the event that raised them, like menu commands.
        QWidget* pane = CreateResultView(view, doc, parent, [this](int id) { PostCommand(id); },
                                         [this](int id) { return QueryCommand(id); });
        // Only the spectrum view takes the frame's shared y-axis dialog; qobject_cast yields null
        // for the other views, so they are left as they are.
        if (auto* spectrum = qobject_cast<CRugolithSpectView*>(pane)) spectrum->SetYAxisDialog(axisDialogs_.yAxis);
        return pane;
    };
}

// Reads null for any kind the current layout did not build, because CreateSplitterLayout clears
// every slot before filling the ones it uses.
QWidget* CMainFrame::Pane(PaneKind kind) const { return panes_[static_cast<int>(kind)]; }

// Builds a new vertical outer splitter from the planned sizes. Row 0 holds the profile view alone,
// or an upper splitter that adds the bearing-ratio pane. Row 1 holds the parameter table alone, or
// a lower splitter that adds the spectrum. The whole layout is rebuilt on every call.
bool CMainFrame::CreateSplitterLayout() {
    const QSize client = ClientSize();
    const int w = client.width(), h = client.height();
    const PaneLayoutPlan plan =
        PlanPaneLayout(w, h, m_nUpperRowPercent, m_nParamPanePercent, settings.UpperIsSplit, settings.LowerIsSplit);
    auto clientSize = [this] { return ClientSize(); };

    auto* main = new CLockableSplitterWnd(false, clientSize);
    main->setObjectName(QString::number(ids::kMainSplitter));
    main->m_nRestorePercent = plan.mainRestorePercent;

    auto* view = new CRugolithView(doc_, &settings, &shell_.logo);
    view->SetCommandPoster([this](int id) { PostCommand(id); });
    view->SetContextCommandSink([this](int id) { ExecuteCommand(id); });
    view->SetCommandStateQuery([this](int id) { return QueryCommand(id); });
    view->SetPrinterSource([this]() -> QPrinter& { return Printer(); });
    // The spectrum pane is looked up at call time, so the profile view follows whichever layout is
    // current and gets null while the lower row is unsplit.
    view->SetSpectrumCursorSource([this]() -> const CClickableProfileGraph* {
        auto* spectrum = qobject_cast<CRugolithSpectView*>(Pane(PaneKind::Spectrum));
        return spectrum ? &spectrum->Graph() : nullptr;
    });
    view->SetAxisDialogs(axisDialogs_);
    if (openDocument_) view->SetOpenDocumentHandler(openDocument_);
    // Without this, kinds the new layout leaves out would still name views of the layout that is
    // about to be replaced.
    for (auto& pane : panes_) pane = nullptr;

    CLockableSplitterWnd* upper = nullptr;
    if (settings.UpperIsSplit) {
        upper = new CLockableSplitterWnd(true, clientSize, main);
        upper->setObjectName(QStringLiteral("UpperSplitter"));
        upper->m_nRestorePercent = plan.upperRestorePercent;
        upper->addWidget(view);
        QWidget* brc = paneFactory_(PaneKind::BearingRatio, doc_, upper);
        panes_[static_cast<int>(PaneKind::BearingRatio)] = brc;
        upper->addWidget(brc);
        // The profile gets W - a of the full width, which leaves the bearing-ratio pane about a
        // wide. For example, W = 1000 and H = 600 at 50% give a = 300 and a 700-pixel profile.
        upper->SetFirstPaneSize(plan.profileWidth, w);
        main->addWidget(upper);
    } else {
        main->addWidget(view);
    }

    CLockableSplitterWnd* lower = nullptr;
    QWidget* param = nullptr;
    if (settings.LowerIsSplit) {
        lower = new CLockableSplitterWnd(true, clientSize, main);
        lower->setObjectName(QStringLiteral("LowerSplitter"));
        lower->m_nRestorePercent = plan.lowerRestorePercent;
        param = paneFactory_(PaneKind::ParameterTable, doc_, lower);
        QWidget* spectrum = paneFactory_(PaneKind::Spectrum, doc_, lower);
        panes_[static_cast<int>(PaneKind::Spectrum)] = spectrum;
        lower->addWidget(param);
        lower->addWidget(spectrum);
        lower->SetFirstPaneSize(plan.parameterWidth, w);
        main->addWidget(lower);
    } else {
        param = paneFactory_(PaneKind::ParameterTable, doc_, main);
        main->addWidget(param);
    }
    panes_[static_cast<int>(PaneKind::ParameterTable)] = param;
    main->SetFirstPaneSize(plan.upperRowHeight, h);
    // Every pane keeps a usable size however small the window becomes.
    for (QWidget* pane : {static_cast<QWidget*>(view), panes_[0].data(), panes_[1].data(), panes_[2].data()})
        if (pane) pane->setMinimumSize(CLockableSplitterWnd::kMinPaneWidth, CLockableSplitterWnd::kMinPaneHeight);

    // The old layout (and every view in it) goes; the document stays.
    setCentralWidget(main);
    // The upper and lower splitters stay null when their row is not split, and SyncPaneLayout
    // reads that to tell the built layout apart from the settings.
    mainSplitter_ = main;
    upperSplitter_ = upper;
    lowerSplitter_ = lower;
    profileView_ = view;
    view->setFocus();
    return true;
}

// Flipping a flag always rebuilds the whole layout; UpdateAllViews then lets the newly made views
// draw the document.
void CMainFrame::TogglePane(bool upperRow) {
    if (upperRow) settings.UpperIsSplit = !settings.UpperIsSplit;
    else settings.LowerIsSplit = !settings.LowerIsSplit;
    CreateSplitterLayout();
    UpdateAllViews();
}

void CMainFrame::SyncPaneLayout() {
    // The toggle flips the flag back, so the layout ends as the settings say.
    if (settings.UpperIsSplit != (upperSplitter_ != nullptr)) {
        settings.UpperIsSplit = !settings.UpperIsSplit;
        TogglePane(true);
    }
    // Each row is checked on its own, so a change to both rows rebuilds the layout twice.
    if (settings.LowerIsSplit != (lowerSplitter_ != nullptr)) {
        settings.LowerIsSplit = !settings.LowerIsSplit;
        TogglePane(false);
    }
}

} // namespace rg

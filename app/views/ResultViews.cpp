/*
 * Builds one of the three result panes for a document and passes it the main frame's command
 * handler and state query. UpdateResultView redraws any such pane by testing for the parameter
 * table first and then for the shared graph base.
 */
#include "app/views/ResultViews.h"

#include "resources/ViewIds.h"

namespace rg {

QWidget* CreateResultView(ResultViewKind kind, CRugolithDoc& doc, QWidget* parent, ViewCommandHandler commands,
                          CommandStateQuery query) {
    switch (kind) {
    case ResultViewKind::Parameters: {
        auto* v = new CRugolithParamView(doc, parent);
        v->SetCommandHandler(std::move(commands));
        v->SetCommandStateQuery(std::move(query));
        return v;
    }
    case ResultViewKind::Spectrum: {
        auto* v = new CRugolithSpectView(doc, parent);
        v->SetCommandHandler(std::move(commands));
        v->SetCommandStateQuery(std::move(query));
        return v;
    }
    case ResultViewKind::BearingRatio: {
        auto* v = new CRugolithBRCView(doc, parent);
        // The double click on the probability plot runs the document's Rxq adjustment.
        if (commands) v->SetAdjustRxqHook([commands] { commands(view_ids::kAdjustRxqAnalysis); });
        // The hook above copies commands before this line moves it, so the hook keeps a working
        // copy; moving first would leave the hook's copy empty.
        v->SetCommandHandler(std::move(commands));
        v->SetCommandStateQuery(std::move(query));
        return v;
    }
    }
    return nullptr;
}

void UpdateResultView(QWidget* view) {
    if (auto* p = qobject_cast<CRugolithParamView*>(view)) p->OnUpdate();
    else if (auto* g = qobject_cast<CGraphViewBase*>(view)) g->OnUpdate();
}

} // namespace rg

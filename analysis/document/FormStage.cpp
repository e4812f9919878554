// Form removal by FormRemovalType. No form type has a routine here yet: every type reports
// failure and the pipeline removes the mean instead (AppliedFormType 0). The fixed-radius form
// (it may ask a question) and the asphere form (it shows a progress window) run with the wait
// cursor taken down: EndWaitCursor before the call, BeginWaitCursor after it, unless SilentMode.
#include "analysis/document/PipelineStages.h"
#include "analysis/document/RugolithDoc.h"

namespace rg::pipeline {

bool RemoveSelectedForm(CRugolithDoc& doc, int reductionStep) {
    (void)reductionStep;
    switch (doc.FormRemovalType) {
    case 6:
        // The asphere fit starts from the middle of the profile.
        doc.AsphereXMM = doc.PointCount * doc.FileSpacingUM / 2000.0;
        doc.AsphereZMM = 0.0;
        doc.AsphereTilt = 0.0;
        return false;
    default:
        return false;
    }
}

bool RemoveMeanOverRange(CRugolithDoc& doc) {
    const int n = doc.EvalCount;
    if (n <= 0) return false;
    const double* raw = doc.RawProfile + doc.EvalFirst;
    double* form = doc.FormCurve + doc.EvalFirst;
    double* residual = doc.FormRemovedProfile + doc.EvalFirst;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += raw[i];
    const double mean = sum / n;
    for (int i = 0; i < n; ++i) {
        form[i] = mean;
        residual[i] = raw[i] - mean;
    }
    doc.FormMeanUM = mean;
    doc.WorkingSpacingUM = doc.FileSpacingUM;
    return true;
}

bool FitWholeProfileArc(CRugolithDoc& doc, int reductionStep, double& centreXUM) {
    (void)doc;
    (void)reductionStep;
    centreXUM = 0.0;
    return false;
}

bool FitAsphereOverRange(CRugolithDoc& doc, int reductionStep) {
    (void)doc;
    (void)reductionStep;
    return false;
}

} // namespace rg::pipeline

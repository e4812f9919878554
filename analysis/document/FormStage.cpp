// Form removal by FormRemovalType over the evaluation range. The fixed-radius form (it may ask a
// question) and the asphere and free-form fits (they show a progress window) run with the wait
// cursor taken down.
#include "analysis/document/DocumentWorkspace.h"
#include "analysis/document/PipelineStages.h"
#include "analysis/document/RugolithDoc.h"
#include "analysis/form/ArcForms.h"
#include "analysis/form/AsphereForm.h"
#include "analysis/form/AsphereSag.h"
#include "analysis/form/FreeFormFit.h"
#include "analysis/form/LineForms.h"

#include <algorithm>
#include <cmath>

namespace rg::pipeline {

namespace {

// The buffers and common inputs of every form function, offset to the evaluation range.
struct FormCall {
    const double* raw;
    double* form;
    double* residual;
    int count;
    FormExclusion exclusion;
    bool vertical;
};

FormCall MakeCall(const CRugolithDoc& doc) {
    // MakeCall offsets every buffer by EvalFirst, so index 0 in a FormCall is the evaluation
    // range's first point. The exclusion is moved into the same frame: with EvalFirst 100 and
    // ExclusionFirst 150, exclusion.first becomes 50.
    FormCall c{doc.RawProfile + doc.EvalFirst, doc.FormCurve + doc.EvalFirst, doc.FormRemovedProfile + doc.EvalFirst,
               doc.EvalCount, {}, doc.ResidualType != 0};
    // The exclusion starts value-initialised in the brace list and is filled field by field here.
    c.exclusion.active = doc.ExclusionActive;
    c.exclusion.first = doc.ExclusionFirst - doc.EvalFirst;
    c.exclusion.last = doc.ExclusionLast - doc.EvalFirst;
    return c;
}

// Lifts the wait cursor while a form that talks to the user runs.
class WaitCursorLifted {
public:
    // The cursor is ended on construction and begun again on destruction, so it comes back on
    // every return path of the enclosing block. In SilentMode the host cursor is not touched at
    // all.
    explicit WaitCursorLifted(CRugolithDoc& doc) : doc_(doc) {
        if (!doc_.SilentMode) doc_.GetHost().EndWaitCursor();
    }
    ~WaitCursorLifted() {
        if (!doc_.SilentMode) doc_.GetHost().BeginWaitCursor();
    }
    // Copying is deleted so that one lifted cursor cannot be begun twice by two destructors.
    WaitCursorLifted(const WaitCursorLifted&) = delete;
    WaitCursorLifted& operator=(const WaitCursorLifted&) = delete;

private:
    CRugolithDoc& doc_;
};

AsphereDesign DesignOf(const CRugolithDoc& doc) {
    AsphereDesign d;
    d.CurvatureMM = doc.Asphere.C_CurvatureMM;
    d.ConicFactor = doc.Asphere.E_ConicConstant;
    // The coefficient count is clamped into 0..kAsphereMaxCoefficients. The whole coefficient
    // container is copied, whatever the count says.
    d.NumCoefficients = std::clamp(doc.Asphere.NumCoefficients, 0, kAsphereMaxCoefficients);
    std::copy(doc.Asphere.Coefficients.begin(), doc.Asphere.Coefficients.end(), d.Coefficients.begin());
    return d;
}

AsphereFitSettings FitSettingsOf(const CRugolithDoc& doc) {
    AsphereFitSettings s;
    s.RadiusMethod = doc.Asphere.RadiusMethod;
    s.AsphereXFixed = doc.Asphere.AsphereXFixed;
    s.AsphereXPositionMethod = doc.Asphere.AsphereXPositionMethod;
    s.AsphereXStartMM = doc.Asphere.AsphereXStartMM;
    return s;
}

// One asphere fit over the evaluation range; the record's curvature and the position change only
// on success.
bool FitAsphere(CRugolithDoc& doc, int step) {
    FormCall c = MakeCall(doc);
    AsphereDesign design = DesignOf(doc);
    AspherePosition position{doc.AsphereXMM, doc.AsphereZMM, doc.AsphereTilt};
    // Central discard indices are moved into the range's frame, and a negative index stays -1. For
    // example, CentralDiscardFirst 300 with EvalFirst 100 gives 200.
    const int discardFirst = doc.CentralDiscardFirst >= 0 ? doc.CentralDiscardFirst - doc.EvalFirst : -1;
    const int discardLast = doc.CentralDiscardLast >= 0 ? doc.CentralDiscardLast - doc.EvalFirst : -1;
    bool ok;
    {
        WaitCursorLifted lifted(doc);
        ok = RemoveAsphereForm(c.raw, c.form, c.residual, c.count, step, doc.FileSpacingUM, doc.WorkingSpacingUM, design,
                               FitSettingsOf(doc), position, c.vertical, doc.FilterType, doc.LcCutoffMM,
                               doc.SplineTension, discardFirst, discardLast, c.exclusion, &doc.GetHost(),
                               &doc.Workspace().form);
    }
    // On failure the document's position, tilt and curvature keep the values they had before the
    // call.
    if (!ok) return false;
    doc.AsphereXMM = position.X0MM;
    doc.AsphereZMM = position.Z0MM;
    doc.AsphereTilt = position.Tilt;
    // Only with RadiusMethod 2 does the fitted curvature replace the record's own.
    if (doc.Asphere.RadiusMethod == 2) doc.Asphere.C_CurvatureMM = design.CurvatureMM;
    return true;
}

bool RemoveLine(CRugolithDoc& doc, int step) {
    const FormCall c = MakeCall(doc);
    if (!RemoveLineForm(c.raw, c.form, c.residual, c.count, step, doc.FileSpacingUM, doc.WorkingSpacingUM,
                        doc.LineSlope, doc.LineInterceptUM, c.vertical, c.exclusion, &doc.Workspace().form))
        return false;
    // AppliedFormType is set only after the line removal succeeds.
    doc.AppliedFormType = 1;
    return true;
}

bool RemoveArc(CRugolithDoc& doc, int step) {
    const FormCall c = MakeCall(doc);
    // These are zeroed before the call because the flat-trace test below reads radiusUM after a
    // failed fit.
    double radiusUM = 0.0, centreXUM = 0.0, centreZUM = 0.0;
    if (!RemoveArcForm(c.raw, c.form, c.residual, c.count, step, doc.FileSpacingUM, doc.WorkingSpacingUM, radiusUM,
                       centreXUM, centreZUM, c.vertical, c.exclusion, &doc.Workspace().form)) {
        // The best circle of a flat trace is a straight line: what is removed is the
        // least-squares line, with the line's own results and text, not the mean with the tilt.
        return std::isinf(radiusUM) && RemoveLine(doc, step);
    }
    // The routine reports in µm and the document keeps mm: a radius of 25000 µm is stored as 25
    // mm.
    doc.ArcRadiusMM = radiusUM / 1000.0;
    doc.ArcCentreXMM = centreXUM / 1000.0;
    doc.ArcCentreZMM = centreZUM / 1000.0;
    doc.AppliedFormType = 2;
    return true;
}

} // namespace

// Dispatches on FormRemovalType 1 to 7, and any other value returns false with nothing written. On
// success a case records its own number as AppliedFormType, except an arc that falls back to a
// line.
bool RemoveSelectedForm(CRugolithDoc& doc, int reductionStep) {
    const int step = reductionStep;
    // Cases 1 and 2 build their own FormCall, while the other cases share this one.
    FormCall c = MakeCall(doc);
    FormWorkspace* ws = &doc.Workspace().form;
    switch (doc.FormRemovalType) {
    case 1: return RemoveLine(doc, step);
    case 2: return RemoveArc(doc, step);
    case 3: {
        // The fixed-radius form starts from the last arc centre, and the document gets the moved
        // centre back only on success.
        double centreXMM = doc.ArcCentreXMM, centreZMM = doc.ArcCentreZMM;
        bool ok;
        {
            WaitCursorLifted lifted(doc);
            ok = RemoveFixedRadiusForm(c.raw, c.form, c.residual, c.count, step, doc.FileSpacingUM,
                                       doc.WorkingSpacingUM, doc.FixedRadiusMM, centreXMM, centreZMM, c.vertical,
                                       c.exclusion, &doc.GetHost(), ws);
        }
        if (!ok) return false;
        doc.ArcCentreXMM = centreXMM;
        doc.ArcCentreZMM = centreZMM;
        doc.AppliedFormType = 3;
        return true;
    }
    case 4: {
        if (!RemovePolynomialForm(c.raw, c.form, c.residual, c.count, step, doc.FileSpacingUM, doc.WorkingSpacingUM,
                                  doc.PolynomialOrder, doc.PolynomialWork, kMaxProfilePoints, c.exclusion, ws))
            return false;
        // A first-order polynomial also becomes the document's line: coefficient 1 is the slope
        // and coefficient 0 the intercept.
        if (doc.PolynomialOrder == 1) {
            doc.LineSlope = doc.PolynomialWork[1];
            doc.LineInterceptUM = doc.PolynomialWork[0];
        }
        doc.AppliedFormType = 4;
        return true;
    }
    case 5:
        if (!RemoveLineSplineForm(c.raw, c.form, c.residual, c.count, step, doc.FileSpacingUM, doc.WorkingSpacingUM,
                                  doc.FormFilterCutoffMM, doc.LineSlope, doc.LineInterceptUM, doc.FormSplineRangeUM,
                                  ws))
            return false;
        doc.AppliedFormType = 5;
        return true;
    case 6:
        // The asphere fit starts from the middle of the profile.
        doc.AsphereXMM = doc.PointCount * doc.FileSpacingUM / 2000.0;
        doc.AsphereZMM = 0.0;
        doc.AsphereTilt = 0.0;
        // The start position is already in the document, so a failed fit leaves these start values
        // and not the previous results.
        if (!FitAsphere(doc, step)) return false;
        doc.AppliedFormType = 6;
        return true;
    case 7: {
        FreeFormSettings settings;
        settings.FilterType = doc.FreeFormFilterType;
        settings.FilterCutoffMM = doc.FreeFormFilterCutoffMM;
        settings.LeastSquares = doc.FreeFormIsLeastSqaures;
        settings.AllowTilt = doc.FreeFormAllowTilt;
        settings.FixedStart = doc.FreeFormFixedStart;
        settings.FirstDataPointXMM = doc.FreeFormFirstDataPointXMM;
        FreeFormMotion motion{doc.FreeFormShiftXMM, doc.FreeFormShiftZMM, doc.FreeFormAngle};
        // The capacity is the smaller of the two nominal arrays, so neither array is read past its
        // size.
        const int capacity = static_cast<int>(std::min(doc.FreeFormNominalXMM.size(), doc.FreeFormNominalZUM.size()));
        bool ok;
        {
            WaitCursorLifted lifted(doc);
            ok = RemoveFreeForm(c.raw, c.form, c.residual, c.count, step, doc.FileSpacingUM, doc.WorkingSpacingUM,
                                doc.FreeFormNominalXMM.data(), doc.FreeFormNominalZUM.data(), doc.FreeFormPoints,
                                capacity, settings, c.vertical, motion, c.exclusion, &doc.GetHost(), ws);
        }
        if (!ok) return false;
        // The shift and angle the fit settled on are kept only when it succeeded.
        doc.FreeFormShiftXMM = motion.ShiftXMM;
        doc.FreeFormShiftZMM = motion.ShiftZMM;
        doc.FreeFormAngle = motion.Angle;
        doc.AppliedFormType = 7;
        return true;
    }
    default:
        return false;
    }
}

// An empty range is refused before any buffer is touched. The mean removal uses step 0 and no
// exclusion, and it leaves AppliedFormType unchanged.
bool RemoveMeanOverRange(CRugolithDoc& doc) {
    if (doc.EvalCount <= 0) return false;
    const FormCall c = MakeCall(doc);
    return RemoveMeanForm(c.raw, c.form, c.residual, c.count, 0, doc.FileSpacingUM, doc.WorkingSpacingUM,
                          doc.FormMeanUM);
}

// The output centre is zeroed first, so a failed fit leaves 0. The exclusion is ignored here, and
// the form and residual buffers are written just as in RemoveArc.
bool FitWholeProfileArc(CRugolithDoc& doc, int reductionStep, double& centreXUM) {
    centreXUM = 0.0;
    const FormCall c = MakeCall(doc);
    double radiusUM = 0.0, centreZUM = 0.0;
    if (!RemoveArcForm(c.raw, c.form, c.residual, c.count, reductionStep, doc.FileSpacingUM, doc.WorkingSpacingUM,
                       radiusUM, centreXUM, centreZUM, c.vertical, FormExclusion{}, &doc.Workspace().form))
        return false;  // also a straight line, whose centre means nothing
    // A fit that succeeds but yields a non-finite centre also counts as a failure.
    return std::isfinite(centreXUM);
}

// Unlike case 6, the fit starts from whatever position and tilt the document holds now.
bool FitAsphereOverRange(CRugolithDoc& doc, int reductionStep) { return FitAsphere(doc, reductionStep); }

} // namespace rg::pipeline

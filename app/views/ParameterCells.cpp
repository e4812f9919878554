/*
 * Decides how each parameter cell of the result tables is formatted: its decimals, unit text, zero
 * widths, the annotation after the name, the note on an uncomputed value and tolerance
 * highlighting, and it builds the rows of the asphere result table. PlainCellRuleFor chooses the
 * metric precision by name first. For inch display it rebuilds the rule and widens the decimals
 * with ImperialDecimals, starting from that metric precision. Name tests through IsAnyOf ignore
 * case, while IsTwoRowName and AnnotationText compare exactly. FormatCellValue and FitCellValue
 * turn a chosen precision into text that fits a measured width.
 */
#include "app/views/ParameterCells.h"

#include "analysis/document/RugolithDoc.h"
#include "platform/core/DisplayPrecision.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace rg {

namespace {

// Compares letters without regard to case, passing each byte to std::tolower as unsigned char so
// that bytes above 127 are not negative; strings of different lengths never match.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool IsAnyOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (EqualsNoCase(name, n)) return true;
    return false;
}

// A name shorter than the prefix never matches, so substr never reaches past its end.
bool StartsWithNoCase(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && EqualsNoCase(name.substr(0, prefix.size()), prefix);
}

// Names starting with 'A' or whose second character is a digit 0 to 5: the small numbers.
bool IsSixDecimalName(std::string_view name) {
    if (!name.empty() && (name[0] == 'A' || name[0] == 'a')) return true;
    return name.size() >= 2 && name[1] >= '0' && name[1] <= '5';
}

// Any name other than the three tested falls to the roughness HSC height; PlainCellRuleFor calls
// this only for Pvc, Rvc, Phsc or Rhsc.
double ConstantHeightFor(std::string_view name, const CRugolithDoc& doc) {
    if (EqualsNoCase(name, "Pvc")) return doc.PrimaryVCHeight;
    if (EqualsNoCase(name, "Rvc")) return doc.RoughnessVCHeight;
    if (EqualsNoCase(name, "Phsc")) return doc.PrimaryHSCHeight;
    return doc.RoughnessHSCHeight;
}

// A setting's number in an annotation: with the decimals given while it has at most seven digits
// before the point, else in exponent form, so that no setting typed as 1e300 is drawn as a
// number of 300 digits.
std::string AnnotationNumber(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    // For example, 1.5e7 gives "1.500e+07", while 12.3456 with 2 decimals gives "12.35".
    if (std::fabs(value) >= 1.0e7) return FormatC("%.3e", value);
    return FormatC("%.*lf", decimals, value);
}

std::string RadiusText(double radiusMM, bool metric) {
    // Two decimals of the metre, millimetre or micrometre the metric text picks; in inches as
    // many decimals as carry the same (one for metres, four for millimetres, seven below).
    const double metricUnitMM = radiusMM >= 1000.0 ? 1000.0 : radiusMM >= 1.0 ? 1.0 : 0.001;
    if (!metric) {
        const int decimals = ImperialDecimals(1, 2, kViewInchPerMm * metricUnitMM);
        return "   (Radius: " + AnnotationNumber(radiusMM * kViewInchPerMm, decimals) + " in)";
    }
    if (metricUnitMM == 1000.0) return "   (Radius: " + AnnotationNumber(radiusMM * 0.001, 2) + " m)";
    if (metricUnitMM == 1.0) return "   (Radius: " + AnnotationNumber(radiusMM, 2) + " mm)";
    return "   (Radius: " + AnnotationNumber(radiusMM * 1000.0, 2) + " \u00B5m)";
}

} // namespace

PlainCellRule PlainCellRuleFor(const ParameterEntry& e, const CRugolithDoc& doc, bool metric) {
    PlainCellRule rule;
    const std::string_view name = e.Name;
    // The value and unit stay those of the metric entry unless a branch below replaces the unit.
    rule.value = e.Value;
    rule.unit = e.MetricUnit;
    // The branches are tried in order and the first match wins. That is why AR, AW, names shorter
    // than two characters and names starting with R3 get 3 decimals, although the six-decimal test
    // would otherwise claim them.
    if (IsAnyOf(name, {"Pm0", "Rm0", "Pm2", "Rm2", "Rsm", "Psm"})) {
        rule.precision = 4;
        rule.zeroWidthsLeft = 1;
    } else if (IsAnyOf(name, {"Pm4", "Rm4"})) {
        rule.precision = 5;
        rule.zeroWidthsLeft = 2;
    } else if (IsAnyOf(name, {"Ppc", "Rpc", "Wpc"})) {
        rule.precision = 3;
    } else if (IsAnyOf(name, {"Pvc", "Rvc", "Phsc", "Rhsc"})) {
        rule.precision = 0;
        // These cells show no decimals of their own; the unit column carries the constant height
        // in parentheses, so a height of 0.84 shows "(0.8)".
        rule.unit = FormatC("(%.1lf)", ConstantHeightFor(name, doc));
    } else if (IsAnyOf(name, {"AR", "AW"}) || name.size() < 2 || StartsWithNoCase(name, "R3")) {
        rule.precision = 3;
    } else if (IsSixDecimalName(name)) {
        rule.precision = 6;
        rule.nameFractionPercent = 75;
    } else {
        // A percent unit gets 2 decimals; every other unit gets 3.
        rule.precision = e.MetricUnit == "%" ? 2 : 3;
    }
    // In metric display, the exponent form keeps as many decimals as the fixed form.
    rule.exponentPrecision = rule.precision;
    if (metric) return rule;

    // The metric precision is saved before the rule is reset, because the inch decimals are
    // derived from it.
    const int metricPrecision = rule.precision;
    // The reset drops the zero widths and the name fraction set by the metric branch, so every
    // inch rule starts from the defaults with 2 decimals. Names such as Ppc, Rsm or Psm that have
    // no inch branch keep those 2 decimals before widening.
    rule = PlainCellRule{};
    rule.value = e.Value * e.InchFactor;
    rule.unit = e.InchUnit;
    rule.precision = 2;
    if (IsAnyOf(name, {"Pm0", "Rm0", "Pm2", "Rm2"})) {
        rule.precision = 4;
        rule.zeroWidthsLeft = 2;
    } else if (IsAnyOf(name, {"Pm4", "Rm4"})) {
        rule.precision = 5;
        rule.zeroWidthsLeft = 3;
    } else if (IsAnyOf(name, {"Phsc", "Rhsc"})) {
        rule.precision = 0;
        rule.unit = FormatC("(%.0lf)", ConstantHeightFor(name, doc) * kViewMicroInchPerMicron);
    } else if (IsAnyOf(name, {"Pvc", "Rvc"})) {
        rule.precision = 0;
        rule.unit = FormatC("(%.1lf)", ConstantHeightFor(name, doc) * kViewMicroInchPerMicron);
    } else if (IsSixDecimalName(name)) {
        rule.precision = 6;
        rule.nameFractionPercent = 70;
    }
    // Inches are 25.4 times coarser than millimetres: a value in inches gets the decimals that
    // carry what its metric text carries (Rsm 0.113 mm is 0.00445 in, not 0.00 in), and its
    // decimal point moves left by the digits it gains.
    const int precision = ImperialDecimals(rule.precision, metricPrecision, e.InchFactor);
    // The zero widths change by exactly the number of decimals ImperialDecimals added, or shrink
    // if it gave fewer.
    rule.zeroWidthsLeft += precision - rule.precision;
    rule.precision = precision;
    // The exponent form never shows more decimals than the metric text did.
    rule.exponentPrecision = std::min(precision, metricPrecision);
    return rule;
}

// Annotated cells take a precision that does not depend on the name: 3 decimals in metric, and
// their exponent form is capped at 3 decimals.
int AnnotatedCellPrecision(const ParameterEntry& e, bool metric) {
    return metric ? 3 : ImperialDecimals(2, 3, e.InchFactor);
}

int AnnotatedCellExponentPrecision(const ParameterEntry& e, bool metric) {
    return std::min(AnnotatedCellPrecision(e, metric), 3);
}

// Matches exactly, with case, against the 24 listed names; unlike IsAnyOf, "rsm" is not found.
bool IsTwoRowName(std::string_view name) {
    static constexpr std::array<std::string_view, 24> kNames = {
        "Wvoid", "Wvdd", "Wvddl", "Wvdc", "Wvdmp", "Wvdas", "Wvdm", "Wvda", "Wcvx", "Wcvxm", "Wcvxl", "Wc",
        "Rc",    "Ppc",  "Wpc",   "Rpc",  "Psm",   "Rsm",   "Wsm",  "Wlslp", "Weslp", "Wlslpl", "Weslpl", "Wseg"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

bool IsOutOfTolerance(bool highlightOn, bool computed, bool toleranced, bool bilateral, double value, double upper,
                      double lower) {
    // Only a computed, toleranced value with highlighting on can be out of tolerance, and the
    // lower limit counts only for bilateral tolerances. A NaN value compares false both ways, so
    // it is never flagged.
    if (!highlightOn || !computed || !toleranced) return false;
    return value > upper || (bilateral && value < lower);
}

std::string AnnotationText(std::string_view name, const CRugolithDoc& doc, bool metric) {
    // Compares exactly, with case, unlike the IsAnyOf tests.
    auto is = [&](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (is({"Wvoid", "Wvdd", "Wvddl", "Wvdc", "Wvdmp", "Wvdas", "Wvdm", "Wvda"}))
        return RadiusText(doc.ClosingRadiusForWvoid, metric);
    if (is({"Wcvx", "Wcvxm", "Wcvxl"})) return RadiusText(doc.OpeningRadiusForWcvx, metric);
    // The doubled percent sign prints a literal "%", so this reads like "   (z%: 10 l%: 50)".
    if (name == "Rc") return FormatC("   (z%%: %.0lf l%%: %.0lf)", doc.RcRzPercent, doc.RcSamplingLengthPercent);
    if (name == "Wc") return FormatC("   (z%%: %.0lf l%%: %.0lf)", doc.WcWzPercent, doc.WcSamplingLengthPercent);
    if (name == "Psm") return FormatC("   (z: %.0lf %%    l: %.0lf %%)", doc.PsmPzPercent, doc.PsmSamplingLengthPercent);
    if (name == "Wsm") return FormatC("   (z: %.0lf %%    l: %.0lf %%)", doc.WsmWzPercent, doc.WsmSamplingLengthPercent);
    if (name == "Rsm") return FormatC("   (z: %.0lf %%    l: %.0lf %%)", doc.RsmRzPercent, doc.RsmSamplingLengthPercent);
    if (is({"Ppc", "Wpc", "Rpc"})) {
        const double level = name == "Ppc" ? doc.PrimaryPcLevel : name == "Wpc" ? doc.WavinessPcLevel : doc.RoughnessPcLevel;
        // Half the level is shown as a ± band: a level of 2 µm reads "   (+/- 1.000 µm)".
        return metric ? "   (+/- " + AnnotationNumber(level * 0.5, 3) + " \u00B5m)"
                      : "   (+/- " +
                                AnnotationNumber(level * 0.5 * kViewMicroInchPerMicron,
                                                 ImperialDecimals(0, 3, kViewMicroInchPerMicron)) +
                                " \u00B5in)";
    }
    if (is({"Weslp", "Weslpl", "Wlslp", "Wlslpl"}))
        return metric ? "   (Window: " + AnnotationNumber(doc.AsphereSlopeWindowMM, 3) + " mm)"
                      : "   (Window: " +
                                AnnotationNumber(doc.AsphereSlopeWindowMM * kViewInchPerMm,
                                                 ImperialDecimals(3, 3, kViewInchPerMm)) +
                                " in)";
    if (name == "Wseg")
        // Whole inches would show typical windows (a few mm) as "0 in".
        return metric ? "   (Segment: " + AnnotationNumber(doc.WindowWidthForWseg, 1) + " mm)"
                      : "   (Segment: " +
                                AnnotationNumber(doc.WindowWidthForWseg * kViewInchPerMm,
                                                 ImperialDecimals(0, 1, kViewInchPerMm)) +
                                " in)";
    // Names without an annotation get empty text.
    return {};
}

std::string UncomputedNote(const ParameterEntry& e, const CRugolithDoc& doc) {
    // A note appears only for void and convexity parameters, only when their value is missing, and
    // only after the profiles have been filtered.
    if (e.Computed || !doc.ProfilesFiltered) return {};
    const std::string_view name = e.Name;
    const bool voids = IsAnyOf(name, {"Wvoid", "Wvdd", "Wvddl", "Wvdc", "Wvdmp", "Wvdas", "Wvdm", "Wvda"});
    const bool convexities = IsAnyOf(name, {"Wcvx", "Wcvxm", "Wcvxl"});
    if (!voids && !convexities) return {};
    const double radius = voids ? doc.ClosingRadiusForWvoid : doc.OpeningRadiusForWcvx;
    const bool envelope = voids ? doc.ClosingEnvelopeValid : doc.OpeningEnvelopeValid;
    // The checks run in order, so the first condition that fails names the cause: the waviness,
    // then the radius (a NaN radius fails the first radius test), then at least 3 roughness
    // points, then the envelope.
    if (!doc.WavinessAvailable) return "  - no waviness profile";
    if (!(radius > 0.0) || !std::isfinite(radius)) return "  - the ball radius must be above 0";
    if (doc.RoughnessCount < 3) return "  - the profile is too short";
    // With its envelope in place, only the feature means can fail: the ball found none.
    if (envelope) return voids ? "  - no void under the ball" : "  - no convexity above the ball";
    return "  - no envelope for this ball";
}

std::string BearingRatioAnnotation(const BearingRatioEntry& e, bool metric) {
    if (e.MeanReferenced) {
        const char* sign = e.DepthUM >= 0.0 ? "+" : "-";
        return metric ? FormatC("   (Mean %s %.1lf \u00B5m)", sign, std::fabs(e.DepthUM))
                      : FormatC("   (Mean %s %.0lf \u00B5in)", sign, std::fabs(e.DepthUM * kViewMicroInchPerMicron));
    }
    return metric ? FormatC("   (%.2lf \u00B5m  %.1lf %%)", e.DepthUM, e.OffsetPercent)
                  : FormatC("   (%.1lf \u00B5in  %.1lf %%)", e.DepthUM * kViewMicroInchPerMicron, e.OffsetPercent);
}

std::string HtpAnnotation(const HtpEntry& e) {
    return FormatC("   (%.1lf%%,  %.1lf%%)", e.UpperPercent, e.LowerPercent);
}

std::string FormatCellValue(double value, int precision, bool exponentForm) {
    if (!std::isfinite(value)) return "-";
    // The precision is clamped to 0..17, so a request for 20 decimals prints 17 and a negative one
    // prints none.
    const int p = std::clamp(precision, 0, 17);
    return exponentForm ? FormatC("%.*e", p, value) : FormatC("%.*lf", p, value);
}

std::string FitCellValue(double value, int precision, bool exponentForm, int exponentPrecision, int room,
                         const std::function<int(const std::string&)>& width) {
    // A non-finite value, or text that already fits, keeps its own form. Fixed text whose exponent
    // form would be no narrower also stays, even when it is too wide. Otherwise the exponent
    // decimals are dropped one by one until the text fits; if none fits, the text with 0 decimals
    // is returned.
    const std::string own = FormatCellValue(value, precision, exponentForm);
    if (!std::isfinite(value) || width(own) <= room) return own;
    const int exponentDecimals = exponentForm ? precision : exponentPrecision;
    if (!exponentForm && width(FormatCellValue(value, exponentDecimals, true)) >= width(own)) return own;
    std::string text;
    for (int decimals = std::clamp(exponentDecimals, 0, 17); decimals >= 0; --decimals) {
        text = FormatCellValue(value, decimals, true);
        // Three quarters of the width must fit, so the text may be up to a third wider than room:
        // with room 60, a width of 80 passes.
        if (width(text) * 3 / 4 <= room) break;
    }
    return text;
}

int DecimalLeadCount(const std::string& text) {
    const std::size_t dot = text.find('.');
    // Without a point, the count is one less than the length, so "1234" gives 3 and "-" gives 0.
    // With a point, it is the point's index, so "12.5" gives 2 and "1.5e+07" gives 1.
    if (dot == std::string::npos) return std::max(0, static_cast<int>(text.size()) - 1);
    return static_cast<int>(dot);
}

int AsphereResultRowCount(const CRugolithDoc& doc) {
    // The coefficient count is clamped to 0..capacity before 5 is added.
    return std::clamp(doc.Asphere.NumCoefficients, 0, kAsphereCoefficientCapacity) + 5;
}

std::vector<AsphereRow> AsphereResultRows(const CRugolithDoc& doc) {
    std::vector<AsphereRow> rows;
    auto add = [&](const char* name, double value, const char* metricUnit, const char* inchUnit, double inchFactor,
                   bool exponent = false) {
        AsphereRow row;
        // Each row is marked selected and computed regardless of the document's state.
        row.entry.Selected = true;
        row.entry.Computed = true;
        row.entry.Name = name;
        row.entry.Value = value;
        row.entry.MetricUnit = metricUnit;
        row.entry.InchUnit = inchUnit;
        row.entry.InchFactor = inchFactor;
        row.exponentForm = exponent;
        rows.push_back(std::move(row));
    };
    add("ClApDia", doc.AsphereClearApertureDiameterMM, "mm", "in", kViewInchPerMm);
    add("ClApCntr", doc.AsphereClearApertureCentralDiscardMM, "mm", "in", kViewInchPerMm);
    add(doc.Asphere.RadiusMethod == 2 ? "AsR*" : "AsR", doc.AsphereRadiusMM, "mm", "in", kViewInchPerMm);
    add("AsX", doc.AsphereXMM, "mm", "in", kViewInchPerMm);
    add("AsZ", doc.AsphereZMM, "mm", "in", kViewInchPerMm);
    // Angles and the conic terms have no inch form: factor 1 keeps inch display equal to metric.
    add("AsT", doc.AsphereTiltDegrees, "\u00B0", "\u00B0", 1.0);
    const double e = doc.Asphere.E_ConicConstant;
    switch (doc.Asphere.ConicMethod) {
    // Conic method 1 shows E − 1 as AsK, method 2 shows √(1 − E) as Ase, and any other method
    // shows E itself. For example, E = 0.75 gives AsK −0.25 or Ase 0.5.
    case 1: add("AsK", e - 1.0, "", "", 1.0); break;
    case 2: add("Ase", std::sqrt(1.0 - e), "", "", 1.0); break;  // not finite for E > 1: shown as "-"
    default: add("AsE", e, "", "", 1.0); break;
    }
    // With EvenTermsOnly, only the indices 1, 3, 5 … are listed, labelled A02, A04, A06 …. Each
    // coefficient's inch factor is 25.4 to the power of its index, so A02 has 25.4 and A04 has
    // 25.4³.
    const int count = std::clamp(doc.Asphere.NumCoefficients, 0, kAsphereCoefficientCapacity);
    const bool even = doc.Asphere.EvenTermsOnly;
    for (int i = even ? 1 : 0; i < count; i += even ? 2 : 1) {
        const std::string label = FormatC("A%02d", i + 1);
        add(label.c_str(), doc.Asphere.Coefficients[static_cast<std::size_t>(i)], "", "", std::pow(25.4, i), true);
    }
    return rows;
}

} // namespace rg

/*
 * Widget-free helpers for the profile, axis and information dialogs: a region-kind table, in-place
 * unit conversions of axis limits, and the building of the area-to-profile texts and index ranges.
 */
#include "dialogs/ProfileDialogRules.h"

#include "interfaces/DisplayUnits.h"
#include "platform/core/Numbers.h"

namespace rg {

// For example, kind 2 enables only the right discard, and kind 3 enables the valid length and the
// right discard. Any unknown kind gets the same fields as kind 4.
RegionFieldStates RegionFieldsEnabled(int kind) {
    switch (kind) {
    case 0: return {true, false, false};
    case 1: return {true, true, false};
    case 2: return {false, false, true};
    case 3: return {false, true, true};
    case 4: return {true, false, true};
    default: return {true, false, true};
    }
}

const char* LengthUnitText(bool metric) { return units::LengthUnit(metric); }
const char* HeightUnitText(bool metric) { return units::HeightUnit(metric); }

void SwitchXAxisUnits(bool wasMetric, double& maximum, double& minimum) {
    // The factor depends on the unit being left, mm to in when the dialog was metric and in to mm
    // otherwise. Both limits are scaled alike, so their order is kept.
    const double f = wasMetric ? units::kMmToIn : units::kInToMm;
    maximum *= f;
    minimum *= f;
}

void SwitchYAxisUnits(bool wasMetric, double& maximum, double& minimum, double& spacing) {
    const double f = wasMetric ? units::kUmToUin : units::kUinToUm;
    maximum *= f;
    minimum *= f;
    // The spacing is scaled by the same factor as the limits, so the range holds the same number
    // of grid lines after the switch.
    spacing *= f;
}

std::string WithoutMnemonics(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        // Each '&' is doubled, so "R&D" becomes "R&&D", which Qt shows as a literal ampersand
        // instead of a mnemonic.
        if (c == '&') out += '&';
    }
    return out;
}

AreaToProfileTexts DescribeAreaToProfile(const AreaToProfileRequest& r) {
    AreaToProfileTexts t;
    t.heading = WithoutMnemonics(r.heading);
    t.version = r.version;
    t.identification = r.identification;
    t.createDate = r.createDate;
    t.modificationDate = r.modificationDate;
    t.points = FormatC("%d", r.numberOfPoints);
    t.profiles = FormatC("%d", r.numberOfProfiles);
    t.xScale = FormatC("%.6lf", r.xScaleUm);
    t.yScale = FormatC("%.6lf", r.yScaleUm);
    t.zScale = FormatC("%.6lf", r.zScaleUm);
    // The request carries the resolution in µm already, as its label says.
    t.zResolution = r.zResolutionUm < 0.0 ? std::string("Unknown") : FormatC("%.3lf", r.zResolutionUm);
    t.compression = FormatC("%d", r.compression);
    t.dataType = FormatC("%d", r.dataType);
    // A file that reports no profiles or points still gives a range the spin boxes can hold; the
    // readers clamp what comes back.
    t.profileIndexMaximum = r.numberOfProfiles > 1 ? r.numberOfProfiles : 1;
    t.rowIndexMaximum = r.numberOfPoints > 1 ? r.numberOfPoints : 1;
    return t;
}

int DataSetChoice(int selectedRow, int itemCount) {
    // A row of -1 (nothing selected) or a row at or past itemCount both give -1.
    return selectedRow >= 0 && selectedRow < itemCount ? selectedRow : -1;
}

} // namespace rg

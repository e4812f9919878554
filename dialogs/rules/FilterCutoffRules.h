#pragma once
// The filter cutoff dialog's rules: the button texts of the two cutoff series, the bandwidth
// ratio text, which controls the choices enable, and what choosing a filter type does to the
// end-region discard.
#include <string>

namespace rg {

// Text of the λs button at a series index (0 "None", 1..6) and of the λc button (0..7), metric or
// imperial; "" for the user entries and indexes outside the series.
std::string LsButtonText(int index, bool metric);
std::string LcButtonText(int index, bool metric);
// Units of the user λs ("µm"/"µin"), of the user λc and of the discard length ("mm"/"in").
const char* LsUnitText(bool metric);
const char* LcUnitText(bool metric);

// "Open-ended" without λs, "User-selected" when either cutoff is the user's value, "Zero" for a
// ratio below 1, else the ratio λc : λs with every digit after a leading 3 made 0 ("300 : 1").
// "" while a choice lies outside its series (nothing checked).
std::string BandwidthText(int lsChoice, int lcChoice);

struct FilterCutoffEnabling {
    bool splineTension = false;  // the tension group and its two buttons
    bool halfCutoff = false;     // the "1/2 Cutoff" discard button
    bool discardLength = false;  // the other-length field
    bool userLs = false;
    bool userLc = false;
};
FilterCutoffEnabling FilterCutoffEnablingFor(int filterType, int discardChoice, int lsChoice, int lcChoice);

// Choosing Gaussian (0) or ISO 13565 (2) turns a half-cutoff discard (1) into the default (0).
int DiscardChoiceAfterFilterType(int filterType, int discardChoice);

} // namespace rg

/*
 * Supplies the filter cutoff dialog's texts and enabling from the chosen indexes. Fixed tables
 * give the button labels. The cutoff series from the command dialogs give the bandwidth ratio. The
 * filter type decides which discard and tension controls stay live.
 */
#include "dialogs/rules/FilterCutoffRules.h"

#include "interfaces/CommandDialogs.h"
#include "platform/core/Numbers.h"

#include <array>

namespace rg {
namespace {

// The blanks line the values up in the button column.
constexpr std::array<const char*, 7> kLsMetric = {"     None", "  0.25    µm", "  0.80    µm",
                                                  "  2.50    µm", "  8.00    µm", " 25.00    µm",
                                                  " 80.00    µm"};
constexpr std::array<const char*, 7> kLsImperial = {"     None", "   10 µin", "   30 µin",
                                                    "  100 µin", "  300 µin", " 1000 µin",
                                                    " 3000 µin"};
constexpr std::array<const char*, 8> kLcMetric = {" 0.0080   mm", " 0.0250   mm", " 0.0800   mm", " 0.2500   mm",
                                                  " 0.8000   mm", " 2.5000   mm", " 8.0000   mm", "25.000   mm"};
constexpr std::array<const char*, 8> kLcImperial = {"0.0003 in", "0.0010 in", "0.0030 in", "0.0100 in",
                                                    "0.0300 in", "0.1000 in", "0.3000 in", "1.0000 in"};

template <std::size_t N>
std::string Pick(const std::array<const char*, N>& texts, int index) {
    // Any index outside the table gives an empty text instead of an out-of-range read.
    return index >= 0 && index < static_cast<int>(N) ? texts[static_cast<std::size_t>(index)] : "";
}

} // namespace

std::string LsButtonText(int index, bool metric) { return Pick(metric ? kLsMetric : kLsImperial, index); }
std::string LcButtonText(int index, bool metric) { return Pick(metric ? kLcMetric : kLcImperial, index); }
const char* LsUnitText(bool metric) { return metric ? "µm" : "µin"; }
const char* LcUnitText(bool metric) { return metric ? "mm" : "in"; }

std::string BandwidthText(int lsChoice, int lcChoice) {
    // λs index 0 is tested before the range check, so no λs reads Open-ended whatever λc is.
    if (lsChoice == 0) return "Open-ended";
    if (lsChoice == kLsUserIndex || lcChoice == kLcUserIndex) return "User-selected";
    if (lsChoice < 0 || lsChoice >= static_cast<int>(kLsSeriesMM.size()) || lcChoice < 0 ||
        lcChoice >= static_cast<int>(kLcSeriesMM.size()))
        return "";
    const double ratio = kLcSeriesMM[static_cast<std::size_t>(lcChoice)] / kLsSeriesMM[static_cast<std::size_t>(lsChoice)];
    // A ratio a hair below 1, such as 0.999999999, still prints as a number; only clearly smaller
    // ratios read Zero.
    if (ratio < 0.99999999) return "Zero";
    std::string text = FormatC("%.0lf", ratio);
    // The standard ratios are 30, 100, 300 and 1000: a rounded 320 still reads 300.
    if (!text.empty() && text[0] == '3')
        for (std::size_t i = 1; i < text.size(); ++i)
            if (text[i] >= '0' && text[i] <= '9') text[i] = '0';
    return FormatC("%s : 1", text);
}

FilterCutoffEnabling FilterCutoffEnablingFor(int filterType, int discardChoice, int lsChoice, int lcChoice) {
    FilterCutoffEnabling e;
    // Tension applies to types 1 and 3; type 2 gets neither tension nor the half-cutoff button.
    e.splineTension = filterType == 1 || filterType == 3;
    e.halfCutoff = filterType == 0 || filterType == 1 || filterType == 3;
    e.discardLength = discardChoice == 3;
    e.userLs = lsChoice == kLsUserIndex;
    e.userLc = lcChoice == kLcUserIndex;
    return e;
}

int DiscardChoiceAfterFilterType(int filterType, int discardChoice) {
    // Only types 0 and 2 reset a half-cutoff choice; other types and choices pass through.
    if ((filterType == 0 || filterType == 2) && discardChoice == 1) return 0;
    return discardChoice;
}

} // namespace rg

/*
 * Routes each question a reader asks (profile pick, data-set selection, profile length,
 * area-to-profile conversion) to one of three answerers. An unattended host gets the first offered
 * answer and a log line; otherwise the context's ImporterDialogs, or for the conversion its
 * chooseAreaToProfile callback, answers. Failing those, the host's ChooseItem list and
 * typed-number prompts answer. Each dialog route notes the dialog on the host first. All routes
 * give one result shape: an entry text, an index, or false/nullopt/-1 for Cancel.
 */
#include "importers/support/ImporterDialogs.h"

#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <cmath>

namespace rg {

std::optional<std::string> PickProfileThroughHost(Host& host, const std::vector<std::string>& entries, int preselect) {
    const int chosen = host.ChooseItem("Ventaro 6/10 Profile Selection", "", entries, preselect);
    // A negative choice is Cancel; an index beyond the list is treated the same, so the caller
    // never indexes out of range.
    if (chosen < 0 || chosen >= static_cast<int>(entries.size())) return std::nullopt;
    return entries[static_cast<size_t>(chosen)];
}

int SelectDataSetThroughHost(Host& host, const std::vector<std::string>& items) {
    // This list always starts on the first item; the range check is left to SelectDataSet.
    return host.ChooseItem("Vantry Profile Selection", "", items, 0);
}

bool AskProfileLengthThroughHost(Host& host, ProfileLengthChoice& choice) {
    // Only unit 1 preselects inches; 0 and the unset -1 both preselect mm.
    const int unit = host.ChooseItem("Profile Length", "Profile Length Input", {"mm", "in"}, choice.unit == 1 ? 1 : 0);
    if (unit < 0) return false;
    const auto length =
        PromptTypedNumber(host, "Length", FormatC("%.15g", choice.length), TypedNumberRule::Any, "Profile Length");
    if (!length) return false;
    // The choice changes only after both answers; a Cancel at the length prompt leaves the unit as
    // it was.
    choice.unit = unit;
    choice.length = *length;
    return true;
}

namespace {

// A list entry as one line of the log: tabs and runs of blanks become one blank.
std::string LogText(const std::string& entry) {
    std::string text;
    for (char c : entry) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        // A blank is dropped at the start or after another blank, so "a\t\tb" becomes "a b".
        if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
        text += c;
    }
    // At most one blank can end the text, so one pop_back removes any trailing space.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

} // namespace

bool ChooseAreaToProfileThroughHost(Host& host, const AreaToProfileRequest& r, AreaToProfileChoice& choice) {
    std::string prompt = r.heading + "\n";
    prompt += "Version Number: " + r.version + "\n";
    prompt += "Manufact. Ident.: " + r.identification + "\n";
    prompt += "Create Date: " + r.createDate + "\n";
    prompt += "Modfication Date: " + r.modificationDate + "\n";
    prompt += FormatC("Number of Points: %d\nNumber of Profiles: %d\n", r.numberOfPoints, r.numberOfProfiles);
    prompt += FormatC("X Scale (\xC2\xB5m): %.6lf\nY Scale (\xC2\xB5m): %.6lf\nZ Scale (\xC2\xB5m): %.6lf\n", r.xScaleUm,
                      r.yScaleUm, r.zScaleUm);
    // A negative resolution is how the request marks it unknown.
    prompt += r.zResolutionUm < 0.0 ? std::string("Z Resolution (\xC2\xB5m): Unknown\n")
                                    : FormatC("Z Resolution (\xC2\xB5m): %.3lf\n", r.zResolutionUm);
    prompt += FormatC("Compression: %d\nData Type: %d", r.compression, r.dataType);
    const std::vector<std::string> items = {"Chain Profiles in X direction", "Chain Profiles in Y direction",
                                            "Select Single Profile in X direction",
                                            "Select Single Profile in Y direction"};
    // A remembered mode outside the four items falls back to the first item.
    const int initial = (choice.mode >= 0 && choice.mode < 4) ? choice.mode : 0;
    const int mode = host.ChooseItem("Area to Profile Conversion", prompt, items, initial);
    if (mode < 0) return false;
    choice.mode = mode;
    // Mode 2 (single profile in X) asks for a profile number and mode 3 (single profile in Y) for
    // a point number; the chaining modes need none.
    if (mode == 2) {
        const auto number = PromptTypedInteger(host, FormatC("Profile number (1:%d):", r.numberOfProfiles),
                                               FormatC("%d", choice.profileNumber), "Area to Profile Conversion");
        if (!number) return false;
        choice.profileNumber = *number;
    } else if (mode == 3) {
        const auto number = PromptTypedInteger(host, FormatC("Point number (1:%d):", r.numberOfPoints),
                                               FormatC("%d", choice.pointNumber), "Area to Profile Conversion");
        if (!number) return false;
        choice.pointNumber = *number;
    }
    return true;
}

std::optional<std::string> PickProfile(ImportContext& context, const std::vector<std::string>& entries,
                                       int preselect) {
    // An empty list returns nullopt at once, unattended or not, so no empty dialog is shown.
    if (entries.empty()) return std::nullopt;
    if (context.host.Unattended()) {
        context.host.Log("Unattended load: the first profile of the file was taken (" + LogText(entries[0]) + ").");
        // Unattended picks ignore preselect and take entry 0.
        return entries[0];
    }
    if (context.dialogs) {
        // The note comes before the dialog opens, whatever its answer.
        context.host.NoteDialogShown();
        return context.dialogs->PickProfile(entries, preselect);
    }
    return PickProfileThroughHost(context.host, entries, preselect);
}

int SelectDataSet(ImportContext& context, const std::vector<std::string>& items) {
    if (items.empty()) return -1;
    if (context.host.Unattended()) {
        context.host.Log("Unattended load: the first data set of the index was taken (" + LogText(items[0]) + ").");
        return 0;
    }
    if (context.dialogs) context.host.NoteDialogShown();
    const int chosen = context.dialogs ? context.dialogs->SelectDataSet(items)
                                       : SelectDataSetThroughHost(context.host, items);
    // A dialog answer outside the list becomes -1, the same as Cancel.
    return chosen >= 0 && chosen < static_cast<int>(items.size()) ? chosen : -1;
}

bool AskProfileLength(ImportContext& context, ProfileLengthChoice& choice) {
    if (context.host.Unattended()) {
        // The length the dialog shows, in the unit it shows; none worth taking is a Cancel (an
        // unusable length would only be offered again).
        if (!(choice.length > 0.0) || !std::isfinite(choice.length)) return false;
        // A unit that is unset or unknown is logged and returned as mm.
        if (choice.unit != 0 && choice.unit != 1) choice.unit = 0;
        context.host.Log(FormatC(choice.unit == 1 ? "Unattended load: the profile length %.4f in was taken."
                                                  : "Unattended load: the profile length %.3f mm was taken.",
                                 choice.length));
        return true;
    }
    if (context.dialogs) {
        context.host.NoteDialogShown();
        return context.dialogs->AskProfileLength(choice);
    }
    return AskProfileLengthThroughHost(context.host, choice);
}

bool ChooseAreaToProfile(ImportContext& context, const AreaToProfileRequest& request, AreaToProfileChoice& choice) {
    if (context.host.Unattended()) {
        // The whole choice is replaced, so numbers remembered from an earlier load are not kept.
        choice = AreaToProfileChoice{2, 1, 1};
        context.host.Log("Unattended load: the single profile in X direction, row 1, was taken.");
        return true;
    }
    // The reader's window asks the user, whichever shows it.
    if (context.chooseAreaToProfile || context.dialogs) context.host.NoteDialogShown();
    if (context.chooseAreaToProfile) return context.chooseAreaToProfile(context.host, request, choice);
    if (context.dialogs) return context.dialogs->ChooseAreaToProfile(request, choice);
    return ChooseAreaToProfileThroughHost(context.host, request, choice);
}

} // namespace rg

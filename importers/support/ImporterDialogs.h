#pragma once
// The dialogs a reader may open: the profile pick list, the data-set selection list, the profile
// length question and the area-to-profile conversion. The shell gives the importers an
// implementation with real windows; without one (tests, the job instance) each question goes
// through the host's list and prompt. While the host is unattended nothing is asked: each
// question takes the answer the dialog offers first (the first entry of a list, the single
// profile in X direction at row 1, the length shown) and the host's log says what was taken, so
// that jobs and batches read multi-profile files as the user would by pressing OK.
#include "importers/ReaderCall.h"

#include <optional>
#include <string>
#include <vector>

namespace rg {

// What the profile length question shows and returns.
struct ProfileLengthChoice {
    double length = 0.0;  // in the chosen unit
    int unit = -1;        // 0 mm, 1 in, -1 none chosen
};

class ImporterDialogs {
public:
    virtual ~ImporterDialogs() = default;
    // The profile pick list ("Ventaro 6/10 Profile Selection"): the chosen entry's text (the
    // list sorts its entries, so the text, not a position, identifies the choice); nullopt on
    // Cancel.
    virtual std::optional<std::string> PickProfile(const std::vector<std::string>& entries, int preselect) = 0;
    // The data-set selection list ("Vantry Profile Selection"): the chosen index, -1 on Cancel
    // or when nothing is selected.
    virtual int SelectDataSet(const std::vector<std::string>& items) = 0;
    // The profile length question; false on Cancel.
    virtual bool AskProfileLength(ProfileLengthChoice& choice) = 0;
    // The area-to-profile conversion; false on Cancel.
    virtual bool ChooseAreaToProfile(const AreaToProfileRequest& request, AreaToProfileChoice& choice) = 0;
};

// The same questions through the host's list and prompt (no dialogs of their own).
std::optional<std::string> PickProfileThroughHost(Host& host, const std::vector<std::string>& entries, int preselect);
int SelectDataSetThroughHost(Host& host, const std::vector<std::string>& items);
bool AskProfileLengthThroughHost(Host& host, ProfileLengthChoice& choice);
// The area-to-profile choice: the list of the four conversions, then the one-based profile or
// point number where the conversion needs one. False on Cancel.
bool ChooseAreaToProfileThroughHost(Host& host, const AreaToProfileRequest& request, AreaToProfileChoice& choice);

// The questions as readers ask them: unattended they take the default above, else through the
// context's dialogs, else through the host.
std::optional<std::string> PickProfile(ImportContext& context, const std::vector<std::string>& entries,
                                       int preselect);
int SelectDataSet(ImportContext& context, const std::vector<std::string>& items);
bool AskProfileLength(ImportContext& context, ProfileLengthChoice& choice);
bool ChooseAreaToProfile(ImportContext& context, const AreaToProfileRequest& request, AreaToProfileChoice& choice);

} // namespace rg

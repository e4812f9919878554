#pragma once
#include "analysis/numeric/ProfileLimits.h"
// The call form every profile reader shares, and what a reader may keep between loads.
#include "platform/core/Host.h"

#include <filesystem>
#include <functional>
#include <string>

namespace rg {


// What the area-to-profile choice of a multi-profile file shows and what comes back.
struct AreaToProfileRequest {
    std::string heading;          // "Input File: <name>"
    std::string version;
    std::string identification;
    std::string createDate;
    std::string modificationDate;
    int numberOfPoints = 0;
    int numberOfProfiles = 0;
    double xScaleUm = 0.0;
    double yScaleUm = 0.0;
    double zScaleUm = 0.0;
    double zResolutionUm = -1.0;  // negative: not known
    int compression = 0;
    int dataType = 0;
};

struct AreaToProfileChoice {
    int mode = 0;           // 0 chain in X, 1 chain in Y, 2 single profile in X, 3 single profile in Y
    int profileNumber = 1;  // one-based
    int pointNumber = 1;    // one-based
};

// Replaces the host-driven choice once the real dialog exists; false is Cancel.
using AreaToProfileChooser = std::function<bool(Host&, const AreaToProfileRequest&, AreaToProfileChoice&)>;

// Choices that readers remember for the rest of the program run (never saved). The document
// owns one and passes it with every load.
struct ImporterState {
    std::string lastSdfPath;
    int lastSdfMode = 0;
    int lastSdfProfileIndex = 0;
    int lastSdfPointIndex = 0;
    int lastTwkColumn = 1;
    std::string lastUnitKeywordPath;  // the multi-profile text last read through the pick
    int lastUnitKeywordIndex = 0;
    // CSV family: the last profile length and point spacing entered, the last element load.
    double lastProfileLengthMM = 4.8;
    double lastPointSpacingUM = 10.0;
    std::string lastElementPath;
    int lastElementIndex = 0;
    // Ventaro 6/10 picks, one memory per variant (.STP, and .TEN/.SIX).
    struct PickMemory {
        std::string path;
        int index = 0;
    };
    PickMemory lastStpPick;
    PickMemory lastTenPick;
    // Memory committed ahead for the next load's file (PrepareFileMemory): that load reads the
    // file into it rather than into fresh pages, and frees it as it would its own.
    std::string preparedFileMemory;
};

class ImporterDialogs;
struct LoadTextCache;

// What a reader found in the file besides its profile. The dispatcher clears it before each
// reader and reports it when the reader is done (PointListOutput.h has the helpers that fill it).
struct LoadFindings {
    // The reader recognised its layout and refused the file for a cause it found there (a value
    // that is no number, points that are not valid): the answer of the load, which no later
    // reader of the chain tries to better.
    bool refused = false;
    // Points that are not numbers where the format has no marker of its own: a reader that meets
    // them refuses the file with both counts set, and the load names this reason.
    long long invalidPoints = 0;
    long long points = 0;
    // More points than the heights buffer holds: keptPoints of filePoints (0: the reader stopped
    // at the limit without counting the rest), the first ones or, with a step above 1, every
    // step-th one.
    bool limited = false;
    int keptPoints = 0;
    long long filePoints = 0;
    long long step = 1;
};

// Everything a reader needs besides the file: the user, its remembered choices, dialog hooks.
// Readers ask their questions through the functions of ImporterDialogs.h, never directly.
struct ImportContext {
    Host& host;
    ImporterState& state;
    AreaToProfileChooser chooseAreaToProfile;  // empty: the dialogs below, else the host
    ImporterDialogs* dialogs = nullptr;        // null: asked through the host's list and prompt
    LoadFindings findings{};                   // of the reader that ran last
    std::string note{};                        // after a load: what it changed of the file (cut points), else empty
};

// Per-entry settings of readers that the dispatcher table calls in more than one way.
struct ReaderOptions {
    double heightFactor = 1.0;
    bool hasSeparator = true;
    bool stylusForm = false;
};

// One reader call. Heights hold at most maxPoints values; a reader never writes more, sets every
// output that it relies on itself, and returns false (silently, unless its format has a message)
// when the file is not its format or cannot be used.
struct ProfileReadCall {
    std::filesystem::path path;
    std::string& fileName;
    double* heights;
    double& spacing;        // µm, > 0 on success
    int& count;
    std::string& identification;
    std::string& date;
    int maxPoints;
    // Stylus readers only.
    bool compensateTip;
    double& tipRadius;      // mm; negative: none
    bool& tipApplied;
    // Multi-profile readers only: 0-based profile, -1 none given.
    int recordIndex;
    ImportContext& context;
    ReaderOptions options;
    // The file's text, read once for all the readers of the chain (null: each reads it).
    LoadTextCache* textCache = nullptr;

    Host& host() const { return context.host; }
    ImporterState& state() const { return context.state; }
};

using ProfileReader = bool (*)(ProfileReadCall& call);

} // namespace rg

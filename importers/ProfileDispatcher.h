#pragma once
// The single entry of the importers: the reader chain chosen by the file's extension, and the
// open-file filter built from the same table.
#include "importers/ReaderCall.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

// One reader of a chain. A reader that has not been built yet has read == nullptr and refuses
// every file silently; putting the function in its place is the whole change that adds it.
struct ReaderEntry {
    std::string_view name;
    ProfileReader read = nullptr;
    ReaderOptions options{};
};

struct ExtensionRoute {
    std::string_view extension;                 // upper case, dot included: ".PRF"
    std::vector<ReaderEntry> readers;           // no record index given (-1)
    std::vector<ReaderEntry> readersForRecord;  // a record index given; empty: the same as readers
};

// The 44 extensions in their fixed order, each with its readers in the order they are tried.
const std::vector<ExtensionRoute>& ProfileExtensionTable();
// The route of an extension (dot included, any case); nullptr when the program reads none.
const ExtensionRoute* FindExtensionRoute(const std::vector<ExtensionRoute>& routes, std::string_view extension);
// The readers tried for this extension and record index, in order; nullptr for no route.
const std::vector<ReaderEntry>* ReadersForExtension(const std::vector<ExtensionRoute>& routes,
                                                    std::string_view extension, int recordIndex);

// Tries the readers of the file's extension until one accepts it, or refuses it for a cause it
// found in its own layout (the reader has said why; no later reader tries). Sets the tip radius
// to -1 and tip applied to false first; after a reader's success replaces "," by ";" in
// identification and date. True only when the profile is usable: 2 ≤ count ≤ maxPoints, a finite spacing above
// 0 and finite heights; otherwise false with count 0. Messages only come from readers.
bool LoadProfileByExtension(const std::filesystem::path& path, std::string& fileName, double* heights,
                            double& spacing, int& count, std::string& identification, std::string& date,
                            int maxPoints, double& tipRadius, bool& tipApplied, bool compensateTip,
                            int recordIndex, ImportContext& context);
// The same over another table (tests route through spies).
bool LoadProfileByExtension(const std::vector<ExtensionRoute>& routes, const std::filesystem::path& path,
                            std::string& fileName, double* heights, double& spacing, int& count,
                            std::string& identification, std::string& date, int maxPoints, double& tipRadius,
                            bool& tipApplied, bool compensateTip, int recordIndex, ImportContext& context);

// "Profile Files (*.prf;…;*.smd)|*.prf;…;*.smd|All Files (*.*)|*.*||"
std::string BuildOpenFileFilter();

} // namespace rg

#pragma once
// Directory sets of the Vantry instruments: a small .DIR index lists the data sets, and data set
// N is the folder "D" + three digits of N + 1 beside it, holding the binary header "datafpc" and
// the 16-bit samples "datafpc.p". Folder and file names are found without regard to case.
#include "importers/ReaderCall.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rg {

// Data set call.recordIndex; false when the index is not one of the listed records.
bool ReadDirProfile(ProfileReadCall& call);
// Lets the user choose the data set from the record texts (those up to the last data set that is
// there); anything but a choice gives false.
bool PickDirProfile(ProfileReadCall& call);
// Reads "datafpc" and "datafpc.p" of one data-set folder into the call's heights, spacing, count
// and date: equally spaced heights in µm. The header's sample count goes to samplesInFile when
// given (above count when the buffer cut it). A scale that is not finite, or a count that is not
// the samples of "datafpc.p", refuses the file naming it.
bool ReadDirProfileFiles(ProfileReadCall& call, const std::filesystem::path& folder, long long* samplesInFile = nullptr);
// The number of complete records of a .DIR index up to the last one whose data set is there (its
// folder holding "datafpc"): an index may list far more data sets than were kept. 0 when it
// cannot be read or has no header.
int CountDirProfiles(const std::filesystem::path& path);
// Of the first `listed` records of the index, the number up to the last one whose data set is
// there: one look at the index's folder.
int PresentDirDataSets(const std::filesystem::path& indexPath, int listed);

// The record texts of a .DIR index (each up to its first zero byte, decoded as file text); false
// when the file cannot be read or is shorter than its header.
bool ReadDirIndex(const std::filesystem::path& path, std::vector<std::string>& records);
// "D001" for record 0.
std::string DirDataSetFolderName(int recordIndex);

} // namespace rg

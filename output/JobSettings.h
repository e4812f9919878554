#pragma once
// The job dialect of settings files: one read configures the document for one pass of a job
// (parameter selection and limits, bearing-ratio and Htp rows from "Hybrid_2" records, filter,
// cut-offs, motif lengths and form). The document keeps what the last read set.
#include "analysis/document/ParameterTables.h"

namespace rg {

class CRugolithDoc;
class CIniFile;

inline constexpr int kJobHybridRecordCount = 50;

// One numbered record of a "Hybrid_2" section; every field is -1 until the file sets it.
struct HybridRecord {
    int Label = -1;  // 0 bearing ratio, 1 Htp, 2 hsc, 3 pc, 6 motif Htp
    int Type = -1;   // 1 primary, 2 roughness
    int Mode = -1;
    double Val1 = -1.0;
    double Val2 = -1.0;
    double Min = -1.0;
    double Max = -1.0;
};

// Configures the document for the pass (0 standard, 1 waviness, 2 motif, 3 Rk). False, nothing
// touched, when the file has no section or its first section is not "Parameters".
bool ReadJobSettings(CRugolithDoc& doc, CIniFile& file, int pass);

void SetBearingRatioFromHybrid(const HybridRecord& record, BearingRatioEntry& row);
void SetHtpFromHybrid(const HybridRecord& record, HtpEntry& row);

} // namespace rg

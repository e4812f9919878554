// The job settings reader over any job file: the four passes read it without reaching outside
// the parameter, bearing-ratio, Htp and hybrid tables, and leave counts and cut-offs that the
// analysis can work with.
#include "FuzzInput.h"

#include "analysis/document/RugolithDoc.h"
#include "output/JobNames.h"
#include "output/JobSettings.h"
#include "output/ini/IniFile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static rg::CRugolithDoc doc;  // one document, as in the program: its buffers are large
    const std::filesystem::path path =
        rg::fuzz::WriteScratchFile("job.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    rg::CIniFile file(path);
    for (const int pass : {rg::kJobPassStandard, rg::kJobPassWaviness, rg::kJobPassRk, rg::kJobPassMotif}) {
        if (!rg::ReadJobSettings(doc, file, pass)) break;
        RG_FUZZ_CHECK(doc.WorkingParameterCount >= 0 && doc.WorkingParameterCount <= rg::kParameterCapacity);
        RG_FUZZ_CHECK(doc.SelectedBearingRatioCount >= 0 && doc.SelectedBearingRatioCount <= 2 * rg::kBearingRatioRows);
        RG_FUZZ_CHECK(doc.SelectedHtpCount >= 0 && doc.SelectedHtpCount <= 2 * rg::kHtpRows);
        RG_FUZZ_CHECK(std::isfinite(doc.LcCutoffMM) && std::isfinite(doc.LsCutoffMM));
        RG_FUZZ_CHECK(doc.FilterType >= 0 && doc.FilterType <= 3);
        RG_FUZZ_CHECK(doc.JobParameterNames.size() <= size);
    }
    file.DiscardChanges();
    return 0;
}

// The job spool's entries, as an instance finds them after another one died: any bytes decode or
// are refused without harm, and an entry that decodes is written again as the same job, with the
// same runs, the same caller's status file and the same end.
#include "FuzzInput.h"

#include "platform/core/JobSpool.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    rg::SpooledJob entry;
    if (!rg::DecodeSpoolEntry(input, entry)) return 0;
    RG_FUZZ_CHECK(input.size() <= rg::kMaxSpoolEntryBytes);
    rg::SpooledJob again;
    RG_FUZZ_CHECK(rg::DecodeSpoolEntry(rg::EncodeSpoolEntry(entry), again));
    RG_FUZZ_CHECK(again.job.workingFolder == entry.job.workingFolder && again.job.commandLine == entry.job.commandLine &&
                  again.job.token == entry.job.token && again.attempts == entry.attempts &&
                  again.callerStatus == entry.callerStatus);
    RG_FUZZ_CHECK(again.ended.has_value() == entry.ended.has_value());
    if (entry.ended)
        RG_FUZZ_CHECK(again.ended->succeeded == entry.ended->succeeded && again.ended->status == entry.ended->status &&
                      again.ended->cause == entry.ended->cause &&
                      again.ended->statusFileSeen == entry.ended->statusFileSeen &&
                      again.ended->statusFile == entry.ended->statusFile);
    return 0;
}

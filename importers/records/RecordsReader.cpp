#include "importers/records/RecordsReader.h"

#include "analysis/numeric/Resample.h"
#include "importers/support/DateTexts.h"
#include "importers/support/PointListOutput.h"
#include "platform/core/LoadSource.h"
#include "quillport/IFProfile.h"
#include "quillport/IFRecords.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

namespace {

// What the reader obtained from Quillport, released on every way out. The records object goes
// first and leaves the cached wrappers of its elements empty; the reader is Quillport's only
// user, so the whole cache goes next (or, should the records library hold some other element,
// at least the profile's wrapper, which is empty and so always let go).
struct RecordsSession {
    CIFRecords* records = nullptr;
    CIFProfile* profile = nullptr;

    RecordsSession() = default;
    RecordsSession(const RecordsSession&) = delete;
    RecordsSession& operator=(const RecordsSession&) = delete;
    ~RecordsSession() {
        CIFRecords::Destroy(&records);
        try {
            if (!CIFRecords::ClearCache() && profile) CIFRecords::RemoveElementFromCache(profile);
        } catch (...) {
        }
    }
};

// The text after the line's first "=".
std::string AfterFirstEquals(std::string_view line) {
    const size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string() : std::string(line.substr(equals + 1));
}

bool ReadScan(ProfileReadCall& call) {
    RecordsSession session;
    // The records library opens the file itself: the name it gets reaches the very file being loaded.
    session.records = CIFRecords::Create(PathForLibraryOpen(call.path).c_str(), RECORDS_READ_DEFAULT, nullptr);
    if (!session.records) return false;
    session.profile = session.records->GetProfile(0);
    CIFProfile* scan = session.profile;
    if (!scan || !scan->TestKindOf(CIFProfileScanLinear3D::IsKindOf(), false)) return false;

    const long preTravel = scan->GetPreTravelCount();
    const long measured = std::min<long>(scan->Number() - scan->GetPostTravelCount() - preTravel, call.maxPoints);
    // The resampler needs two points to span a length.
    if (measured < 2 || preTravel < 0) return false;
    const int n = static_cast<int>(measured);
    std::vector<double> x(static_cast<size_t>(n));
    std::vector<double> z(static_cast<size_t>(n));
    CIFProfilePoint3D point(CIFProfilePoint::MASK_VALID, 0.0, 0.0, 0.0);
    for (int i = 0; i < n; ++i) {
        scan->GetPointAt(i + preTravel, point, false);
        x[static_cast<size_t>(i)] = point.GetX() * 1000.0;  // mm to µm
        z[static_cast<size_t>(i)] = point.GetZ() * 1000.0;
    }
    call.count = ResampleEquallySpaced(x.data(), z.data(), call.heights, n, call.maxPoints, call.spacing, -1.0);
    if (call.count < 2) return false;
    const long inScan = scan->Number() - scan->GetPostTravelCount() - preTravel;
    if (inScan > n) NotePointLimit(call, inScan, call.count);

    std::string number;
    bool dated = false;
    const unsigned lines = scan->HistoryGetNumber();
    for (unsigned i = 0; i < lines; ++i) {
        const char* item = scan->HistoryGetItem(i);
        const std::string_view line = item ? std::string_view(item) : std::string_view();
        if (line.find("OBJECT=") != std::string_view::npos) {
            call.identification = AfterFirstEquals(line);
        } else if (line.find("NUMBER=") != std::string_view::npos) {
            number = AfterFirstEquals(line);
        } else if (line.find("DateTime=") != std::string_view::npos) {
            call.date = AfterFirstEquals(line);
            dated = true;
        }
    }
    if (!number.empty()) call.identification += " (" + number + ")";
    if (!dated) FileDateText(call.path, call.date);
    return true;
}

} // namespace

bool ReadRecordsProfile(ProfileReadCall& call) {
    try {
        return ReadScan(call);
    } catch (const char*) {
        return false;  // Quillport's and the records library's failures
    } catch (...) {
        return false;  // no file may end the program
    }
}

} // namespace rg

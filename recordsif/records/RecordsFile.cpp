/*
 * Converts between lists of elements and the bytes of a records file, and moves those bytes to and
 * from disk. Out appends fixed-width little-endian values, and In reads them back, checking bounds
 * and throwing texts through Fail. A header (magic, version, flags, count) is followed by one
 * record per element: kind text, number, body length and a body laid out as a profile or a
 * substitute. Each body is decoded from its own cursor and must be used up exactly.
 */
#include "records/RecordsFile.h"

#include "records/Records.h"
#include "records/RecordsFailure.h"
#include "records/RecordsProfile.h"
#include "records/RecordsSubstitute.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace records {

namespace {

constexpr char kMagic[8] = {'\x89', 'R', 'G', 'R', 'E', 'C', '\r', '\n'};
constexpr int32_t kVersion = 1;
constexpr int32_t kMaxKindLength = 32;
constexpr int32_t kMaxFields = 64;
constexpr int32_t kMaxHistoryLine = 65535;

constexpr const char* kNotRecords = "records: not a records file";
constexpr const char* kUnsupportedVersion = "records: unsupported records file version";
constexpr const char* kTruncated = "records: truncated records file";
constexpr const char* kMalformed = "records: malformed records file";
constexpr const char* kNotWritable = "records: element cannot be written";
constexpr const char* kCannotOpen = "records: cannot open file";
constexpr const char* kCannotRead = "records: cannot read file";
constexpr const char* kTooLarge = "records: file too large";
constexpr const char* kCannotWrite = "records: cannot write file";

// Profile integers and reals in file order; a file may hold fewer (defaults stay) or more
// (ignored), so later versions can add fields.
enum ProfileInteger { kPreCount, kPostCount, kLock, kProfileType, kAccId, kNumSampLen, kFlags, kProfileIntegers };
// Bits packed into the kFlags integer: a profile with the C axis on and the force valid is written
// as 1 | 4 = 5.
enum ProfileFlag { kCAxis = 1, kDirecInside = 2, kForceValid = 4 };
constexpr int kProfileReals = 31;
constexpr int kSubstituteReals = 13;

// Index 0 to 15 are the fields listed here, 16 to 22 are axesBegin[0..6], 23 to 29 are
// axesEnd[0..6] and 30 is stepJ; for example, 25 gives axesEnd[2].
double* ProfileReal(RecordsProfileData& d, int index) {
    double* fixed[] = {&d.probeRadius, &d.probeDirec[0], &d.probeDirec[1], &d.probeDirec[2], &d.temperature,
                       &d.probeForce,  &d.probeAmplification, &d.probeForceDir, &d.accVal, &d.range,
                       &d.resolution,  &d.preTravel, &d.postTravel, &d.start, &d.end, &d.step};
    constexpr int fixedCount = sizeof fixed / sizeof fixed[0];
    if (index < fixedCount) return fixed[index];
    if (index < fixedCount + 7) return &d.axesBegin[index - fixedCount];
    if (index < fixedCount + 14) return &d.axesEnd[index - fixedCount - 7];
    return &d.stepJ;
}

// Index 0 to 6 are the listed fields, 7 to 9 are place[0..2] and 10 to 12 are direc[0..2], which
// is all 13.
double* SubstituteRealField(RecordsSubstituteData& d, int index) {
    double* fixed[] = {&d.deviationMin, &d.deviationMax, &d.sigma, &d.lengthBegin, &d.lengthEnd,
                       &d.widthBegin,   &d.widthEnd};
    if (index < 7) return fixed[index];
    if (index < 10) return &d.place[index - 7];
    return &d.direc[index - 10];
}

// ---- writing ------------------------------------------------------------------------------

class Out {
public:
    // Bytes are reversed on big-endian hosts, so an int32_t 1 is always stored as 01 00 00 00.
    template <class T>
    void Put(T value) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        if constexpr (std::endian::native == std::endian::big)
            for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(raw[i], raw[sizeof(T) - 1 - i]);
        bytes_.append(reinterpret_cast<const char*>(raw), sizeof(T));
    }
    // A four-byte length and the raw characters with no terminator; a text over the limit fails
    // before any byte is appended.
    void PutText(std::string_view text, int32_t limit) {
        if (text.size() > static_cast<size_t>(limit)) Fail(kNotWritable);
        Put<int32_t>(static_cast<int32_t>(text.size()));
        bytes_.append(text);
    }
    void PutBytes(std::string_view raw) { bytes_.append(raw); }
    std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
};

void PutProfileBody(Out& out, const CMProfile& profile) {
    RecordsProfileData d = profile.Data();
    const long long integers[kProfileIntegers] = {
        profile.GetPreTravelCount(), profile.GetPostTravelCount(), d.pointsLock, d.profileType, d.accID, d.numSampLen,
        (d.cAxisActivated ? kCAxis : 0) | (d.probeDirecInside ? kDirecInside : 0) | (d.probeForceValid ? kForceValid : 0)};
    // Each count is written before its fields, so a reader can step over fields it does not know.
    out.Put<int32_t>(kProfileIntegers);
    for (long long v : integers) out.Put<int64_t>(v);
    out.Put<int32_t>(kProfileReals);
    for (int k = 0; k < kProfileReals; ++k) out.Put<double>(*ProfileReal(d, k));
    // Point count, then the grid size; for a profile that is not a topography scan the grid is 0
    // and 0, and the reader requires that.
    out.Put<int64_t>(profile.Number());
    const auto* topo = dynamic_cast<const CMProfileScanLinearTopo*>(&profile);
    out.Put<int64_t>(topo ? topo->Number_i() : 0);
    out.Put<int64_t>(topo ? topo->Number_j() : 0);
    // The number × dimension values, then one mask byte per point, so each point costs dimension ×
    // 8 + 1 bytes.
    const size_t values = static_cast<size_t>(profile.Number()) * static_cast<size_t>(profile.Dimension());
    for (size_t i = 0; i < values; ++i) out.Put<double>(profile.Values()[i]);
    out.PutBytes(std::string_view(reinterpret_cast<const char*>(profile.Masks().data()),
                                  static_cast<size_t>(profile.Number())));
    out.Put<int32_t>(static_cast<int32_t>(profile.History().size()));
    for (const std::string& line : profile.History()) out.PutText(line, kMaxHistoryLine);
}

void PutSubstituteBody(Out& out, const CElementSubstitute& substitute) {
    RecordsSubstituteData d = substitute.Data();
    out.Put<int32_t>(1);
    out.Put<int64_t>(d.numberPoints);
    out.Put<int32_t>(kSubstituteReals);
    for (int k = 0; k < kSubstituteReals; ++k) out.Put<double>(*SubstituteRealField(d, k));
}

// ---- reading ------------------------------------------------------------------------------

// A cursor over the file's bytes that throws a text instead of reading past the end.
class In {
public:
    explicit In(std::string_view bytes) : bytes_(bytes) {}
    size_t Remaining() const { return bytes_.size() - pos_; }
    template <class T>
    T Get() {
        if (Remaining() < sizeof(T)) Fail(kTruncated);
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, bytes_.data() + pos_, sizeof(T));
        if constexpr (std::endian::native == std::endian::big)
            for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(raw[i], raw[sizeof(T) - 1 - i]);
        T value;
        std::memcpy(&value, raw, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }
    // The view points into the same bytes without copying, so it stays valid only as long as they
    // do.
    std::string_view Take(size_t n) {
        if (Remaining() < n) Fail(kTruncated);
        std::string_view taken = bytes_.substr(pos_, n);
        pos_ += n;
        return taken;
    }
    // A count that must be between 0 and limit and fit into what is left at bytesEach per item.
    int64_t Count(int64_t value, int64_t limit, size_t bytesEach) const {
        if (value < 0 || value > limit) Fail(kMalformed);
        // Compared by division, so nothing overflows: with 10 bytes left at 8 bytes each, at most
        // 1 is accepted.
        if (static_cast<uint64_t>(value) > Remaining() / bytesEach) Fail(kTruncated);
        return value;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

std::unique_ptr<CMDatabaseElement> NewElement(std::string_view kind, unsigned long number) {
    // The view has no terminator, so it is copied into a string; the unique_ptr deletes the
    // element if its body fails later.
    return std::unique_ptr<CMDatabaseElement>(CreateDatabaseElement(std::string(kind).c_str(), number));
}

void ReadProfileBody(In& in, CMProfile& profile) {
    RecordsProfileData& d = profile.Data();
    // At most 64 fields, and no more than the body's remaining bytes allow at 8 each; fields
    // beyond the known ones are read and dropped.
    const int64_t integerCount = in.Count(in.Get<int32_t>(), kMaxFields, 8);
    // When the file holds fewer fields, the travel counts and flags stay 0 and the other integers
    // keep the profile's current data.
    long long integers[kProfileIntegers] = {0, 0, d.pointsLock, d.profileType, d.accID, d.numSampLen, 0};
    for (int64_t k = 0; k < integerCount; ++k) {
        const int64_t v = in.Get<int64_t>();
        if (k < kProfileIntegers) integers[k] = v;
    }
    const int64_t realCount = in.Count(in.Get<int32_t>(), kMaxFields, 8);
    for (int64_t k = 0; k < realCount; ++k) {
        const double v = in.Get<double>();
        if (k < kProfileReals) *ProfileReal(d, static_cast<int>(k)) = v;
    }
    const int dimension = profile.Dimension();
    // With dimension 3 a point needs 25 bytes, so 250 bytes left allow at most 10 points.
    const int64_t number = in.Count(in.Get<int64_t>(), 100'000'000, static_cast<size_t>(dimension) * 8 + 1);
    const int64_t ni = in.Get<int64_t>();
    const int64_t nj = in.Get<int64_t>();

    // The post count is checked against number minus pre, which cannot overflow: with 100 points,
    // pre 60 and post 41 are refused.
    if (integers[kPreCount] < 0 || integers[kPostCount] < 0 || integers[kPreCount] > number ||
        integers[kPostCount] > number - integers[kPreCount])
        Fail(kMalformed);
    if (integers[kLock] < 0 || integers[kLock] > 2) Fail(kMalformed);

    auto* topo = dynamic_cast<CMProfileScanLinearTopo*>(&profile);
    if (!topo && (ni != 0 || nj != 0)) Fail(kMalformed);
    // nj > number / ni is tested before multiplying so that ni * nj cannot overflow; then the grid
    // must cover the points exactly, e.g. 4 × 25 for 100.
    if (topo && (ni < 0 || nj < 0 || (ni > 0 && nj > number / ni) || ni * nj != number)) Fail(kMalformed);

    // Sized only after Count has shown that the bytes are there, so its size is bounded by the
    // file's length.
    std::vector<double> values(static_cast<size_t>(number) * static_cast<size_t>(dimension));
    for (double& v : values) v = in.Get<double>();
    const std::string_view maskBytes = in.Take(static_cast<size_t>(number));
    std::vector<unsigned char> masks(maskBytes.begin(), maskBytes.end());
    profile.AssignPoints(std::move(values), std::move(masks));
    if (topo) topo->SetGrid(ni, nj);

    // Each line needs at least its four-byte length, which bounds the count before reserve.
    const int64_t lines = in.Count(in.Get<int32_t>(), INT32_MAX, 4);
    std::vector<std::string> history;
    history.reserve(static_cast<size_t>(lines));
    for (int64_t k = 0; k < lines; ++k) {
        const int64_t length = in.Count(in.Get<int32_t>(), kMaxHistoryLine, 1);
        history.emplace_back(in.Take(static_cast<size_t>(length)));
    }
    profile.AssignHistory(std::move(history));

    // The integers are applied only here, after every read and check has passed.
    profile.SetTravelCounts(integers[kPreCount], integers[kPostCount]);
    d.pointsLock = integers[kLock];
    d.profileType = integers[kProfileType];
    d.accID = integers[kAccId];
    d.numSampLen = integers[kNumSampLen];
    d.cAxisActivated = (integers[kFlags] & kCAxis) != 0;
    d.probeDirecInside = (integers[kFlags] & kDirecInside) != 0;
    d.probeForceValid = (integers[kFlags] & kForceValid) != 0;
}

void ReadSubstituteBody(In& in, CElementSubstitute& substitute) {
    RecordsSubstituteData& d = substitute.Data();
    const int64_t integerCount = in.Count(in.Get<int32_t>(), kMaxFields, 8);
    for (int64_t k = 0; k < integerCount; ++k) {
        const int64_t v = in.Get<int64_t>();
        // Only the first integer, the point count, is kept.
        if (k == 0) d.numberPoints = v;
    }
    const int64_t realCount = in.Count(in.Get<int32_t>(), kMaxFields, 8);
    for (int64_t k = 0; k < realCount; ++k) {
        const double v = in.Get<double>();
        if (k < kSubstituteReals) *SubstituteRealField(d, static_cast<int>(k)) = v;
    }
}

std::unique_ptr<CMDatabaseElement> ReadElement(In& in) {
    const int64_t kindLength = in.Get<int32_t>();
    // 1 to 32 characters, the same limit the writer enforces.
    if (kindLength < 1 || kindLength > kMaxKindLength) Fail(kMalformed);
    const std::string_view kind = in.Take(static_cast<size_t>(kindLength));
    const int64_t number = in.Get<int64_t>();
    if (number < 0) Fail(kMalformed);
    const int64_t bodyLength = in.Get<int64_t>();
    if (bodyLength < 0) Fail(kMalformed);
    // Take checks that the body fits; its own cursor keeps its reads from crossing into the next
    // record.
    In body(in.Take(static_cast<size_t>(bodyLength)));

    std::unique_ptr<CMDatabaseElement> element = NewElement(kind, static_cast<unsigned long>(number));
    // Every element that is not a profile is read with the substitute layout.
    if (auto* profile = dynamic_cast<CMProfile*>(element.get()))
        ReadProfileBody(body, *profile);
    else
        ReadSubstituteBody(body, static_cast<CElementSubstitute&>(*element));
    // Bytes left in the body mean its layout did not match its kind.
    if (body.Remaining() != 0) Fail(kMalformed);
    return element;
}

} // namespace

std::string ReadWholeFile(const char* path) {
    if (!path) Fail(kCannotOpen);
    // Non-blocking: a FIFO at the name must not hang the reader (it is refused below).
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) Fail(kCannotOpen);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Only regular files are read; a FIFO, device or directory is refused here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) Fail(kCannotRead);
    if (static_cast<unsigned long long>(info.st_size) > kMaxRecordsFileBytes) Fail(kTooLarge);
    // Only the magic is read before the rest, so that foreign files cost no more than that.
    char magic[sizeof kMagic];
    if (::read(fd, magic, sizeof magic) != static_cast<ssize_t>(sizeof magic) ||
        std::memcmp(magic, kMagic, sizeof magic) != 0)
        Fail(kNotRecords);
    return Guarded([&] {
        std::string bytes(magic, sizeof magic);
        // If the file shrinks after fstat, read returns 0 and the loop fails instead of spinning.
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t filled = sizeof magic;
        while (filled < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) Fail(kCannotRead);
            filled += static_cast<size_t>(got);
        }
        return bytes;
    });
}

std::vector<std::unique_ptr<CMDatabaseElement>> DecodeRecordsFile(std::string_view bytes) {
    return Guarded([&] {
        In in(bytes);
        // The magic is checked again because the bytes need not come from ReadWholeFile.
        if (in.Remaining() < sizeof kMagic || std::memcmp(in.Take(sizeof kMagic).data(), kMagic, sizeof kMagic) != 0)
            Fail(kNotRecords);
        if (in.Get<int32_t>() != kVersion) Fail(kUnsupportedVersion);
        in.Get<int32_t>();  // flags, none defined yet
        // The smallest element: kind length, one character, number and body length.
        const int64_t count = in.Count(in.Get<int32_t>(), INT32_MAX, 4 + 1 + 8 + 8);
        std::vector<std::unique_ptr<CMDatabaseElement>> elements;
        elements.reserve(static_cast<size_t>(count));
        // Elements already read are destroyed by their unique_ptrs if a later one throws.
        for (int64_t k = 0; k < count; ++k) elements.push_back(ReadElement(in));
        if (in.Remaining() != 0) Fail(kMalformed);
        return elements;
    });
}

} // namespace records

std::string EncodeRecordsFile(const std::vector<const CMDatabaseElement*>& elements) {
    using namespace records;
    return Guarded([&] {
        Out out;
        out.PutBytes(std::string_view(kMagic, sizeof kMagic));
        out.Put<int32_t>(kVersion);
        out.Put<int32_t>(0);
        out.Put<int32_t>(static_cast<int32_t>(elements.size()));
        for (const CMDatabaseElement* element : elements) {
            if (!element) Fail(kNotWritable);
            // Built in its own buffer first, because its length is written before it.
            Out body;
            if (const auto* profile = dynamic_cast<const CMProfile*>(element))
                PutProfileBody(body, *profile);
            else if (const auto* substitute = dynamic_cast<const CElementSubstitute*>(element))
                PutSubstituteBody(body, *substitute);
            else
                Fail(kNotWritable);
            out.PutText(element->GetKindOf(), kMaxKindLength);
            out.Put<int64_t>(static_cast<int64_t>(element->GetElementNumber()));
            out.Put<int64_t>(static_cast<int64_t>(body.Bytes().size()));
            out.PutBytes(body.Bytes());
        }
        return std::move(out.Bytes());
    });
}

void WriteRecordsFile(const char* path, const std::vector<const CMDatabaseElement*>& elements) {
    using namespace records;
    if (!path || !*path) Fail(kCannotWrite);
    // Encoding comes before the temporary file, so an element that cannot be written leaves
    // nothing on disk.
    const std::string bytes = EncodeRecordsFile(elements);
    std::string temporary = Guarded([&] { return std::string(path) + ".XXXXXX"; });
    // mkstemp creates a uniquely named file beside the target, so the rename stays within one
    // folder.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) Fail(kCannotWrite);
    // mkstemp makes the file private; a records file gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    size_t written = 0;
    bool ok = true;
    while (ok && written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) continue;
        ok = put > 0;
        if (ok) written += static_cast<size_t>(put);
    }
    // fsync and close run even after a failed write; the data reaches disk before the rename.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // rename replaces the target in one step; on any failure the temporary file is removed.
    if (!ok || ::rename(temporary.c_str(), path) != 0) {
        ::unlink(temporary.c_str());
        Fail(kCannotWrite);
    }
}

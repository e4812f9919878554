/*
 * Holds a profile's points as one flat vector of doubles, Dimension() values per point (3 by
 * default, 7 for points with a second triple and a C value), with one mask byte per point in a
 * parallel vector. capacity_ is the allocated point count and number_ the count in use; index
 * checks and ranges go by number_. Every write first checks the points lock, and the typed get and
 * set overloads map point classes onto slots 0, 1, 2 (and 3 to 6). The history is a list of lines
 * searched by the "key=" prefix, and misuse is reported through records::Fail.
 */
#include "records/RecordsProfile.h"

#include "records/RecordsFailure.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace {

// Upper bound for number and capacity, checked by Resize, Realloc and AssignPoints before any
// vector is sized.
constexpr long kMaxPoints = 100'000'000;

constexpr const char* kIndexOutOfRange = "records: point index out of range";
constexpr const char* kRangeOutOfRange = "records: point range out of range";
constexpr const char* kCountOutOfRange = "records: point count out of range";
constexpr const char* kPointsLocked = "records: points are locked";
constexpr const char* kMaskOutOfRange = "records: mask out of range";
constexpr const char* kUnknownPointClass = "records: unknown point class";
constexpr const char* kUnknownLock = "records: unknown points lock";
constexpr const char* kHistoryIndex = "records: history index out of range";

// Formats with std::to_chars, which gives the shortest text that reads back to the same value; 64
// chars are enough for any long or double.
template <class Number>
std::string NumberText(Number value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Accepts text only when, after trimming spaces at both ends, all of it is one number. " 42 "
// gives 42, while "", "4x" and, for a long, "4.2" all fail. value is changed only on success.
template <class Number>
bool ParseWhole(std::string_view text, Number& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    Number parsed{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

} // namespace

const char* CMProfile::IsKindOf() { return "[profil]"; }

// A plain profile stores three values per point.
CMProfile::CMProfile(unsigned long number) : CMProfile(number, 3) {}

CMProfile::CMProfile(unsigned long number, int dimension) : CMDatabaseElement(number), dimension_(dimension) {}

// The reference_ pointer is copied as it stands, so the copy refers to the same element as the
// original.
CMProfile::CMProfile(const CMProfile& other)
    : CMDatabaseElement(other.GetElementNumber()),
      dimension_(other.dimension_),
      number_(other.number_),
      capacity_(other.capacity_),
      preCount_(other.preCount_),
      postCount_(other.postCount_),
      values_(other.values_),
      masks_(other.masks_),
      history_(other.history_),
      data_(other.data_),
      reference_(other.reference_) {}

CMProfile::~CMProfile() = default;

CMDatabaseElement* CMProfile::Duplicate() const {
    // The copy is made with new and returned as a raw pointer.
    return records::Guarded([&]() -> CMDatabaseElement* { return new CMProfile(*this); });
}

bool CMProfile::IsOfKind(const char* kind) const { return RecordsSameKind(kind, CMProfile::IsKindOf()); }

void CMProfile::ForgetReference(const CMDatabaseElement* element) {
    // Cleared only when the given element is the one referenced; any other element leaves it
    // alone.
    if (reference_ == element) reference_ = nullptr;
}

// ---- checks and storage -------------------------------------------------------------------

void CMProfile::CheckIndex(long index) const {
    // Checked against number_, not capacity_, so slots allocated past the point count cannot be
    // reached.
    if (index < 0 || index >= number_) records::Fail(kIndexOutOfRange);
}

long CMProfile::RangeEnd(long first, long last) const {
    // last −1 or past the end means number_. With number_ 10: (2, −1) and (2, 50) give 10, (5, 5)
    // gives an empty range, and (12, −1) or any last below first throws.
    const long end = (last == -1 || last > number_) ? number_ : last;
    if (first < 0 || first > end) records::Fail(kRangeOutOfRange);
    return end;
}

void CMProfile::CheckWritable() const {
    // Locks 1 and 2 both block writes; only 0 lets points change.
    if (data_.pointsLock != 0) records::Fail(kPointsLocked);
}

void CMProfile::StoreMask(long index, int mask) {
    // Masks are kept as bytes, so the range is checked before narrowing; 256 would otherwise wrap
    // to 0 and silently make the point invalid.
    if (mask < 0 || mask > 255) records::Fail(kMaskOutOfRange);
    masks_[static_cast<size_t>(index)] = static_cast<unsigned char>(mask);
}

void CMProfile::Resize(long number) {
    if (number < 0 || number > kMaxPoints) records::Fail(kCountOutOfRange);
    // Capacity grows only when needed; shrinking just lowers number_ and keeps the values behind
    // it.
    if (number > capacity_) Realloc(number);
    // Every point that becomes live is zeroed and marked valid, including slots that were already
    // allocated and may still hold old values.
    for (long i = number_; i < number; ++i) {
        double* v = PointValues(i);
        for (int k = 0; k < dimension_; ++k) v[k] = 0.0;
        masks_[static_cast<size_t>(i)] = 1;
    }
    number_ = number;
}

void CMProfile::SetTravelCounts(long preTravel, long postTravel) {
    // Not checked against Number.
    if (preTravel < 0 || postTravel < 0) records::Fail(kCountOutOfRange);
    preCount_ = preTravel;
    postCount_ = postTravel;
}

void CMProfile::AssignPoints(std::vector<double> values, std::vector<unsigned char> masks) {
    const long number = static_cast<long>(masks.size());
    // Checked before anything is moved, so a failure leaves the profile unchanged. With dimension
    // 3, four masks need exactly 12 values. Capacity becomes equal to the new count.
    if (number > kMaxPoints || values.size() != masks.size() * static_cast<size_t>(dimension_))
        records::Fail(kCountOutOfRange);
    values_ = std::move(values);
    masks_ = std::move(masks);
    number_ = capacity_ = number;
}

void CMProfile::AssignHistory(std::vector<std::string> history) { history_ = std::move(history); }

// ---- counts and probe data ----------------------------------------------------------------

long CMProfile::Number() const { return number_; }
long CMProfile::MaxNumber() const { return capacity_; }
long CMProfile::GetPreTravelCount() const { return preCount_; }
long CMProfile::GetPostTravelCount() const { return postCount_; }
double CMProfile::GetProbeRadius() const { return data_.probeRadius; }
bool CMProfile::GetCAxisActivated() const { return data_.cAxisActivated; }
void CMProfile::SetCAxisActivated(bool on) { data_.cAxisActivated = on; }

void CMProfile::GetProbeDirec(double& x, double& y, double& z, bool inside) const {
    // The sign flips when the asked orientation differs from the stored one. A stored (0, 0, −1)
    // that does not point inside is returned as (0, 0, 1) for inside true.
    const double sign = inside == data_.probeDirecInside ? 1.0 : -1.0;
    x = sign * data_.probeDirec[0];
    y = sign * data_.probeDirec[1];
    z = sign * data_.probeDirec[2];
}

C3DVectorDirec CMProfile::GetProbeDirec(bool inside) const {
    C3DVectorDirec d;
    GetProbeDirec(d.x, d.y, d.z, inside);
    return d;
}

double CMProfile::GetTemperature() const { return data_.temperature; }
void CMProfile::SetTemperature(double temperature) { data_.temperature = temperature; }
bool CMProfile::GetProbeDirecInside() const { return data_.probeDirecInside; }
void CMProfile::SetProbeRadius(double radius) { data_.probeRadius = radius; }

void CMProfile::SetProbeDirec(double x, double y, double z) {
    data_.probeDirec[0] = x;
    data_.probeDirec[1] = y;
    data_.probeDirec[2] = z;
}

void CMProfile::SetProbeDirec(const C3DVectorDirec& direction) { SetProbeDirec(direction.x, direction.y, direction.z); }

void CMProfile::SetNumber(long number) {
    // The lock is checked before Resize, so a locked profile keeps its count.
    CheckWritable();
    records::Guarded([&] { Resize(number); });
}

bool CMProfile::Realloc(long capacity) {
    CheckWritable();
    // Growing leaves number_ alone and the new slots zero with mask 0 until Resize brings them
    // into use.
    if (capacity < 0 || capacity > kMaxPoints) records::Fail(kCountOutOfRange);
    records::Guarded([&] {
        values_.resize(static_cast<size_t>(capacity) * static_cast<size_t>(dimension_));
        masks_.resize(static_cast<size_t>(capacity));
    });
    // capacity_ changes only after both vectors have been resized; when it drops below number_,
    // the points past it are dropped from the count.
    capacity_ = capacity;
    if (number_ > capacity_) number_ = capacity_;
    return true;
}

double CMProfile::GetProbeForce(bool* valid) const {
    // valid may be null when only the force is wanted.
    if (valid) *valid = data_.probeForceValid;
    return data_.probeForce;
}

void CMProfile::SetProbeForce(double force, bool valid) {
    data_.probeForce = force;
    data_.probeForceValid = valid;
}

double CMProfile::GetProbeAmplification() const { return data_.probeAmplification; }
void CMProfile::SetProbeAmplification(double amplification) { data_.probeAmplification = amplification; }
double CMProfile::GetProbeForceDir() const { return data_.probeForceDir; }
void CMProfile::SetProbeForceDir(double direction) { data_.probeForceDir = direction; }
void CMProfile::SetAccID(long id) { data_.accID = id; }
long CMProfile::GetAccID() const { return data_.accID; }
void CMProfile::SetAccVal(double value) { data_.accVal = value; }
double CMProfile::GetAccVal() const { return data_.accVal; }
void CMProfile::SetRange(double range) { data_.range = range; }
double CMProfile::GetRange() const { return data_.range; }
void CMProfile::SetResolution(double resolution) { data_.resolution = resolution; }
double CMProfile::GetResolution() const { return data_.resolution; }
void CMProfile::SetNumSampLen(long count) { data_.numSampLen = count; }
long CMProfile::GetNumSampLen() const { return data_.numSampLen; }
long CMProfile::GetProfileType() const { return data_.profileType; }

bool CMProfile::SetProfileType(long type) {
    // Any type is accepted.
    data_.profileType = type;
    return true;
}

void CMProfile::SetReferenzElement(CMDatabaseElement* reference) { reference_ = reference; }
long CMProfile::VersionNumber() const { return 1; }

double CMProfile::GetCAxisPosition(long index) const {
    CheckIndex(index);
    // Slot 6 holds C only in seven-value points.
    return dimension_ == 7 ? PointValues(index)[6] : 0.0;
}

// ---- single points ------------------------------------------------------------------------

bool CMProfile::GetPointAt(long index, C3DVectorPlace& place, bool second) const {
    CheckIndex(index);
    // The offset 3 selects the second triple only for seven-value profiles; for three-value
    // profiles second is ignored and the first triple is returned.
    const double* v = PointValues(index) + (second && dimension_ == 7 ? 3 : 0);
    place.x = v[0];
    place.y = v[1];
    place.z = v[2];
    return true;
}

bool CMProfile::GetPointAt(long index, CProfilePoint7D& point, bool) const {
    CheckIndex(index);
    const double* v = PointValues(index);
    point.SetMask(masks_[static_cast<size_t>(index)]);
    // The bool is unused: a seven-value point always receives all seven values, whatever was
    // asked.
    if (dimension_ == 7) {
        for (int k = 0; k < 7; ++k) point.SetValueAt(k, v[k]);
    } else {
        // Without a second triple the probe position is the point itself.
        for (int k = 0; k < 3; ++k) {
            point.SetValueAt(k, v[k]);
            point.SetValueAt(k + 3, v[k]);
        }
        point.SetC(0.0);
    }
    return true;
}

bool CMProfile::GetPointAt(long index, CProfilePoint3D& point, bool second) const {
    CheckIndex(index);
    // Same triple choice as for C3DVectorPlace, with the mask copied as well.
    const double* v = PointValues(index) + (second && dimension_ == 7 ? 3 : 0);
    point.SetMask(masks_[static_cast<size_t>(index)]);
    point.SetX(v[0]);
    point.SetY(v[1]);
    point.SetZ(v[2]);
    return true;
}

bool CMProfile::GetPointAt(long index, CProfilePoint2D& point) const {
    CheckIndex(index);
    // A 2-D point takes slots 0 and 2; y in slot 1 is skipped.
    const double* v = PointValues(index);
    point.SetMask(masks_[static_cast<size_t>(index)]);
    point.SetX(v[0]);
    point.SetZ(v[2]);
    return true;
}

bool CMProfile::GetPointAt(long index, CProfilePoint1D& point) const {
    CheckIndex(index);
    point.SetMask(masks_[static_cast<size_t>(index)]);
    // A 1-D point reads the height in slot 2.
    point.Set(PointValues(index)[2]);
    return true;
}

bool CMProfile::GetPointAt(long index, CProfilePoint& point) const {
    // Dispatches on the point's dynamic type, passing second false to the overloads that take it;
    // any other subclass of CProfilePoint is reported as unknown.
    if (auto* p7 = dynamic_cast<CProfilePoint7D*>(&point)) return GetPointAt(index, *p7, false);
    if (auto* p3 = dynamic_cast<CProfilePoint3D*>(&point)) return GetPointAt(index, *p3, false);
    if (auto* p2 = dynamic_cast<CProfilePoint2D*>(&point)) return GetPointAt(index, *p2);
    if (auto* p1 = dynamic_cast<CProfilePoint1D*>(&point)) return GetPointAt(index, *p1);
    records::Fail(kUnknownPointClass);
}

bool CMProfile::GetPointAt(long index, double& z) const {
    CheckIndex(index);
    z = PointValues(index)[2];
    return true;
}

bool CMProfile::SetPointAt(long index, const C3DVectorPlace& place) {
    CheckWritable();
    CheckIndex(index);
    // Only values change; the mask stays as it was.
    double* v = PointValues(index);
    v[0] = place.x;
    v[1] = place.y;
    v[2] = place.z;
    return true;
}

bool CMProfile::SetPointAt(long index, const CProfilePoint7D& point) {
    CheckWritable();
    CheckIndex(index);
    // The mask is stored before any value, so an out-of-range mask throws with the values
    // untouched.
    StoreMask(index, point.GetMask());
    double* v = PointValues(index);
    // A three-value profile keeps only the first triple; the second triple and C are dropped.
    const int count = dimension_ == 7 ? 7 : 3;
    for (int k = 0; k < count; ++k) v[k] = point.ValueAt(k);
    return true;
}

bool CMProfile::SetPointAt(long index, const CProfilePoint3D& point) {
    CheckWritable();
    CheckIndex(index);
    StoreMask(index, point.GetMask());
    double* v = PointValues(index);
    v[0] = point.GetX();
    v[1] = point.GetY();
    v[2] = point.GetZ();
    return true;
}

bool CMProfile::SetPointAt(long index, const CProfilePoint2D& point) {
    CheckWritable();
    CheckIndex(index);
    StoreMask(index, point.GetMask());
    double* v = PointValues(index);
    v[0] = point.GetX();
    // y in slot 1 keeps its old value.
    v[2] = point.GetZ();
    return true;
}

bool CMProfile::SetPointAt(long index, const CProfilePoint1D& point) {
    CheckWritable();
    CheckIndex(index);
    StoreMask(index, point.GetMask());
    PointValues(index)[2] = point.Get();
    return true;
}

bool CMProfile::SetPointAt(long index, const CProfilePoint& point) {
    if (auto* p7 = dynamic_cast<const CProfilePoint7D*>(&point)) return SetPointAt(index, *p7);
    if (auto* p3 = dynamic_cast<const CProfilePoint3D*>(&point)) return SetPointAt(index, *p3);
    if (auto* p2 = dynamic_cast<const CProfilePoint2D*>(&point)) return SetPointAt(index, *p2);
    if (auto* p1 = dynamic_cast<const CProfilePoint1D*>(&point)) return SetPointAt(index, *p1);
    records::Fail(kUnknownPointClass);
}

bool CMProfile::SetPointAt(long index, double z) {
    CheckWritable();
    CheckIndex(index);
    // Mask and x, y are left as they are.
    PointValues(index)[2] = z;
    return true;
}

// ---- arrays -------------------------------------------------------------------------------

template <class Point>
long CMProfile::GetPointArray(Point* points, long first, long last, bool second) const {
    // Points go to the same positions in the caller's array as in the profile. first 2 and last 5
    // fill points[2] to points[4] and return 3. Reads do not look at the lock.
    const long end = RangeEnd(first, last);
    for (long i = first; i < end; ++i) {
        // Only these point types have a getter that takes the second flag; the rest use the plain
        // overload.
        if constexpr (std::is_same_v<Point, CProfilePoint3D> || std::is_same_v<Point, CProfilePoint7D> ||
                      std::is_same_v<Point, C3DVectorPlace>)
            GetPointAt(i, points[i], second);
        else
            GetPointAt(i, points[i]);
    }
    return end - first;
}

template <class Point>
long CMProfile::SetPointArray(const Point* points, long first, long last) {
    // The lock is checked once up front, so a locked profile throws before any point is written. A
    // bad mask further on throws after the earlier points of the range are already stored.
    CheckWritable();
    const long end = RangeEnd(first, last);
    for (long i = first; i < end; ++i) SetPointAt(i, points[i]);
    return end - first;
}

long CMProfile::GetPoints(C3DVectorPlace* places, bool second, long first, long last) const {
    return GetPointArray(places, first, last, second);
}
long CMProfile::GetPoints(CProfilePoint7D* points, bool second, long first, long last) const {
    return GetPointArray(points, first, last, second);
}
long CMProfile::GetPoints(CProfilePoint3D* points, long first, long last) const {
    return GetPointArray(points, first, last, false);
}
long CMProfile::GetPoints(CProfilePoint2D* points, long first, long last) const {
    return GetPointArray(points, first, last, false);
}
long CMProfile::GetPoints(CProfilePoint1D* points, long first, long last) const {
    return GetPointArray(points, first, last, false);
}
long CMProfile::GetPoints(double* z, long first, long last) const {
    return GetPointArray(z, first, last, false);
}

long CMProfile::GetMasks(int* masks, long first, long last) const {
    const long end = RangeEnd(first, last);
    // Byte masks widen to int in place at the same index.
    for (long i = first; i < end; ++i) masks[i] = masks_[static_cast<size_t>(i)];
    return end - first;
}

long CMProfile::SetPoints(const CProfilePoint7D* points, long first, long last) {
    return SetPointArray(points, first, last);
}
long CMProfile::SetPoints(const CProfilePoint3D* points, long first, long last) {
    return SetPointArray(points, first, last);
}
long CMProfile::SetPoints(const CProfilePoint2D* points, long first, long last) {
    return SetPointArray(points, first, last);
}
long CMProfile::SetPoints(const CProfilePoint1D* points, long first, long last) {
    return SetPointArray(points, first, last);
}
long CMProfile::SetPoints(const double* z, long first, long last) { return SetPointArray(z, first, last); }

long CMProfile::SetMasks(const int* masks, long first, long last) {
    CheckWritable();
    const long end = RangeEnd(first, last);
    // Every mask is checked before any is written, so one bad mask leaves the whole range
    // unchanged.
    for (long i = first; i < end; ++i)
        if (masks[i] < 0 || masks[i] > 255) records::Fail(kMaskOutOfRange);
    for (long i = first; i < end; ++i) masks_[static_cast<size_t>(i)] = static_cast<unsigned char>(masks[i]);
    return end - first;
}

long CMProfile::GetPointsLock() const { return data_.pointsLock; }

long CMProfile::SetPointsLock(long lock) {
    // Only 0, 1 and 2 are taken; the lock can be changed at any time, even while points are held.
    if (lock < 0 || lock > 2) records::Fail(kUnknownLock);
    const long previous = data_.pointsLock;
    data_.pointsLock = lock;
    return previous;
}

// ---- history ------------------------------------------------------------------------------

long CMProfile::FindHistory(const char* key) const {
    // A line matches only when the key is followed directly by '='. Key "a" finds "a=1" but not
    // "ab=1" or a bare "a". The first match wins, and a null or empty key finds nothing.
    if (!key || !*key) return -1;
    const size_t length = std::strlen(key);
    for (size_t i = 0; i < history_.size(); ++i) {
        const std::string& line = history_[i];
        if (line.size() > length && line.compare(0, length, key) == 0 && line[length] == '=')
            return static_cast<long>(i);
    }
    return -1;
}

bool CMProfile::HistoryAdd(const char* key, const char* value, bool replace) {
    if (!key || !*key) return false;
    return records::Guarded([&] {
        std::string line = std::string(key) + "=" + (value ? value : "");
        // With replace, the first matching line is overwritten in place; otherwise the line is
        // appended, so one key may appear several times. A null value gives "key=".
        const long found = replace ? FindHistory(key) : -1;
        if (found >= 0)
            history_[static_cast<size_t>(found)] = std::move(line);
        else
            history_.push_back(std::move(line));
        return true;
    });
}

bool CMProfile::HistoryAdd(const char* key, long value, bool replace) {
    // Written as text in the form that HistoryGet's number overloads read back.
    return HistoryAdd(key, NumberText(value).c_str(), replace);
}

bool CMProfile::HistoryAdd(const char* key, double value, bool replace) {
    return HistoryAdd(key, NumberText(value).c_str(), replace);
}

bool CMProfile::HistoryAdd(const char* line) {
    if (!line) return false;
    return records::Guarded([&] {
        // Taken as given, with no key check, so a free line containing '=' can later match a key.
        history_.emplace_back(line);
        return true;
    });
}

bool CMProfile::HistoryGet(const char* key, char* buffer, unsigned size) const {
    if (!buffer || size == 0) return false;
    // Cleared first, so a failed lookup still leaves an empty string. A null key returns here
    // through FindHistory before strlen is reached.
    buffer[0] = '\0';
    const long found = FindHistory(key);
    if (found < 0) return false;
    const std::string& line = history_[static_cast<size_t>(found)];
    const size_t start = std::strlen(key) + 1;
    // The value starts after "key=" and is cut to size − 1 chars. "len=12345" with size 4 gives
    // "123".
    const size_t length = std::min<size_t>(line.size() - start, size - 1);
    std::memcpy(buffer, line.data() + start, length);
    buffer[length] = '\0';
    return true;
}

bool CMProfile::HistoryGet(const char* key, long& value) const {
    const long found = FindHistory(key);
    if (found < 0) return false;
    // Parsed from the text after "key=" with ParseWhole, so "len= 42 " gives 42.
    return ParseWhole(std::string_view(history_[static_cast<size_t>(found)]).substr(std::strlen(key) + 1), value);
}

bool CMProfile::HistoryGet(const char* key, double& value) const {
    const long found = FindHistory(key);
    if (found < 0) return false;
    return ParseWhole(std::string_view(history_[static_cast<size_t>(found)]).substr(std::strlen(key) + 1), value);
}

bool CMProfile::HistoryClr(const char* key) {
    bool removed = false;
    // Searches again from the start after each erase, so every line with the key goes; the result
    // is false when there was none.
    for (long found = FindHistory(key); found >= 0; found = FindHistory(key)) {
        history_.erase(history_.begin() + found);
        removed = true;
    }
    return removed;
}

bool CMProfile::HistoryClrItem(unsigned index) {
    // An index out of range returns false here, while HistoryGetItem throws for it.
    if (index >= history_.size()) return false;
    history_.erase(history_.begin() + index);
    return true;
}

unsigned CMProfile::HistoryGetSize(const char* key) const {
    const long found = FindHistory(key);
    if (found < 0) return 0;
    // The line length minus the key length counts the '=' as room for the NUL. "len=12345" gives 9
    // − 3 = 6, that is 5 chars and the NUL.
    return static_cast<unsigned>(history_[static_cast<size_t>(found)].size() - std::strlen(key));
}

unsigned CMProfile::HistoryGetNumber() const { return static_cast<unsigned>(history_.size()); }

const char* CMProfile::HistoryGetItem(unsigned index) const {
    if (index >= history_.size()) records::Fail(kHistoryIndex);
    return history_[index].c_str();
}

/*
 * Implements the scan profile family: a base scan holding start, end, step, pre- and post-travel
 * and two seven-axis positions, linear scans with 3D and 7D variants, and a topography scan that
 * lays the profile's points out as an ni by nj grid. Each class answers to its own kind string
 * and, through IsOfKind, to every ancestor's, and Duplicate copy-constructs through
 * records::Guarded. The topography class keeps ni_ and nj_ next to the base point count. Its grid
 * accessors map (i, j) to the flat index j * ni_ + i and forward to the base's flat-index
 * operations, while SetNumber, Realloc and SetGrid keep the dimensions matched to the point count.
 */
#include "records/RecordsProfile.h"

#include "records/RecordsFailure.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kGridOutOfRange = "records: grid position out of range";
constexpr const char* kGridSize = "records: grid size out of range";

// Writes only when the caller passed a target, so any of the seven outputs of the axis getters may
// be null.
void Store(double* target, double value) {
    if (target) *target = value;
}

} // namespace

// ---- scan ---------------------------------------------------------------------------------

const char* CMProfileScan::IsKindOf() { return "prfscan"; }
CMProfileScan::CMProfileScan(unsigned long number) : CMProfile(number, 3) {}

CMDatabaseElement* CMProfileScan::Duplicate() const {
    return records::Guarded([&]() -> CMDatabaseElement* { return new CMProfileScan(*this); });
}

bool CMProfileScan::IsOfKind(const char* kind) const {
    // Checks its own kind first, then defers to the base, so a scan also counts as any kind the
    // profile accepts; each subclass below extends this chain by one level.
    return RecordsSameKind(kind, CMProfileScan::IsKindOf()) || CMProfile::IsOfKind(kind);
}

// The span from start to end: start 2 and end 7 give 5, and it is negative when end lies before
// start.
double CMProfileScan::CalcMeasuringPath() const { return Data().end - Data().start; }
void CMProfileScan::SetPreTravel(double length) { Data().preTravel = length; }
void CMProfileScan::SetPostTravel(double length) { Data().postTravel = length; }
double CMProfileScan::GetPreTravel() const { return Data().preTravel; }
double CMProfileScan::GetPostTravel() const { return Data().postTravel; }
void CMProfileScan::SetStart(double start) { Data().start = start; }
void CMProfileScan::SetEnd(double end) { Data().end = end; }
void CMProfileScan::SetStep(double step) { Data().step = step; }
double CMProfileScan::GetStep() const { return Data().step; }
double CMProfileScan::GetStart() const { return Data().start; }
double CMProfileScan::GetEnd() const { return Data().end; }

void CMProfileScan::SetAxesBegin(double a1, double a2, double a3, double a4, double a5, double a6, double a7) {
    const double axes[7] = {a1, a2, a3, a4, a5, a6, a7};
    std::copy(axes, axes + 7, Data().axesBegin);
}

void CMProfileScan::SetAxesEnd(double a1, double a2, double a3, double a4, double a5, double a6, double a7) {
    const double axes[7] = {a1, a2, a3, a4, a5, a6, a7};
    std::copy(axes, axes + 7, Data().axesEnd);
}

void CMProfileScan::GetAxesBegin(double* a1, double* a2, double* a3, double* a4, double* a5, double* a6,
                                 double* a7) const {
    double* targets[7] = {a1, a2, a3, a4, a5, a6, a7};
    for (int k = 0; k < 7; ++k) Store(targets[k], Data().axesBegin[k]);
}

void CMProfileScan::GetAxesEnd(double* a1, double* a2, double* a3, double* a4, double* a5, double* a6,
                               double* a7) const {
    double* targets[7] = {a1, a2, a3, a4, a5, a6, a7};
    for (int k = 0; k < 7; ++k) Store(targets[k], Data().axesEnd[k]);
}

// ---- linear scans -------------------------------------------------------------------------

const char* CMProfileScanLinear::IsKindOf() { return "scanlin"; }
CMProfileScanLinear::CMProfileScanLinear(unsigned long number) : CMProfileScan(number, 3) {}

CMDatabaseElement* CMProfileScanLinear::Duplicate() const {
    return records::Guarded([&]() -> CMDatabaseElement* { return new CMProfileScanLinear(*this); });
}

bool CMProfileScanLinear::IsOfKind(const char* kind) const {
    return RecordsSameKind(kind, CMProfileScanLinear::IsKindOf()) || CMProfileScan::IsOfKind(kind);
}

const char* CMProfileScanLinear3D::IsKindOf() { return "[p3dlin]"; }
CMProfileScanLinear3D::CMProfileScanLinear3D(unsigned long number) : CMProfileScanLinear(number, 3) {}

CMDatabaseElement* CMProfileScanLinear3D::Duplicate() const {
    return records::Guarded([&]() -> CMDatabaseElement* { return new CMProfileScanLinear3D(*this); });
}

bool CMProfileScanLinear3D::IsOfKind(const char* kind) const {
    return RecordsSameKind(kind, CMProfileScanLinear3D::IsKindOf()) || CMProfileScanLinear::IsOfKind(kind);
}

const char* CMProfileScanLinear7D::IsKindOf() { return "[p7dlin]"; }
CMProfileScanLinear7D::CMProfileScanLinear7D(unsigned long number) : CMProfileScanLinear(number, 7) {}

CMDatabaseElement* CMProfileScanLinear7D::Duplicate() const {
    return records::Guarded([&]() -> CMDatabaseElement* { return new CMProfileScanLinear7D(*this); });
}

bool CMProfileScanLinear7D::IsOfKind(const char* kind) const {
    // A 7D linear scan therefore matches "[p7dlin]", "scanlin", "prfscan" and whatever CMProfile
    // accepts.
    return RecordsSameKind(kind, CMProfileScanLinear7D::IsKindOf()) || CMProfileScanLinear::IsOfKind(kind);
}

// ---- topography ---------------------------------------------------------------------------

const char* CMProfileScanLinearTopo::IsKindOf() { return "[ptplin]"; }
CMProfileScanLinearTopo::CMProfileScanLinearTopo(unsigned long number) : CMProfileScanLinear(number, 3) {}

CMDatabaseElement* CMProfileScanLinearTopo::Duplicate() const {
    return records::Guarded([&]() -> CMDatabaseElement* { return new CMProfileScanLinearTopo(*this); });
}

bool CMProfileScanLinearTopo::IsOfKind(const char* kind) const {
    return RecordsSameKind(kind, CMProfileScanLinearTopo::IsKindOf()) || CMProfileScanLinear::IsOfKind(kind);
}

// Row-major with i running fastest: with ni_ 4 the point (i 1, j 2) is 2 * 4 + 1 = 9. Positions
// outside the grid go to records::Fail.
long CMProfileScanLinearTopo::GridIndex(long i, long j) const {
    if (i < 0 || i >= ni_ || j < 0 || j >= nj_) records::Fail(kGridOutOfRange);
    return j * ni_ + i;
}

void CMProfileScanLinearTopo::SetGrid(long ni, long nj) {
    // The dimensions must multiply exactly to the current point count, and the division test
    // rejects nj before ni * nj can overflow. With 12 points, 3 by 4 passes (4 > 12 / 3 is false,
    // 12 equals 12), and a grid with ni 0 only fits an empty profile. Unlike SetNumber, this
    // resizes nothing.
    if (ni < 0 || nj < 0 || (ni > 0 && nj > Number() / ni) || ni * nj != Number()) records::Fail(kGridSize);
    ni_ = ni;
    nj_ = nj;
}

// A plain count becomes one row of that many points, or a 0 by 0 grid for zero; a negative count
// reaches the size check and fails there.
void CMProfileScanLinearTopo::SetNumber(long number) { SetNumber(number, number > 0 ? 1 : 0); }
bool CMProfileScanLinearTopo::Realloc(long capacity) { return Realloc(capacity, capacity > 0 ? 1 : 0); }

long CMProfileScanLinearTopo::Number_i() const { return ni_; }
long CMProfileScanLinearTopo::Number_j() const { return nj_; }

void CMProfileScanLinearTopo::SetNumber(long ni, long nj) {
    CheckWritable();
    // Caps the grid at 100'000'000 points and tests by division so ni * nj cannot overflow: ni 3
    // allows nj up to 33333333 (integer division), giving 99999999 points.
    if (ni < 0 || nj < 0 || (ni > 0 && nj > 100'000'000 / ni)) records::Fail(kGridSize);
    records::Guarded([&] { Resize(ni * nj); });
    // The dimensions are stored after the resize call so they describe the new point count.
    ni_ = ni;
    nj_ = nj;
}

bool CMProfileScanLinearTopo::Realloc(long ni, long nj) {
    CheckWritable();
    if (ni < 0 || nj < 0 || (ni > 0 && nj > 100'000'000 / ni)) records::Fail(kGridSize);
    // Asks the base for ni * nj points, then SetNumber resizes to that count and records both
    // dimensions.
    CMProfile::Realloc(ni * nj);
    SetNumber(ni, nj);
    return true;
}

// Each (i, j) overload validates through GridIndex and hands the flat index to the matching base
// overload.
bool CMProfileScanLinearTopo::GetPointAt(long i, long j, CProfilePoint3D& point, bool second) const {
    return GetPointAt(GridIndex(i, j), point, second);
}
bool CMProfileScanLinearTopo::GetPointAt(long i, long j, CProfilePoint1D& point) const {
    return GetPointAt(GridIndex(i, j), point);
}
bool CMProfileScanLinearTopo::GetPointAt(long i, long j, CProfilePoint& point) const {
    return GetPointAt(GridIndex(i, j), point);
}
bool CMProfileScanLinearTopo::GetPointAt(long i, long j, double& z) const { return GetPointAt(GridIndex(i, j), z); }

long CMProfileScanLinearTopo::GetPoints(float* z, long first, long last) const {
    // z is indexed by the point index itself, not counted from first, so the buffer must reach
    // index end - 1; the return is the number of values copied. Only the third value of each
    // point, its height, is read and narrowed to float.
    const long end = RangeEnd(first, last);
    for (long i = first; i < end; ++i) z[i] = static_cast<float>(PointValues(i)[2]);
    return end - first;
}

long CMProfileScanLinearTopo::SetMasks(const unsigned char* masks, long first, long last) {
    CheckWritable();
    const long end = RangeEnd(first, last);
    // As in GetPoints, masks is indexed by absolute point index, not from first.
    for (long i = first; i < end; ++i) StoreMask(i, masks[i]);
    return end - first;
}

long CMProfileScanLinearTopo::GetMasks(unsigned char* masks, long first, long last) const {
    const long end = RangeEnd(first, last);
    for (long i = first; i < end; ++i) masks[i] = Masks()[static_cast<size_t>(i)];
    return end - first;
}

bool CMProfileScanLinearTopo::SetPointAt(long i, long j, const CProfilePoint7D& point) {
    return SetPointAt(GridIndex(i, j), point);
}
bool CMProfileScanLinearTopo::SetPointAt(long i, long j, const CProfilePoint3D& point) {
    return SetPointAt(GridIndex(i, j), point);
}
bool CMProfileScanLinearTopo::SetPointAt(long i, long j, const CProfilePoint1D& point) {
    return SetPointAt(GridIndex(i, j), point);
}
bool CMProfileScanLinearTopo::SetPointAt(long i, long j, const CProfilePoint& point) {
    return SetPointAt(GridIndex(i, j), point);
}
bool CMProfileScanLinearTopo::SetPointAt(long i, long j, double z) { return SetPointAt(GridIndex(i, j), z); }

long CMProfileScanLinearTopo::SetPoints(const float* z, long first, long last) {
    CheckWritable();
    const long end = RangeEnd(first, last);
    // Only heights are written; x and y keep their values, which InitCSYTopo sets from the grid.
    for (long i = first; i < end; ++i) PointValues(i)[2] = z[i];
    return end - first;
}

void CMProfileScanLinearTopo::GetStep(double& stepI, double& stepJ) const {
    // The i step is the scan's single step field, so the scan's SetStep(double) and GetStep() see
    // it too; stepJ holds the spacing between rows.
    stepI = Data().step;
    stepJ = Data().stepJ;
}

void CMProfileScanLinearTopo::SetStep(double stepI, double stepJ) {
    Data().step = stepI;
    Data().stepJ = stepJ;
}

bool CMProfileScanLinearTopo::InitCSYTopo() {
    CheckWritable();
    // Fills x and y from the grid position and the two steps and leaves heights untouched: with
    // step 0.5 and stepJ 0.25, point (i 2, j 3) gets x 1.0 and y 0.75.
    for (long j = 0; j < nj_; ++j)
        for (long i = 0; i < ni_; ++i) {
            double* v = PointValues(j * ni_ + i);
            v[0] = static_cast<double>(i) * Data().step;
            v[1] = static_cast<double>(j) * Data().stepJ;
        }
    return true;
}

CMDatabaseElement* CMProfileScanLinearTopo::GetSingleProfile(int j) const {
    if (j < 0 || j >= nj_) records::Fail(kGridOutOfRange);
    return records::Guarded([&]() -> CMDatabaseElement* {
        // Row j covers points j * ni_ to (j + 1) * ni_ - 1 with three values each: with ni_ 4 and
        // j 2 that is points 8 to 11, so 12 values and 4 masks.
        std::vector<double> values(PointValues(j * ni_), PointValues(j * ni_) + 3 * ni_);
        std::vector<unsigned char> masks(Masks().begin() + j * ni_, Masks().begin() + (j + 1) * ni_);
        // The row is a separate 3D linear scan with the same element number, carrying this scan's
        // data, history and reference element.
        auto* row = new CMProfileScanLinear3D(GetElementNumber());
        try {
            row->Data() = Data();
            // The data is copied from this scan, so pointsLock is reset to 0 rather than
            // inherited.
            row->Data().pointsLock = 0;
            row->AssignPoints(std::move(values), std::move(masks));
            row->AssignHistory(History());
            row->SetReferenzElement(GetReferenzElement());
        } catch (...) {
            delete row;
            throw;
        }
        return row;
    });
}

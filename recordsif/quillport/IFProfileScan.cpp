/*
 * Gives callers scan elements of the records library. The plain, linear, 3-D, 7-D and topography
 * scans each report a kind string and forward every call to the database element they were built
 * on. Scan() and Topo() downcast Element() on every call and throw quillport::kUnknownElement when
 * it is not of the needed records type, so any forwarding method can throw instead of returning.
 * The topography scan also passes point wrappers through Base<> to the records library, and it
 * checks mask bytes with CIFProfilePoint::CheckedMask in both directions.
 */
#include "quillport/IFProfile.h"

#include "quillport/OutsideObjects.h"
#include "quillport/QuillportTexts.h"
#include "records/RecordsProfile.h"

#include <memory>
#include <new>

using quillport::Base;

// ---- scan ---------------------------------------------------------------------------------

const char* CIFProfileScan::IsKindOf() { return "prfscan"; }
CIFProfileScan::~CIFProfileScan() = default;

// A null Element() also throws, because dynamic_cast of a null pointer yields null.
CMProfileScan* CIFProfileScan::Scan() const {
    auto* scan = dynamic_cast<CMProfileScan*>(Element());
    if (!scan) throw quillport::kUnknownElement;
    return scan;
}

double CIFProfileScan::CalcMeasuringPath() const { return Scan()->CalcMeasuringPath(); }
void CIFProfileScan::SetPreTravel(double length) { Scan()->SetPreTravel(length); }
void CIFProfileScan::SetPostTravel(double length) { Scan()->SetPostTravel(length); }
double CIFProfileScan::GetPreTravel() const { return Scan()->GetPreTravel(); }
double CIFProfileScan::GetPostTravel() const { return Scan()->GetPostTravel(); }
void CIFProfileScan::SetStart(double start) { Scan()->SetStart(start); }
void CIFProfileScan::SetEnd(double end) { Scan()->SetEnd(end); }
void CIFProfileScan::SetStep(double step) { Scan()->SetStep(step); }
double CIFProfileScan::GetStep() const { return Scan()->GetStep(); }
double CIFProfileScan::GetStart() const { return Scan()->GetStart(); }
double CIFProfileScan::GetEnd() const { return Scan()->GetEnd(); }

void CIFProfileScan::SetAxesBegin(double a1, double a2, double a3, double a4, double a5, double a6, double a7) {
    Scan()->SetAxesBegin(a1, a2, a3, a4, a5, a6, a7);
}

void CIFProfileScan::SetAxesEnd(double a1, double a2, double a3, double a4, double a5, double a6, double a7) {
    Scan()->SetAxesEnd(a1, a2, a3, a4, a5, a6, a7);
}

void CIFProfileScan::GetAxesBegin(double* a1, double* a2, double* a3, double* a4, double* a5, double* a6,
                                  double* a7) const {
    Scan()->GetAxesBegin(a1, a2, a3, a4, a5, a6, a7);
}

void CIFProfileScan::GetAxesEnd(double* a1, double* a2, double* a3, double* a4, double* a5, double* a6,
                                double* a7) const {
    Scan()->GetAxesEnd(a1, a2, a3, a4, a5, a6, a7);
}

// ---- linear scans -------------------------------------------------------------------------

const char* CIFProfileScanLinear::IsKindOf() { return "scanlin"; }
// The constructors only pass the element up and never check its type, so a wrong element type
// first shows up as a throw on the first forwarded call.
CIFProfileScanLinear::CIFProfileScanLinear(CMDatabaseElement* element) : CIFProfileScan(element) {}
CIFProfileScanLinear::~CIFProfileScanLinear() = default;

const char* CIFProfileScanLinear3D::IsKindOf() { return "[p3dlin]"; }
CIFProfileScanLinear3D::CIFProfileScanLinear3D(CMDatabaseElement* element) : CIFProfileScanLinear(element) {}
CIFProfileScanLinear3D::~CIFProfileScanLinear3D() = default;

const char* CIFProfileScanLinear7D::IsKindOf() { return "[p7dlin]"; }
CIFProfileScanLinear7D::CIFProfileScanLinear7D(CMDatabaseElement* element) : CIFProfileScanLinear(element) {}
CIFProfileScanLinear7D::~CIFProfileScanLinear7D() = default;

// ---- topography ---------------------------------------------------------------------------

const char* CIFProfileScanLinearTopo::IsKindOf() { return "[ptplin]"; }
CIFProfileScanLinearTopo::CIFProfileScanLinearTopo(CMDatabaseElement* element) : CIFProfileScanLinear(element) {}
CIFProfileScanLinearTopo::~CIFProfileScanLinearTopo() = default;

CMProfileScanLinearTopo* CIFProfileScanLinearTopo::Topo() const {
    auto* topo = dynamic_cast<CMProfileScanLinearTopo*>(Element());
    if (!topo) throw quillport::kUnknownElement;
    return topo;
}

long CIFProfileScanLinearTopo::Number_i() const { return Topo()->Number_i(); }
long CIFProfileScanLinearTopo::Number_j() const { return Topo()->Number_j(); }
void CIFProfileScanLinearTopo::SetNumber(long ni, long nj) { Topo()->SetNumber(ni, nj); }

// The trailing bool is ignored; true is always passed to the records library.
bool CIFProfileScanLinearTopo::GetPointAt(long i, long j, CIFProfilePoint3D& point, bool) const {
    return Topo()->GetPointAt(i, j, Base<CProfilePoint3D>(point), true);
}
bool CIFProfileScanLinearTopo::GetPointAt(long i, long j, CIFProfilePoint1D& point) const {
    return Topo()->GetPointAt(i, j, Base<CProfilePoint1D>(point));
}
bool CIFProfileScanLinearTopo::GetPointAt(long i, long j, CIFProfilePoint& point) const {
    return Topo()->GetPointAt(i, j, Base<CProfilePoint>(point));
}
bool CIFProfileScanLinearTopo::GetPointAt(long i, long j, double& z) const { return Topo()->GetPointAt(i, j, z); }
long CIFProfileScanLinearTopo::GetPoints(float* z, long first, long last) const { return Topo()->GetPoints(z, first, last); }

// Every mask in [first, end) is checked before any allocation or records call, so one bad byte
// throws and nothing is written. The end comes from RangeEnd, and a negative end returns 0.
long CIFProfileScanLinearTopo::SetMasks(unsigned char* masks, long first, long last) {
    const long end = RangeEnd(first, last);
    if (end < 0) return 0;
    for (long i = first; i < end; ++i) CIFProfilePoint::CheckedMask(masks[i]);
    // The buffer is end bytes long and uses the caller's indices; for first 2 and end 5 it holds 5
    // bytes, of which bytes 2 to 4 are copied. An allocation failure returns 0.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[static_cast<size_t>(end)]);
    if (!buffer) return 0;
    for (long i = first; i < end; ++i) buffer[static_cast<size_t>(i)] = masks[i];
    // last is passed on as given, not end.
    return Topo()->SetMasks(buffer.get(), first, last);
}

long CIFProfileScanLinearTopo::GetMasks(unsigned char* masks, long first, long last) const {
    const long end = RangeEnd(first, last);
    if (end < 0) return 0;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[static_cast<size_t>(end)]);
    if (!buffer) return 0;
    // The records library fills the buffer first. Each byte in [first, end) is then checked as it
    // is copied, so a bad stored mask throws midway, after earlier entries of masks have been
    // written.
    const long result = Topo()->GetMasks(buffer.get(), first, last);
    for (long i = first; i < end; ++i)
        masks[i] = static_cast<unsigned char>(CIFProfilePoint::CheckedMask(buffer[static_cast<size_t>(i)]));
    // The count is the records library's, returned whatever the loop copied.
    return result;
}

bool CIFProfileScanLinearTopo::SetPointAt(long i, long j, CIFProfilePoint7D& point) {
    return Topo()->SetPointAt(i, j, Base<CProfilePoint7D>(point));
}
bool CIFProfileScanLinearTopo::SetPointAt(long i, long j, CIFProfilePoint3D& point) {
    return Topo()->SetPointAt(i, j, Base<CProfilePoint3D>(point));
}
bool CIFProfileScanLinearTopo::SetPointAt(long i, long j, CIFProfilePoint1D& point) {
    return Topo()->SetPointAt(i, j, Base<CProfilePoint1D>(point));
}
bool CIFProfileScanLinearTopo::SetPointAt(long i, long j, CIFProfilePoint& point) {
    return Topo()->SetPointAt(i, j, Base<CProfilePoint>(point));
}
bool CIFProfileScanLinearTopo::SetPointAt(long i, long j, double z) { return Topo()->SetPointAt(i, j, z); }
long CIFProfileScanLinearTopo::SetPoints(float* z, long first, long last) { return Topo()->SetPoints(z, first, last); }
void CIFProfileScanLinearTopo::GetStep(double& stepI, double& stepJ) const { Topo()->GetStep(stepI, stepJ); }
void CIFProfileScanLinearTopo::SetStep(double stepI, double stepJ) { Topo()->SetStep(stepI, stepJ); }
bool CIFProfileScanLinearTopo::InitCSYTopo() { return Topo()->InitCSYTopo(); }
bool CIFProfileScanLinearTopo::Realloc(long ni, long nj) { return Topo()->Realloc(ni, nj); }

CIFProfile* CIFProfileScanLinearTopo::GetSingleProfile(int j) const {
    // If CreateElement throws, the unique_ptr deletes the row. Once it returns, the pointer is
    // released and is no longer deleted here.
    std::unique_ptr<CMDatabaseElement> row(Topo()->GetSingleProfile(j));
    CIFDatabaseElement* wrapper = CreateElement(row.get());
    row.release();
    // static_cast is unchecked, so the result is a CIFProfile only if CreateElement built one for
    // this row.
    return static_cast<CIFProfile*>(wrapper);
}

#pragma once
// Records files made by our records library's writer: scans of every kind with travel points,
// history lines and a lock, and the small files kept under tests/data/importers/prf/.
#include "records/Records.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace rg::test {

struct ScanFixture {
    std::string kind = "[p3dlin]";
    long points = 1000;
    long preTravel = 100;
    long postTravel = 50;
    double stepMm = 0.0005;
    long topographyRows = 2;  // topographies: points per row × rows
    std::vector<std::string> history = {"OBJECT=Shaft 7", "NUMBER=12", "DateTime=2008-05-09 10:12"};
    long profileType = 3001;
    long lock = 0;
};

// Height of point i in millimetres: a sine on the measured points, far off on the travel
// points, so that a reader taking the wrong points shows it.
inline double FixtureZmm(const ScanFixture& f, long i) {
    if (i < f.preTravel || i >= f.points - f.postTravel) return 0.75;
    return 0.002 * std::sin(0.05 * static_cast<double>(i));
}

inline std::unique_ptr<CMProfile> MakeScan(const ScanFixture& f) {
    std::unique_ptr<CMDatabaseElement> element(CreateDatabaseElement(f.kind.c_str(), 7));
    std::unique_ptr<CMProfile> profile(dynamic_cast<CMProfile*>(element.get()));
    if (!profile) return nullptr;
    element.release();
    if (auto* topo = dynamic_cast<CMProfileScanLinearTopo*>(profile.get()))
        topo->SetNumber(f.points / f.topographyRows, f.topographyRows);
    else
        profile->SetNumber(f.points);
    for (long i = 0; i < profile->Number(); ++i) {
        const double x = static_cast<double>(i) * f.stepMm;
        const double z = FixtureZmm(f, i);
        if (profile->Dimension() == 7)
            profile->SetPointAt(i, CProfilePoint7D(1, x, 0.25, z, x + 0.001, 0.25, z - 0.001, 0.5 * i));
        else
            profile->SetPointAt(i, CProfilePoint3D(1, x, 0.25, z));
    }
    profile->SetTravelCounts(f.preTravel, f.postTravel);
    profile->SetProfileType(f.profileType);
    for (const std::string& line : f.history) profile->HistoryAdd(line.c_str());
    if (auto* scan = dynamic_cast<CMProfileScan*>(profile.get())) {
        scan->SetStep(f.stepMm);
        scan->SetStart(0.0);
        scan->SetEnd(f.stepMm * static_cast<double>(f.points - 1));
    }
    profile->SetPointsLock(f.lock);
    return profile;
}

inline std::string ScanBytes(const ScanFixture& f) {
    std::unique_ptr<CMProfile> scan = MakeScan(f);
    return EncodeRecordsFile({scan.get()});
}

// A file whose first element is of the given kind, followed by a 3-D scan.
inline std::string LeadingElementBytes(const char* kind) {
    std::unique_ptr<CMDatabaseElement> first(CreateDatabaseElement(kind, 1));
    std::unique_ptr<CMProfile> scan = MakeScan(ScanFixture{});
    return EncodeRecordsFile({first.get(), scan.get()});
}

struct FixtureFile {
    const char* name;
    std::string bytes;
};

// The small records files of tests/data/importers/prf/ (seeds of the fuzz targets).
inline std::vector<FixtureFile> SmallRecordsFiles() {
    ScanFixture scan3d;
    scan3d.points = 40;
    scan3d.preTravel = 4;
    scan3d.postTravel = 2;
    scan3d.stepMm = 0.001;
    ScanFixture scan7d = scan3d;
    scan7d.kind = "[p7dlin]";
    scan7d.points = 8;
    scan7d.preTravel = 1;
    scan7d.postTravel = 1;
    ScanFixture topo = scan7d;
    topo.kind = "[ptplin]";
    topo.points = 12;
    topo.topographyRows = 3;
    topo.preTravel = 0;
    topo.postTravel = 0;
    topo.history = {"OBJECT=Plate 3"};
    std::unique_ptr<CMDatabaseElement> plane(CreateDatabaseElement("[plane]", 2));
    static_cast<CElementPlane*>(plane.get())->Init(1.0, 2.0, 3.0, 0.0, 0.0, 1.0);
    std::unique_ptr<CMProfile> scan = MakeScan(scan3d);
    return {
        {"scan3d.prf", ScanBytes(scan3d)},
        {"scan7d.prf", ScanBytes(scan7d)},
        {"topography.prf", ScanBytes(topo)},
        {"plane-first.prf", EncodeRecordsFile({plane.get(), scan.get()})},
    };
}

} // namespace rg::test

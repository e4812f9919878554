// Profiles and scans: the checked values, the array operations and the operations with logic
// of their own, against a records element that records what reaches it.
#include "RecordsTestSupport.h"

#include "quillport/Quillport.h"

namespace rg {
namespace {

using test::ThrownText;

// A 3-D scan that counts the calls that must not reach it and can report a foreign lock.
class SpyScan : public CMProfileScanLinear3D {
public:
    // Count the calls that reach the records element, so the tests can show that the wrapper
    // refuses bad values before passing them on.
    mutable int profileTypeCalls = 0;
    mutable int lockCalls = 0;
    mutable int maskCalls = 0;
    // When 0 or more, it replaces the lock the element reports, to show lock values outside the
    // set.
    long reportedLock = -1;  // -1: the real lock

    bool SetProfileType(long type) override {
        ++profileTypeCalls;
        return CMProfileScanLinear3D::SetProfileType(type);
    }
    long SetPointsLock(long lock) override {
        ++lockCalls;
        const long previous = CMProfileScanLinear3D::SetPointsLock(lock);
        // The element's lock still changes; only the value handed back is replaced.
        return reportedLock >= 0 ? reportedLock : previous;
    }
    long GetPointsLock() const override { return reportedLock >= 0 ? reportedLock : CMProfileScanLinear3D::GetPointsLock(); }
    long SetMasks(const int* masks, long first, long last) override {
        ++maskCalls;
        return CMProfileScanLinear3D::SetMasks(masks, first, last);
    }
};

class SpyTopography : public CMProfileScanLinearTopo {
public:
    // Collects the second flag of every grid lookup that reaches the element.
    mutable std::vector<bool> flags;
    using CMProfileScanLinearTopo::GetPointAt;
    bool GetPointAt(long i, long j, CProfilePoint3D& point, bool second) const override {
        flags.push_back(second);
        return CMProfileScanLinearTopo::GetPointAt(i, j, point, second);
    }
};

// The spy element is declared before the wrapper so that it exists when the wrapper is built, and
// the destructor deletes it directly.
struct Spied {
    SpyScan* element = new SpyScan();
    CIFProfileScanLinear3D scan{element};
    Spied() { element->SetNumber(100); }
    ~Spied() { delete element; }
};

TEST(Profile, ProfileTypesAreChecked) {
    Spied s;
    // 0, 3001, 3006, 3008 and 3013 are accepted; 3007, 3000, 3014, -1 and 1 are refused, and the
    // type stays 3013.
    for (long type : {0L, 3001L, 3006L, 3008L, 3013L}) {
        EXPECT_TRUE(s.scan.SetProfileType(type)) << type;
        EXPECT_EQ(s.scan.GetProfileType(), type);
    }
    const int calls = s.element->profileTypeCalls;
    for (long type : {3007L, 3000L, 3014L, -1L, 1L}) {
        EXPECT_EQ(ThrownText([&] { s.scan.SetProfileType(type); }), "unknown profile type") << type;
        EXPECT_EQ(s.scan.GetProfileType(), 3013);
    }
    EXPECT_EQ(s.element->profileTypeCalls, calls);  // nothing was passed on
    // The base setter bypasses the wrapper and the spy, so the element stores a type the wrapper
    // refuses; reading it back through the wrapper throws.
    s.element->CMProfile::SetProfileType(3007);       // as a file may hold it
    EXPECT_EQ(ThrownText([&] { s.scan.GetProfileType(); }), "unknown profile type");
}

TEST(Profile, LockTypesAreCheckedBothWays) {
    Spied s;
    // Lock 3 is outside the set and is refused before the element is called.
    EXPECT_EQ(ThrownText([&] { s.scan.SetPointsLock(static_cast<CIFProfile::LockType>(3)); }), "unknown locktype");
    EXPECT_EQ(s.element->lockCalls, 0);
    EXPECT_EQ(s.scan.SetPointsLock(CIFProfile::LOCK_POINTS), CIFProfile::LOCK_NONE);
    EXPECT_EQ(s.scan.GetPointsLock(), CIFProfile::LOCK_POINTS);
    // A locked profile refuses changes with a text.
    EXPECT_EQ(ThrownText([&] { s.scan.SetPointAt(0, 1.0); }), "records: points are locked");
    // The element now reports 7. The setter is still passed on (lockCalls rises to 2), and the
    // previous lock it returns is refused.
    s.element->reportedLock = 7;
    EXPECT_EQ(ThrownText([&] { s.scan.GetPointsLock(); }), "unknown locktype");
    EXPECT_EQ(ThrownText([&] { s.scan.SetPointsLock(CIFProfile::LOCK_NONE); }), "unknown locktype");
    EXPECT_EQ(s.element->lockCalls, 2);
}

TEST(Profile, ArraysCoverTheirRangeAtTheCallersPositions) {
    Spied s;
    // Point i gets X = 0.5 × i and Z = -i, so the arrays below can be checked index by index.
    for (long i = 0; i < 100; ++i) s.element->SetPointAt(i, CProfilePoint3D(1, 0.5 * i, 1.0, -1.0 * i));

    std::vector<CIFProfilePoint3D> all(100, CIFProfilePoint3D(CIFProfilePoint::MASK_FLAG64, 9.0, 9.0, 9.0));
    // A last of -1 means up to Number, so all 100 points are copied, each with the element's valid
    // mask.
    EXPECT_EQ(s.scan.GetPoints(all.data(), 0, -1), 100);
    for (long i = 0; i < 100; ++i) {
        EXPECT_EQ(all[static_cast<size_t>(i)].GetX(), 0.5 * i);
        EXPECT_EQ(all[static_cast<size_t>(i)].GetMask(), CIFProfilePoint::MASK_VALID);
    }

    std::vector<CIFProfilePoint1D> part(100, CIFProfilePoint1D(7.0, CIFProfilePoint::MASK_FLAG2));
    // Positions are point indices: 10 to 20 fills part[10] to part[19] and leaves part[9] and
    // part[20] at 7.0.
    EXPECT_EQ(s.scan.GetPoints(part.data(), 10, 20), 10);
    EXPECT_EQ(part[9].Get(), 7.0);
    EXPECT_EQ(part[10].Get(), -10.0);
    EXPECT_EQ(part[19].Get(), -19.0);
    EXPECT_EQ(part[20].Get(), 7.0);
    // A last beyond the points ends at Number; a range starting outside handles nothing.
    EXPECT_EQ(s.scan.GetPoints(part.data(), 95, 5000), 5);
    EXPECT_EQ(s.scan.GetPoints(part.data(), -1, 10), 0);
    EXPECT_EQ(s.scan.GetPoints(part.data(), 50, 40), 0);

    std::vector<CIFProfilePoint1D> ones(100, CIFProfilePoint1D(2.5, CIFProfilePoint::MASK_FLAG4));
    EXPECT_EQ(s.scan.SetPoints(ones.data(), 0, -1), 101);  // one more than the points set
    double z = 0.0;
    s.scan.GetPointAt(99, z);
    EXPECT_EQ(z, 2.5);
    // The FLAG4 mask reaches the element as the value 4.
    EXPECT_EQ(s.element->Masks()[99], 4);
}

TEST(Profile, MasksAreCheckedInAndOut) {
    Spied s;
    std::vector<CIFProfilePoint::Mask> masks(100, CIFProfilePoint::MASK_FLAG8);
    masks[40] = static_cast<CIFProfilePoint::Mask>(3);
    // One bad mask at index 40 refuses the whole array before the element is called, so its first
    // mask keeps its value 1.
    EXPECT_EQ(ThrownText([&] { s.scan.SetMasks(masks.data(), 0, -1); }), "unknown point mask");
    EXPECT_EQ(s.element->maskCalls, 0);
    EXPECT_EQ(s.element->Masks()[0], 1);
    masks[40] = CIFProfilePoint::MASK_INVALID;
    EXPECT_EQ(s.scan.SetMasks(masks.data(), 0, -1), 100);
    std::vector<CIFProfilePoint::Mask> back(100);
    EXPECT_EQ(s.scan.GetMasks(back.data(), 0, -1), 100);
    EXPECT_EQ(back[39], CIFProfilePoint::MASK_FLAG8);
    EXPECT_EQ(back[40], CIFProfilePoint::MASK_INVALID);
    // A mask outside the set that the records library reports is refused too.
    s.element->SetPointAt(5, CProfilePoint1D(3, 0.0));
    EXPECT_EQ(ThrownText([&] { s.scan.GetMasks(back.data(), 0, -1); }), "unknown point mask");
    CIFProfilePoint1D point;
    s.scan.GetPointAt(5, point);
    EXPECT_EQ(ThrownText([&] { point.GetMask(); }), "unknown point mask");
}

TEST(Profile, DuplicatesAreNewAndUncached) {
    test::RecordsFolder dir;
    const std::string path = dir.Write("scan.prf", test::ScanBytes(test::ScanFixture{}));
    CIFRecords* records = CIFRecords::Create(path.c_str(), RECORDS_READ_DEFAULT, nullptr);
    CIFProfile* scan = records->GetProfile(0);
    // Each duplicate is a new, uncached wrapper around its own element with the same 1000 points,
    // so writing to it leaves the original's point 500 unchanged.
    std::unique_ptr<CIFProfile> first(scan->Duplicate());
    std::unique_ptr<CIFProfile> second(scan->Duplicate());
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->GetElement(), scan->GetElement());
    EXPECT_NE(dynamic_cast<CIFProfileScanLinear3D*>(first.get()), nullptr);
    EXPECT_EQ(first->Number(), 1000);
    first->SetPointAt(500, 42.0);
    double z = 0.0;
    scan->GetPointAt(500, z);
    EXPECT_NE(z, 42.0);
    EXPECT_EQ(records->GetProfile(0), scan);
    // The duplicates' elements are destroyed here, and the unique_ptrs then delete their wrappers.
    DestroyIFDatabaseElement(first.get());
    DestroyIFDatabaseElement(second.get());
    CIFRecords::Destroy(&records);
    EXPECT_TRUE(CIFRecords::ClearCache());
}

TEST(Profile, ProbeDirectionAndHistory) {
    Spied s;
    s.scan.SetProbeDirec(0.0, 0.6, -0.8);
    // true returns the negated stored direction, so Y 0.6 reads as -0.6; the caller deletes the
    // vector with DeleteCIF3DVector.
    CIF3DVectorDirec* inside = s.scan.GetProbeDirec(true);
    EXPECT_EQ(inside->GetY(), -0.6);  // the stored direction points outwards
    DeleteCIF3DVector(inside);
    double x = 0, y = 0, z = 0;
    s.scan.GetProbeDirec(x, y, z, false);
    EXPECT_EQ(y, 0.6);
    EXPECT_EQ(z, -0.8);

    EXPECT_TRUE(s.scan.HistoryAdd("OBJECT", "Shaft 7", false));
    EXPECT_TRUE(s.scan.HistoryAdd("NUMBER", 12L, false));
    EXPECT_TRUE(s.scan.HistoryAdd("Tilt", 0.125, false));
    // true replaces the existing OBJECT entry, so three entries remain and the first reads
    // "OBJECT=Shaft 8".
    EXPECT_TRUE(s.scan.HistoryAdd("OBJECT", "Shaft 8", true));
    EXPECT_EQ(s.scan.HistoryGetNumber(), 3u);
    EXPECT_STREQ(s.scan.HistoryGetItem(0), "OBJECT=Shaft 8");
    // "Shaft 8" has seven characters; the size of 8 includes the terminator.
    EXPECT_EQ(s.scan.HistoryGetSize("OBJECT"), 8u);
    char cut[5];
    // A five-byte buffer takes four characters and the terminator, and the call still reports
    // success.
    EXPECT_TRUE(s.scan.HistoryGet("OBJECT", cut, sizeof cut));
    EXPECT_STREQ(cut, "Shaf");
    long number = 0;
    double tilt = 0.0;
    EXPECT_TRUE(s.scan.HistoryGet("NUMBER", number));
    EXPECT_TRUE(s.scan.HistoryGet("Tilt", tilt));
    EXPECT_EQ(number, 12);
    EXPECT_EQ(tilt, 0.125);
    // A text value is not read as a number.
    EXPECT_FALSE(s.scan.HistoryGet("OBJECT", number));
    EXPECT_TRUE(s.scan.HistoryClr("NUMBER"));
    EXPECT_FALSE(s.scan.HistoryGet("NUMBER", number));
    EXPECT_TRUE(s.scan.HistoryClrItem(0));
    EXPECT_FALSE(s.scan.HistoryClrItem(5));
    // After clearing NUMBER and item 0 only Tilt remains; index 5 gives false from HistoryClrItem,
    // but index 1 throws from HistoryGetItem.
    EXPECT_STREQ(s.scan.HistoryGetItem(0), "Tilt=0.125");
    EXPECT_EQ(ThrownText([&] { s.scan.HistoryGetItem(1); }), "records: history index out of range");
}

TEST(Profile, PointIndicesOutsideThePointsAreThrown) {
    Spied s;
    CIFProfilePoint3D point;
    // Indices outside 0 to 99 throw, from -1 through Number itself (100) to a value beyond 32
    // bits.
    for (long index : {-1L, 100L, 1L << 40})
        EXPECT_EQ(ThrownText([&] { s.scan.GetPointAt(index, point, false); }), "records: point index out of range")
            << index;
}

TEST(Profile, TopographyAsksWithTrueAndGivesSingleProfiles) {
    auto* element = new SpyTopography();
    CIFProfileScanLinearTopo topo(element);
    topo.SetNumber(4, 3);
    topo.SetStep(0.5, 2.0);
    EXPECT_TRUE(topo.InitCSYTopo());
    EXPECT_EQ(topo.Number(), 12);
    topo.SetPointAt(1, 2, 7.5);
    CIFProfilePoint3D point;
    EXPECT_TRUE(topo.GetPointAt(1, 2, point, false));
    EXPECT_TRUE(topo.GetPointAt(1, 2, point, true));
    EXPECT_EQ(element->flags, (std::vector<bool>{true, true}));
    EXPECT_EQ(point.GetX(), 0.5);
    EXPECT_EQ(point.GetY(), 4.0);
    EXPECT_EQ(point.GetZ(), 7.5);

    // Row 2 comes back as a new 3-D scan of 4 points whose point 1 is grid point (1, 2); row 3
    // lies outside rows 0 to 2 and throws.
    std::unique_ptr<CIFProfile> row(topo.GetSingleProfile(2));
    ASSERT_NE(dynamic_cast<CIFProfileScanLinear3D*>(row.get()), nullptr);
    EXPECT_EQ(row->Number(), 4);
    double z = 0.0;
    row->GetPointAt(1, z);
    EXPECT_EQ(z, 7.5);
    EXPECT_EQ(ThrownText([&] { topo.GetSingleProfile(3); }), "records: grid position out of range");
    DestroyIFDatabaseElement(row.get());
    delete element;
}

} // namespace
} // namespace rg

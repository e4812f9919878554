// This test program links Quillport at load time, as the application does: the plain functions
// are found under their own names in the shared library, and a fixture records file is read
// through them.
#include "RecordsTestSupport.h"

#include "quillport/Quillport.h"

#include <dlfcn.h>

namespace rg {
namespace {

// Each plain function must be found in the default symbol scope, and dladdr must place it in the
// shared library file the check names, not in the test program.
TEST(QuillportLibrary, ExportsItsPlainFunctionsFromTheSharedLibrary) {
    const char* const names[] = {
        "GetDatabaseStringID", "GetDatabaseKind",       "CreateIFDatabaseElement", "DestroyIFDatabaseElement",
        "CreateProfilePoint1D", "CreateProfilePoint3D", "CreateProfilePoint7D",    "DeleteProfilePoint",
        "CreateRecord",        "DestroyRecord",         "ClearCache",              "RemoveElementFromCache",
        "CreateCIF3DVectorDirec", "CreateCIF3DVectorPlace", "DeleteCIF3DVector",
    };
    for (const char* name : names) {
        void* symbol = dlsym(RTLD_DEFAULT, name);
        ASSERT_NE(symbol, nullptr) << name;
        Dl_info info{};
        ASSERT_NE(dladdr(symbol, &info), 0) << name;
        // dli_fname is the path of the loaded object holding the symbol; a substring match does
        // not depend on its directory or file suffix.
        EXPECT_NE(std::string(info.dli_fname).find("libquillport"), std::string::npos) << name << " in " << info.dli_fname;
    }
}

TEST(QuillportLibrary, ReadsAFixtureThroughTheExportedFunctions) {
    test::RecordsFolder dir;
    test::ScanFixture f;
    // Thirty points with three pre-travel and two post-travel points, all read back below.
    f.points = 30;
    f.preTravel = 3;
    f.postTravel = 2;
    const std::string path = dir.Write("scan.prf", test::ScanBytes(f));

    CIFRecords* records = CreateRecord(path.c_str(), 0, nullptr);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->GetNumber(), 1);
    CIFProfile* scan = records->GetProfile(0);
    ASSERT_NE(scan, nullptr);
    // A second lookup returns the cached wrapper.
    EXPECT_EQ(records->GetProfile(0), scan);  // cached
    EXPECT_NE(dynamic_cast<CIFProfileScanLinear3D*>(scan), nullptr);
    EXPECT_TRUE(scan->TestKindOf(CIFProfileScanLinear3D::IsKindOf(), false));
    EXPECT_EQ(scan->Number(), 30);
    EXPECT_EQ(scan->GetPreTravelCount(), 3);
    EXPECT_EQ(scan->GetPostTravelCount(), 2);

    CIFProfilePoint3D* point = CreateProfilePoint3D();
    // Point i must have X = i × stepMm, Y = 0.25, Z from FixtureZmm and a valid mask.
    for (long i = 0; i < scan->Number(); ++i) {
        ASSERT_TRUE(scan->GetPointAt(i, *point, false));
        EXPECT_DOUBLE_EQ(point->GetX(), static_cast<double>(i) * f.stepMm);
        EXPECT_DOUBLE_EQ(point->GetY(), 0.25);
        EXPECT_DOUBLE_EQ(point->GetZ(), test::FixtureZmm(f, i));
        EXPECT_EQ(point->GetMask(), CIFProfilePoint::MASK_VALID);
    }
    DeleteProfilePoint(point);
    // The fixture writes three history entries, stored as key=value texts.
    ASSERT_EQ(scan->HistoryGetNumber(), 3u);
    EXPECT_STREQ(scan->HistoryGetItem(0), "OBJECT=Shaft 7");

    DestroyRecord(&records);
    EXPECT_EQ(records, nullptr);
    // After DestroyRecord the emptied wrapper is still in the cache, so removing it succeeds.
    EXPECT_TRUE(RemoveElementFromCache(scan));
    EXPECT_TRUE(ClearCache());
    EXPECT_EQ(RecordsLiveElementCount(), 0);
}

} // namespace
} // namespace rg

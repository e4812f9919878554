// Kinds, the factory, the records object and the element cache.
#include "RecordsTestSupport.h"

#include "quillport/Quillport.h"

namespace rg {
namespace {

using test::ThrownText;

// Every test leaves the cache and the records library empty.
class ElementCache : public ::testing::Test {
protected:
    // Runs after every test: ClearCache must succeed, since it returns false while the records
    // library still holds an element, and no records element may stay alive, so a test that leaks
    // a wrapper's element fails here.
    void TearDown() override {
        EXPECT_TRUE(CIFRecords::ClearCache());
        EXPECT_EQ(RecordsLiveElementCount(), 0);
    }
    // Temporary folder that each test writes its fixture files into.
    test::RecordsFolder dir;
};

TEST_F(ElementCache, KindTextsAndValues) {
    const std::pair<const char*, int> kinds[] = {
        {"scanlin", 1}, {"SCANLIN", 1}, {"[p3dlin]", 2}, {"[P3DLin]", 2}, {"[p7dlin]", 3},
        {"[ptplin]", 4}, {"[plane]", 5}, {"[PLANE]", 5},
    };
    // Kind texts match regardless of case but need their exact brackets; the reverse direction is
    // checked with RecordsSameKind rather than an exact text compare.
    for (const auto& [text, value] : kinds) {
        EXPECT_EQ(GetDatabaseKind(text), value) << text;
        EXPECT_EQ(RecordsSameKind(GetDatabaseStringID(value), text), true) << text;
    }
    // A missing bracket, an unsupported kind, an empty text or a trailing space are all refused
    // with the same text.
    for (const char* text : {"p3dlin", "prfscan", "[substi]", "", "[p3dlin] "})
        EXPECT_EQ(ThrownText([&] { GetDatabaseKind(text); }), "unknown database element!") << text;
    // Values outside the five known kinds throw a different text from unknown kind texts.
    for (int value : {0, 6, -1})
        EXPECT_EQ(ThrownText([&] { GetDatabaseStringID(value); }), "unknown class name") << value;
}

// For each kind text the factory must return a wrapper of the matching class that reports the same
// kind back.
TEST_F(ElementCache, FactoryPicksTheWrapperByKind) {
    struct Case {
        const char* kind;
        bool (*isRightClass)(CIFDatabaseElement*);
    };
    const Case cases[] = {
        {"[p7dlin]", [](CIFDatabaseElement* w) { return dynamic_cast<CIFProfileScanLinear7D*>(w) != nullptr; }},
        {"[P3DLIN]", [](CIFDatabaseElement* w) { return dynamic_cast<CIFProfileScanLinear3D*>(w) != nullptr; }},
        {"scanlin", [](CIFDatabaseElement* w) {
             // The second cast rejects a 3-D wrapper, so only the plain linear class passes for
             // "scanlin".
             return dynamic_cast<CIFProfileScanLinear*>(w) && !dynamic_cast<CIFProfileScanLinear3D*>(w);
         }},
        {"[ptplin]", [](CIFDatabaseElement* w) { return dynamic_cast<CIFProfileScanLinearTopo*>(w) != nullptr; }},
        {"[plane]", [](CIFDatabaseElement* w) { return dynamic_cast<CIFElementPlane*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CIFDatabaseElement> wrapper(CreateIFDatabaseElement(c.kind, 3));
        ASSERT_NE(wrapper, nullptr) << c.kind;
        EXPECT_TRUE(c.isRightClass(wrapper.get())) << c.kind;
        EXPECT_TRUE(RecordsSameKind(wrapper->GetKindOf(), c.kind)) << c.kind;
        // Frees the records element but not the wrapper; the unique_ptr deletes the wrapper at the
        // end of each loop turn.
        DestroyIFDatabaseElement(wrapper.get());
    }
    // Kinds of the records library that Quillport has no wrapper for: the element is let go.
    for (const char* kind : {"prfscan", "[profil]", "[substi]"})
        EXPECT_EQ(ThrownText([&] { delete CreateIFDatabaseElement(kind, 1); }), "unknown database element!") << kind;
    // A null element reaching CreateElement is refused with the same text as an unknown kind.
    EXPECT_EQ(ThrownText([&] { CIFDatabaseElement::CreateElement(nullptr); }), "unknown database element!");
    // The refused creations above must not leave a records element behind.
    EXPECT_EQ(RecordsLiveElementCount(), 0);
}

TEST_F(ElementCache, DestroyElementDestroysTheElementOnce) {
    std::unique_ptr<CIFDatabaseElement> wrapper(CreateIFDatabaseElement("[p3dlin]", 1));
    // A copy-constructed second wrapper around the same element, so destroying through one wrapper
    // must not free the element twice.
    CIFProfileScanLinear3D copy(*static_cast<CIFProfileScanLinear3D*>(wrapper.get()));
    EXPECT_EQ(copy.GetElement(), wrapper->GetElement());  // copies share the element
    EXPECT_EQ(RecordsLiveElementCount(), 1);
    DestroyIFDatabaseElement(wrapper.get());
    // The second call does nothing because the first already cleared the wrapper's element
    // pointer; the live count stays at 0.
    DestroyIFDatabaseElement(wrapper.get());
    EXPECT_EQ(wrapper->GetElement(), nullptr);
    EXPECT_EQ(RecordsLiveElementCount(), 0);
    // A wrapper without an element throws on kind queries instead of dereferencing null.
    EXPECT_EQ(ThrownText([&] { wrapper->GetKindOf(); }), "unknown database element!");
    // A null wrapper is accepted and ignored.
    DestroyIFDatabaseElement(nullptr);
}

TEST_F(ElementCache, GetProfileCachesOneWrapperPerElement) {
    // The plane comes first, so the file holds two elements: index 0 is the plane and index 1 the
    // scan.
    const std::string path = dir.Write("two.prf", test::LeadingElementBytes("[plane]"));
    CIFRecords* records = CIFRecords::Create(path.c_str(), RECORDS_READ_DEFAULT, nullptr);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->GetNumber(), 2);
    CIFProfile* scan = records->GetProfile(1);
    ASSERT_NE(scan, nullptr);
    // The wrapper is made once per element and then returned from the cache.
    EXPECT_EQ(records->GetProfile(1), scan);
    EXPECT_EQ(records->GetProfile(0), nullptr);  // a plane: its wrapper is cached but it is no profile
    // Indices outside 0 to GetNumber() - 1 give null rather than throwing.
    for (int index : {2, -1, 1000}) EXPECT_EQ(records->GetProfile(index), nullptr) << index;
    // Removal lets go of the element too: the records object no longer holds it.
    EXPECT_TRUE(CIFRecords::RemoveElementFromCache(scan));
    // After removal the index gives null, not a new wrapper, because the element itself was let
    // go.
    EXPECT_EQ(records->GetProfile(1), nullptr);
    CIFRecords::Destroy(&records);
    EXPECT_EQ(records, nullptr);
    // Destroy takes the pointer's address and nulls it, so calling it again, or with null, is
    // harmless.
    CIFRecords::Destroy(&records);
    CIFRecords::Destroy(nullptr);
}

TEST_F(ElementCache, ReadTypesReachTheRecordsLibraryMapped) {
    const std::string path = dir.Write("scan.prf", test::ScanBytes(test::ScanFixture{}));
    // CreateRecord passes on read types 0 to 8 as they are and maps anything else to 0, e.g. 9 and
    // -1 both reach the records library as 0.
    const std::pair<int, int> types[] = {{-1, 0}, {0, 0}, {1, 1}, {5, 5}, {8, 8}, {9, 0}, {1000, 0}};
    for (const auto& [given, handed] : types) {
        CIFRecords* records = CreateRecord(path.c_str(), given, nullptr);
        ASSERT_NE(records, nullptr);
        EXPECT_EQ(records->GetRecords()->GetReadType(), handed) << given;
        DestroyRecord(&records);
    }
}

TEST_F(ElementCache, FilesThatCannotBeReadAreThrownAsTexts) {
    const std::pair<std::string, std::string> cases[] = {
        {dir.Write("text.prf", "PROFILE 1.0\n"), "records: not a records file"},
        {(dir.path() / "missing.prf").string(), "records: cannot open file"},
        {dir.path().string(), "records: cannot read file"},
    };
    // Each failure reaches the caller as an exception whose text names the cause: text content, a
    // missing file, or a directory in place of a file.
    for (const auto& [path, text] : cases)
        EXPECT_EQ(ThrownText([&file = path] { CIFRecords::Create(file.c_str(), RECORDS_READ_DEFAULT, nullptr); }), text)
                << path;
}

TEST_F(ElementCache, ClearCacheDeletesNothingWhileTheRecordsLibraryHoldsAnElement) {
    test::ScanFixture held;
    // The scan is stored with the held lock, so the records library keeps a hold on its element.
    held.lock = CIFProfile::LOCK_HELD;
    const std::string path = dir.Write("held.prf", test::ScanBytes(held));
    CIFRecords* records = CIFRecords::Create(path.c_str(), RECORDS_READ_DEFAULT, nullptr);
    CIFProfile* scan = records->GetProfile(0);
    ASSERT_NE(scan, nullptr);
    // Both calls fail and delete nothing while the element is held.
    EXPECT_FALSE(CIFRecords::ClearCache());
    EXPECT_FALSE(CIFRecords::RemoveElementFromCache(scan));
    // Still cached and alive (the sanitizer build would see a deleted wrapper here).
    EXPECT_EQ(records->GetProfile(0), scan);
    EXPECT_EQ(scan->Number(), 1000);
    // Releasing the lock returns the previous one, LOCK_HELD, and only then can ClearCache
    // succeed.
    EXPECT_EQ(scan->SetPointsLock(CIFProfile::LOCK_NONE), CIFProfile::LOCK_HELD);
    EXPECT_TRUE(CIFRecords::ClearCache());
    EXPECT_EQ(records->GetProfile(0), nullptr);  // the records library let go of its element
    CIFRecords::Destroy(&records);
}

TEST_F(ElementCache, DestroyLeavesTheCachedWrappersOfItsElementsEmpty) {
    const std::string path = dir.Write("scan.prf", test::ScanBytes(test::ScanFixture{}));
    CIFRecords* records = CIFRecords::Create(path.c_str(), RECORDS_READ_DEFAULT, nullptr);
    CIFProfile* scan = records->GetProfile(0);
    ASSERT_NE(scan, nullptr);
    CIFRecords::Destroy(&records);
    // Destroy empties the cached wrapper but leaves it allocated: it can still be called, and
    // Number throws for want of an element.
    EXPECT_EQ(scan->GetElement(), nullptr);
    EXPECT_EQ(ThrownText([&] { scan->Number(); }), "unknown database element!");
    // A new records object never meets the old wrapper, whatever addresses its elements get.
    records = CIFRecords::Create(path.c_str(), RECORDS_READ_DEFAULT, nullptr);
    CIFProfile* fresh = records->GetProfile(0);
    // The new records object gets a new wrapper, even if its element lands at the old element's
    // address.
    EXPECT_NE(fresh, scan);
    EXPECT_EQ(fresh->Number(), 1000);
    CIFRecords::Destroy(&records);
}

TEST_F(ElementCache, ReferenceElementJoinsTheCacheAndEveryProfile) {
    const std::string path = dir.Write("scan.prf", test::ScanBytes(test::ScanFixture{}));
    auto* plane = static_cast<CIFElementPlane*>(CreateIFDatabaseElement("[plane]", 9));
    // Read type 0 with the plane wrapper as reference element; each profile's records element then
    // points at the plane's element.
    CIFRecords* records = CreateRecord(path.c_str(), 0, plane);
    ASSERT_NE(records, nullptr);
    CIFProfile* scan = records->GetProfile(0);
    // The records library's own profile behind the wrapper.
    auto* outside = dynamic_cast<CMProfile*>(scan->GetElement());
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->GetReferenzElement(), plane->GetElement());
    DestroyRecord(&records);
    // The reference element stays the caller's; its wrapper goes with the cache (the leak check
    // of the sanitizer build would see either left behind).
    DestroyIFDatabaseElement(plane);
}

TEST_F(ElementCache, ClearCacheLeavesTheCallersOwnElements) {
    const std::string path = dir.Write("scan.prf", test::ScanBytes(test::ScanFixture{}));
    std::unique_ptr<CIFDatabaseElement> own(CreateIFDatabaseElement("[p3dlin]", 5));
    CIFRecords* records = CIFRecords::Create(path.c_str(), RECORDS_READ_DEFAULT, nullptr);
    std::unique_ptr<CIFProfile> copy(records->GetProfile(0)->Duplicate());
    // Three live elements: the caller's own, the file's scan and the duplicate's.
    EXPECT_EQ(RecordsLiveElementCount(), 3);
    EXPECT_TRUE(CIFRecords::ClearCache());
    EXPECT_EQ(RecordsLiveElementCount(), 2);  // the file's element went, the caller's stayed
    EXPECT_EQ(copy->Number(), 1000);
    CIFRecords::Destroy(&records);
    // The caller destroys the elements of its own wrappers, and the unique_ptrs then delete the
    // wrappers.
    DestroyIFDatabaseElement(own.get());
    DestroyIFDatabaseElement(copy.get());
}

} // namespace
} // namespace rg

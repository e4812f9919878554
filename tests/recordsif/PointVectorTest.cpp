// Points, vectors and planes: masks, the cross-kind assignments, value strings and the vector
// algebra against closed forms.
#include "RecordsTestSupport.h"

#include "quillport/Quillport.h"

#include <clocale>
#include <cmath>
#include <numbers>

namespace rg {
namespace {

using test::ThrownText;

// Accepted masks are 0 and the single bits 1 to 64; 3, 128, -1 and 5 are refused. Each setter
// throws before changing anything, so the mask stays MASK_FLAG16.
TEST(ProfilePoint, MasksOutsideTheSetAreThrownAndChangeNothing) {
    // An empty thrown text means no exception was raised.
    for (int mask : {0, 1, 2, 4, 8, 16, 32, 64})
        EXPECT_EQ(ThrownText([&] { CIFProfilePoint3D(static_cast<CIFProfilePoint::Mask>(mask), 1, 2, 3); }), "")
            << mask;
    CIFProfilePoint3D point(CIFProfilePoint::MASK_FLAG16, 1, 2, 3);
    for (int mask : {3, 128, -1, 5}) {
        const auto m = static_cast<CIFProfilePoint::Mask>(mask);
        EXPECT_EQ(ThrownText([&] { CIFProfilePoint3D(m, 1, 2, 3); }), "unknown point mask") << mask;
        EXPECT_EQ(ThrownText([&] { point.SetMask(m); }), "unknown point mask") << mask;
        EXPECT_EQ(ThrownText([&] { point.SetStatus(m); }), "unknown point mask") << mask;
        EXPECT_EQ(ThrownText([&] { point.ResetStatus(m); }), "unknown point mask") << mask;
        EXPECT_EQ(point.GetMask(), CIFProfilePoint::MASK_FLAG16) << mask;
    }
    // Resetting the only set flag leaves MASK_VALID; SetInvalid(true) then replaces it by
    // MASK_INVALID.
    point.ResetStatus(CIFProfilePoint::MASK_FLAG16);
    EXPECT_EQ(point.GetMask(), CIFProfilePoint::MASK_VALID);
    point.SetInvalid(true);
    EXPECT_TRUE(point.IsInvalid());
    EXPECT_EQ(point.GetMask(), CIFProfilePoint::MASK_INVALID);
    CProfilePoint3D foreign(3, 0, 0, 0);
    // A records point whose mask is 3 is refused as well, so masks are checked when they come in
    // from the records library.
    EXPECT_EQ(ThrownText([&] { CIFProfilePoint3D copy(&foreign); }), "unknown point mask");
}

TEST(ProfilePoint, AssignmentsBetweenKinds) {
    CIFProfilePoint7D seven(CIFProfilePoint::MASK_FLAG2, 10, 20, 30, 40, 50, 60, 70);
    const CIFProfilePoint3D three(CIFProfilePoint::MASK_VALID, 1, 2, 3);
    // A 3-D point assigned to a 7-D one supplies the mask and the second triple (X2, Y2, Z2); X,
    // Y, Z and C keep their values.
    seven = three;
    EXPECT_EQ(seven.GetMask(), CIFProfilePoint::MASK_VALID);
    EXPECT_EQ(seven.GetX(), 10);  // the first triple stays
    EXPECT_EQ(seven.GetZ(), 30);
    EXPECT_EQ(seven.GetC(), 70);
    EXPECT_EQ(seven.Point()->GetX2(), 1);
    EXPECT_EQ(seven.Point()->GetY2(), 2);
    EXPECT_EQ(seven.Point()->GetZ2(), 3);

    CIFProfilePoint3D fromSeven;
    // The other way round takes the first triple: X 10, Y 20.
    fromSeven = seven;
    EXPECT_EQ(fromSeven.GetX(), 10);
    EXPECT_EQ(fromSeven.GetY(), 20);
    CIFProfilePoint2D two;
    // A 2-D point takes X and Z: 10 and 30 from the 7-D point, then Z 3 from the 3-D one.
    two = seven;
    EXPECT_EQ(two.GetX(), 10);
    EXPECT_EQ(two.GetZ(), 30);
    two = three;
    EXPECT_EQ(two.GetZ(), 3);

    // A 1-D point converts to double and takes a double by assignment.
    CIFProfilePoint1D one(2.5, CIFProfilePoint::MASK_VALID);
    EXPECT_EQ(static_cast<double>(one), 2.5);
    one = 4.0;
    EXPECT_EQ(one.Get(), 4.0);
}

TEST(ProfilePoint, CopiesAreIndependent) {
    auto* original = new CIFProfilePoint3D(CIFProfilePoint::MASK_VALID, 1, 2, 3);
    CIFProfilePoint3D copy(*original);
    original->SetX(9);
    EXPECT_EQ(copy.GetX(), 1);
    delete original;  // the copy keeps its own records point (the sanitizer build checks it)
    copy.SetY(5);
    EXPECT_EQ(copy.GetY(), 5);

    auto* place = new CIF3DVectorPlace(1, 2, 3);
    // A copy of a place vector stays usable after its source is deleted.
    CIF3DVectorPlace other(*place);
    delete place;
    EXPECT_EQ(other.GetZ(), 3);
}

TEST(ProfilePoint, ValueStringsRoundTripInTheCLocale) {
    // A decimal-comma locale, where there is one, must not change the texts.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because the text setlocale returns can be overwritten by the next
    // setlocale call.
    const std::string saved = previous ? previous : "C";
    // Takes the first decimal-comma locale that exists; if none does, the test runs in the current
    // locale.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;

    CIFProfilePoint7D point(CIFProfilePoint::MASK_FLAG32, 0.1, -2.5, 1e-300, 3, 4, 5, 1.0 / 3.0);
    // GetValueStringSize(2) sizes the buffer for two points, since the second is written right
    // after the first.
    std::vector<char> buffer(static_cast<size_t>(point.GetValueStringSize(2)));
    char* end = point.WriteValueString(buffer.data());
    // The mask, seven numbers and a semicolon, with dots even under a comma locale; 1/3 is written
    // with enough digits to read back exactly.
    EXPECT_STREQ(buffer.data(), "32 0.1 -2.5 1e-300 3 4 5 0.3333333333333333;");
    end = point.WriteValueString(end);  // a second point right after the first
    EXPECT_LT(end, buffer.data() + buffer.size());

    CIFProfilePoint7D back;
    // Returns the position just past the first point's text, or null on failure.
    const char* next = back.ReadValueString(buffer.data());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(back.GetMask(), CIFProfilePoint::MASK_FLAG32);
    EXPECT_EQ(back.GetZ(), 1e-300);
    EXPECT_EQ(back.GetC(), 1.0 / 3.0);
    EXPECT_NE(back.ReadValueString(next), nullptr);
    // Empty text, too few numbers, a missing semicolon, a mask that is no number and a decimal
    // comma each give null. The check after the loop shows that failed reads leave the point as it
    // was.
    for (const char* bad : {"", "1 2 3", "1 2 3 4 5 6 7", "x 1 2 3 4 5 6 7;", "1 2,5 3 4 5 6 7 8;"})
        EXPECT_EQ(back.ReadValueString(bad), nullptr) << bad;
    EXPECT_EQ(back.GetC(), 1.0 / 3.0);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Vector3D, AlgebraAgainstClosedForms) {
    constexpr double pi = std::numbers::pi;
    const double s = std::sqrt(3.0);
    struct Case {
        const char* what;
        double value;
        double expected;
    };
    CIF3DVector a(1, 2, 2), b(2, -1, 0), x(1, 0, 0), y(0, 1, 0), d(1, 1, 0), unit(3, 0, 4), minusX(-1, 0, 0), zero;
    // norm scales (3, 0, 4) by 1/5 to (0.6, 0, 0.8).
    unit.norm();
    CIF3DVector across(1, 1, 0);
    // Makes across perpendicular to x with unit length: (1, 1, 0) becomes X 0, Y 1.
    across.orthonormal(x);
    // E.g. a = (1, 2, 2), b = (2, -1, 0): a · b = 2 - 2 + 0 = 0, |a| = 3, and a × b = (2, 4, -5),
    // whose length is √45 = 3√5.
    const Case cases[] = {
        {"a · b", a.skalarproduct(b), 0.0},
        {"a · a", a.skalarproduct(a), 9.0},
        {"|a|", a.length(), 3.0},
        {"|(1, 1, 1)|", CIF3DVector(1, 1, 1).length(), s},
        {"norm x", unit.GetX(), 0.6},
        {"norm z", unit.GetZ(), 0.8},
        {"norm length", unit.length(), 1.0},
        {"angle x, y", x.angle(y), pi / 2},
        {"angle x, d", x.angle(d), pi / 4},
        {"angle x, -x", x.angle(minusX), pi},
        {"angle a, a", a.angle(a), 0.0},
        {"angle with zero", x.angle(zero), 0.0},
        {"AngleXY (1, 1, 0)", d.AngleXY(), pi / 4},
        {"AngleXY (-1, 0, 0)", CIF3DVector(-1, 0, 0).AngleXY(), pi},
        {"AngleXZ (1, 0, -1)", CIF3DVector(1, 0, -1).AngleXZ(), -pi / 4},
        {"AngleYZ (0, 1, √3)", CIF3DVector(0, 1, s).AngleYZ(), pi / 3},
        {"orthonormal x", across.GetX(), 0.0},
        {"orthonormal y", across.GetY(), 1.0},
        {"(a × b) · a", (a * b).skalarproduct(a), 0.0},
        {"(a × b) · b", (a * b).skalarproduct(b), 0.0},
        {"|a × b|", (a * b).length(), 3.0 * std::sqrt(5.0)},
    };
    // Each value must lie within 1e-12 of its closed form; the angle with the zero vector is
    // expected as 0.
    for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-12) << c.what;

    EXPECT_TRUE(x * y == CIF3DVector(0, 0, 1));
    EXPECT_TRUE(y * x == CIF3DVector(0, 0, -1));
    EXPECT_TRUE(a + b == CIF3DVector(3, 1, 2));
    EXPECT_TRUE(a - b == CIF3DVector(-1, 3, 2));
    EXPECT_TRUE(a * 2.0 == CIF3DVector(2, 4, 4));
    EXPECT_TRUE(a / 2.0 == CIF3DVector(0.5, 1, 1));
    EXPECT_TRUE(a != b);
    // norm refuses the zero vector and orthonormal refuses a parallel vector, each by returning
    // false.
    EXPECT_FALSE(zero.norm());
    EXPECT_FALSE(CIF3DVector(2, 0, 0).orthonormal(x));  // parallel
}

TEST(Vector3D, IndexingReachesTheComponents) {
    CIF3DVectorDirec v(1, 2, 3);
    v[1] = 7;
    EXPECT_EQ(v.GetY(), 7);
    const CIF3DVector& c = v;
    EXPECT_EQ(c[2], 3);
    // Indices run 0 to 2; 3 and -1 throw through both the writable and the const operator[].
    for (long index : {3L, -1L}) {
        EXPECT_EQ(ThrownText([&] { v[index] = 0; }), "C3DVector:[]: Wrong Index!") << index;
        EXPECT_EQ(ThrownText([&] { (void)c[index]; }), "C3DVector:[]: Wrong Index!") << index;
    }
}

// SetPlaceVector leaves the caller's vector as it was (Z still 3), a zero direction is refused
// with false, and the records plane holds the given values.
TEST(Plane, VectorsGoByValue) {
    std::unique_ptr<CIFDatabaseElement> wrapper(CreateIFDatabaseElement("[plane]", 4));
    auto* plane = static_cast<CIFElementPlane*>(wrapper.get());
    CIF3DVectorPlace place(1, 2, 3);
    CIF3DVectorDirec up(0, 0, 2);
    plane->Init(place, up);
    EXPECT_TRUE(plane->SetPlaceVector(place));
    EXPECT_EQ(place.GetZ(), 3);
    EXPECT_FALSE(plane->SetDirecVector(CIF3DVectorDirec(0, 0, 0)));
    auto* outside = static_cast<CElementPlane*>(plane->GetElement());
    EXPECT_EQ(outside->GetDirecVector().z, 2);
    EXPECT_EQ(outside->GetPlaceVector().y, 2);

    plane->SetDeviation(-1.5, 2.5);  // micrometres
    double low = 0, high = 0, span = 0;
    plane->GetDeviation(low, high, span);
    // span = 2.5 - (-1.5) = 4.0 µm, and 2.5 µm is stored as 0.0025 mm.
    EXPECT_DOUBLE_EQ(span, 4.0);
    EXPECT_DOUBLE_EQ(outside->Data().deviationMax, 0.0025);  // kept in millimetres
    plane->SetLength(1.0, 4.0);
    // The one-argument form changes only the length, so end is 1.0 + 5.0 = 6.0.
    plane->SetLength(5.0);
    double begin = 0, end = 0;
    EXPECT_EQ(plane->GetLength(&begin, &end), 5.0);
    EXPECT_EQ(end, 6.0);
    DestroyIFDatabaseElement(plane);
}

} // namespace
} // namespace rg

// Which fields each reference geometry uses, and how it sets the residual direction.
#include "dialogs/rules/FormRemovalRules.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

// Checks GeometryEnablingFor, which takes a reference geometry index and whether its radio was
// clicked, and returns the fields that geometry enables and how it sets the residual direction
// radios. Also checks ReductionEnablingFor, which enables points only for choice 1 and spacing
// only for choice 2. Geometry 7 shows the clicked flag at work: a click turns perpendicular
// residuals off, otherwise both stay. An index of -1 enables no field and leaves both directions.
TEST(FormRemovalEnabling, EachGeometryItsFieldsAndResidualDirection) {
    using R = ResidualRadios;
    struct Case {
        int geometry;
        bool clicked;
        bool order, cutoff, radius, asphere, freeForm;
        R residuals;
    } cases[] = {
        {0, false, false, false, false, false, false, R::VerticalForced},
        {1, true, false, false, false, false, false, R::Both},
        {2, false, false, false, false, false, false, R::Both},
        {3, false, false, false, true, false, false, R::Both},
        {4, false, true, false, false, false, false, R::VerticalForced},
        {5, true, false, true, false, false, false, R::VerticalForced},
        {6, false, false, false, false, true, false, R::Both},
        {7, false, false, false, false, false, true, R::Both},
        {7, true, false, false, false, false, true, R::PerpendicularOff},
        {-1, false, false, false, false, false, false, R::Both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.geometry << " clicked " << c.clicked);
        const GeometryEnabling e = GeometryEnablingFor(c.geometry, c.clicked);
        EXPECT_EQ(e.order, c.order);
        EXPECT_EQ(e.cutoff, c.cutoff);
        EXPECT_EQ(e.radius, c.radius);
        EXPECT_EQ(e.asphere, c.asphere);
        EXPECT_EQ(e.freeForm, c.freeForm);
        EXPECT_EQ(e.residuals, c.residuals);
    }
    for (int choice : {-1, 0, 1, 2}) {
        EXPECT_EQ(ReductionEnablingFor(choice).points, choice == 1);
        EXPECT_EQ(ReductionEnablingFor(choice).spacing, choice == 2);
    }
}

} // namespace
} // namespace rg

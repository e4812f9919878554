// The Qt application of this test executable.
#include "tests/support/QtTestEnvironment.h"

namespace {
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new rg::testing::QtTestEnvironment);
} // namespace

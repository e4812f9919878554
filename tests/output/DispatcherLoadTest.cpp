// The document's load through the importers' dispatcher: what the load says it changed of the
// file reaches the document's request and the log.
#include "analysis/document/DocumentServices.h"
#include "output/DocumentWiring.h"
#include "platform/core/ScriptedHost.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rg {
namespace {

// A six-point file is loaded into a buffer of four, with a note holding earlier text.
TEST(DispatcherLoad, ACutProfileIsNotedInTheRequestAndLogged) {
    test::TempFolder dir;
    const auto path = dir.Write("big.twk", "Tarnwick_Data 1.0\nIDENTIFICATION: x\nDATE: d\nSPACING_UM: 1\n"
                                           "NUMBER_OF_POINTS: 6\nPROFILE_UM:\n1\n2\n3\n4\n5\n6\n");
    ScriptedHost host;
    std::vector<std::string> logged;
    host.SetUnattendedLog([&](const std::string& text) { logged.push_back(text); });
    const auto state = MakeImporterState();
    std::vector<double> heights(4);
    std::string fileName, identification, date, note = "left from before";
    double spacing = 0.0, tipRadius = 0.0;
    int count = 0;
    bool tipApplied = false;
    // The capacity 4 matches the heights buffer, so the loader must cut the profile and not write
    // past it.
    ProfileLoadRequest r{path.string(), &fileName, heights.data(), &spacing, &count, &identification, &date,
                         4,             &tipRadius, &tipApplied,   false,    -1,     &note};
    ASSERT_TRUE(LoadProfileThroughDispatcher(r, host, *state));
    EXPECT_EQ(count, 4);
    // The note names the file and both counts and replaces the earlier text. It goes to the log
    // once and shows no box.
    EXPECT_EQ(note, "big.twk: profile cut to its first 4 of 6 points.");
    EXPECT_EQ(logged, std::vector<std::string>{note});
    EXPECT_TRUE(host.messages.empty());

    r.path = (dir.path() / "missing.twk").string();
    // A failed load returns false and clears the note left by the earlier successful load.
    EXPECT_FALSE(LoadProfileThroughDispatcher(r, host, *state));
    EXPECT_EQ(note, "");
}

} // namespace
} // namespace rg

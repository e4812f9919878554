// The rows that a window's analysis may compute aside in groups: only those whose routine reads
// its stretch and the settings alone. A row that writes the document, uses the pass's memory or
// another computation's result must stay with the main thread.
#include "analysis/document/ParameterPass.h"

#include <gtest/gtest.h>

#include <string>

namespace rg::pass {
namespace {

TEST(PlainRows, OnlyRowsOfTheirOwnStretchAndSettingsArePlain) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        // Heights, counts, sampling lengths and spacing of every profile, in any case.
        {"Ra", true}, {"Rpq", false}, {"Pt", true}, {"Ft", true}, {"Wsk", true}, {"rKU", true},
        {"Rtc", true}, {"Wpl", true}, {"Phsc", true}, {"Rvc", true}, {"Wpc", true},
        {"RzDIN", true}, {"R3z", true}, {"Rpm/3z", true}, {"Rmax", true}, {"Ry", true},
        {"Rz1max", true}, {"RzJIS", true}, {"Rs", true}, {"Wc", true}, {"Psm", true},
        // Rzi keeps its values in the document; Rtwi reads the bearing curve.
        {"Rzi", false}, {"Rtwi", false},
        // The pass's scratch memory: moments, slopes, the primary's transform.
        {"Pm2", false}, {"Rm4", false}, {"Rdq", false}, {"Wdmd", false}, {"Pdsm", false},
        // Shared computations begun aside of their own.
        {"Rcl", false}, {"Ra1", false}, {"Wseg", false}, {"Rk", false}, {"Rpq", false},
        {"Wvoid", false}, {"Wcvx", false}, {"R", false}, {"AW", false},
        // Rows that show a message, or none at all.
        {"Xa", false}, {"Rnosuch", false}, {"Special", false}, {"", false}, {"R", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ParameterPass::IsPlainRow(c.name), c.plain) << c.name;
}

} // namespace
} // namespace rg::pass

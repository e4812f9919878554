// The .PRF extension is shared by four families, tried in a fixed order: profile-view text, the
// Wexmoor PRF (ASCII and binary), PCD binary, and records files. The PCD reader is third: it must
// claim its own files and no file of the others.
#include "FormatBuilders.h"
#include "ImportTestSupport.h"
#include "InstrumentFixtures.h"

#include "importers/binary/BinaryInstrumentReaders.h"
#include "importers/headers/KeywordTextReaders.h"

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

std::string ProfileViewFile() {
    return "PVSC2 2 header lines\nBore 7\nsecond\nskip\nskip\n0 0 0 0.5\n0 1\n0 0 0 0\n3\n1.0\n2.0\n3.0\n";
}

// The ASCII PRF as the program writes it; name is the six-character name field.
std::string AsciiPrfFile(const std::string& name, size_t padTo = 0) {
    std::string s = "1 2\n" + name + " 0.000000 PRF\nCX M 3.000000e+000 MM 1.000000e-003 D\n"
                    "CZ M 3.000000e+000 MM 1.000000e-008 D\nEOR\nSTYLUS_RADIUS 0.000000e+000 MM\n"
                    "SPACING CX 1.000000e-003 MM\nMAP 1.000000e+000 CZ CZ 1.000000e+000 1.000000e+000\n"
                    "MAP 2.000000e+000 CZ CX 1.000000e+000 0.000000e+000\nEOR\n100000\n-200000\n300000\n";
    while (s.size() < padTo) s += "COMMENT padding line of an ASCII profile file\n";
    return s + "EOR\nEOF\n";
}

std::string BinaryPrfFile() {
    test::BinaryPrf prf;
    prf.name = "PCD_01";
    prf.samples = {1, 2, 3};
    std::string bytes = prf.Bytes();
    bytes.resize(900, '\0');
    return bytes;
}

// A records file as the records library writes it (a fixture of the records reader's tests).
std::string RecordsFile() {
    std::string bytes;
    ReadFileBytes(std::filesystem::path(RUGOLITH_TEST_DATA) / "importers" / "prf" / "scan3d.prf", bytes);
    return bytes;
}

std::string PcdFile() {
    return test::Pcd(7, 3, 0, 1.0, 0.003, test::LittleEndianSamples<float>({1.0f, 2.0f, 3.0f}));
}

TEST(PrfChain, PcdReaderClaimsOnlyItsOwnFiles) {
    TempFolder dir;
    const std::pair<const char*, std::string> foreign[] = {
        {"profile view", ProfileViewFile()},
        {"ASCII PRF", AsciiPrfFile("PROF__")},
        {"ASCII PRF with PCD in its text", AsciiPrfFile("PCD_12", 4000)},
        {"binary PRF with PCD in its name", BinaryPrfFile()},
        {"records file", RecordsFile()},
    };
    for (const auto& [label, bytes] : foreign) {
        const auto path = dir.Write("f.prf", bytes);
        LoadTarget t(100);
        EXPECT_FALSE(t.Read(&ReadPcdFile, path)) << label;
        EXPECT_TRUE(t.host.messages.empty()) << label << ": " << t.LastMessage();
    }
    LoadTarget t(100);
    ASSERT_TRUE(t.Load(dir.Write("PROFILE.Prf", PcdFile())));
    EXPECT_EQ(t.count, 3);
    EXPECT_DOUBLE_EQ(t.spacing, 1.0);
}

// Stand-ins for the readers of the other families, each recognising its family's first bytes.
template <int Family>
bool StandIn(ProfileReadCall& call) {
    std::string bytes;
    ReadFileBytes(call.path, bytes);
    static const char* const kSignatures[] = {"PVSC", "1 2\n", "0 2 "};
    if (bytes.rfind(kSignatures[Family], 0) != 0) return false;
    call.count = 3, call.spacing = 1.0;
    return true;
}
bool PrfStandIn(ProfileReadCall& call) { return StandIn<1>(call) || StandIn<2>(call); }

// Each reader of the chain, real or standing in, notes that it claimed the file.
constexpr const char* kChainNames[] = {"ReadProfileViewFile", "ReadPrfFile", "ReadPcdFile", "ReadRecordsProfile"};
std::string g_claimedBy;
ProfileReader g_chain[4] = {};
template <int Position>
bool Marked(ProfileReadCall& call) {
    if (!g_chain[Position](call)) return false;
    g_claimedBy = kChainNames[Position];
    return true;
}

TEST(PrfChain, EachFamilyIsClaimedByItsOwnReader) {
    std::vector<ExtensionRoute> routes = ProfileExtensionTable();
    ExtensionRoute* prf = nullptr;
    for (ExtensionRoute& r : routes)
        if (r.extension == ".PRF") prf = &r;
    ASSERT_TRUE(prf);
    ASSERT_EQ(prf->readers.size(), 4u);
    ASSERT_EQ(prf->readers[2].read, &ReadPcdFile);
    // Keep what is built; stand in for what is not.
    const ProfileReader standIns[4] = {&StandIn<0>, &PrfStandIn, nullptr, nullptr};
    for (int i = 0; i < 4; ++i) {
        g_chain[i] = prf->readers[static_cast<size_t>(i)].read ? prf->readers[static_cast<size_t>(i)].read : standIns[i];
        ASSERT_TRUE(g_chain[i]) << kChainNames[i];
    }
    prf->readers[0].read = &Marked<0>;
    prf->readers[1].read = &Marked<1>;
    prf->readers[2].read = &Marked<2>;
    prf->readers[3].read = &Marked<3>;

    TempFolder dir;
    const std::pair<std::string, const char*> files[] = {
        {ProfileViewFile(), "ReadProfileViewFile"}, {AsciiPrfFile("PCD_12", 4000), "ReadPrfFile"},
        {BinaryPrfFile(), "ReadPrfFile"},           {PcdFile(), "ReadPcdFile"},
        {RecordsFile(), "ReadRecordsProfile"},
    };
    for (const auto& [bytes, owner] : files) {
        g_claimedBy.clear();
        LoadTarget t(100);
        const auto path = dir.Write("chain.PRF", bytes);
        EXPECT_TRUE(LoadProfileByExtension(routes, path, t.fileName, t.heights.data(), t.spacing, t.count,
                                           t.identification, t.date, t.limit, t.tipRadius, t.tipApplied, false, -1,
                                           t.context))
            << owner;
        EXPECT_EQ(g_claimedBy, owner);
    }
}

} // namespace
} // namespace rg

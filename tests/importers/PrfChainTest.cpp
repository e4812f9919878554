// The .PRF extension is shared by four families, tried in a fixed order: profile-view text, the
// Wexmoor PRF (ASCII and binary), PCD binary, and records files. The PCD reader is third: it must
// claim its own files and no file of the others.
#include "FormatBuilders.h"
#include "ImportTestSupport.h"
#include "InstrumentFixtures.h"

#include "importers/BinaryInstrumentReaders.h"

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

std::string ProfileViewFile() {
    return "PVSC2 export\n2 header lines\nBore 7\nsecond\nskip\nskip\n0 0 0 0.5\n0 1\n0 0 0 0\n3\n1.0\n2.0\n3.0\n";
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

// A records-library file stands for itself by its signature; its layout is the library's.
std::string RecordsFile() {
    test::ByteImage b(1024);
    b.Text(0, "RECORDS").Put(36, uint16_t{3}).Put(189, uint8_t{20});
    return b.bytes();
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
        EXPECT_TRUE(t.host.messages.empty()) << label;
    }
    LoadTarget t(100);
    ASSERT_TRUE(t.Load(dir.Write("PROFILE.Prf", PcdFile())));
    EXPECT_EQ(t.count, 3);
    EXPECT_DOUBLE_EQ(t.spacing, 1.0);
}

// The readers of the other families where they are built, else stand-ins that recognise their
// family's first bytes; either way the claim is recorded.
std::string g_claimedBy;
ProfileReader g_built[4] = {};
template <int Slot>
bool Claim(ProfileReadCall& call) {
    static const char* const kNames[] = {"ReadProfileViewFile", "ReadPrfFile", "ReadPcdFile", "ReadRecordsProfile"};
    bool claimed = false;
    if (g_built[Slot]) {
        claimed = g_built[Slot](call);
    } else {
        std::string bytes;
        ReadFileBytes(call.path, bytes);
        const std::vector<const char*> signatures = Slot == 0 ? std::vector<const char*>{"PVSC"}
                                                    : Slot == 1 ? std::vector<const char*>{"1 2\n", "0 2 "}
                                                                : std::vector<const char*>{"RECORDS"};
        for (const char* s : signatures) claimed = claimed || bytes.rfind(s, 0) == 0;
        if (claimed) call.count = 3, call.spacing = 1.0;
    }
    if (claimed) g_claimedBy = kNames[Slot];
    return claimed;
}

TEST(PrfChain, EachFamilyIsClaimedByItsOwnReader) {
    std::vector<ExtensionRoute> routes = ProfileExtensionTable();
    ExtensionRoute* prf = nullptr;
    for (ExtensionRoute& r : routes)
        if (r.extension == ".PRF") prf = &r;
    ASSERT_TRUE(prf);
    ASSERT_EQ(prf->readers.size(), 4u);
    ASSERT_EQ(prf->readers[2].read, &ReadPcdFile);
    for (int i = 0; i < 4; ++i) g_built[i] = prf->readers[static_cast<size_t>(i)].read;
    prf->readers[0].read = &Claim<0>;
    prf->readers[1].read = &Claim<1>;
    prf->readers[2].read = &Claim<2>;
    prf->readers[3].read = &Claim<3>;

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

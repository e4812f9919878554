// Every file a job writes and every result of a full analysis, compared byte for byte with what
// the program wrote before its speed work: a faster stage must give the same numbers. Each case
// holds the size and a 64-bit FNV-1a digest of each output (the results file without its time
// line; the analysis as a text of every value to 17 digits and the bytes of every curve).
// RUGOLITH_PRINT_DIGESTS=1 prints the digests as table rows; RUGOLITH_KEEP_OUTPUTS=<folder> keeps
// the files of a mismatching case there for a diff.
#include "JobTestSupport.h"

#include "bench/support/JobFixtures.h"

#include "analysis/document/RugolithDoc.h"
#include "output/DocumentWiring.h"
#include "output/JobRunner.h"
#include "tests/support/WholeCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace rg {
namespace {

using namespace rg::test;

// Holds the size and hash of one output. Two outputs of different length never count as equal even
// if their hashes collide, and the defaulted operator== compares both fields.
struct Digest {
    std::size_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const Digest&) const = default;
};

// One row of a case's table, in the same form that RUGOLITH_PRINT_DIGESTS prints, so printed rows
// can be pasted into the case tables as they are.
struct ExpectedFile {
    const char* name;
    std::size_t size;
    std::uint64_t hash;
};

Digest DigestOf(std::string_view bytes) {
    // FNV-1a starts from the 64-bit offset basis. Each byte is XORed in and the result is
    // multiplied by the 64-bit FNV prime, wrapping modulo 2^64. An empty view gives size 0 and the
    // offset basis itself.
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : bytes) {
        // The cast to unsigned char keeps bytes at or above 0x80 from being sign-extended, so the
        // digest does not depend on whether char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return {bytes.size(), h};
}

// The results file starts with the time it was written.
std::string WithoutTimeLine(const std::string& text) {
    // Only the first line is dropped. A text with no newline at all becomes empty, so it digests
    // like a results file holding nothing but its time line.
    const size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(end + 1);
}

std::map<std::string, std::string> OutputFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    // Every entry of the folder is read, whatever its kind. The map keys the texts by file name,
    // which hands the names back sorted.
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        const std::string text = ReadText(e.path());
        // rfind at position 0 is a prefix test: only names starting with "RESULTS." lose their
        // first line. For example, "RESULTS.Bh" is trimmed while "PRIMARY.Bh" is kept whole.
        files[name] = name.rfind("RESULTS.", 0) == 0 ? WithoutTimeLine(text) : text;
    }
    return files;
}

void ExpectDigests(const std::string& tag, const std::map<std::string, std::string>& files,
                   const std::vector<ExpectedFile>& expected) {
    // The rows are printed before any comparison, so a case whose outputs changed still prints the
    // rows to replace its table with. Each block is headed by the tag as a comment line.
    if (std::getenv("RUGOLITH_PRINT_DIGESTS")) {
        std::printf("// %s\n", tag.c_str());
        for (const auto& [name, text] : files) {
            const Digest d = DigestOf(text);
            std::printf("{\"%s\", %zu, 0x%016llxULL},\n", name.c_str(), d.size, static_cast<unsigned long long>(d.hash));
        }
    }
    // The map already yields names in sorted order, and the expected names are sorted to match.
    // The table may therefore list files in any order, but a missing, extra or duplicated name
    // makes the two lists differ.
    std::vector<std::string> names;
    for (const auto& [name, text] : files) names.push_back(name);
    std::vector<std::string> expectedNames;
    for (const ExpectedFile& e : expected) expectedNames.push_back(e.name);
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(names, expectedNames) << tag;
    // same gathers the whole verdict, names and every digest, and decides below whether the
    // outputs are kept.
    bool same = names == expectedNames;
    for (const ExpectedFile& e : expected) {
        const auto it = files.find(e.name);
        // A file that is expected but was not written has already failed the name comparison, so
        // it is skipped here rather than read through end().
        if (it == files.end()) continue;
        const Digest got = DigestOf(it->second);
        // Size and hash are checked separately so the failure message tells which of the two
        // differed.
        EXPECT_EQ(got.size, e.size) << tag << ": " << e.name;
        EXPECT_EQ(got.hash, e.hash) << tag << ": " << e.name;
        same = same && got == Digest{e.size, e.hash};
    }
    const char* keep = std::getenv("RUGOLITH_KEEP_OUTPUTS");
    // Outputs are kept only on a mismatch and only when the variable is set, under a subfolder
    // named by the tag. The texts written are the digested ones, so a results file is kept without
    // its time line.
    if (!same && keep) {
        const std::filesystem::path folder = std::filesystem::path(keep) / tag;
        std::filesystem::create_directories(folder);
        for (const auto& [name, text] : files) WriteText(folder / name, text);
    }
}

// ---- Jobs -----------------------------------------------------------------------------------

// The file the generated profile is written to.
enum class DataFile { Sdf, PointPairsTxt, CommaPairsCrLfTxt };

// One job run: the job settings, the profile the job reads and the digest of every file it must
// write.
struct JobCase {
    const char* tag;
    int points;          // of the generated profile; 0: the bundled example
    int roughFilter;     // job filter code
    int formOption;
    bool allParameters;  // else Pa and Pq
    std::vector<ExpectedFile> expected;
    // The "X;Y" .TXT files hold the same heights in mm, with decimal points and LF line ends, or
    // with decimal commas and CR LF.
    DataFile file = DataFile::Sdf;
};
// Makes gtest print the tag, rather than the bytes of the struct, when it reports a case.
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.tag; }

// The generated profile of n points in the file, written once per test run and shared by the cases.
std::filesystem::path DataFixture(int points, DataFile file) {
    // Paths are cached per pair of point count and file kind for the life of the test process. For
    // example, all_750k_gaussian and papq_750k both read one SDF file that is written once.
    static std::map<std::pair<int, DataFile>, std::filesystem::path> written;
    auto it = written.find({points, file});
    if (it != written.end()) return it->second;
    // The job names its outputs by the first and last letter of the data file: "…Bh".
    const std::string stem = "Bench" + std::to_string(points);
    const std::vector<double> heights = fixtures::MakeJobProfile(points);
    std::filesystem::path path;
    bool ok = false;
    if (file == DataFile::Sdf) {
        path = JobWorkingFolder() / (stem + "h.sdf");
        ok = fixtures::WriteSdfProfile(path, heights, fixtures::kJobSpacingUM);
    } else {
        const bool commas = file == DataFile::CommaPairsCrLfTxt;
        path = JobWorkingFolder() / (stem + (commas ? "Commah.txt" : "h.txt"));
        ok = fixtures::WriteMmSemicolonProfile(path, heights, fixtures::kJobSpacingUM, commas);
    }
    // A failed write returns an empty path without caching it, so the caller's ASSERT_FALSE fails
    // and a later case with the same pair tries the write again.
    if (!ok) return {};
    return written[{points, file}] = path;
}

void RunJobCase(const JobCase& c) {
    // Called ahead of FreshFolder and DataFixture; the returned path is not used here.
    JobWorkingFolder();
    const auto folder = FreshFolder(std::string("unchanged_") + c.tag);
    const auto out = folder / "out";
    std::filesystem::path job, data;
    // A point count of 0 runs the bundled example job on the bundled data. The case's filter, form
    // option, parameter choice and file kind then go unused.
    if (c.points == 0) {
        const std::filesystem::path examples(RUGOLITH_EXAMPLES);
        job = examples / "ExampleJob.ini";
        data = examples / "Example.twk";
    } else {
        job = folder / "Job.ini";
        WriteText(job, c.allParameters ? fixtures::AllParameterJobSettings(c.roughFilter, c.formOption)
                                       : fixtures::PaPqJobSettings());
        data = DataFixture(c.points, c.file);
        // An ASSERT in this void helper ends only RunJobCase, and the test is marked failed.
        ASSERT_FALSE(data.empty());
    }
    // Any exit code other than 0 fails the case before any output is read.
    ASSERT_EQ(RunJobArguments({job.string(), data.string(), out.string()}, {}), 0) << c.tag;
    ExpectDigests(c.tag, OutputFiles(out), c.expected);
    // The error_code overload keeps a failed cleanup from throwing. A failed ASSERT above returns
    // before this line, leaving the folder in place.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// The RESULTS digests of the all-parameter cases were taken again when Ra1l, Ra7l, Rpm7l and Wvddl
// came to be reported from the start of the evaluated range; nothing else in them changed.
const std::vector<JobCase>& JobCases() {
    // In every case PRIMARY and PRIMARY_MOTIF share size and digest, and in all_60k_two_pass
    // ROUGHNESS and ROUGHNESS_RK do too. The two .TXT cases expect exactly the digests of
    // papq_750k.
    static const std::vector<JobCase> cases = {
        {"example", 0, 0, 1, true, {
             {"MOTIF_R.Ee", 13387, 0x24d478d21cddd478ULL},
             {"MOTIF_W.Ee", 1945, 0x274648b4eef744c7ULL},
             {"PRIMARY.Ee", 295392, 0x8089411bf7bdd055ULL},
             {"PRIMARY_MOTIF.Ee", 295392, 0x8089411bf7bdd055ULL},
             {"RESULTS.Ee", 757, 0x85a8b7bef4ef9569ULL},
             {"ROUGHNESS.Ee", 266521, 0xec5b81faa6a55c51ULL},
             {"ROUGHNESS_RK.Ee", 236870, 0x65d5d0ca1e4a53efULL},
             {"WAVINESS.Ee", 266531, 0xc7603d2277fc0601ULL},
         }},
        {"all_750k_gaussian", 750000, 0, 1, true, {
             {"MOTIF_R.Bh", 86352, 0x191ef7a44ba1192aULL},
             {"MOTIF_W.Bh", 5519, 0xad1755d90eebad08ULL},
             {"PRIMARY.Bh", 14524933, 0xcf8b4d40068c2e4dULL},
             {"PRIMARY_MOTIF.Bh", 14524933, 0xcf8b4d40068c2e4dULL},
             {"RESULTS.Bh", 7348, 0x2dce5271a7b1064dULL},
             {"ROUGHNESS.Bh", 14372588, 0x5e75ef5215e55e2fULL},
             {"ROUGHNESS_RK.Bh", 14220680, 0x767adb288ae38420ULL},
             {"WAVINESS.Bh", 14373057, 0x8c5f2da2b0deb291ULL},
         }},
        {"papq_750k", 750000, 0, 1, false, {
             {"PRIMARY.Bh", 14524933, 0xcf8b4d40068c2e4dULL},
             {"RESULTS.Bh", 129, 0xe9af7c2c24282d84ULL},
             {"ROUGHNESS.Bh", 14372588, 0x5e75ef5215e55e2fULL},
         }},
        // The same heights read from the "X;Y" .TXT files give the SDF file's outputs, byte for byte.
        {"papq_750k_point_pairs_txt", 750000, 0, 1, false, {
             {"PRIMARY.Bh", 14524933, 0xcf8b4d40068c2e4dULL},
             {"RESULTS.Bh", 129, 0xe9af7c2c24282d84ULL},
             {"ROUGHNESS.Bh", 14372588, 0x5e75ef5215e55e2fULL},
         }, DataFile::PointPairsTxt},
        {"papq_750k_comma_pairs_crlf_txt", 750000, 0, 1, false, {
             {"PRIMARY.Bh", 14524933, 0xcf8b4d40068c2e4dULL},
             {"RESULTS.Bh", 129, 0xe9af7c2c24282d84ULL},
             {"ROUGHNESS.Bh", 14372588, 0x5e75ef5215e55e2fULL},
         }, DataFile::CommaPairsCrLfTxt},
        {"all_120k_spline", 120000, 5, 1, true, {
             {"MOTIF_R.Bh", 13250, 0xc148f01776930d49ULL},
             {"MOTIF_W.Bh", 1009, 0x8d2df2476364ef11ULL},
             {"PRIMARY.Bh", 2238868, 0x40c0aed36499e2a9ULL},
             {"PRIMARY_MOTIF.Bh", 2238868, 0x40c0aed36499e2a9ULL},
             {"RESULTS.Bh", 5230, 0x5ba52b651c2df857ULL},
             {"ROUGHNESS.Bh", 2087949, 0x1fe8288cadef4003ULL},
             {"ROUGHNESS_RK.Bh", 1936021, 0x2f708b68d6070f17ULL},
             {"WAVINESS.Bh", 2086221, 0x0d29506f1572af1eULL},
         }},
        {"all_60k_robust_mean", 60000, 6, 0, true, {
             {"MOTIF_R.Bh", 6757, 0x8c88f158f274f516ULL},
             {"MOTIF_W.Bh", 628, 0x35c77950b3eaa555ULL},
             {"PRIMARY.Bh", 1107562, 0x62872d6ed3d9cc8eULL},
             {"PRIMARY_MOTIF.Bh", 1107562, 0x62872d6ed3d9cc8eULL},
             {"RESULTS.Bh", 5021, 0x885a69a92a29bfffULL},
             {"ROUGHNESS.Bh", 1110190, 0x69cdb8676119a287ULL},
             {"ROUGHNESS_RK.Bh", 814089, 0x2eac1323d0361a10ULL},
             {"WAVINESS.Bh", 963097, 0xf302ab4c1088951eULL},
         }},
        {"all_60k_two_pass", 60000, 4, 1, true, {
             {"MOTIF_R.Bh", 6757, 0x908f8e2641ec622dULL},
             {"MOTIF_W.Bh", 556, 0x884517b5e959a707ULL},
             {"PRIMARY.Bh", 1107592, 0x52ef6e4706bb1e2fULL},
             {"PRIMARY_MOTIF.Bh", 1107592, 0x52ef6e4706bb1e2fULL},
             {"RESULTS.Bh", 4966, 0xd77e0b381baf9b02ULL},
             {"ROUGHNESS.Bh", 814089, 0xefccc14f7c915ae6ULL},
             {"ROUGHNESS_RK.Bh", 814089, 0xefccc14f7c915ae6ULL},
             {"WAVINESS.Bh", 963089, 0x102349c9ea46c5eeULL},
         }},
    };
    // The static table is built on the first call, made when INSTANTIATE_TEST_SUITE_P registers
    // the cases, and it lives until the process ends.
    return cases;
}

class JobOutputsUnchanged : public ::testing::TestWithParam<JobCase> {};

TEST_P(JobOutputsUnchanged, EveryFileAsBefore) { RunJobCase(GetParam()); }

// Tags become test names, so each tag must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, JobOutputsUnchanged, ::testing::ValuesIn(JobCases()),
                         [](const auto& info) { return std::string(info.param.tag); });

// ---- Full analysis on the document --------------------------------------------------------

void AppendValue(std::string& s, const char* label, double v) { s += FormatC("%s %.17g\n", label, v); }

// A null curve, a negative start or a count of zero or less writes "none" instead of a digest.
// Otherwise the count doubles from first are hashed as raw bytes: first 10 and count 3 hash bytes
// 80 to 103 of the array. The digest therefore tells apart 0.0 from -0.0 and depends on the
// machine's byte order.
void AppendCurve(std::string& s, const char* label, const double* v, int first, int count) {
    if (v == nullptr || first < 0 || count <= 0) {
        s += FormatC("%s none\n", label);
        return;
    }
    const Digest d = DigestOf(std::string_view(reinterpret_cast<const char*>(v + first), sizeof(double) * count));
    // Start and count are written along with the hash, so a shifted range changes the text even
    // when its bytes match.
    s += FormatC("%s %d %d %016llx\n", label, first, count, static_cast<unsigned long long>(d.hash));
}

// Every value the analysis leaves in the document, as text.
std::string AnalysisText(const CRugolithDoc& d) {
    std::string s;
    // %.17g writes enough digits for each double to read back as the same value, so a change in
    // the last bit of a value changes the text.
    s += FormatC("eval %d %d form %d spacing %.17g\n", d.EvalFirst, d.EvalCount, d.AppliedFormType, d.WorkingSpacingUM);
    s += FormatC("primary %d %d roughness %d %d spectrum %d\n", d.PrimaryFirst, d.PrimaryCount, d.RoughnessFirst,
                 d.RoughnessCount, d.SpectrumCount);
    // Only the working entries below WorkingParameterCount are written, each with its Computed
    // flag.
    for (int i = 0; i < d.WorkingParameterCount; ++i) {
        const ParameterEntry& r = d.WorkingParameters[i];
        s += FormatC("%s %d %.17g\n", r.Name, r.Computed ? 1 : 0, r.Value);
    }
    // Every row of the primary table comes before every row of the roughness table, whether or not
    // the row is selected.
    for (const auto* table : {&d.PrimaryBearingRatios, &d.RoughnessBearingRatios})
        for (const BearingRatioEntry& r : *table) s += FormatC("mr %d %.17g\n", r.Computed ? 1 : 0, r.Value);
    for (const auto* table : {&d.PrimaryHtps, &d.RoughnessHtps})
        for (const HtpEntry& r : *table) s += FormatC("htp %d %.17g\n", r.Computed ? 1 : 0, r.Value);
    for (double v : d.RkResults) AppendValue(s, "rk", v);
    for (double v : {d.RxqRpq, d.RxqRvq, d.RxqRmq, d.RxqIntercept1, d.RxqIntercept2}) AppendValue(s, "rxq", v);
    for (double v : d.RxqLimitQuantiles) AppendValue(s, "rxq limit", v);
    for (double v : {d.UPLPercent, d.LPLPercent, d.UVLPercent, d.LVLPercent}) AppendValue(s, "rxq percent", v);
    for (double v : d.MotifValues) AppendValue(s, "motif", v);
    for (int i = 0; i < d.RziCount; ++i) AppendValue(s, "rzi", d.RziValues[i]);
    // Each located result writes its validity, value and location, in the fixed order of this
    // list.
    for (const LocatedResult* r : {&d.LocalSlope, &d.ChordSlope, &d.SweepRa1, &d.SweepRa7, &d.SweepRpm7})
        s += FormatC("located %d %.17g %.17g\n", r->Valid ? 1 : 0, r->Value, r->Location);
    s += FormatC("wseg %d %.17g %.17g\n", d.WsegValid ? 1 : 0, d.WsegValue, d.WsegLocation);
    for (const FlaggedValue* f : {&d.RawHighestPeak, &d.RawDeepestValley, &d.PrimaryHighestPeak, &d.PrimaryDeepestValley})
        s += FormatC("extreme %d %.17g\n", f->Valid ? 1 : 0, f->Value);
    AppendValue(s, "spectrum max", d.SpectrumMaxAmplitude);
    AppendCurve(s, "form", d.FormCurve, d.EvalFirst, d.EvalCount);
    AppendCurve(s, "form removed", d.FormRemovedProfile, d.EvalFirst, d.EvalCount);
    AppendCurve(s, "primary", d.PrimaryProfile, d.PrimaryFirst, d.PrimaryCount);
    AppendCurve(s, "waviness", d.WavinessProfile, d.RoughnessFirst, d.RoughnessCount);
    AppendCurve(s, "roughness", d.RoughnessProfile, d.RoughnessFirst, d.RoughnessCount);
    // An invalid envelope writes "none", whatever its array holds.
    AppendCurve(s, "opening", d.OpeningEnvelopeValid ? d.OpeningProfile : nullptr, d.RoughnessFirst, d.RoughnessCount);
    AppendCurve(s, "closing", d.ClosingEnvelopeValid ? d.ClosingProfile : nullptr, d.RoughnessFirst, d.RoughnessCount);
    // Invalid bearing data counts as zero points, which AppendCurve writes as "none". The bearing,
    // ratio, density and quantile curves of one profile share that count.
    const int pb = d.PrimaryBearingValid ? d.PrimaryBearingCount : 0;
    const int rb = d.RoughnessBearingValid ? d.RoughnessBearingCount : 0;
    AppendCurve(s, "primary bearing", d.PrimaryBearingCurveHeights, 0, pb);
    AppendCurve(s, "primary ratios", d.PrimaryBearingCurveRatios, 0, pb);
    AppendCurve(s, "primary density", d.PrimaryAmplitudeDensity, 0, pb);
    AppendCurve(s, "roughness bearing", d.RoughnessBearingCurveHeights, 0, rb);
    AppendCurve(s, "roughness ratios", d.RoughnessBearingCurveRatios, 0, rb);
    AppendCurve(s, "roughness density", d.RoughnessAmplitudeDensity, 0, rb);
    AppendCurve(s, "roughness quantiles", d.RoughnessNormalQuantiles, 0, rb);
    // An invalid spectrum likewise gives "none" for both of its curves, while SpectrumCount itself
    // is still written in the header line.
    AppendCurve(s, "spectrum amplitude", d.SpectrumAmplitude, 0, d.SpectrumValid ? d.SpectrumCount : 0);
    AppendCurve(s, "spectrum wavelength", d.SpectrumWavelength, 0, d.SpectrumValid ? d.SpectrumCount : 0);
    AppendCurve(s, "motif r x", d.RoughnessMotifX, 0, d.RoughnessMotifValid ? d.RoughnessMotifCount : 0);
    AppendCurve(s, "motif r z", d.RoughnessMotifZ, 0, d.RoughnessMotifValid ? d.RoughnessMotifCount : 0);
    AppendCurve(s, "motif w x", d.WavinessMotifX, 0, d.WavinessMotifValid ? d.WavinessMotifCount : 0);
    AppendCurve(s, "motif w z", d.WavinessMotifZ, 0, d.WavinessMotifValid ? d.WavinessMotifCount : 0);
    return s;
}

struct AnalysisCase {
    const char* tag;
    int points;
    int filterType;
    int formType;
    int residualType;
    std::vector<ExpectedFile> expected;
};
void PrintTo(const AnalysisCase& c, std::ostream* os) { *os << c.tag; }

void RunAnalysisCase(const AnalysisCase& c) {
    const std::vector<double> heights = fixtures::MakeJobProfile(c.points);
    CRugolithDoc doc;
    doc.SilentMode = true;
    doc.FilterType = c.filterType;
    doc.FormRemovalType = c.formType;
    doc.ResidualType = c.residualType;
    // The loader ignores the request's path and serves the generated heights at the job spacing.
    // It always returns true, so LoadFile sees a successful load for whatever name it is given.
    doc.services.loadProfileByExtension = [&heights](const ProfileLoadRequest& r) {
        std::copy(heights.begin(), heights.end(), r.heights);
        *r.count = static_cast<int>(heights.size());
        *r.spacingUM = fixtures::kJobSpacingUM;
        return true;
    };
    // The whole catalogue is selected, then every bearing-ratio and Htp row of both profiles, so
    // every table in the text carries values.
    test::SelectWholeCatalogue(doc);
    for (auto* table : {&doc.PrimaryBearingRatios, &doc.RoughnessBearingRatios}) {
        for (int i = 0; i < kBearingRatioRows; ++i) {
            BearingRatioEntry& r = (*table)[i];
            r.Selected = true;
            // Rows 0, 3, 6… are mean-referenced, and the depth grows by 0.2 a row (row 2: 0.5).
            // Rows 2, 5, 8… get an offset of 2 plus the row index, e.g. 4.0 for row 2; all other
            // rows get 0.
            r.MeanReferenced = i % 3 == 0;
            r.DepthUM = 0.1 + 0.2 * i;
            r.OffsetPercent = i % 3 == 2 ? 2.0 + i : 0.0;
        }
    }
    for (auto* table : {&doc.PrimaryHtps, &doc.RoughnessHtps}) {
        for (int i = 0; i < kHtpRows; ++i) {
            HtpEntry& r = (*table)[i];
            r.Selected = true;
            // Upper limits start at 2 and step by 3, lower limits start at 60 and step by 3.5; row
            // 1 therefore runs from 5 to 63.5.
            r.UpperPercent = 2.0 + 3.0 * i;
            r.LowerPercent = 60.0 + 3.5 * i;
        }
    }
    // The text is taken straight after LoadFile, with no RunAnalysis call before it, so the first
    // digest covers what the load alone leaves in the document.
    ASSERT_TRUE(doc.LoadFile("/unchanged/profile.prf"));
    std::map<std::string, std::string> files{{"analysis.txt", AnalysisText(doc)}};
    // A second run on the same document (warm work memory) must give the same again; the
    // profile-limit case leaves that to the shorter ones.
    if (c.points < fixtures::kJobPoints) doc.RunAnalysis();
    // At kJobPoints or more, RunAnalysis is not called again. analysis_again.txt is then the same
    // text taken twice and matches trivially.
    files["analysis_again.txt"] = AnalysisText(doc);
    ExpectDigests(c.tag, files, c.expected);
}

// The arc case was taken again when the least-squares arc became the circle nearest the points:
// on this nearly straight 10 mm trace it is a straight line (radius about 5.8 km), so the case now
// removes the least-squares line, where an algebraic circle of a few millimetres left 4.5 mm of Pt.
const std::vector<AnalysisCase>& AnalysisCases() {
    // Each case's filter, form and residual codes are set on the document unchanged. Every case
    // expects its second text to equal its first, byte for byte.
    static const std::vector<AnalysisCase> cases = {
        {"document_750k_defaults", 750000, 1, 1, 0, {
             {"analysis.txt", 7758, 0x6697ee8ac0536981ULL},
             {"analysis_again.txt", 7758, 0x6697ee8ac0536981ULL},
         }},
        {"document_100k_arc_gaussian", 100000, 0, 2, 0, {
             {"analysis.txt", 5828, 0xbcb070b19e0e3ec7ULL},
             {"analysis_again.txt", 5828, 0xbcb070b19e0e3ec7ULL},
         }},
        {"document_80k_robust_vertical", 80000, 3, 1, 1, {
             {"analysis.txt", 5775, 0x2129f5478abcfd4eULL},
             {"analysis_again.txt", 5775, 0x2129f5478abcfd4eULL},
         }},
    };
    return cases;
}

class AnalysisUnchanged : public ::testing::TestWithParam<AnalysisCase> {};

TEST_P(AnalysisUnchanged, EveryValueAsBefore) { RunAnalysisCase(GetParam()); }

// As with the job cases, tags become test names and must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AnalysisUnchanged, ::testing::ValuesIn(AnalysisCases()),
                         [](const auto& info) { return std::string(info.param.tag); });

} // namespace
} // namespace rg

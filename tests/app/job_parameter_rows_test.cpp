// Job instances whose settings export a row of parameters after every load write the rows of
// jobs with different selections, and of instances with different units, into one parameter
// file: every value stands under its own name and unit, as the jobs' results files give them.
#include "output/JobFiles.h"
#include "platform/core/FileIO.h"
#include "platform/core/InstanceChecker.h"
#include "platform/core/Numbers.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/ParameterFileBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace rg {
namespace {

namespace fs = std::filesystem;

// Returns whatever bytes ReadFileBytes put into the string. Its success flag is not checked, so
// the assertions that compare the text are what catch a missing file.
std::string Read(const fs::path& path) {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

// The values of a results file's "<name> = <value> <unit>" lines, by job name.
std::map<std::string, double> ResultValues(const std::string& text) {
    std::map<std::string, double> values;
    std::size_t at = 0;
    // Walks the text one line at a time. A last line without a trailing newline is still taken
    // whole, because end falls back to the text's size.
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t equals = line.find(" = ");
        // Lines without " = " and lines beginning with "Result" are skipped, so only name-value
        // lines reach the map.
        if (equals == std::string::npos || line.rfind("Result", 0) == 0) continue;
        const std::size_t start = equals + 3;
        double value = 0.0;
        // The value runs from just after " = " up to the next space; with no space, find yields
        // npos and substr takes the rest of the line. A value that does not parse leaves its name
        // out, and a repeated name keeps its last value.
        if (ParseDouble(line.substr(start, line.find(' ', start) - start), value)) values[line.substr(0, equals)] = value;
    }
    return values;
}

class JobParameterRows : public test::QtTest {};

TEST_F(JobParameterRows, TwoJobsRowsWithOtherSelectionsAndUnitsStandUnderTheirOwnHeaders) {
    QTemporaryDir dir;
    const fs::path folder = test::MakePrivateDir(dir);
    const fs::path runtime = folder / "run", csv = folder / "Rows.csv";
    const fs::path examples(RUGOLITH_EXAMPLES);
    struct Job {
        const char* name;
        const char* settings;  // the job file
        bool metric;           // the instance's units
        std::map<std::string, std::string> columns;  // the row's column names, by job name
    };
    // The two jobs differ both in their selected parameters and in the instance's units, and Rz
    // appears under the column name RzDIN in both rows.
    const Job jobs[] = {
        {"first", "[Parameters]\nRa_Checked=1\nRq_Checked=1\nRz_Checked=1\nRoughCutOffLength=2\n", true,
         {{"Ra", "Ra"}, {"Rq", "Rq"}, {"Rz", "RzDIN"}}},
        {"second", "[Parameters]\nRt_Checked=1\nRq_Checked=1\nRsk_Checked=1\nRz_Checked=1\nRoughCutOffLength=2\n", false,
         {{"Rt", "Rt"}, {"Rq", "Rq"}, {"Rsk", "Rsk"}, {"Rz", "RzDIN"}}},
    };
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.name);
        const fs::path caller = folder / job.name;
        fs::create_directories(caller / "out");
        ASSERT_TRUE(WriteFileAtomically(caller / "job.ini", job.settings));
        // The instance settings are rewritten before each job with that job's units. Both versions
        // point ParameterFile at the same csv and turn AutoExport on, so both rows land in one
        // file.
        ASSERT_TRUE(WriteFileAtomically(folder / "Rugolith.ini",
                                        std::string("[RUGOLITH]\nIniVersion=2.000000\n[DISPLAY]\nMetric=") +
                                            (job.metric ? "1" : "0") + "\nParameterFile=" + csv.string() +
                                            "\n[AUTO_LOADING]\nAutoExport=1\n"));
        const std::string line = "\"" + (caller / "job.ini").string() + "\" \"" + (examples / "Example.twk").string() +
                                 "\" \"" + (caller / "out").string() + "\"";
        ASSERT_EQ(test::RunJobOnlyStart(line, runtime, caller, folder), 0);
        ASSERT_EQ(Read(caller / kCommandLineStatusFileName), "File processed.  Results written.");
    }

    const std::vector<test::ParameterFileBlock> blocks = test::ReadParameterFileBlocks(Read(csv));
    // One block per job is expected, in the order the jobs ran, since the second job's columns and
    // units do not match the first's header.
    ASSERT_EQ(blocks.size(), 2u) << Read(csv);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const Job& job = jobs[b];
        SCOPED_TRACE(job.name);
        const test::ParameterFileBlock& block = blocks[b];
        ASSERT_EQ(block.rows.size(), 1u);
        const std::vector<std::string>& row = block.rows[0];
        ASSERT_EQ(row.size(), block.names.size());
        // Each block carries four columns besides one column per selected parameter.
        EXPECT_EQ(block.names.size(), 4 + job.columns.size());
        const std::string results = Read(folder / job.name / "out" / "RESULTS.Ee");
        const std::map<std::string, double> values = ResultValues(results);
        // Iteration follows the map's alphabetical name order, not the order of selection in the
        // job file.
        for (const auto& [jobName, column] : job.columns) {
            SCOPED_TRACE(column);
            ASSERT_EQ(values.count(jobName), 1u) << results;
            const std::string unit = test::UnitUnder(block, column);
            // Rsk is the only checked column without a height unit, so its unit field is expected
            // to be empty.
            const bool height = column != "Rsk";
            EXPECT_EQ(unit, !height ? "" : job.metric ? "\xB5m" : "\xB5in");
            double value = 0.0;
            ASSERT_TRUE(ParseDouble(test::FieldUnder(block, row, column), value)) << test::FieldUnder(block, row, column);
            // Height values of the non-metric instance are the results-file value times the
            // factor, so a result of 1.000 expects about 39.370 in the row. The tolerance grows
            // likewise, to 39.37 × 5e-4 + 5e-4 ≈ 0.0202, against 0.001 for metric values.
            const double expected = values.at(jobName) * (height && !job.metric ? 39.37007874015748 : 1.0);
            // The results file has three decimals of the metric value.
            EXPECT_NEAR(value, expected, (height && !job.metric ? 39.37007874015748 : 1.0) * 5e-4 + 5e-4);
        }
        // The fourth field must contain " mm / " or " in / ", matching the instance's units.
        EXPECT_NE(row[3].find(job.metric ? " mm / " : " in / "), std::string::npos) << row[3];
    }
}

} // namespace
} // namespace rg

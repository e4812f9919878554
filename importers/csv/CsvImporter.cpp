// The .CSV entry: the first rule that the first two lines meet chooses the reader; when none
// does, a row of readers is tried in order.
#include "importers/csv/CsvReaders.h"

#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/headers/TwkReader.h"

namespace rg {

namespace {

struct NamedReader {
    std::string_view name;
    ProfileReader read;
};

constexpr NamedReader kChosen[] = {
    {"ReadXzdCsv", &ReadXzdCsv},           {"ReadHalvemarkAreaCsv", &ReadHalvemarkAreaCsv},
    {"ReadLdbeleCsv", &ReadLdbeleCsv},     {"ReadTwkProfile", &ReadTwkProfile},
    {"ReadTimeDateCsv", &ReadTimeDateCsv}, {"ReadProfileCsv", &ReadProfileCsv},
    {"ReadUnitPairCsv", &ReadUnitPairCsv}, {"ReadXzUnitsCsv", &ReadXzUnitsCsv},
};

constexpr NamedReader kTrialRow[] = {
    {"ReadMitutoyoCsv", &ReadMitutoyoCsv},         {"ReadTimeToStrgCsv", &ReadTimeToStrgCsv},
    {"ReadOut1Csv", &ReadOut1Csv},                 {"ReadSevenColumnCsv", &ReadSevenColumnCsv},
    {"ReadCountedColumnCsv", &ReadCountedColumnCsv}, {"ReadSemicolonPairsCsv", &ReadSemicolonPairsCsv},
};

bool Holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

} // namespace

std::string_view CsvReaderForLines(std::string_view line1, std::string_view line2) {
    if (Holds(line1, "FILE:")) return "ReadXzdCsv";
    if (Holds(line1, "Halvemark")) return "ReadHalvemarkAreaCsv";
    if (!line1.empty() && line1[0] == '\n' && Holds(line2, "LDBELE:")) return "ReadLdbeleCsv";
    if (Holds(line1, "Tarnwick_Data")) return "ReadTwkProfile";
    if (Holds(line1, "Time/Date")) return "ReadTimeDateCsv";
    if (Holds(line1, "File:")) return "ReadProfileCsv";
    // "mm" also covers "mm,mm", "mm,um", "mm, mm", "mm , mm" and "mm, um".
    if (Holds(line1, "mm") || Holds(line1, "um,um") || Holds(line1, "um, um")) return "ReadUnitPairCsv";
    if (Holds(line1, "X,Z")) return "ReadXzUnitsCsv";
    return {};
}

bool ImportCsvProfileReporting(ProfileReadCall& call, std::string* acceptedBy) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string line1, line2;
    in.ReadLine(line1, 254);
    in.ReadLine(line2, 254);
    const std::string_view chosen = CsvReaderForLines(line1, line2);
    auto run = [&](const NamedReader& r) {
        const bool ok = r.read(call);
        if (ok && acceptedBy) *acceptedBy = r.name;
        return ok;
    };
    if (!chosen.empty()) {
        for (const NamedReader& r : kChosen)
            if (r.name == chosen) return run(r);
        return false;
    }
    for (const NamedReader& r : kTrialRow) {
        if (run(r)) return true;
        if (Refused(call)) return false;  // it found its layout and a fault in it: the row ends too
    }
    return false;
}

bool ImportCsvProfile(ProfileReadCall& call) { return ImportCsvProfileReporting(call, nullptr); }

} // namespace rg

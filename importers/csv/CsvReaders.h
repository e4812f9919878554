#pragma once
// The CSV importer family: the .CSV entry, which looks at the first two lines and hands the file
// to one reader (or tries a row of them), and the readers of the family, among them the .RUF
// reader and the linear-contour reader of the .TXT chain. All take the eight-argument reader
// form; heights and spacing come back in micrometres.
#include "importers/ReaderCall.h"

#include <string>
#include <string_view>

namespace rg {

bool ImportCsvProfile(ProfileReadCall& call);
// The same, reporting the name of the reader that accepted the file (for diagnostics and tests).
bool ImportCsvProfileReporting(ProfileReadCall& call, std::string* acceptedBy);

// The reader that the first two lines (each up to 254 characters, line feeds kept) choose, or
// "" when they choose none and the row of trial readers decides.
std::string_view CsvReaderForLines(std::string_view line1, std::string_view line2);

bool ReadProfileCsv(ProfileReadCall& call);
bool ReadXzdCsv(ProfileReadCall& call);
bool ReadHalvemarkAreaCsv(ProfileReadCall& call);
bool ReadLdbeleCsv(ProfileReadCall& call);
bool ReadLdbeleElement(ProfileReadCall& call, int elementIndex);
bool ReadTimeDateCsv(ProfileReadCall& call);
bool ReadUnitPairCsv(ProfileReadCall& call);
bool ReadXzUnitsCsv(ProfileReadCall& call);
bool ReadMitutoyoCsv(ProfileReadCall& call);
bool ReadTimeToStrgCsv(ProfileReadCall& call);
bool ReadOut1Csv(ProfileReadCall& call);
bool ReadSevenColumnCsv(ProfileReadCall& call);
bool ReadCountedColumnCsv(ProfileReadCall& call);
bool ReadSemicolonPairsCsv(ProfileReadCall& call);
bool ReadRufFile(ProfileReadCall& call);
bool ReadLinearContourFile(ProfileReadCall& call);

} // namespace rg

/*
 * Chooses readers by file extension and tries them in order until one accepts the file. A static
 * table maps each extension to an ordered reader chain, plus an optional second chain used when a
 * record index is given. LoadProfileByExtension runs the chain with one shared call setup and text
 * cache. It stops at the first reader that accepts or at one that flags a refusal, then cleans the
 * text outputs and validates the extent and heights. BuildOpenFileFilter builds the open-dialog
 * patterns from the same table.
 */
#include "importers/ProfileDispatcher.h"

#include "importers/columns/AxisTextReaders.h"
#include "importers/binary/BinaryInstrumentReaders.h"
#include "importers/headers/BracketedTextReaders.h"
#include "importers/columns/ColumnPairReaders.h"
#include "importers/columns/ColumnTextReaders.h"
#include "importers/headers/CompanionHeaderReaders.h"
#include "importers/csv/CsvReaders.h"
#include "importers/dirset/DirectorySetReader.h"
#include "importers/columns/FeatureDataReader.h"
#include "importers/headers/HeaderTextReaders.h"
#include "importers/headers/KeywordTextReaders.h"
#include "importers/columns/LtScanReader.h"
#include "importers/wexmoor/ModReader.h"
#include "importers/support/PathUtilities.h"
#include "importers/columns/PlainExtensionReaders.h"
#include "importers/support/PointListOutput.h"
#include "importers/headers/PrReader.h"
#include "importers/wexmoor/PrfReader.h"
#include "importers/records/RecordsReader.h"
#include "importers/binary/RstReader.h"
#include "importers/headers/SdfReader.h"
#include "importers/binary/SurfaceBinaryReaders.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "importers/headers/TwkReader.h"
#include "importers/headers/UnitKeywordReaders.h"
#include "importers/binary/VentaroReader.h"
#include "importers/xml/XmlProfileReaders.h"
#include "platform/core/Numbers.h"

#include <cmath>

namespace rg {

namespace {

// Option presets used in the table; Stylus is given to the feature-data and three-column readers,
// and the factor variants carry a scale factor.
ReaderOptions Stylus() { return ReaderOptions{1.0, true, true}; }
ReaderOptions NoSeparator(double factor) { return ReaderOptions{factor, false, false}; }
ReaderOptions Factor(double factor) { return ReaderOptions{factor, true, false}; }

// Within a chain, the first reader to accept wins, so order decides which reader gets an ambiguous
// file; .TXT ends with ReadGenericTextFile. The third brace, when not empty, is the chain used for
// a given record index, as for .DIR and .TEN. .XLS and .RTF have empty chains, so they appear in
// the open filter but never load.
std::vector<ExtensionRoute> BuildTable() {
    return {
        {".PRF",
         {{"ReadProfileViewFile", &ReadProfileViewFile},
          {"ReadPrfFile", &ReadPrfFile},
          {"ReadPcdFile", &ReadPcdFile},
          {"ReadRecordsProfile", &ReadRecordsProfile}},
         {}},
        {".RUF", {{"ReadRufFile", &ReadRufFile}}, {}},
        {".QR4", {{"ReadQr4File", &ReadQr4File}}, {}},
        {".MOD", {{"ReadModFile", &ReadModFile}}, {}},
        {".PR", {{"ReadPrFile", &ReadPrFile}}, {}},
        {".NDS", {{"ReadNdsFile", &ReadNdsFile}}, {}},
        {".VXF", {{"ReadVxfFile", &ReadVxfFile}}, {}},
        {".XLS", {}, {}},
        {".ZPX", {{"ReadZpxFile", &ReadZpxFile}}, {}},
        {".PCD", {{"ReadPcdFile", &ReadPcdFile}}, {}},
        {".PDI", {{"ReadTracedProfileFile", &ReadTracedProfileFile}}, {}},
        {".XML", {{"ReadXmlProfileFile", &ReadXmlProfileFile}}, {}},
        {".MES", {{"ReadMesFile", &ReadMesFile}}, {}},
        {".RST", {{"ReadRstFile", &ReadRstFile}}, {}},
        {".RTF", {}, {}},
        {".STR", {{"ReadStrFile", &ReadStrFile}}, {}},
        {".SIP", {{"ReadSipFile", &ReadSipFile}}, {}},
        {".IST", {{"ReadIstFile", &ReadIstFile}}, {}},
        {".TX1", {{"ReadTxLengthFile", &ReadTxLengthFile}}, {}},
        {".TX2", {{"ReadTxLengthFile", &ReadTxLengthFile}}, {}},
        {".TXT",
         {{"ReadHeaderCsvFile", &ReadHeaderCsvFile},
          {"ReadCellViewFile", &ReadCellViewFile},
          {"ReadS1c1File", &ReadS1c1File},
          {"ReadPointCountFile", &ReadPointCountFile},
          {"ReadMmSemicolonFile", &ReadMmSemicolonFile},
          {"ReadFeatureDataFile", &ReadFeatureDataFile, Stylus()},
          {"ReadLinearContourFile", &ReadLinearContourFile},
          {"ReadZxTextFile", &ReadZxTextFile},
          {"ReadTxtpdaFile", &ReadTxtpdaFile},
          {"ReadXyzuvwrFile", &ReadXyzuvwrFile},
          {"ReadEvalLengthFile", &ReadEvalLengthFile},
          {"ReadProfileHeaderFile", &ReadProfileHeaderFile},
          {"ReadProfilesOfFileText", &ReadProfilesOfFileText},
          {"ReadQuendalTextFile", &ReadQuendalTextFile},
          {"ReadPaFile", &ReadPaFile},
          {"ReadDateTimeMmFile", &ReadDateTimeMmFile},
          {"ReadProfilePlotDataFile", &ReadProfilePlotDataFile},
          {"ReadLtScanFile", &ReadLtScanFile},
          {"ReadDistanceUmFile", &ReadDistanceUmFile, NoSeparator(1.0)},
          {"ReadCommaPairsFile", &ReadCommaPairsFile, Factor(1.0)},
          {"ReadTabPairsFile", &ReadTabPairsFile, NoSeparator(1.0)},
          {"ReadDecimalCommaFile", &ReadDecimalCommaFile},
          {"ReadXactFile", &ReadXactFile},
          {"ReadRadiusFile", &ReadRadiusFile},
          {"ReadThreeColumnFile", &ReadThreeColumnFile, Stylus()},
          {"ReadGenericTextFile", &ReadGenericTextFile}},
         {}},
        {".YNZ", {{"ReadYnzFile", &ReadYnzFile}}, {}},
        {".RSF", {{"ReadFeatureDataFile", &ReadFeatureDataFile, Stylus()}}, {}},
        {".OUT", {{"ReadFeatureDataFile", &ReadFeatureDataFile, Stylus()}}, {}},
        {".NC", {{"ReadNcFile", &ReadNcFile}}, {}},
        {".DAT",
         {{"ReadPHeaderDatFile", &ReadPHeaderDatFile},
          {"ReadDatWithHdrFile", &ReadDatWithHdrFile},
          {"ReadFeatureDataFile", &ReadFeatureDataFile, Stylus()},
          {"ReadCommaPairsFile", &ReadCommaPairsFile, Factor(1000.0)},
          {"ReadUnitKeywordFile", &ReadUnitKeywordFile},
          {"ReadPointsSpacingFile", &ReadPointsSpacingFile},
          {"ReadDatCsvFile", &ReadDatCsvFile}},
         {{"ReadUnitKeywordFile", &ReadUnitKeywordFile}}},
        {".DIR", {{"PickDirProfile", &PickDirProfile}}, {{"ReadDirProfile", &ReadDirProfile}}},
        {".HFM", {{"ReadHfmTestPlanFile", &ReadHfmTestPlanFile}, {"ReadHfmCsvFile", &ReadHfmCsvFile}}, {}},
        {".HWP", {{"ReadHwpFile", &ReadHwpFile}}, {}},
        {".PIP", {{"ReadPipFile", &ReadPipFile}}, {}},
        {".PRO", {{"ReadProBinaryFile", &ReadProBinaryFile}, {"ReadProFile", &ReadProFile}, {"ReadProFallbackFile", &ReadProFallbackFile}}, {}},
        {".ASC", {{"ReadAscFileFormatFile", &ReadAscFileFormatFile}, {"ReadAscTwoColumnFile", &ReadAscTwoColumnFile}, {"ReadAscThreeColumnFile", &ReadAscThreeColumnFile}}, {}},
        {".SDF", {{"ReadSdfProfile", &ReadSdfProfile}}, {}},
        {".TWK", {{"ReadTwkProfile", &ReadTwkProfile}}, {}},
        {".TWKH", {{"ReadTwkhProfile", &ReadTwkhProfile}}, {}},
        {".PRA", {{"ReadPraFile", &ReadPraFile}}, {}},
        {".TEN",
         {{"ReadVentaroTenProfile", &ReadVentaroTenProfile}},
         {{"ReadVentaroTenProfileAt", &ReadVentaroTenProfileAt}}},
        {".SIX",
         {{"ReadVentaroTenProfile", &ReadVentaroTenProfile}},
         {{"ReadVentaroTenProfileAt", &ReadVentaroTenProfileAt}}},
        {".STP", {{"ReadVentaroProfile", &ReadVentaroProfile}}, {}},
        {".HDR", {{"ReadHdrFile", &ReadHdrFile}}, {}},
        {".CSV", {{"ImportCsvProfile", &ImportCsvProfile}}, {}},
        {".XY", {{"ReadXyFile", &ReadXyFile}}, {}},
        {".YZ", {{"ReadYzFile", &ReadYzFile}}, {}},
        {".SMD", {{"ReadSmdFile", &ReadSmdFile}, {"ReadSmdAliconaFile", &ReadSmdAliconaFile}}, {}},
    };
}

// NaN fails "spacing > 0.0", and infinity fails isfinite; count must lie between 2 and maxPoints.
bool UsableExtent(double spacing, int count, int maxPoints) {
    return count >= 2 && count <= maxPoints && spacing > 0.0 && std::isfinite(spacing);
}

// Binary instruments write a dropout as a height that is not a number; the analysis cannot use
// one, and the user is told why the file does not load (unattended runs log it).
void ReportInvalidPoints(Host& host, const std::filesystem::path& path, const LoadFindings& f) {
    // Both counts come from the refusal built during the load: the bad heights and the profile's
    // count.
    host.Show(FormatC("Could not load %s: %lld of its %lld points are not valid numbers (missing points).",
                      path.filename().string(), f.invalidPoints, f.points));
}

// What the load changed of the file, for the log and the status bar.
std::string PointLimitNote(const std::filesystem::path& path, const LoadFindings& f) {
    const std::string name = path.filename().string();
    // Decimation takes precedence over a cut when the step is above 1, e.g. 5000 kept of 20000 at
    // step 4. Without a file total, only the kept count is given.
    if (f.step > 1)
        return FormatC("%s: profile decimated to %d of %lld points (one in %lld kept).", name, f.keptPoints,
                       f.filePoints, f.step);
    if (f.filePoints > 0)
        return FormatC("%s: profile cut to its first %d of %lld points.", name, f.keptPoints, f.filePoints);
    return FormatC("%s: profile cut to its first %d points.", name, f.keptPoints);
}

} // namespace

const std::vector<ExtensionRoute>& ProfileExtensionTable() {
    // Built once on first use; initialisation of a function-local static is thread-safe since
    // C++11.
    static const std::vector<ExtensionRoute> table = BuildTable();
    return table;
}

// Compared with the dot and without regard to case, so ".txt" finds ".TXT"; an empty extension
// matches nothing.
const ExtensionRoute* FindExtensionRoute(const std::vector<ExtensionRoute>& routes, std::string_view extension) {
    if (extension.empty()) return nullptr;
    for (const ExtensionRoute& route : routes)
        if (EqualsNoCase(route.extension, extension)) return &route;
    return nullptr;
}

const std::vector<ReaderEntry>* ReadersForExtension(const std::vector<ExtensionRoute>& routes,
                                                    std::string_view extension, int recordIndex) {
    const ExtensionRoute* route = FindExtensionRoute(routes, extension);
    if (!route) return nullptr;
    // The record chain is used only for a non-negative index and only when the route has one;
    // otherwise the normal chain runs, e.g. .PRF with a record index.
    if (recordIndex >= 0 && !route->readersForRecord.empty()) return &route->readersForRecord;
    return &route->readers;
}

bool LoadProfileByExtension(const std::vector<ExtensionRoute>& routes, const std::filesystem::path& path,
                            std::string& fileName, double* heights, double& spacing, int& count,
                            std::string& identification, std::string& date, int maxPoints, double& tipRadius,
                            bool& tipApplied, bool compensateTip, int recordIndex, ImportContext& context) {
    // The tip outputs are reset before any check, so an early failure leaves -1 and false.
    tipRadius = -1.0;
    tipApplied = false;
    // A null buffer or a buffer of no points fails before the extension lookup.
    if (!heights || maxPoints < 1) {
        count = 0;
        return false;
    }
    // SplitPath's extension keeps its dot, so "run.Dat" gives ".Dat", which matches ".DAT". A name
    // without a dot has no route, and the load fails.
    const std::vector<ReaderEntry>* readers = ReadersForExtension(routes, SplitPath(path).extension, recordIndex);
    bool accepted = false;
    context.note.clear();
    // Stays empty unless a reader refuses the file or invalid heights are found below.
    LoadFindings refusal;  // of the reader that refused the file for its cause
    if (readers) {
        // A reader's own message names no file; the user must learn which one it is about.
        const MessageSubject subject(context.host, path.filename().string());
        LoadTextCache text;  // the readers of one chain share the file's text
        // The swap moves any memory prepared in the state into the cache that all readers of this
        // chain share.
        text.data.swap(context.state.preparedFileMemory);  // read into memory committed ahead, if any
        for (const ReaderEntry& entry : *readers) {
            // Entries without a read function are skipped.
            if (!entry.read) continue;
            ProfileReadCall call{path,     fileName,  heights,    spacing,     count,   identification,
                                 date,     maxPoints, compensateTip, tipRadius, tipApplied, recordIndex,
                                 context,  entry.options, &text};
            // Cleared before each reader, so the findings checked below belong to the reader that
            // ran last.
            context.findings = {};
            if (entry.read(call)) {
                accepted = true;
                break;
            }
            // A reader that knew the file and found its fault is the answer: a weaker reader
            // would only read it otherwise.
            if (context.findings.refused) {
                refusal = context.findings;
                break;
            }
        }
    }
    if (accepted) {
        // Commas become semicolons and line ends become spaces in both texts, so each stays within
        // one field of the CSV row.
        ReplaceChar(identification, ',', ';');
        ReplaceChar(date, ',', ';');
        // A line end would split the parameter CSV row and the heading.
        for (std::string* text : {&identification, &date}) {
            ReplaceChar(*text, '\r', ' ');
            ReplaceChar(*text, '\n', ' ');
        }
        // A reader's acceptance is overruled when the extent is unusable, e.g. spacing 0 or count
        // above maxPoints.
        accepted = UsableExtent(spacing, count, maxPoints);
        if (accepted) {
            // Any height that is not a number rejects the whole profile; the counts go into the
            // message below.
            const long long bad = CountInvalidValues(heights, count);
            if (bad > 0) {
                accepted = false;
                refusal.invalidPoints = bad;
                refusal.points = count;
            }
        }
    }
    // Only invalid points produce a message here; a plain refusal or a missing reader shows
    // nothing.
    if (!accepted && refusal.invalidPoints > 0) ReportInvalidPoints(context.host, path, refusal);
    // These findings are the accepting reader's, since they were cleared before it ran.
    if (accepted && context.findings.limited) {
        context.note = PointLimitNote(path, context.findings);
        context.host.Log(context.note);
    }
    // Count is zeroed on failure so callers see no heights; spacing, identification and date keep
    // whatever the readers wrote.
    if (!accepted) count = 0;
    return accepted;
}

bool LoadProfileByExtension(const std::filesystem::path& path, std::string& fileName, double* heights,
                            double& spacing, int& count, std::string& identification, std::string& date,
                            int maxPoints, double& tipRadius, bool& tipApplied, bool compensateTip,
                            int recordIndex, ImportContext& context) {
    // This overload uses the static extension table.
    return LoadProfileByExtension(ProfileExtensionTable(), path, fileName, heights, spacing, count, identification,
                                  date, maxPoints, tipRadius, tipApplied, compensateTip, recordIndex, context);
}

// Extensions are lowercased (ASCII A–Z only), lose their dot and are joined by ';' in table order,
// e.g. "*.prf;*.ruf;...". Each filter is a description and its patterns separated by '|', and the
// list ends with "||".
std::string BuildOpenFileFilter() {
    std::string patterns;
    for (const ExtensionRoute& route : ProfileExtensionTable()) {
        if (!patterns.empty()) patterns += ';';
        std::string ext(route.extension.substr(1));
        for (char& c : ext)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        patterns += "*." + ext;
    }
    return "Profile Files (" + patterns + ")|" + patterns + "|All Files (*.*)|*.*||";
}

} // namespace rg

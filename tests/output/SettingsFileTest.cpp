/*
 * Tests how SaveSettings, LoadSettings and LoadOrWriteDefaultSettings move a document and frame
 * settings to and from an INI file, inspected with CIniFile. The default file is held to a golden
 * copy. A changed document must give the same bytes when it is saved, loaded into fresh objects
 * and saved again. Loading rebuilds the working parameter table from each entry's SelectionRef,
 * bounds counts that size tables and upgrades an old-version file by rewriting it once. Saving
 * into an existing file keeps text it does not write and turns line breaks in values into blanks.
 */
#include "analysis/document/RugolithDoc.h"
#include "output/SettingsFile.h"
#include "output/ini/IniFile.h"

#include "SettingsTestSupport.h"
#include "tests/support/WholeCatalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rg {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// The logo's default lies in the program's folder and the auto-loading defaults in the user's
// home, which depend on where and by whom the tests run.
std::string WithProgramFolderMarked(std::string text) {
    // Replaces every occurrence of folder with marker, searching from the start again after each
    // replacement. This way the golden file holds markers instead of this machine's paths.
    const auto mark = [&text](const std::string& folder, const char* marker) {
        for (size_t at; (at = text.find(folder)) != std::string::npos;) text.replace(at, folder.size(), marker);
    };
    mark(GetProgramFolder(), "{ProgramFolder}");
    mark(DefaultAutoLoadFolder(), "{Home}/Rugolith");
    return text;
}

TEST(SettingsFile, DefaultFileMatchesTheGoldenFile) {
    TempFolder dir;
    CRugolithDoc doc;
    FrameSettings frame;
    const auto path = dir / "Rugolith.ini";
    std::string error;
    ASSERT_TRUE(SaveSettings(doc, frame, path, &error)) << error;
    const std::string written = WithProgramFolderMarked(ReadText(path));
    const std::string golden = std::string(RUGOLITH_TEST_DATA) + "/output/DefaultSettings.ini";
    // With RUGOLITH_WRITE_GOLDEN set, the golden file is rewritten from this output before the
    // comparison, which then passes by construction. It is for refreshing the golden copy after a
    // deliberate change of layout.
    if (std::getenv("RUGOLITH_WRITE_GOLDEN")) WriteText(golden, written);
    EXPECT_EQ(written, ReadText(golden));

    CIniFile ini(path);
    EXPECT_EQ(ini.GetString("RUGOLITH", "IniVersion"), "2.000000");
    std::vector<std::string> sections;
    ini.GetSectionNames(sections);
    EXPECT_EQ(sections, (std::vector<std::string>{"RUGOLITH", "DISPLAY", "ANALYSIS", "AUTO_LOADING", "RXQ_PARAMETERS",
                                                  "MOTIF_PARAMETERS", "PARAMETERS", "PRIMARY_BEARING_RATIOS",
                                                  "ROUGHNESS_BEARING_RATIOS", "PRIMARY_HTPS", "ROUGHNESS_HTPS",
                                                  "ASPHERIC_PARAMETERS", "FREE_FORM"}));
    std::vector<std::string> keys;
    // PARAMETERS has one count key plus eight keys for each of the 107 catalogue entries, 857 in
    // all. The 2 * 100 in FREE_FORM are an X and a Z key for each of the 100 default points.
    const std::pair<const char*, size_t> counts[] = {{"DISPLAY", 35}, {"ANALYSIS", 54}, {"AUTO_LOADING", 10},
                                                     {"RXQ_PARAMETERS", 9}, {"MOTIF_PARAMETERS", 6},
                                                     {"PARAMETERS", 1 + 107 * 8}, {"PRIMARY_BEARING_RATIOS", 91},
                                                     {"ROUGHNESS_BEARING_RATIOS", 91}, {"PRIMARY_HTPS", 81},
                                                     {"ROUGHNESS_HTPS", 81}, {"ASPHERIC_PARAMETERS", 10 + 10},
                                                     {"FREE_FORM", 11 + 2 * 100}};
    for (const auto& [section, count] : counts) {
        ini.GetKeyNames(section, keys);
        EXPECT_EQ(keys.size(), count) << section;
    }
    // Name106 is the last catalogue entry. With Rzi, entry 64, out of the working table, each
    // later entry sits one place lower there, so entry 106 points at position 105.
    EXPECT_EQ(ini.GetString("PARAMETERS", "Name106", "?"), doc.Parameters[106].Name);
    // Every parameter but Rzi is selected by default, in catalogue order.
    EXPECT_EQ(ini.GetInt("PARAMETERS", "SelectionRef106", -2), 105);
    EXPECT_EQ(ini.GetString("PARAMETERS", "Name64", "?"), "Rzi");
    EXPECT_EQ(ini.GetInt("PARAMETERS", "SelectionRef64", -2), -1);
    // Table keys carry a two-digit index, while free-form keys number by twos: X000198 is point
    // 99, at 9.9 mm.
    EXPECT_EQ(ini.GetString("ROUGHNESS_BEARING_RATIOS", "MetricLowerTolLimit09", "?"), "0.000000");
    EXPECT_EQ(ini.GetString("FREE_FORM", "X000198(mm)", "?"), "9.900000");
}

// A document far from the defaults in every kind of field.
void ChangeEverything(CRugolithDoc& doc, FrameSettings& frame) {
    // The text holds a comma, brackets and an equals sign, all of which have meaning in INI text,
    // to show that they survive the round trip.
    doc.Identification = doc.UserIdentification = "Shaft 7, [lot 3] = ok";
    doc.Metric = false;
    doc.ProfileType = 4;
    doc.ProfileYMaxUM = 0.0025;
    doc.ParameterFile = "/data/results/params.csv";
    doc.FormRemovalType = 6;
    doc.LsCutoffMM = 0.008;
    doc.AutoExport = true;
    doc.RqFittingMethod = 2;
    doc.UseWXMotif = true;
    doc.MotifAMM = 0.25;
    frame.UpperIsSplit = false;
    frame.AutoLoadMask = "*.sdf";
    frame.AutoLoadFolder = "/srv/in/";
    // Working table: three parameters in a new order, one toleranced.
    doc.WorkingParameterCount = 3;
    // The working entries are copies of catalogue entries, and the Selected flags are then set to
    // match just those three.
    doc.WorkingParameters[0] = doc.Parameters[10];
    doc.WorkingParameters[1] = doc.Parameters[3];
    doc.WorkingParameters[2] = doc.Parameters[50];
    for (int i = 0; i < kParameterCapacity; ++i) doc.Parameters[i].Selected = i == 10 || i == 3 || i == 50;
    doc.Parameters[3].Toleranced = true;
    doc.Parameters[3].MetricUpperTolLimit = 1.5;
    doc.Parameters[3].MetricLowerTolLimit = -0.25;
    doc.RoughnessBearingRatios[9].MetricLowerTolLimit = 12.5;
    doc.RoughnessBearingRatios[9].Selected = true;
    doc.PrimaryHtps[4].UpperPercent = 33.0;
    // This curvature has no short decimal form; after the load it is checked to a relative 1e-13.
    doc.Asphere.C_CurvatureMM = 1.0 / 37.7;
    doc.Asphere.NumCoefficients = 50;
    for (int i = 0; i < 50; ++i) doc.Asphere.Coefficients[i] = (i + 1) * 1.0e-7;
    doc.FreeFormPoints = 3;
    doc.FreeFormNominalXMM[2] = 4.5;
    doc.FreeFormNominalZUM[2] = -0.125;
}

// Identical bytes alone could come from defaults that happen to write the same, so the field
// checks after the second save show that each value was really loaded.
TEST(SettingsFile, SaveLoadSaveGivesTheSameBytes) {
    TempFolder dir;
    CRugolithDoc original;
    FrameSettings originalFrame;
    ChangeEverything(original, originalFrame);
    ASSERT_TRUE(SaveSettings(original, originalFrame, dir / "a.ini"));

    CRugolithDoc doc;
    FrameSettings frame;
    ASSERT_TRUE(LoadSettings(doc, frame, dir / "a.ini"));
    ASSERT_TRUE(SaveSettings(doc, frame, dir / "b.ini"));
    EXPECT_EQ(ReadText(dir / "a.ini"), ReadText(dir / "b.ini"));

    // Both fields equal the saved user text, because loading sets both from the one Identification
    // key.
    EXPECT_EQ(doc.Identification, original.UserIdentification);
    EXPECT_EQ(doc.UserIdentification, original.UserIdentification);
    EXPECT_FALSE(doc.Metric);
    EXPECT_EQ(doc.ParameterFile, "/data/results/params.csv");
    EXPECT_FALSE(frame.UpperIsSplit);
    EXPECT_EQ(frame.AutoLoadFolder, "/srv/in/");
    EXPECT_TRUE(doc.UseWXMotif);
    ASSERT_EQ(doc.WorkingParameterCount, 3);
    EXPECT_EQ(doc.WorkingParameters[0].Name, original.Parameters[10].Name);
    EXPECT_EQ(doc.WorkingParameters[1].Name, original.Parameters[3].Name);
    EXPECT_EQ(doc.WorkingParameters[2].Name, original.Parameters[50].Name);
    EXPECT_TRUE(doc.Parameters[3].Selected);
    EXPECT_FALSE(doc.Parameters[4].Selected);
    EXPECT_TRUE(doc.WorkingParameters[1].Toleranced);
    // The tolerance limits and the unit travel with the working copy of the entry.
    EXPECT_EQ(doc.WorkingParameters[1].MetricLowerTolLimit, -0.25);
    EXPECT_EQ(doc.WorkingParameters[1].MetricUnit, original.Parameters[3].MetricUnit);
    EXPECT_EQ(doc.RoughnessBearingRatios[9].MetricLowerTolLimit, 12.5);
    EXPECT_EQ(doc.PrimaryBearingRatios[9].MetricLowerTolLimit, original.PrimaryBearingRatios[9].MetricLowerTolLimit);
    EXPECT_EQ(doc.PrimaryHtps[4].UpperPercent, 33.0);
    // The curvature keeps its digits (a radius of 37.7 mm, not 37.70049 mm).
    EXPECT_NEAR(doc.Asphere.C_CurvatureMM, 1.0 / 37.7, 1e-13 / 37.7);
    EXPECT_EQ(doc.Asphere.NumCoefficients, 50);
    // Coefficient keys are numbered at twice the index, so Coefficients[49], 50 * 1e-7, is stored
    // as A98 with twelve decimals and a three-digit exponent.
    EXPECT_NEAR(doc.Asphere.Coefficients[49], 5.0e-6, 1e-18);
    EXPECT_EQ(CIniFile(dir / "a.ini").GetString("ASPHERIC_PARAMETERS", "A98"), "5.000000000000e-006");
    EXPECT_EQ(doc.FreeFormPoints, 3);
    EXPECT_EQ(doc.FreeFormNominalZUM[2], -0.125);
}

// A settings file that selects Rzi (every file saved with the earlier default selection does)
// reads as it was written: Rzi in its place among the others.
TEST(SettingsFile, AFileThatSelectsRziReadsAsWritten) {
    TempFolder dir;
    const auto path = dir / "Everything.ini";
    CRugolithDoc saved;
    FrameSettings frame;
    SelectWholeCatalogue(saved);
    ASSERT_TRUE(SaveSettings(saved, frame, path));
    CRugolithDoc doc;
    // A fresh document has 106 working entries. Reaching 107 after the load means the file's
    // selection was taken in full, Rzi included.
    ASSERT_EQ(doc.WorkingParameterCount, 106);
    ASSERT_TRUE(LoadSettings(doc, frame, path));
    ASSERT_EQ(doc.WorkingParameterCount, 107);
    for (int i = 0; i < 107; ++i) EXPECT_EQ(doc.WorkingParameters[i].Name, saved.WorkingParameters[i].Name) << i;
    int rzi = -1;
    EXPECT_TRUE(doc.FindWorkingParameter("Rzi", rzi));
    EXPECT_EQ(rzi, 64);
}

TEST(SettingsFile, MissingOrEmptyPathChangesNothing) {
    TempFolder dir;
    CRugolithDoc doc;
    FrameSettings frame;
    doc.Metric = false;
    // An empty path and a missing file both return false without touching the document, so the
    // changed Metric stays and the table keeps its default 106 entries.
    EXPECT_FALSE(LoadSettings(doc, frame, ""));
    EXPECT_FALSE(LoadSettings(doc, frame, dir / "missing.ini"));
    EXPECT_FALSE(doc.Metric);
    EXPECT_EQ(doc.WorkingParameterCount, 106);
}

TEST(SettingsFile, APartialFileChangesOnlyItsKeysAndTheSelection) {
    TempFolder dir;
    const auto path = dir / "partial.ini";
    WriteText(path, "[RUGOLITH]\nIniVersion=2.000000\n[DISPLAY]\nMetric=0\n[AUTO_LOADING]\nIsAutoLoading=1\n");
    CRugolithDoc doc;
    FrameSettings frame;
    doc.UseWXMotif = true;
    doc.ProfileType = 3;
    const double lc = doc.LcCutoffMM;
    ASSERT_TRUE(LoadSettings(doc, frame, path));
    // ProfileType and the Lc cut-off, which the file lacks, keep their values, yet UseWXMotif goes
    // back to false. With no PARAMETERS section, the working table ends empty and no entry stays
    // selected.
    EXPECT_FALSE(doc.Metric);
    EXPECT_EQ(doc.ProfileType, 3);
    EXPECT_EQ(doc.LcCutoffMM, lc);
    EXPECT_FALSE(doc.UseWXMotif);
    EXPECT_FALSE(frame.IsAutoLoading) << "a settings load never leaves auto-loading on";
    EXPECT_EQ(doc.WorkingParameterCount, 0);
    for (int i = 0; i < kParameterCapacity; ++i) EXPECT_FALSE(doc.Parameters[i].Selected) << i;
}

TEST(SettingsFile, ValuesThatSizeTablesAreBounded) {
    TempFolder dir;
    const auto path = dir / "bounds.ini";
    // Each value lies outside what its table holds: zero columns, huge or negative counts, indices
    // past a count or capacity, a name repeated in another case, positions past the table or below
    // zero, and an unknown name.
    std::string text =
        "[RUGOLITH]\nIniVersion=2.000000\n"
        "[DISPLAY]\nParameterColumns=0\n"
        "[PARAMETERS]\nAvailableParameters=1000000\n"
        "Name00=Ra\nSelectionRef00=5\nToleranced00=1\n"
        "Name01=RA\nSelectionRef01=2\n"      // the same parameter again: its last entry counts
        "Name02=Rq\nSelectionRef02=5\n"      // duplicate position: both stay, in file order
        "Name03=Rt\nSelectionRef03=128\n"    // outside the working table
        "Name04=Rp\nSelectionRef04=-7\n"
        "Name05=NoSuchParameter\nSelectionRef05=0\n"
        "[PRIMARY_BEARING_RATIOS]\nPrimaryAvailableBearingRatios=25\nPDepthUM09=7.5\n"
        "[ROUGHNESS_BEARING_RATIOS]\nRoughnessAvailableBearingRatios=3\nDepthUM02=1.5\nDepthUM03=9.0\n"
        "[PRIMARY_HTPS]\nPrimaryAvailableHtps=-4\nUpperPercent00=99\n"
        "[ASPHERIC_PARAMETERS]\nNumCoefficients=60\nA98=1.5\nA100=2.5\n"
        "[FREE_FORM]\nFreeFormPoints=6000\nX009998(mm)=3.25\nX010000(mm)=4.0\n";
    WriteText(path, text);
    CRugolithDoc doc;
    FrameSettings frame;
    const double roughDepth3 = doc.RoughnessBearingRatios[3].DepthUM;
    const double htpUpper0 = doc.PrimaryHtps[0].UpperPercent;
    ASSERT_TRUE(LoadSettings(doc, frame, path));
    EXPECT_EQ(doc.ParameterColumns, 1);

    int ra = -1, rq = -1, rt = -1;
    ASSERT_TRUE(doc.FindParameter("Ra", ra));
    ASSERT_TRUE(doc.FindParameter("Rq", rq));
    ASSERT_TRUE(doc.FindParameter("Rt", rt));
    // Only Ra and Rq make the table. Ra's later entry, spelled RA at position 2, replaces its
    // first one. Rt at 128 and Rp at -7 stay out, and the unknown name is dropped.
    ASSERT_EQ(doc.WorkingParameterCount, 2);
    EXPECT_EQ(doc.WorkingParameters[0].Name, "Ra");  // its table name, not "RA"
    EXPECT_EQ(doc.WorkingParameters[1].Name, "Rq");
    EXPECT_EQ(doc.Parameters[ra].Name, "Ra");
    EXPECT_FALSE(doc.Parameters[ra].Toleranced) << "the last entry of Ra holds no tolerance";
    EXPECT_FALSE(doc.Parameters[rt].Selected);

    // Counts bound the indices read: 25 primary ratios still reach index 9, and 3 roughness ratios
    // take index 2 but not 3. A negative HTP count reads none, so the defaults stay.
    EXPECT_EQ(doc.PrimaryBearingRatios[9].DepthUM, 7.5);
    EXPECT_EQ(doc.RoughnessBearingRatios[2].DepthUM, 1.5);
    EXPECT_EQ(doc.RoughnessBearingRatios[3].DepthUM, roughDepth3);
    EXPECT_EQ(doc.PrimaryHtps[0].UpperPercent, htpUpper0);

    // 60 coefficients are cut to 50, so A98 fills the last one and A100 is ignored. 6000 points
    // are cut to the capacity of 5000, X009998 fills point 4999, and the vector keeps its size.
    EXPECT_EQ(doc.Asphere.NumCoefficients, 50);
    EXPECT_EQ(doc.Asphere.Coefficients[49], 1.5);
    EXPECT_EQ(doc.FreeFormPoints, 5000);
    EXPECT_EQ(doc.FreeFormNominalXMM[4999], 3.25);
    EXPECT_EQ(doc.FreeFormNominalXMM.size(), static_cast<size_t>(kFreeFormNominalCapacity));

    // IniVersion=2 counts as current, and negative counts become zero.
    WriteText(path, "[RUGOLITH]\nIniVersion=2\n[ASPHERIC_PARAMETERS]\nNumCoefficients=-1\n[FREE_FORM]\nFreeFormPoints=-5\n");
    ASSERT_TRUE(LoadSettings(doc, frame, path));
    EXPECT_EQ(doc.Asphere.NumCoefficients, 0);
    EXPECT_EQ(doc.FreeFormPoints, 0);
}

TEST(SettingsFile, OldFilesAreUpgradedOnceThenReadAsCurrent) {
    TempFolder dir;
    const auto path = dir / "old.ini";
    // This is a version 1.5 file with CRLF endings and SelectionRef keys without numbers. The
    // upgrade writes LF endings and version 2.00, and numbers each SelectionRef after the NameNN
    // before it, dropping the blank before '=' but not the one after.
    WriteText(path,
             "[RUGOLITH]\r\nIniVersion=1.5\r\n[AUTO_LOADING]\r\nAutoLoadFolder=C:\\IniVersionBackup\\\r\n"
             "[PARAMETERS]\r\nAvailableParameters=3\r\nName00=Ra\r\nSelectionRef=1\r\nName01=Rq\r\nSelectionRef=-1\r\n"
             "Name02=Rt\r\nSelectionRef = 0\r\n");
    CRugolithDoc doc;
    FrameSettings frame;
    ASSERT_TRUE(LoadSettings(doc, frame, path));
    const std::string upgraded = ReadText(path);
    EXPECT_EQ(upgraded,
              "[RUGOLITH]\nIniVersion=2.00\n[AUTO_LOADING]\nAutoLoadFolder=C:\\IniVersionBackup\\\n"
              "[PARAMETERS]\nAvailableParameters=3\nName00=Ra\nSelectionRef00=1\nName01=Rq\nSelectionRef01=-1\n"
              "Name02=Rt\nSelectionRef02= 0\n");
    EXPECT_EQ(frame.AutoLoadFolder, "C:\\IniVersionBackup\\");
    // The working table orders entries by position, Rt at 0 then Ra at 1, while Rq at -1 stays
    // out.
    ASSERT_EQ(doc.WorkingParameterCount, 2);
    EXPECT_EQ(doc.WorkingParameters[0].Name, "Rt");
    EXPECT_EQ(doc.WorkingParameters[1].Name, "Ra");

    // Now current: the next load leaves the file alone.
    const auto stamp = std::filesystem::last_write_time(path);
    ASSERT_TRUE(LoadSettings(doc, frame, path));
    EXPECT_EQ(ReadText(path), upgraded);
    // The unchanged write time shows that the second load did not write at all, rather than
    // writing the same bytes again.
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
}

TEST(SettingsFile, AFileWithoutVersionGetsOneAtItsUpgrade) {
    TempFolder dir;
    // A file without the section and one whose section name differs only in case both gain
    // IniVersion 2 and keep their own keys.
    for (const std::string& text : {std::string("[DISPLAY]\nMetric=0\n"), std::string("[rugolith]\n[DISPLAY]\nMetric=0\n")}) {
        const auto path = dir / "noversion.ini";
        WriteText(path, text);
        CRugolithDoc doc;
        FrameSettings frame;
        ASSERT_TRUE(LoadSettings(doc, frame, path));
        EXPECT_FALSE(doc.Metric);
        CIniFile ini(path);
        EXPECT_EQ(ini.GetDouble("RUGOLITH", "IniVersion", 0), 2.0) << ReadText(path);
        EXPECT_EQ(ini.GetString("DISPLAY", "Metric"), "0");
    }
}

TEST(SettingsFile, SavingIntoAnExistingFileKeepsWhatItDoesNotWrite) {
    TempFolder dir;
    const auto path = dir / "existing.ini";
    WriteText(path, "; my notes\n[DISPLAY]\nMetric=0\nMyOwnKey=keep me\n[EXTRA]\na=b\n");
    CRugolithDoc doc;
    FrameSettings frame;
    ASSERT_TRUE(SaveSettings(doc, frame, path));
    const std::string text = ReadText(path);
    // rfind at position 0 tests a prefix. The note and the foreign key stay, Metric changes where
    // it stands, and new keys follow the existing ones in the section.
    EXPECT_EQ(text.rfind("; my notes\n[DISPLAY]\nMetric=1\nMyOwnKey=keep me\nIdentification=Rugolith\n", 0), 0u) << text.substr(0, 200);
    CIniFile ini(path);
    EXPECT_EQ(ini.GetString("EXTRA", "a"), "b");
}

TEST(SettingsFile, ALineBreakInATextCannotAddAKey) {
    TempFolder dir;
    const auto path = dir / "inject.ini";
    CRugolithDoc doc;
    FrameSettings frame;
    // CR and LF each become a blank, so "\r\n" leaves two blanks and the lone "\n" one, and the
    // text stays inside the Identification value.
    doc.UserIdentification = "probe\r\n[AUTO_LOADING]\nStorageFolderAfterAutoLoad=/etc";
    ASSERT_TRUE(SaveSettings(doc, frame, path));
    CIniFile ini(path);
    EXPECT_EQ(ini.GetString("DISPLAY", "Identification"), "probe  [AUTO_LOADING] StorageFolderAfterAutoLoad=/etc");
    EXPECT_EQ(ini.GetString("AUTO_LOADING", "StorageFolderAfterAutoLoad"), frame.StorageFolderAfterAutoLoad);
}

// The settings file holds the text the user set, never the identification of the open file; a
// text read from it is the user's, shown at once and given to every later file without its own.
TEST(SettingsFile, TheIdentificationSavedAndReadIsTheUsersText) {
    TempFolder dir;
    CRugolithDoc doc;
    FrameSettings frame;
    doc.UserIdentification = "Bench 3";
    doc.Identification = "PART-FROM-FILE";  // what the loaded file calls itself
    ASSERT_TRUE(SaveSettings(doc, frame, dir / "s.ini"));
    EXPECT_EQ(CIniFile(dir / "s.ini").GetString("DISPLAY", "Identification"), "Bench 3");

    WriteText(dir / "other.ini", "[DISPLAY]\nIdentification=Lot 9\n");
    ASSERT_TRUE(LoadSettings(doc, frame, dir / "other.ini"));
    EXPECT_EQ(doc.UserIdentification, "Lot 9");
    // A loaded text that differs from the user's current one sets both fields.
    EXPECT_EQ(doc.Identification, "Lot 9");
    // A file that leaves the user's text as it was leaves the shown text as it was.
    doc.Identification = "PART-FROM-FILE";
    WriteText(dir / "same.ini", "[DISPLAY]\nIdentification=Lot 9\nMetric=0\n");
    ASSERT_TRUE(LoadSettings(doc, frame, dir / "same.ini"));
    EXPECT_EQ(doc.Identification, "PART-FROM-FILE");
    ASSERT_TRUE(SaveSettings(doc, frame, dir / "again.ini"));
    EXPECT_EQ(CIniFile(dir / "again.ini").GetString("DISPLAY", "Identification"), "Lot 9");
}

TEST(SettingsFile, AFailedWriteIsReported) {
    TempFolder dir;
    CRugolithDoc doc;
    FrameSettings frame;
    std::string error;
    EXPECT_FALSE(SaveSettings(doc, frame, dir / "no_folder" / "s.ini", &error));
    EXPECT_FALSE(error.empty());
    // The error text is only checked for the missing folder; an empty path must fail as well.
    EXPECT_FALSE(SaveSettings(doc, frame, "", &error));
}

TEST(SettingsFile, TheLogoIsReloadedFromThePathJustRead) {
    TempFolder dir;
    const auto path = dir / "logo.ini";
    WriteText(path, "[RUGOLITH]\nIniVersion=2\n[DISPLAY]\nLogoFile=/pictures/logo.png\nCompanyName=Acme\n");
    CRugolithDoc doc;
    FrameSettings frame;
    std::vector<std::string> loaded;
    // The callback records each path it is asked to load; exactly one call, with the path read
    // from the file, is expected.
    doc.services.loadLogoPicture = [&](const std::string& p) { loaded.push_back(p); };
    ASSERT_TRUE(LoadSettings(doc, frame, path));
    EXPECT_EQ(loaded, std::vector<std::string>{"/pictures/logo.png"});
    EXPECT_EQ(doc.CompanyName, "Acme");
}

TEST(SettingsFile, FirstActivationWritesTheDefaultFileOnlyWhenThereIsNone) {
    TempFolder dir;
    const auto path = dir / "Rugolith.ini";
    CRugolithDoc doc;
    FrameSettings frame;
    // With no file present, the defaults are written; once the file exists, it is read instead,
    // giving the default 106 entries.
    EXPECT_EQ(LoadOrWriteDefaultSettings(doc, frame, path), StartupSettings::DefaultWritten);
    EXPECT_EQ(CIniFile(path).GetString("RUGOLITH", "IniVersion"), "2.000000");
    EXPECT_EQ(LoadOrWriteDefaultSettings(doc, frame, path), StartupSettings::Loaded);
    EXPECT_EQ(doc.WorkingParameterCount, 106);

    const auto unreadable = dir / "folder.ini";
    // A directory under the settings name can be neither read nor replaced. A path whose folder is
    // missing cannot be written.
    std::filesystem::create_directory(unreadable);
    std::string error;
    EXPECT_EQ(LoadOrWriteDefaultSettings(doc, frame, unreadable, &error), StartupSettings::Unreadable);
    EXPECT_TRUE(std::filesystem::is_directory(unreadable));
    EXPECT_EQ(LoadOrWriteDefaultSettings(doc, frame, dir / "none" / "Rugolith.ini", &error), StartupSettings::WriteFailed);
}

TEST(SettingsFile, FiveThousandFreeFormPointsInOneWriteAndOneRead) {
    TempFolder dir;
    const auto path = dir / "freeform.ini";
    CRugolithDoc original;
    FrameSettings frame;
    original.FreeFormPoints = kFreeFormNominalCapacity;
    for (int i = 0; i < kFreeFormNominalCapacity; ++i) {
        // Point 4999 has x = 9.998 and z = 0.5 * 1 - 1 = -0.5, stored under X009998 and Z009998
        // because keys number by twos.
        original.FreeFormNominalXMM[i] = 0.002 * i;
        original.FreeFormNominalZUM[i] = 0.5 * (i % 7) - 1.0;
    }
    ASSERT_TRUE(SaveSettings(original, frame, path));
    CIniFile ini(path);
    EXPECT_EQ(ini.GetString("FREE_FORM", "X009998(mm)"), "9.998000");
    EXPECT_EQ(ini.GetString("FREE_FORM", "Z009998(um)"), "-0.500000");
    // X010000 would be point 5000, one past the capacity, so it is never written.
    EXPECT_EQ(ini.GetString("FREE_FORM", "X010000(mm)", "none"), "none");

    CRugolithDoc doc;
    ASSERT_TRUE(LoadSettings(doc, frame, path));
    ASSERT_EQ(doc.FreeFormPoints, kFreeFormNominalCapacity);
    for (int i = 0; i < kFreeFormNominalCapacity; ++i) {
        // X comes back within 5e-7, half of the sixth decimal. Z comes back exactly because
        // multiples of 0.5 print exactly with six decimals.
        ASSERT_NEAR(doc.FreeFormNominalXMM[i], original.FreeFormNominalXMM[i], 5e-7) << i;
        ASSERT_EQ(doc.FreeFormNominalZUM[i], original.FreeFormNominalZUM[i]) << i;
    }
}

} // namespace
} // namespace rg

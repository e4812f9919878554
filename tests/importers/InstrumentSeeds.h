/*
 * Builds, in memory, a small file of each instrument format, or a set of files, for the importer
 * tests. InstrumentSeeds returns SeedSets whose bytes come from the layout helpers, plus a few
 * literal texts. The mutation test pairs each set's first file with each of its companions. The
 * seed test writes or compares every file under the importers data folder, then loads the first
 * file of each set with the set's recordIndex and expects at least two points.
 */
#pragma once
// A few small files of each instrument format, built from the layout tables: the fixtures of the
// mutation test and, written under tests/data/importers/<extension>/, the seeds of the libFuzzer
// targets.
#include "InstrumentFixtures.h"

#include <string>
#include <vector>

namespace rg::test {

struct SeedFile {
    // The mutation test keeps only the part after the first '/' as the file name, so every file of
    // a set lands in one folder; the seed test appends the whole path to the importers folder.
    std::string path;  // below tests/data/importers, starting with the extension's folder
    // Used as a byte buffer: seeds hold binary samples and bytes such as \x03 and \xB5. The seed
    // test compares them byte for byte with the file on disk.
    std::string bytes;
};

// The loaded file first, then its companions.
struct SeedSet {
    // The mutation test makes one fixture of files[0] with each later file, so the three-file
    // directory set gives two fixtures, and a lone file gives one fixture without a companion.
    std::vector<SeedFile> files;
    // Passed to the load by the seed test; only the directory set gives 0, and every other set
    // keeps -1.
    int recordIndex = -1;
};

inline std::vector<SeedSet> InstrumentSeeds() {
    // smdValues holds eight lines of squares (0, 1, 4 … 49), matching the count of 8 on the
    // generic SMD seed's CX and CZ lines. hfmRows holds ten semicolon rows: i = 1 gives
    // "0.000;1.5;1", i = 3 gives "0.002;0.5;1" and i = 10 gives "0.009;1.5;1".
    std::string smdValues, hfmRows;
    for (int i = 0; i < 8; ++i) smdValues += std::to_string(i * i) + "\n";
    for (int i = 1; i <= 10; ++i) hfmRows += "0.00" + std::to_string(i - 1) + ";" + std::to_string(i % 3) + ".5;1\n";
    XmlProfileLayout xml;
    // Four (x, z) pairs packed into point records, then Base64 text, because the XML profile
    // carries its points as encoded text.
    xml.points = EncodeBase64(PointRecords({{0.0, 0.001}, {0.001, -0.002}, {0.002, 0.0005}, {0.003, 0.003}}));
    ByteImage hwpPoints;
    // Each point is two doubles and an int32, chained because Append returns the image; for
    // example, i = 3 gives x 1500 and z 450.
    for (int i = 0; i < 4; ++i) hwpPoints.Append(i * 500.0).Append(i * 250.0 - 300.0).Append<int32_t>(0);
    return {
        {{{"dir/set.dir", DirIndex({"Data set 1", "Data set 2"})},
          {"dir/D001/datafpc", DataFpc(1, 0.5f, 0.125f, 0.25f, 4)},
          {"dir/D001/datafpc.p", LittleEndianSamples<int16_t>({100, -50, 25, 75})}},
         0},
        {{{"pro/surface16.pro",
           SurfaceProfile("DIGITAL SURF", 16, 4, 0.5f, 0.0625f, 6, 3, LittleEndianSamples<int16_t>({10, -20, 30, 5}))}}},
        {{{"pro/surface32.pro",
           SurfaceProfile("DIGITAL SURF", 32, 3, 1.0f, 0.001f, 0, 0, LittleEndianSamples<int32_t>({-1000, 2000, 70000}))}}},
        {{{"pro/units.pro", "exported profile\nt1 t2 05.03.2024 t4 14:07 mm mm\n0 0.001\n0.001 0.002\n0.002 -0.001\n"}}},
        {{{"vxf/identity.vxf", Vxf([] {
               // Built in an immediately invoked lambda so the braced seed list can take the
               // layout as one expression; fields not set keep their defaults.
               VxfLayout v;
               v.xSpacingMm = 0.25f;
               v.samples = {0.001f, 0.003f, -0.002f, 0.0f};
               return v;
           }())}}},
        {{{"pcd/heights.pcd", Pcd(7, 4, 0, 0.5, 0.004, LittleEndianSamples<float>({2.0f, 4.0f, -2.0f, 6.0f}))}}},
        {{{"pcd/pairs.pcd", Pcd(20, 0, 3, 2.0, 1.0, LittleEndianSamples<float>({1000, 3, 2000, 5, 3000, 7}))}}},
        {{{"pcd/records.pcd", Pcd(128, 3, 0, 1.0, 1.0, PcdRecords128({{0.5f, 0.25f}, {1.5f, 2.0f}, {1.0f, 1.0f}}))}}},
        {{{"prf/pcd-heights.prf", Pcd(7, 3, 0, 1.0, 0.003, LittleEndianSamples<float>({1.0f, 2.0f, 3.0f}))}}},
        {{{"hwp/points.hwp", Hwp("HWP\nCX A 4 nm 2\nCZ A 4 nm 1\nCS A 4 no\n", "DATE 05.03.2024\nTIME 14:07:00\n",
                                 hwpPoints.bytes())}}},
        {{{"pip/trace.pip", PipBinary({100, 200, -100, 0})}, {"pip/trace.MBD", "80 0 2\n"}}},
        {{{"pip/text12.pip", "3 counts\n10 a\n20 b\n-30 c\n"}, {"pip/text1.MBD", "3200 0 1\n"}}},
        {{{"pdi/traced.pdi", Pdi("3", "0.5", "0.25", LittleEndianSamples<int16_t>({4, -8, 12}))}}},
        {{{"dat/p-header.dat", PHeaderDat("P1", "39.37007874015748", "0.0001", 3, LittleEndianSamples<int16_t>({5, -5, 7}),
                                          "abcword #Probe 9|rest|")}}},
        {{{"dat/points.dat", "points = 4\nspacing = 0.5\n1.5\n-2\n3\n0.25\n"}}},
        {{{"dat/five-fields.dat", "a,0.002,0.001,d,e\nb,0.001,0.002,d,e\nc,-0.001,0.003,d,e\n"}}},
        {{{"str/missing.str", Str(6, 4, 0, 4000, 6, {10, INT32_MIN, 30, -5})}}},
        {{{"xml/profile.xml", XmlProfile(xml)}}},
        {{{"nds/trace.nds", Nds(NdsLayout{})}}},
        {{{"txt/txtpda.txt", "[txtpda] LE=0.004 DATE=05.03.24 TIME=14:07:00 NPT=4\nh\nh\nh\nh\nh\nh\nh\nh\nh\n"
                             "1000\n2000\n-1000\n500\n"}}},
        {{{"txt/profile-header.txt",
           "[PROFILE_HEADER]\nNO_TOT_POINTS=3\nDateTime=2024-03-05 14:07\nOBJECT=Shaft 12\nNUMBER=7\n[PROFILE_VALUES]\n"
           "X Z F\nX=0.001 Z= 0.002 F= 0\nX=0.002 Z= 0.004 F= 1\nX=0.003 Z= 0.006 F= 0\n"}}},
        {{{"txt/quendal.txt", "[Quendal surface]\nNPRF=1 x LENGTH= 0.006 POINTS=6\n1 2 3 4 5 6\n"}}},
        {{{"txt/z-table.txt", "X[\xB5m]\tZ[\xB5m]\n\n1,5\t2,0\n2,5\t-1,0\n3,5\t4,0\n"}}},
        {{{"qr4/profile.qr4", "[qr4da0] v1\nline 2\nline 3\nLE=0.006;x;y\nskipped\nDATE=05.03.24 TIME=14:07:00 NPT=3 a b\n"
                              "3000\n-6000\n1500\n"}}},
        {{{"pra/export.pra", "[EXPORTHEADER]\nMEASSAMPLERATE=0.0005\nMEASINDEXSTART=2\nMEASINDEXEND=5\n[PROFIL]\n"
                             "10 20 30 -40 50 60\n"}}},
        {{{"yz/labels.yz", "NAM=SHAFT,TYP=YZ\nP1,0.002,0.001\nP2,0.001,-0.002\nP3,0.003,0.004\nEND\n"}}},
        {{{"hfm/test-plan.hfm", "Test plan\tGear 7\nx\nPart\tBore\nDate\t05.03.2024\ns\ns\nNo\tX [mm]\tY [mm]\tZ [mm]\n"
                                "1 0.003 0.004 0.001 0\n2 0.006 0.008 0.002 0\n3 0.009 0.012 -0.001 1\n"}}},
        {{{"hfm/table.hfm", "X;Y;valid\nmm;mm;-\n" + hfmRows}}},
        {{{"smd/generic.smd", "ISO 5436-2 SMD\nCX I 8 MM 1 D 0.0005\nCZ A 8 MM 1 D\nDATE 05.03.2024\nTIME 14:07\n\x03\n" +
                                  smdValues}}},
        {{{"smd/hommelwerke.smd", "Hommelwerke SMD\nCX=A 3 MM 1 D\nCZ=A 3 NM 1 D\nDATE 05.03.2024 TIME 14:07\n\x03\n"
                                  "2000 3000\n1000 1000\n3000 -2000\n"}}},
        {{{"smd/alicona.smd",
           "Alicona Imaging\nCX A 3 um 1 D 0.000002\nDATE 05.03.2024 TIME 14:07 INSTRUMENT_SERIAL x y 1.5 -2 3\n"}}},
    };
}

} // namespace rg::test

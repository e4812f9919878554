/*
 * Tests for the XML import layer: Base64 decoding, the DOM wrapper's lookups and text gathering, a
 * size bound worked out before parsing, and the .XML and .NDS profile readers. Most reader tests
 * write a file into a TempFolder, load it through a LoadTarget, and check its count, heights and
 * host messages. Several tables compare every case with the first case that reads, so the first
 * row of such a table must be one that loads.
 */
#include "ImportTestSupport.h"
#include "InstrumentFixtures.h"

#include "importers/xml/Base64Decoder.h"
#include "importers/xml/XmlDom.h"
#include "importers/xml/XmlProfileReaders.h"

#include <pugixml.hpp>

#include <random>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

// AllocateOutput sizes the buffer from the text, and Decode returns the number of bytes it wrote,
// or nothing when it refuses the text. Only the first n bytes become the string, so a buffer
// larger than the output adds no trailing zeros.
std::optional<std::string> Decoded(std::string_view text) {
    std::vector<unsigned char> buffer = Base64Decoder::AllocateOutput(text);
    const auto n = Base64Decoder::Decode(text, buffer);
    if (!n) return std::nullopt;
    return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*n));
}

// Besides the padded and unpadded lengths, the last two rows show that CR, LF and blanks are
// skipped anywhere, even inside a group of four. An empty text decodes to an empty string rather
// than being refused.
TEST(Base64Decoder, StandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"Zg==", "f"},         {"Zm8=", "fo"},          {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"}, {"Zm9vYmE=", "fooba"}, {"Zm9vYmFy", "foobar"},
        {"Zm9v\r\nYmFy\n", "foobar"}, {"  Zm 9v Ym Fy  ", "foobar"},
    };
    for (const auto& [text, bytes] : vectors) {
        const auto d = Decoded(text);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(*d, bytes) << text;
    }
}

TEST(Base64Decoder, RefusesWhatIsNotBase64) {
    // Each row breaks a different rule: padding followed by more text, '=' before the end of a
    // group, an incomplete final group, padded groups one after another, characters outside the
    // alphabet (including a byte above 0x7F), and a text made only of padding.
    for (const char* text : {"AAAA==AAAA", "A=AA", "AA=A", "Zg=", "Zm9", "Zg==Zg==", "Zm9v!", "Zm-v", "====", "Zg\x80="})
        EXPECT_FALSE(Decoded(text)) << text;
}

TEST(Base64Decoder, SizeAndBufferBound) {
    // DecodedSize takes the length from the padding: "Zg==" has four characters and two '=', so it
    // gives 1; "==" gives 0.
    EXPECT_EQ(Base64Decoder::DecodedSize("Zg=="), 1u);
    EXPECT_EQ(Base64Decoder::DecodedSize("Zm8="), 2u);
    EXPECT_EQ(Base64Decoder::DecodedSize("Zm9vYmFy"), 6u);
    EXPECT_EQ(Base64Decoder::DecodedSize("=="), 0u);
    std::vector<unsigned char> small(2);
    // Three bytes will not fit in a two-byte buffer, so Decode refuses rather than writing only
    // part of them.
    EXPECT_FALSE(Base64Decoder::Decode("Zm9v", small));
    unsigned char out[3] = {};
    const char group[4] = {'Z', 'm', '8', '='};
    // DecodeGroup returns how many bytes the group yields; with one '=' it writes 2 and leaves the
    // third byte alone.
    EXPECT_EQ(Base64Decoder::DecodeGroup(group, out), 2);
    EXPECT_EQ(out[0], 'f');
    EXPECT_EQ(out[1], 'o');
}

TEST(Base64Decoder, DecodeFirstKeepsThePrefixAndCountsTheWholeText) {
    const std::string text = test::EncodeBase64("foobar and more") + "\n";
    std::vector<unsigned char> first(4, 0);
    // DecodeFirst fills only as much as the buffer holds, here 4 bytes, yet checks and counts the
    // whole text: "foobar and more" is 15 bytes.
    EXPECT_EQ(Base64Decoder::DecodeFirst(text, first), std::optional<size_t>(15));
    EXPECT_EQ(std::string(first.begin(), first.end()), "foob");
    // Bad characters after the kept bytes still refuse the text.
    EXPECT_FALSE(Base64Decoder::DecodeFirst(text + "!!!!", first));
    std::vector<unsigned char> none;
    // An empty buffer takes no bytes but still gets the full count, so the call can be used to
    // validate and measure a text.
    EXPECT_EQ(Base64Decoder::DecodeFirst(text, none), std::optional<size_t>(15));
}

TEST(Base64Decoder, RandomBytesRoundTripThroughAnIndependentEncoder) {
    // A fixed seed makes every run repeat the same 200 byte strings, each between 0 and 79 bytes
    // long.
    std::mt19937 rng(1804);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(rng() % 80, '\0');
        for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
        std::string text = test::EncodeBase64(bytes);
        // A newline every 77 characters leaves lines of 76 Base64 characters. Each insertion
        // shifts the later text, so the step is 77, not 76.
        for (size_t at = 76; at < text.size(); at += 77) text.insert(at, "\n");
        const auto d = Decoded(text);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(*d, bytes);
    }
}

// The document mixes a namespace prefix, a comment, a nested element and CDATA to test lookup by
// base name without the prefix. "group" and "key" find <a:Group> and <KEY>, so names match without
// regard to case.
TEST(XmlDom, LookupByBaseNameAndRawText) {
    TempFolder dir;
    const auto path = dir.Write("d.xml",
                                "<?xml version=\"1.0\"?>\n<a:Root xmlns:a=\"urn:x\">\n  <!-- note -->\n"
                                "  <a:Group><KEY> 1<b>2</b><![CDATA[<3>]]> </KEY></a:Group>\n  <group/>\n</a:Root>\n");
    CXmlDomDoc doc;
    ASSERT_TRUE(doc.Load(path));
    const CXmlDomNode root = doc.GetRootElement();
    EXPECT_EQ(root.GetBaseName(), "Root");
    EXPECT_GE(root.GetChildCount(), 3);
    std::string text;
    ASSERT_TRUE(FindXmlGrandchildText(root, "group", "key", text));
    EXPECT_EQ(text, " 12<3> ");  // every text below, in order, untrimmed
    CXmlDomNode found;
    // The path fails when its last step is missing, even though the steps before it exist.
    EXPECT_FALSE(FindXmlPath(root, {"Group", "KEY", "missing"}, found));
    // A default-constructed node has no children to search, so the lookup simply fails.
    EXPECT_FALSE(FindXmlChild(CXmlDomNode(), "Root", found));
    // An index past the last child gives a node without HasNode rather than an error.
    EXPECT_FALSE(root.GetChild(99).HasNode());
}

TEST(XmlDom, FileThatDoesNotParseLeavesNoTree) {
    TempFolder dir;
    CXmlDomDoc doc;
    // The close tag does not match its open tag, so Load fails, leaves no root element and records
    // an error text. A file that does not exist fails too.
    EXPECT_FALSE(doc.Load(dir.Write("bad.xml", "<Root><Open></Root>")));
    EXPECT_FALSE(doc.GetRootElement().HasNode());
    EXPECT_FALSE(doc.ErrorText().empty());
    EXPECT_FALSE(doc.Load(dir.path() / "missing.xml"));
}

// Worked from the rule: "<a/>" is 64 for the document, 64 for the element and 64 for the text
// after it, 192 in all. Two attributes add 2 × 40 for 272, three add 120 for 312. In the
// NUL-interleaved row the NUL bytes do not stop the count, and the single attribute gives 192 + 40
// = 232.
TEST(XmlDom, TreeBoundCountsWhatTheParserBuilds) {
    // A node is 64 bytes, an attribute 40; the document node is always there, and every '<'
    // counts a node and the text after it.
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"", 64},
        {"text = no attribute", 64},
        {"<a/>", 192},
        {"<a b='1' c = \"2\"/>", 272},
        {"<a b='=<x/>=' c=\">\" d=''/>", 312},  // quoted '<', '>' and '=' are values
        {"<!-- <x/><x a=''/> -->", 192},
        {"<![CDATA[<x a=''/>]]>", 192},
        {"<?pi <x a=''/> ?>", 192},
        // Inside a document type every '<' and '=' byte counts from there on.
        {"<!DOCTYPE r ['>' '<y a=\"'>]><r/>", 488},
        {std::string_view("<\0a\0 \0b\0=\0'\0'\0/\0>\0", 18), 232},
    };
    // The limit of 1 GiB is far above every case, so no count here is cut short.
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(XmlTreeBytesAtMost(text, std::size_t{1} << 30), bytes) << text;
    std::string many;
    for (int i = 0; i < 100000; ++i) many += "<x/>";
    // Unbounded, 100,000 "<x/>" would come to about 12.8 MB. The result must pass the 4096 limit
    // yet stay within two more nodes of it, which shows that counting ends once the limit is
    // crossed.
    EXPECT_GT(XmlTreeBytesAtMost(many, 4096), 4096u);
    EXPECT_LE(XmlTreeBytesAtMost(many, 4096), 4096u + 128u);  // counting ends at the limit
}

// Random documents of markup pieces: whatever the parser builds of one stays within the bound.
TEST(XmlDom, TreeBoundHoldsForWhatTheParserBuilds) {
    // The pieces include unbalanced quotes, stray '<', '=' and half-open comments, CDATA and
    // DOCTYPE, so many of the documents built from them fail to parse; those are skipped.
    const char* pieces[] = {"<a>",       "</a>",          "<b x='1'>", "</b>",   "<c/>",    "<d y=\">\" z='<e/>'/>",
                            "text",      " ",             "&amp;",     "<!--",   "-->",     "<![CDATA[",
                            "]]>",       "<?p ",          "?>",        "\"",    "'",       "=",
                            "<f g = 'h' i=\"j\" />", "<!DOCTYPE a ['<a x=\"' ", "]>", ">", "<"};
    std::mt19937 rng(2026);
    int parsed = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = "<r>";
        const int n = static_cast<int>(rng() % 24);
        for (int i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
        text += "</r>";
        pugi::xml_document doc;
        // load_buffer_inplace rewrites the buffer it parses, so it gets a copy and text stays as
        // it was for the bound.
        std::string buffer = text;
        if (!doc.load_buffer_inplace(buffer.data(), buffer.size(), kXmlParseOptions))
            continue;
        ++parsed;
        // Whatever the parser actually builds, measured by XmlTreeBytes, must never exceed the
        // bound worked out from the unparsed text.
        EXPECT_GE(XmlTreeBytesAtMost(text, std::size_t{1} << 30), XmlTreeBytes(doc)) << text;
    }
    // Requiring more than 200 parsed documents keeps the loop from passing when nearly every
    // random document fails to parse.
    EXPECT_GT(parsed, 200);
}

// Markup a profile file never holds, where the samples or points are: millions of elements or
// attributes, or elements nested too deep, are refused unparsed with the readers' own outcome
// (the version message for .XML, silence for .NDS); nesting within the limit reads as flat text.
TEST(XmlProfileReader, ElementDenseAndDeepDocuments) {
    TempFolder dir;
    // repeat reserves the whole length first, since some cases build strings of several megabytes.
    const auto repeat = [](std::string_view piece, int n) {
        std::string s;
        s.reserve(piece.size() * static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) s += piece;
        return s;
    };
    const auto nested = [&](int depth, const std::string& inner) { return repeat("<a>", depth) + inner + repeat("</a>", depth); };
    const std::string points = test::EncodeBase64(test::PointRecords({{0.001, 0.0}, {0.002, 0.001}, {0.003, 0.0}}));
    struct Case {
        const char* label;
        std::string hexSamples, base64Points;
        bool loads;
    } cases[] = {
        {"flat", "0100FFFF", points, true},
        {"nested within the limit", nested(20000, "0100FFFF"), nested(20000, points), true},
        {"nested too deep", nested(140000, "0100FFFF"), nested(140000, points), false},
        {"many empty elements", repeat("<x/>", 300000) + "0100FFFF", repeat("<x/>", 300000) + points, false},
        {"many attributes", "<x" + repeat(" a=''", 900000) + "/>0100FFFF", "<x" + repeat(" a=''", 900000) + "/>" + points, false},
    };
    // The flat files read first give the count and heights that every other case that loads must
    // match. The constructor argument is the number of heights the target can hold.
    LoadTarget flatNds(10), flatXml(10);
    test::NdsLayout n;
    n.samples = cases[0].hexSamples;
    ASSERT_TRUE(flatNds.Load(dir.Write("flat.nds", test::Nds(n))));
    test::XmlProfileLayout x;
    x.points = cases[0].base64Points;
    ASSERT_TRUE(flatXml.Load(dir.Write("flat.xml", test::XmlProfile(x))));
    // n and x are reused: only the samples or the points change between cases, and every other
    // field of each layout stays as set above.
    for (const Case& c : cases) {
        n.samples = c.hexSamples;
        LoadTarget nds(10);
        EXPECT_EQ(nds.Load(dir.Write("t.nds", test::Nds(n))), c.loads) << c.label;
        // The NDS reader refuses without a message, while the XML reader's refusal is exactly the
        // version message, as the next check requires.
        EXPECT_TRUE(nds.host.messages.empty()) << c.label;
        x.points = c.base64Points;
        LoadTarget xml(10);
        EXPECT_EQ(xml.Load(dir.Write("t.xml", test::XmlProfile(x))), c.loads) << c.label;
        EXPECT_EQ(xml.host.Said("Wrong file version.  Contact Brevanta"), !c.loads) << c.label;
        if (!c.loads) continue;
        EXPECT_EQ(nds.count, flatNds.count) << c.label;
        EXPECT_EQ(nds.heights, flatNds.heights) << c.label;
        EXPECT_EQ(xml.count, flatXml.count) << c.label;
        EXPECT_EQ(xml.heights, flatXml.heights) << c.label;
    }
}

// The version must read exactly "100": a trailing blank, a decimal form or an empty text each give
// the version message as the only message. A missing IsEquidistantSpaced refuses the file with no
// message at all.
TEST(XmlProfileReader, VersionAndRequiredElements) {
    TempFolder dir;
    const std::string points = test::EncodeBase64(test::PointRecords({{0.001, 0.0}, {0.002, 0.001}}));
    struct Case {
        const char* label;
        std::string version;
        bool equidistant;
        bool loads;
        bool versionMessage;
    } cases[] = {
        {"100", "100", true, true, false},
        {"trailing blank", "100 ", true, false, true},
        {"1.00", "1.00", true, false, true},
        {"empty", "", true, false, true},
        {"without IsEquidistantSpaced", "100", false, false, false},
    };
    for (const Case& c : cases) {
        test::XmlProfileLayout x;
        x.version = c.version, x.equidistant = c.equidistant, x.points = points;
        LoadTarget t(10);
        EXPECT_EQ(t.Load(dir.Write("v.xml", test::XmlProfile(x))), c.loads) << c.label;
        EXPECT_EQ(t.host.Said("Wrong file version.  Contact Brevanta"), c.versionMessage) << c.label;
        EXPECT_EQ(t.host.messages.size(), c.versionMessage ? 1u : 0u) << c.label;
    }
}

TEST(XmlProfileReader, PointCountIsWholeRecordsOfTheDecodedBytes) {
    TempFolder dir;
    std::string records = test::PointRecords({{0.001, 0.0}, {0.002, 0.001}, {0.003, 0.0}, {0.004, 0.002}});
    for (const size_t extra : {size_t{0}, size_t{10}}) {
        test::XmlProfileLayout x;
        // The four records take 100 bytes, 25 each. Ten bytes more make less than a whole record,
        // so both files read as four points.
        x.points = test::EncodeBase64(records + std::string(extra, 'z'));  // 100 and 110 bytes
        LoadTarget t(10);
        ASSERT_TRUE(t.Load(dir.Write("n.xml", test::XmlProfile(x)))) << extra;
        EXPECT_EQ(t.count, 4) << extra;
        // Heights come out 1000 times the stored value, so the fourth record's 0.002 reads as 2.0.
        EXPECT_DOUBLE_EQ(t.heights[3], 2.0);
    }
}

// More records than the heights hold: the first ones are taken, and text split into several
// nodes reads as the whole.
TEST(XmlProfileReader, RecordsBeyondTheBufferAndSplitText) {
    TempFolder dir;
    // x every µm, heights 0.1 i² µm.
    const std::string points = test::EncodeBase64(test::PointRecords(
        {{0.000, 0.0}, {0.001, 0.0001}, {0.002, 0.0004}, {0.003, 0.0009}, {0.004, 0.0016}, {0.005, 0.0025},
         {0.006, 0.0036}, {0.007, 0.0049}, {0.008, 0.0064}, {0.009, 0.0081}, {0.010, 0.0100}, {0.011, 0.0121}}));
    test::XmlProfileLayout whole;
    whole.points = points;
    // Twelve records but room for five: count stops at 5. The x step of 0.001 reads as a spacing
    // of 1.0, and the fifth height, 0.0016, as 1.6.
    LoadTarget t(5);
    ASSERT_TRUE(t.Load(dir.Write("many.xml", test::XmlProfile(whole))));
    EXPECT_EQ(t.count, 5);
    EXPECT_DOUBLE_EQ(t.spacing, 1.0);
    EXPECT_NEAR(t.heights[4], 1.6, 1e-9);
    test::XmlProfileLayout split;
    // The split at character 40 puts a comment and a CDATA section inside the Base64. The reader
    // must join all the text nodes to get the same heights.
    split.points = points.substr(0, 40) + "<!-- a comment -->" + "<![CDATA[" + points.substr(40) + "]]>";
    LoadTarget u(5);
    ASSERT_TRUE(u.Load(dir.Write("split.xml", test::XmlProfile(split))));
    EXPECT_EQ(std::vector<double>(u.heights.begin(), u.heights.end()),
              std::vector<double>(t.heights.begin(), t.heights.end()));
    // Bad Base64 far beyond the records taken still refuses the file.
    test::XmlProfileLayout bad;
    // Although only five records are taken, the bad characters at the very end still refuse the
    // file, as DecodeFirst checks the whole text.
    bad.points = points + "@@@@";
    LoadTarget v(5);
    EXPECT_FALSE(v.Load(dir.Write("bad.xml", test::XmlProfile(bad))));
}

TEST(XmlProfileReader, ProbeTipRadius) {
    TempFolder dir;
    test::XmlProfileLayout x;
    x.tipRadius = "0.25";
    x.points = test::EncodeBase64(test::PointRecords({{0.0, 0.0}, {0.1, 0.1}, {0.2, 0.0}, {0.3, 0.1}, {0.4, 0.0}}));
    const auto path = dir.Write("tip.xml", test::XmlProfile(x));
    // The same file is read with and without compensation. The radius is reported either way, and
    // tipApplied follows the flag passed in.
    for (const bool compensate : {false, true}) {
        LoadTarget t(10);
        ASSERT_TRUE(LoadProfileByExtension(path, t.fileName, t.heights.data(), t.spacing, t.count, t.identification,
                                           t.date, t.limit, t.tipRadius, t.tipApplied, compensate, -1, t.context));
        EXPECT_EQ(t.tipRadius, 0.25);
        EXPECT_EQ(t.tipApplied, compensate);
        if (compensate) {
            EXPECT_NE(t.heights[1], 100.0);
        } else {
            // Without compensation the peak of 0.1 reads as 100.0. With it, that height must
            // change.
            EXPECT_DOUBLE_EQ(t.heights[1], 100.0);
        }
    }
}

// A file of a table whose first case reads: refused with the refusal as its one message, or read
// to count heights that are those of the first (first holds them once it is read).
void ExpectReadAsTheFirstOrRefused(const std::filesystem::path& path, const char* refusal, int count,
                                   std::vector<double>& first) {
    LoadTarget t(10);
    const bool read = t.Load(path);
    // A refusal must be the only message. A read instead records its heights in first the first
    // time and compares every later call with them.
    if (refusal) {
        EXPECT_FALSE(read);
        EXPECT_EQ(t.host.messages.size(), 1u);
        EXPECT_EQ(t.LastMessage(), refusal);
        return;
    }
    ASSERT_TRUE(read) << t.LastMessage();
    const std::vector<double> heights(t.heights.begin(), t.heights.begin() + t.count);
    if (first.empty()) first = heights;
    EXPECT_EQ(heights, first);
    EXPECT_EQ(t.count, count);
}

// The radius reads whole, in a decimal comma too, and compensates the heights as it says.
TEST(XmlProfileReader, TheTipRadiusReadsWholeOrNamesItsText) {
    TempFolder dir;
    struct Case {
        const char* radius;
        const char* refusal;  // nullptr: read as 0.25 mm
    } cases[] = {{"0.25", nullptr}, {"0,25", nullptr}, {" 0.25 ", nullptr}, {"0.25mm", "<ProbeTipRadius> \"0.25mm\" is not a number."},
                 {"half", "<ProbeTipRadius> \"half\" is not a number."}, {"0,2,5", "<ProbeTipRadius> \"0,2,5\" is not a number."}};
    for (const bool compensate : {false, true}) {
        // asPoint starts empty for each setting of compensate, so compensated heights are compared
        // only with compensated ones.
        std::vector<double> asPoint;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.radius) + (compensate ? " compensated" : ""));
            test::XmlProfileLayout x;
            x.tipRadius = c.radius;
            x.points = test::EncodeBase64(test::PointRecords({{0.0, 0.0}, {0.1, 0.1}, {0.2, 0.0}, {0.3, 0.1}, {0.4, 0.0}}));
            LoadTarget t(10);
            t.lastPath = dir.Write("tip.xml", test::XmlProfile(x));
            const bool read = LoadProfileByExtension(t.lastPath, t.fileName, t.heights.data(),
                                                     t.spacing, t.count, t.identification, t.date, t.limit, t.tipRadius,
                                                     t.tipApplied, compensate, -1, t.context);
            if (c.refusal) {
                EXPECT_FALSE(read);
                EXPECT_EQ(t.LastMessage(), c.refusal);
                continue;
            }
            ASSERT_TRUE(read) << t.LastMessage();
            EXPECT_EQ(t.tipRadius, 0.25);
            EXPECT_EQ(t.tipApplied, compensate);
            const std::vector<double> heights(t.heights.begin(), t.heights.begin() + t.count);
            if (asPoint.empty()) asPoint = heights;
            EXPECT_EQ(heights, asPoint);
            // The 100.0 peak survives only when compensation is off.
            EXPECT_EQ(heights[1] == 100.0, !compensate);
        }
    }
}

// The point records' Base64 in indented lines decodes as in one; text that is not Base64, or
// that ends inside a group of four, refuses the file naming it.
TEST(XmlProfileReader, Base64InLinesDecodesAsInOne) {
    TempFolder dir;
    const std::string points = test::EncodeBase64(
        test::PointRecords({{0.0, 0.0}, {0.001, 0.002}, {0.002, -0.001}, {0.003, 0.0005}, {0.004, 0.003}, {0.005, 0.0}}));
    std::string lines;
    // Each 76-character line starts on a new line with six blanks, and the text ends with a
    // newline and four blanks, as indented XML would hold it.
    for (size_t at = 0; at < points.size(); at += 76) lines += "\n      " + points.substr(at, 76);
    lines += "\n    ";
    std::string tabbed = points;
    // Each tab shifts the text by one, so a step of 5 puts a tab after every group of four
    // characters.
    for (size_t at = 4; at < tabbed.size(); at += 5) tabbed.insert(at, "\t");
    struct Case {
        const char* label;
        std::string points;
        const char* refusal;
    } cases[] = {{"one line", points, nullptr},
                 {"lines of 76", lines, nullptr},
                 {"a tab every group", tabbed, nullptr},
                 {"without its padding", points.substr(0, points.size() - 1),
                  "<ProfilePoints> \"AAA\" ends inside a group of four Base64 characters."},
                 {"a stray character", "\n  " + points.substr(0, 8) + "*" + points.substr(8),
                  "<ProfilePoints> \"*\" at character 12 is not a Base64 character."}};
    std::vector<double> asOne;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::XmlProfileLayout x;
        x.points = c.points;
        ExpectReadAsTheFirstOrRefused(dir.Write("lines.xml", test::XmlProfile(x)), c.refusal, 6, asOne);
    }
}

TEST(NdsReader, HexWords) {
    // A word is read low byte first: "FF7F" is 0x7FFF = 32767 and "0080" is 0x8000, read as signed
    // -32768. The rows "ff7f" (0x7000) and "zz12" (0x1200) show that any character other than an
    // upper-case hex digit counts as zero here.
    const std::pair<const char*, int> words[] = {{"FF7F", 32767}, {"0080", -32768}, {"ff7f", 28672},
                                                 {"0100", 1},     {"FFFF", -1},     {"zz12", 0x1200}};
    for (const auto& [text, value] : words) EXPECT_EQ(ParseHexWord(text), value) << text;
}

TEST(NdsReader, PolarityGainAndSpacing) {
    TempFolder dir;
    struct Case {
        const char* polarity;
        const char* gain;
        double gainValue;
        double sign;
    } cases[] = {{"Positive", "1", 1.0, 1.0}, {"positive", "2", 2.0, 1.0}, {"NEGATIVE", "1", 1.0, -1.0}, {"", "1", 1.0, -1.0}};
    for (const Case& c : cases) {
        test::NdsLayout n;
        n.polarity = c.polarity, n.gain = c.gain, n.zeroShift = "0", n.samples = "FF7F0080";
        LoadTarget t(10);
        ASSERT_TRUE(t.Load(dir.Write("p.nds", test::Nds(n)))) << c.polarity;
        // The expected scale is built from the same constants for every case, divided by the gain
        // and multiplied by the sign. The spacing stays 2.54 whatever the polarity or gain.
        const double factor = 3276.8 * 0.00030517578125 / c.gainValue * c.sign * 25.4;
        EXPECT_DOUBLE_EQ(t.heights[0], 32767 * factor) << c.polarity;
        EXPECT_DOUBLE_EQ(t.heights[1], -32768 * factor) << c.polarity;
        EXPECT_DOUBLE_EQ(t.spacing, 2.54);
    }
}

// Samples split by a comment read as the whole text; more samples than the heights hold fill
// the buffer and no more.
TEST(NdsReader, SplitSamplesAndMoreThanTheBuffer) {
    TempFolder dir;
    test::NdsLayout n;
    // The eight samples hold 1 to 8 with a comment between the fourth and fifth. With a zero shift
    // of 0, heights are proportional to the samples, so the sixth over the first is 6. The buffer
    // of 6 takes only the first six.
    n.zeroShift = "0", n.samples = "0100020003000400<!-- x -->0500060007000800";
    LoadTarget t(6);
    ASSERT_TRUE(t.Load(dir.Write("s.nds", test::Nds(n))));
    EXPECT_EQ(t.count, 6);
    EXPECT_DOUBLE_EQ(t.heights[5] / t.heights[0], 6.0);
}

// Samples in lines or indented read as in one; any other character, a digit in lower case among
// them, or a sample cut short refuses the file naming it.
TEST(NdsReader, SamplesInLinesReadAsInOne) {
    TempFolder dir;
    struct Case {
        const char* samples;
        const char* refusal;  // nullptr: read as the four samples of the first
    } cases[] = {{"FF7F00800100FFFF", nullptr},
                 {"\nFF7F0080\n0100FFFF\n", nullptr},
                 {"\n      FF7F 0080\r\n\t0100 FFFF\n    ", nullptr},
                 {"FF7F00G00100FFFF", "<Samples> \"G\" at character 7 is not an upper-case hexadecimal digit."},
                 {"FF7F0080\n0100ffff", "<Samples> \"f\" at character 14 is not an upper-case hexadecimal digit."},
                 {"FF7F0080,0100FFFF", "<Samples> \",\" at character 9 is not an upper-case hexadecimal digit."},
                 {"FF7F0080\n0100FFF\n", "<Samples> \"FFF\" ends inside a sample of four hexadecimal digits."}};
    std::vector<double> asOne;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        test::NdsLayout n;
        n.samples = c.samples;
        ExpectReadAsTheFirstOrRefused(dir.Write("l.nds", test::Nds(n)), c.refusal, 4, asOne);
    }
}

} // namespace
} // namespace rg

// The INI layer: any text parses, every section and key that the lists name can be read back,
// a value that may be stored reads back as it was stored, and the text written reads back to
// the same sections, keys and values.
#include "FuzzInput.h"

#include "output/ini/IniDocument.h"
#include "output/ini/IniFile.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    rg::IniDocument doc;
    doc.Parse(input);
    const std::vector<std::string> sections = doc.SectionNames();
    for (const std::string& section : sections)
        for (const std::string& key : doc.KeyNames(section)) RG_FUZZ_CHECK(doc.Get(section, key).has_value());

    // What was written reads back as it was.
    rg::IniDocument again;
    again.Parse(doc.Serialize());
    RG_FUZZ_CHECK(again.SectionNames() == sections);
    for (const std::string& section : sections) {
        const auto keys = doc.KeyNames(section);
        RG_FUZZ_CHECK(again.KeyNames(section) == keys);
        for (const std::string& key : keys) RG_FUZZ_CHECK(again.Get(section, key) == doc.Get(section, key));
    }

    // A set made of the input's own first line: a section, a key and a value.
    const size_t line = input.find('\n');
    const std::string_view head = input.substr(0, line);
    const size_t a = head.size() / 3, b = 2 * head.size() / 3;
    const std::string section(head.substr(0, a)), key(head.substr(a, b - a)), value(head.substr(b));
    bool changed = false;
    if (doc.Set(section, key, value, &changed)) {
        RG_FUZZ_CHECK(doc.Get(section, key) == value);
        rg::IniDocument written;
        written.Parse(doc.Serialize());
        RG_FUZZ_CHECK(written.Get(section, key) == value);
    } else {
        RG_FUZZ_CHECK(!(rg::IniDocument::IsStorableSection(section) && rg::IniDocument::IsStorableKey(key) &&
                        rg::IniDocument::IsStorableValue(value)));
    }

    // The typed reads of the file layer over the same text.
    rg::CIniFile file(rg::fuzz::WriteScratchFile("fuzz.ini", input));
    std::vector<std::string> names, keys;
    file.GetSectionNames(names);
    for (const std::string& s : names) {
        file.GetKeyNames(s, keys);
        for (const std::string& k : keys) {
            (void)file.GetInt(s, k, -1);
            (void)file.GetInt(s, k, -1, 16);
            (void)file.GetDouble(s, k, -1.0);
            (void)file.GetBool(s, k, false);
        }
    }
    file.DiscardChanges();
    return 0;
}

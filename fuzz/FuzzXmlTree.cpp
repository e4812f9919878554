// The bound the XML readers check before they parse: whatever tree the parser builds of the
// bytes, it takes no more than the bound counted from them, so that no document passes the
// check and then costs more.
#include "FuzzInput.h"

#include "importers/xml/XmlDom.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t bound = rg::XmlTreeBytesAtMost(input, static_cast<std::size_t>(-1) / 2);
    std::string buffer(input);
    pugi::xml_document document;
    if (document.load_buffer_inplace(buffer.data(), buffer.size(), rg::kXmlParseOptions))
        RG_FUZZ_CHECK(rg::XmlTreeBytes(document) <= bound);
    return 0;
}

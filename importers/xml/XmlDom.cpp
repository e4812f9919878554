#include "importers/xml/XmlDom.h"

#include "importers/support/TextFile.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"
#include "platform/core/TextCase.h"

#include <cstring>

namespace rg {

namespace {

// The parser's records on a 64-bit build: a node (element, text, CDATA) and an attribute.
constexpr std::size_t kNodeBytes = 64;
constexpr std::size_t kAttributeBytes = 40;

// Just past the first what at or after from; end when there is none.
const char* After(const char* from, const char* end, std::string_view what) {
    const void* at = ::memmem(from, static_cast<std::size_t>(end - from), what.data(), what.size());
    return at ? static_cast<const char*>(at) + what.size() : end;
}

// Every '<' byte may open a node and close a text node, every '=' byte may give an attribute:
// a bound that holds in any encoding and whatever the syntax, as nothing is skipped.
std::size_t CountEveryByte(const char* at, const char* end, std::size_t used, std::size_t limit) {
    for (; at < end && used <= limit; ++at) {
        if (*at == '<') used += 2 * kNodeBytes;
        else if (*at == '=') used += kAttributeBytes;
    }
    return used;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::size_t XmlTreeBytesAtMost(std::string_view text, std::size_t limit) {
    const char* at = text.data();
    const char* const end = at + text.size();
    std::size_t used = kNodeBytes;  // the document node
    // Two- and four-byte encodings may hold '<', '=' and quote bytes inside other characters.
    const std::string_view head = text.substr(0, 4);
    if (head.find('\0') != std::string_view::npos || head.starts_with("\xFE\xFF") || head.starts_with("\xFF\xFE"))
        return CountEveryByte(at, end, used, limit);
    // Comments, CDATA sections, processing instructions and quoted attribute values end where
    // the parser ends them, so nothing they hold is counted; inside a document type its own
    // syntax holds, which is not followed here.
    while (used <= limit && (at = static_cast<const char*>(::memchr(at, '<', static_cast<std::size_t>(end - at))))) {
        used += 2 * kNodeBytes;  // the markup and the text after it
        const std::string_view rest(at, static_cast<std::size_t>(end - at));
        if (rest.starts_with("<!--")) {
            at = After(at + 4, end, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = After(at + 9, end, "]]>");
        } else if (rest.starts_with("<?")) {
            at = After(at + 2, end, "?>");
        } else if (rest.starts_with("<!")) {
            return CountEveryByte(at + 1, end, used, limit);
        } else {
            for (++at; at < end && *at != '>' && used <= limit;) {
                if (*at++ != '=') continue;
                used += kAttributeBytes;
                while (at < end && IsXmlSpace(*at)) ++at;
                if (at < end && (*at == '"' || *at == '\'')) {
                    const void* close = ::memchr(at + 1, *at, static_cast<std::size_t>(end - at - 1));
                    at = close ? static_cast<const char*>(close) + 1 : end;
                }
            }
        }
    }
    return used;
}

int CXmlDomNode::GetChildCount() const {
    int n = 0;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) ++n;
    return n;
}

CXmlDomNode CXmlDomNode::GetChild(int index) const {
    if (index < 0) return {};
    pugi::xml_node c = node_.first_child();
    for (int i = 0; c && i < index; ++i) c = c.next_sibling();
    return CXmlDomNode(c);
}

std::string CXmlDomNode::GetBaseName() const {
    const std::string_view name = node_.name();
    const size_t colon = name.rfind(':');
    return DecodeFileText(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

std::string CXmlDomNode::GetText() const {
    if (!node_) return {};
    std::string text;
    // Iterative walk over the subtree: deep nesting costs no stack.
    pugi::xml_node n = node_;
    for (;;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != node_ && !n.next_sibling()) n = n.parent();
        if (n == node_) break;
        n = n.next_sibling();
    }
    return DecodeFileText(text);
}

bool CXmlDomNode::GetAsciiTextView(std::string_view& text) const {
    text = {};
    if (!node_) return false;
    const pugi::xml_node child = node_.first_child();
    if (!child || child.next_sibling() || (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata))
        return false;
    const std::string_view value = child.value();
    unsigned char high = 0;
    for (const char c : value) high |= static_cast<unsigned char>(c);
    if (high & 0x80) return false;
    text = value;
    return true;
}

std::string_view XmlTextView(const CXmlDomNode& node, std::string& own) {
    std::string_view view;
    if (node.GetAsciiTextView(view)) return view;
    own = node.GetText();
    return own;
}

std::size_t XmlTreeBytes(const pugi::xml_document& document) {
    std::size_t bytes = kNodeBytes;
    for (pugi::xml_node node = document.first_child(); node;) {
        bytes += kNodeBytes;
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) bytes += kAttributeBytes;
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) node = node.parent();
        if (node) node = node.next_sibling();
    }
    return bytes;
}

bool CXmlDomDoc::Load(const std::filesystem::path& path) {
    document_.reset();
    error_.clear();
    if (!ReadProfileFileBytes(path, bytes_, &error_)) return false;
    if (XmlTreeBytesAtMost(bytes_, kXmlTreeLimitBytes) > kXmlTreeLimitBytes) {
        error_ = "more elements than a profile file holds";
        std::string().swap(bytes_);
        return false;
    }
    const pugi::xml_parse_result result =
        document_.load_buffer_inplace(bytes_.data(), bytes_.size(), kXmlParseOptions);
    if (!result) {
        error_ = result.description();
        document_.reset();
        return false;
    }
    return true;
}

CXmlDomNode CXmlDomDoc::GetRootElement() const { return CXmlDomNode(document_.document_element()); }

bool FindXmlChild(const CXmlDomNode& parent, std::string_view name, CXmlDomNode& found) {
    if (!parent.HasNode()) return false;
    for (CXmlDomNode c = parent.FirstChild(); c.HasNode(); c = c.NextSibling()) {
        if (EqualsNoCase(c.GetBaseName(), name)) {
            found = c;
            return true;
        }
    }
    return false;
}

bool FindXmlPath(const CXmlDomNode& start, std::initializer_list<std::string_view> names, CXmlDomNode& found) {
    CXmlDomNode at = start;
    for (std::string_view name : names) {
        CXmlDomNode next;
        if (!FindXmlChild(at, name, next)) return false;
        at = next;
    }
    found = at;
    return true;
}

bool FindXmlGrandchildText(const CXmlDomNode& parent, std::string_view group, std::string_view key,
                           std::string& text) {
    CXmlDomNode node;
    if (!FindXmlPath(parent, {group, key}, node)) return false;
    text = node.GetText();
    return true;
}

} // namespace rg

/*
 * Wraps pugixml for the XML readers. CXmlDomDoc::Load reads the file into bytes_ and parses it in
 * place, so every node and view points into bytes_, which must live as long as the document;
 * parse_ws_pcdata keeps text that is only white space. CXmlDomNode wraps a pugi::xml_node and
 * decodes names and text with DecodeFileText. The lookup helpers compare a child's base name (the
 * part after its last colon) without regard to case, and FindXmlPath goes down one level for each
 * name.
 */
#include "importers/XmlDom.h"

#include "importers/TextFile.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"
#include "platform/core/TextCase.h"

namespace rg {

// Counts every child node, text and comments included, not only elements.
int CXmlDomNode::GetChildCount() const {
    int n = 0;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) ++n;
    return n;
}

// An index past the last child gives an empty node, as a negative one does.
CXmlDomNode CXmlDomNode::GetChild(int index) const {
    if (index < 0) return {};
    pugi::xml_node c = node_.first_child();
    for (int i = 0; c && i < index; ++i) c = c.next_sibling();
    return CXmlDomNode(c);
}

// "ns:Value" gives "Value"; a name without a colon is kept whole.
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
    // A view is given only for a single text child, because text split over several nodes is not
    // contiguous.
    if (!child || child.next_sibling() || (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata))
        return false;
    const std::string_view value = child.value();
    unsigned char high = 0;
    // ORing all bytes sets the high bit if any byte is outside ASCII; such text needs
    // DecodeFileText, so there is no view.
    for (const char c : value) high |= static_cast<unsigned char>(c);
    if (high & 0x80) return false;
    text = value;
    return true;
}

// With no view, the decoded text is stored in own, and the view returned stays valid only while
// own does.
std::string_view XmlTextView(const CXmlDomNode& node, std::string& own) {
    std::string_view view;
    if (node.GetAsciiTextView(view)) return view;
    own = node.GetText();
    return own;
}

bool CXmlDomDoc::Load(const std::filesystem::path& path) {
    // Reset first, so that a failed load leaves an empty document and error_ holds only this
    // load's error.
    document_.reset();
    error_.clear();
    if (!ReadProfileFileBytes(path, bytes_, &error_)) return false;
    const pugi::xml_parse_result result =
        document_.load_buffer_inplace(bytes_.data(), bytes_.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!result) {
        error_ = result.description();
        document_.reset();
        return false;
    }
    return true;
}

CXmlDomNode CXmlDomDoc::GetRootElement() const { return CXmlDomNode(document_.document_element()); }

// The first matching child wins when several have the same base name.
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

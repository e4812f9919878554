#pragma once
// A small DOM over pugixml with the operations the XML profile readers use: load a file, walk
// child nodes, and read base names and texts. Element names are compared by base name (any
// "prefix:" dropped); texts are the raw concatenation of every text and CDATA node below, never
// trimmed. The parser resolves no DTD and fetches nothing, and a document whose tree would cost
// more than any profile file's (XmlTreeBytesAtMost) is refused before it is parsed.
#include <pugixml.hpp>

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rg {

class CXmlDomNode {
public:
    CXmlDomNode() = default;
    explicit CXmlDomNode(pugi::xml_node node) : node_(node) {}

    void Attach(pugi::xml_node node) { node_ = node; }
    bool HasNode() const { return static_cast<bool>(node_); }
    // Every child node (elements, texts, comments); 0 without a node.
    int GetChildCount() const;
    // Child i (from 0); no node when there is none.
    CXmlDomNode GetChild(int index) const;
    CXmlDomNode FirstChild() const { return CXmlDomNode(node_.first_child()); }
    CXmlDomNode NextSibling() const { return CXmlDomNode(node_.next_sibling()); }
    // The name without its namespace prefix; empty for text nodes and without a node.
    std::string GetBaseName() const;
    // The text of the node and everything below it, in document order; empty without a node.
    std::string GetText() const;
    // The same text without a copy where it can be had so: one text or CDATA child in ASCII (the
    // decoding changes nothing then). False otherwise; GetText gives it then.
    bool GetAsciiTextView(std::string_view& text) const;

private:
    pugi::xml_node node_;
};

class CXmlDomDoc {
public:
    CXmlDomDoc() = default;
    CXmlDomDoc(const CXmlDomDoc&) = delete;
    CXmlDomDoc& operator=(const CXmlDomDoc&) = delete;

    // Always true: the parser needs no outside service.
    bool HasDocument() const { return true; }
    // True only when the whole file parsed; after a failure the document is empty (no partial
    // tree) and ErrorText says why. A file whose tree would take more than kXmlTreeLimitBytes
    // is not parsed.
    bool Load(const std::filesystem::path& path);
    // The document element; no node when nothing is loaded.
    CXmlDomNode GetRootElement() const;
    const std::string& ErrorText() const { return error_; }

private:
    std::string bytes_;  // the parsed text lives in this buffer
    pugi::xml_document document_;
    std::string error_;
};

// How the documents are parsed: texts of white space are kept, as they belong to the texts.
inline constexpr unsigned kXmlParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

// A profile document is a few dozen elements around one long text; a file of millions of
// elements or attributes would make the parser's tree many times the file's size.
inline constexpr std::size_t kXmlTreeLimitBytes = std::size_t{32} << 20;
// An upper bound of the memory the parser's tree of text takes (its nodes and attributes),
// counted until it passes limit (the count then returned is above limit). The text may be in
// any encoding the parser reads.
std::size_t XmlTreeBytesAtMost(std::string_view text, std::size_t limit);
// What a parsed tree takes by the same measure: its nodes and attributes, the document's included.
std::size_t XmlTreeBytes(const pugi::xml_document& document);

// The first child whose base name equals name without regard to case.
bool FindXmlChild(const CXmlDomNode& parent, std::string_view name, CXmlDomNode& found);
// FindXmlChild name after name from start; false as soon as one is missing.
bool FindXmlPath(const CXmlDomNode& start, std::initializer_list<std::string_view> names, CXmlDomNode& found);
// The text of parent / group / key.
bool FindXmlGrandchildText(const CXmlDomNode& parent, std::string_view group, std::string_view key,
                           std::string& text);
// The text of a node as a view: GetAsciiTextView where it works, else GetText kept in own.
std::string_view XmlTextView(const CXmlDomNode& node, std::string& own);

} // namespace rg

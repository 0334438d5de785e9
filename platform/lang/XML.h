#pragma once

#include "platform/lang/NativeObject.h"

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace platform::lang {

class XML;
class XMLList;
using XMLPtr = std::shared_ptr<XML>;
using XMLListPtr = std::shared_ptr<XMLList>;

// One node of a parsed XML tree: an element, a text node or an attribute. All
// nodes of one tree share its document, so any node keeps the whole tree alive
// and can always reach its parent. Trees are read-only once parsed; `copy` makes
// an independent tree.
//
// Parsing follows the runtime's defaults: comments, processing instructions,
// the declaration and the document type are dropped, text is trimmed and
// white-space-only text is dropped, CDATA becomes plain text.
class XML : public NativeObject {
  public:
    static constexpr const char* ELEMENT = "element";
    static constexpr const char* TEXT = "text";
    static constexpr const char* ATTRIBUTE = "attribute";

    // Markup with one root element gives that element; text without a tag gives a
    // text node (the empty text gives an empty one). Malformed markup, several
    // top-level nodes, or nesting deeper than kMaxDepth throw XMLParseError.
    static XMLPtr parse(std::string_view text);
    static constexpr int kMaxDepth = 1000;

    const char* nodeKind() const;
    // The name without its prefix; empty for a text node.
    std::string localName() const;
    // The name as written, prefix included.
    std::string name() const;
    // The namespace the name is in: its prefix's declaration, for an unprefixed
    // element the default namespace in scope; empty when there is none.
    std::string namespaceURI() const;

    // Null for the root of a tree.
    XMLPtr parent() const;
    // Position among the parent's child nodes (elements and text alike); -1 for a
    // root or an attribute.
    int childIndex() const;
    // Every child node, text included.
    XMLListPtr children() const;
    // Child elements whose local name is `localName`; "*" gives every child node.
    XMLListPtr child(std::string_view localName) const;
    // Child elements only, optionally by local name.
    XMLListPtr elements(std::string_view localName = "*") const;
    // Attributes in document order (namespace declarations are not attributes).
    XMLListPtr attributes() const;
    // The attribute of that local name, or an empty list ("*" gives every one).
    XMLListPtr attribute(std::string_view localName) const;
    // Shortcut for typed code: the attribute's value, or empty.
    std::string attributeValue(std::string_view localName) const;
    int length() const { return 1; }

    // True for text, attributes and elements without child elements.
    bool hasSimpleContent() const;
    bool hasComplexContent() const { return !hasSimpleContent(); }

    // A deep copy in a tree of its own (no parent), carrying the namespace
    // declarations in scope so its names keep their meaning.
    XMLPtr copy() const;
    // The markup, indented by two spaces per level; a text node gives its escaped
    // text and an attribute its escaped value.
    std::string toXMLString() const;
    // Simple content gives the text (an attribute its value); otherwise the markup.
    std::string toString() const override;
    // Same kind, names, attributes (in any order), text and children.
    bool equals(const XML& other) const;

    // "@name" gives the attribute list, any other name the child elements of
    // that local name, as the runtime's member access on XML does.
    Value getProperty(std::string_view name) const override;
    bool hasProperty(std::string_view name) const override;

    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    static ClassInfo& staticClassInfo();

    // Nodes are made by parse, copy and navigation; `attr` is set for an
    // attribute node, whose `node` is then the owning element.
    XML(std::shared_ptr<pugi::xml_document> doc, pugi::xml_node node, pugi::xml_attribute attr = {})
        : mDoc(std::move(doc)), mNode(node), mAttr(attr) {}

  private:
    static XMLPtr wrap(const std::shared_ptr<pugi::xml_document>& doc, pugi::xml_node node,
                       pugi::xml_attribute attr = {});
    bool isAttribute() const { return static_cast<bool>(mAttr); }

    std::shared_ptr<pugi::xml_document> mDoc;
    pugi::xml_node mNode;
    pugi::xml_attribute mAttr;
};

} // namespace platform::lang

/*
 * Reads XML text into a pugixml tree and offers element, text and attribute nodes of it for
 * navigation, comparison, copying and printing. Parsing loads the buffer, then normalises the
 * tree, and only then counts the top-level nodes; the other methods rely on the merged, trimmed
 * and depth-limited shape this leaves. Each node handle shares ownership of its document, so
 * navigation passes that document on to new handles. Names are kept as written, prefix included,
 * and namespaces are resolved on demand by walking up the ancestors, which is why copying or
 * printing a subtree must bring inherited declarations along.
 */
#include "platform/lang/XML.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/XMLList.h"

#include <utility>
#include <vector>

namespace platform::lang {

namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Cuts at the first colon: "a:item" gives "item", and a name without a colon is returned whole.
// The result is a view into the argument, so it must not outlive that string.
std::string_view localPart(std::string_view qname) {
    auto colon = qname.find(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

// An unprefixed name gives the empty prefix, which lookupNamespace takes as a request for the
// default namespace.
std::string_view prefixPart(std::string_view qname) {
    auto colon = qname.find(':');
    return colon == std::string_view::npos ? std::string_view() : qname.substr(0, colon);
}

// The colon is part of the test so that an ordinary attribute whose name merely begins with the
// same five letters is not taken for a declaration.
bool isNamespaceDeclaration(std::string_view attrName) {
    return attrName == "xmlns" || attrName.starts_with("xmlns:");
}

// The URI bound to `prefix` ("" for the default namespace) at `node`, or empty.
std::string lookupNamespace(pugi::xml_node node, std::string_view prefix) {
    // XML binds this prefix by definition, so documents may use it without declaring it.
    if (prefix == "xml") return std::string(kXmlNamespace);
    std::string declName = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
    // The nearest declaration wins, even one with an empty value, which takes the default
    // namespace away again for the subtree. The walk ends at the document node, as that is not an
    // element.
    for (auto n = node; n && n.type() == pugi::node_element; n = n.parent())
        if (auto a = n.attribute(declName.c_str())) return a.value();
    return {};
}

// Attribute values also escape quotes and write tabs and line feeds as
// references, so that attribute-value normalisation on reading does not turn
// them into spaces. A carriage return is always a reference, as reading turns a
// raw one into a line feed.
void escape(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '\r':
            out += "&#xD;";
            break;
        // Text must not contain the character sequence that ends a CDATA section, so the closing
        // bracket is escaped there; within a quoted value it may stand as it is.
        case '>':
            out += attribute ? ">" : "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\n':
            out += attribute ? "&#xA;" : "\n";
            break;
        case '\t':
            out += attribute ? "&#x9;" : "\t";
            break;
        default:
            out += c;
        }
    }
}

bool hasElementChild(pugi::xml_node node) {
    for (auto c : node.children())
        if (c.type() == pugi::node_element) return true;
    return false;
}

// Namespace declarations made by the ancestors of `node` (nearest first) that
// `node` does not make itself: what a subtree printed or copied on its own needs.
std::vector<std::pair<std::string, std::string>> inheritedDeclarations(pugi::xml_node node) {
    std::vector<std::pair<std::string, std::string>> out;
    // Skips names the node declares itself and names already collected. As the walk goes outwards,
    // an outer declaration shadowed by a nearer one is left out: if the parent and the grandparent
    // both declare "xmlns:a", only the parent's value is kept.
    auto declared = [&](std::string_view name) {
        if (node.attribute(std::string(name).c_str())) return true;
        for (auto& [n, v] : out)
            if (n == name) return true;
        return false;
    };
    for (auto n = node.parent(); n && n.type() == pugi::node_element; n = n.parent())
        for (auto a : n.attributes())
            if (isNamespaceDeclaration(a.name()) && !declared(a.name()))
                out.emplace_back(a.name(), a.value());
    return out;
}

// Writes the element and, recursively, its children. The extra declarations go on the outermost
// element only; children get none, as they are printed inside an element that already carries
// them.
void printElement(std::string& out, pugi::xml_node node, int indent,
                  const std::vector<std::pair<std::string, std::string>>& extraDeclarations) {
    out.append(static_cast<size_t>(indent), ' ');
    out += '<';
    out += node.name();
    auto writeAttribute = [&](std::string_view name, std::string_view value) {
        out += ' ';
        out += name;
        out += "=\"";
        escape(out, value, true);
        out += '"';
    };
    for (auto a : node.attributes())
        writeAttribute(a.name(), a.value());
    for (auto& [name, value] : extraDeclarations)
        writeAttribute(name, value);
    if (!node.first_child()) {
        out += "/>";
        return;
    }
    out += '>';
    // Without child elements the text stays on the tag's own line, so no white space is added to
    // it. Otherwise each child gets a line of its own, two spaces deeper; the white space this
    // puts around a text is trimmed off again when the output is parsed.
    if (!hasElementChild(node)) {
        for (auto c : node.children())
            escape(out, c.value(), false);
    } else {
        for (auto c : node.children()) {
            out += '\n';
            if (c.type() == pugi::node_element) {
                printElement(out, c, indent + 2, {});
            } else {
                out.append(static_cast<size_t>(indent + 2), ' ');
                escape(out, c.value(), false);
            }
        }
        out += '\n';
        out.append(static_cast<size_t>(indent), ' ');
    }
    out += "</";
    out += node.name();
    out += '>';
}

// Gives messages of the form "Error #1088: text (detail)", leaving out the brackets when there is
// no detail. The number is also passed on separately, so a handler need not read it out of the
// message.
[[noreturn]] void parseFailure(int id, std::string_view text, std::string_view detail) {
    std::string message = "Error #" + std::to_string(id) + ": " + std::string(text);
    if (!detail.empty()) message += " (" + std::string(detail) + ")";
    throw XMLParseError(message, id);
}

// Maps pugixml's status to an error number and text. The byte offset counts from behind a
// byte-order mark, as parse removes that before loading. The cases need no break, because the call
// in each of them never returns.
[[noreturn]] void parseFailure(const pugi::xml_parse_result& result) {
    std::string detail = std::string(result.description()) + " at byte " + std::to_string(result.offset);
    switch (result.status) {
    case pugi::status_end_element_mismatch:
        parseFailure(1085, "The element type must be terminated by the matching end-tag.", detail);
    case pugi::status_bad_cdata:
        parseFailure(1091, "XML parser failure: Unterminated CDATA section.", detail);
    case pugi::status_bad_doctype:
        parseFailure(1093, "XML parser failure: Unterminated DOCTYPE declaration.", detail);
    case pugi::status_bad_comment:
        parseFailure(1094, "XML parser failure: Unterminated comment.", detail);
    case pugi::status_bad_pi:
        parseFailure(1097, "XML parser failure: Unterminated processing instruction.", detail);
    default:
        parseFailure(1090, "XML parser failure: element is malformed.", detail);
    }
}

// Strips only the four characters XML counts as white space, so a no-break space at either end is
// kept.
std::string_view trimWhiteSpace(std::string_view s) {
    constexpr std::string_view ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    // For two spaces, "ab" and one space, b is 2 and the last kept position is 3, which gives a
    // length of 2.
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Brings a freshly parsed tree to the runtime's shape: CDATA becomes text,
// neighbouring texts (split by a dropped comment) become one, and text is
// trimmed after references are decoded, so that printing and parsing again
// gives the same text. Also enforces the depth limit, so that every later
// recursive walk over the tree is bounded. Iterative, as the input may be hostile.
void normalise(pugi::xml_document& doc) {
    // The document itself is depth 0 and the root element depth 1, so 1000 nested elements pass
    // and the 1001st is refused. The order in which elements are taken off the stack does not
    // matter, as each one's children are handled independently.
    std::vector<std::pair<pugi::xml_node, int>> pending{{doc, 0}};
    while (!pending.empty()) {
        pugi::xml_node parent = pending.back().first;
        int depth = pending.back().second;
        pending.pop_back();
        if (depth > XML::kMaxDepth)
            parseFailure(1090, "XML parser failure: element is malformed.",
                         "nested deeper than " + std::to_string(XML::kMaxDepth) + " levels");
        // The text node that a run of texts is merged into, and the run so far
        // (built apart, so that a long run costs linear time).
        pugi::xml_node text;
        std::string run;
        bool merged = false;
        // Closes the current run, if there is one: an empty result removes the node, and the value
        // is written back only when merging or trimming changed it. A text " a " followed by CDATA
        // "b " becomes the run " a b " and is stored as "a b".
        auto endRun = [&] {
            if (!text) return;
            std::string_view trimmed = trimWhiteSpace(run);
            if (trimmed.empty())
                parent.remove_child(text);
            else if (merged || trimmed.size() != run.size())
                text.set_value(std::string(trimmed).c_str());
            text = pugi::xml_node();
            merged = false;
        };
        for (auto c = parent.first_child(); c;) {
            // Taken before the body, which may remove c from the tree.
            auto next = c.next_sibling();
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                // The first node of a run stays as its holder; later ones only add their value and
                // are removed.
                if (text) {
                    run += c.value();
                    merged = true;
                    parent.remove_child(c);
                } else if (c.type() == pugi::node_cdata) {
                    // A node's type cannot be changed in place, so a plain text node takes the
                    // CDATA node's position. It gets the untrimmed value at once, because endRun
                    // writes nothing when there is nothing to trim.
                    text = parent.insert_child_before(pugi::node_pcdata, c);
                    text.set_value(c.value());
                    run = c.value();
                    parent.remove_child(c);
                } else {
                    text = c;
                    run = c.value();
                }
            } else {
                // Text before and after an element must stay apart, so the run ends here.
                endRun();
                if (c.type() == pugi::node_element)
                    pending.emplace_back(c, depth + 1);
                else
                    parent.remove_child(c);
            }
            c = next;
        }
        // A run that reaches the last child has no following node to close it.
        endRun();
    }
}

bool sameNode(pugi::xml_node a, pugi::xml_node b);

// Looks for a partner in b for each attribute of a, comparing local name, value and namespace URI,
// so prefixes may differ if they are bound to the same URI. Declarations are left out on both
// sides.
bool sameAttributes(pugi::xml_node a, pugi::xml_node b) {
    size_t count = 0;
    for (auto x : a.attributes()) {
        if (isNamespaceDeclaration(x.name())) continue;
        ++count;
        bool found = false;
        for (auto y : b.attributes()) {
            if (localPart(x.name()) == localPart(y.name()) && std::string_view(x.value()) == y.value() &&
                lookupNamespace(a, prefixPart(x.name())) == lookupNamespace(b, prefixPart(y.name()))) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    size_t countB = 0;
    for (auto y : b.attributes())
        countB += isNamespaceDeclaration(y.name()) ? 0 : 1;
    // The search above does not notice attributes that only b has; the counts do. With one
    // attribute in a and two in b, the one may be found, yet 1 differs from 2.
    return count == countB;
}

// Compares elements by local name and namespace URI rather than by written name, then their
// children pairwise in order. Other nodes are compared by value alone.
bool sameNode(pugi::xml_node a, pugi::xml_node b) {
    if (a.type() != b.type()) return false;
    if (a.type() != pugi::node_element) return std::string_view(a.value()) == b.value();
    if (localPart(a.name()) != localPart(b.name()) ||
        lookupNamespace(a, prefixPart(a.name())) != lookupNamespace(b, prefixPart(b.name())) ||
        !sameAttributes(a, b))
        return false;
    auto x = a.first_child(), y = b.first_child();
    for (; x && y; x = x.next_sibling(), y = y.next_sibling())
        if (!sameNode(x, y)) return false;
    // Both child lists must run out together; a leftover on either side means the nodes differ.
    return !x && !y;
}

} // namespace

ClassInfo& XML::staticClassInfo() {
    static ClassInfo info("XML", &NativeObject::staticClassInfo());
    return info;
}

// Makes a new handle on each call, so two handles on the same node are different objects and
// comparing their pointers says nothing about the node.
XMLPtr XML::wrap(const std::shared_ptr<pugi::xml_document>& doc, pugi::xml_node node,
                 pugi::xml_attribute attr) {
    return std::make_shared<XML>(doc, node, attr);
}

// Never returns null: the result is a node or an exception is thrown.
XMLPtr XML::parse(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    auto doc = std::make_shared<pugi::xml_document>();
    // The fragment flag lets text stand at the top level and accepts a document without an
    // element. Kinds of node that are not asked for here, such as comments, never enter the tree.
    unsigned flags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol |
                     pugi::parse_fragment;
    auto result = doc->load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
    if (!result) parseFailure(result);
    // Must come before the top-level nodes are counted: text split by a comment would otherwise
    // count as two nodes, and a blank CDATA section beside the root as one more.
    normalise(*doc);
    auto first = doc->first_child();
    if (!first) return wrap(doc, doc->append_child(pugi::node_pcdata));
    if (first.next_sibling())
        parseFailure(1088, "The markup in the document following the root element must be well-formed.", "");
    return wrap(doc, first);
}

// The attribute test has to come first, here and in the methods below: an attribute's mNode is its
// owning element, which would otherwise answer in its place.
const char* XML::nodeKind() const {
    if (isAttribute()) return ATTRIBUTE;
    return mNode.type() == pugi::node_element ? ELEMENT : TEXT;
}

std::string XML::name() const {
    if (isAttribute()) return mAttr.name();
    return mNode.type() == pugi::node_element ? mNode.name() : "";
}

std::string XML::localName() const {
    return std::string(localPart(name()));
}

std::string XML::namespaceURI() const {
    if (isAttribute()) {
        // Unprefixed attributes are in no namespace, whatever the default is.
        auto prefix = prefixPart(mAttr.name());
        return prefix.empty() ? std::string() : lookupNamespace(mNode, prefix);
    }
    if (mNode.type() != pugi::node_element) return {};
    // A prefix that no ancestor declares gives the empty string, just like a name in no namespace.
    return lookupNamespace(mNode, prefixPart(mNode.name()));
}

// An attribute's parent is the element that owns it. A root does have a parent in pugixml, the
// document node, which is turned into null here.
XMLPtr XML::parent() const {
    if (isAttribute()) return wrap(mDoc, mNode);
    auto p = mNode.parent();
    if (!p || p.type() != pugi::node_element) return nullptr;
    return wrap(mDoc, p);
}

// Counts the siblings in front, so the third child gives 2. The cost grows with the position;
// calling this for every child of a long list takes quadratic time.
int XML::childIndex() const {
    if (isAttribute() || !mNode.parent() || mNode.parent().type() != pugi::node_element) return -1;
    int i = 0;
    for (auto c = mNode.previous_sibling(); c; c = c.previous_sibling())
        ++i;
    return i;
}

XMLListPtr XML::children() const {
    return child("*");
}

// The star includes text nodes here, whereas a name, or the star given to elements, selects
// elements only. An attribute has no children and gives an empty list.
XMLListPtr XML::child(std::string_view name) const {
    if (name == "*") {
        auto list = XMLList::make();
        if (!isAttribute())
            for (auto c : mNode.children())
                list->append(wrap(mDoc, c));
        return list;
    }
    return elements(name);
}

// Matching ignores the prefix, so "item" selects both "item" and "a:item", whatever namespaces
// they are in.
XMLListPtr XML::elements(std::string_view name) const {
    auto list = XMLList::make();
    if (isAttribute()) return list;
    for (auto c : mNode.children())
        if (c.type() == pugi::node_element && (name == "*" || localPart(c.name()) == name))
            list->append(wrap(mDoc, c));
    return list;
}

XMLListPtr XML::attributes() const {
    return attribute("*");
}

XMLListPtr XML::attribute(std::string_view name) const {
    auto list = XMLList::make();
    if (isAttribute() || mNode.type() != pugi::node_element) return list;
    for (auto a : mNode.attributes())
        if (!isNamespaceDeclaration(a.name()) && (name == "*" || localPart(a.name()) == name))
            list->append(wrap(mDoc, mNode, a));
    return list;
}

// The first match in document order wins. A missing attribute and one with an empty value look the
// same here; hasProperty with "@name" tells them apart.
std::string XML::attributeValue(std::string_view name) const {
    if (isAttribute() || mNode.type() != pugi::node_element) return {};
    for (auto a : mNode.attributes())
        if (!isNamespaceDeclaration(a.name()) && localPart(a.name()) == name) return a.value();
    return {};
}

bool XML::hasSimpleContent() const {
    return isAttribute() || !hasElementChild(mNode);
}

XMLPtr XML::copy() const {
    auto doc = std::make_shared<pugi::xml_document>();
    if (isAttribute()) {
        // A detached attribute has nothing to hang on; as the runtime does, the
        // copy is the attribute's text.
        auto t = doc->append_child(pugi::node_pcdata);
        t.set_value(mAttr.value());
        return wrap(doc, t);
    }
    // The declarations are gathered from the original node, since the copy no longer has the
    // ancestors that made them. Those the node makes itself were copied with it and are left out,
    // so no attribute appears twice.
    auto root = doc->append_copy(mNode);
    if (root.type() == pugi::node_element)
        for (auto& [name, value] : inheritedDeclarations(mNode))
            root.append_attribute(name.c_str()).set_value(value.c_str());
    return wrap(doc, root);
}

std::string XML::toXMLString() const {
    std::string out;
    if (isAttribute())
        escape(out, mAttr.value(), true);
    else if (mNode.type() != pugi::node_element)
        escape(out, mNode.value(), false);
    else
        printElement(out, mNode, 0, inheritedDeclarations(mNode));
    // A U+FEFF in front would be read back as a byte-order mark and dropped.
    if (out.starts_with(kByteOrderMark)) out.replace(0, kByteOrderMark.size(), "&#xFEFF;");
    return out;
}

// Gives text as it is, without escaping: an ampersand stays a single character here, while
// toXMLString writes it as a reference. An element with child elements falls back to its markup.
std::string XML::toString() const {
    if (isAttribute()) return mAttr.value();
    if (mNode.type() != pugi::node_element) return mNode.value();
    if (!hasSimpleContent()) return toXMLString();
    std::string out;
    for (auto c : mNode.children())
        out += c.value();
    return out;
}

// An attribute equals only another attribute, never a text node with the same value. The owning
// elements are not compared.
bool XML::equals(const XML& other) const {
    if (isAttribute() || other.isAttribute())
        return isAttribute() && other.isAttribute() && localName() == other.localName() &&
               namespaceURI() == other.namespaceURI() &&
               std::string_view(mAttr.value()) == other.mAttr.value();
    return sameNode(mNode, other.mNode);
}

// "@id" selects the attributes named "id", "@*" all attributes and "*" all child nodes. The result
// is a list even when nothing matches, so presence has to be tested with hasProperty.
Value XML::getProperty(std::string_view name) const {
    if (name.starts_with('@')) return Value(attribute(name.substr(1)));
    return Value(child(name));
}

bool XML::hasProperty(std::string_view name) const {
    if (name.starts_with('@')) return attribute(name.substr(1))->length() > 0;
    return child(name)->length() > 0;
}

} // namespace platform::lang

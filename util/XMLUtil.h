#pragma once

#include "platform/lang/XML.h"

#include <string>
#include <string_view>

namespace util {

// Tests on XML text, walks between sibling nodes, copies of an element less one
// child, and XML files.
class XMLUtil {
  public:
    XMLUtil() = delete;

    // The node kinds that XML::nodeKind reports.
    static constexpr const char* TEXT = "text";
    static constexpr const char* COMMENT = "comment";
    static constexpr const char* PROCESSING_INSTRUCTION = "processing-instruction";
    static constexpr const char* ATTRIBUTE = "attribute";
    static constexpr const char* ELEMENT = "element";

    // Whether the text parses to an element; plain text, the empty text and
    // malformed markup do not.
    static bool isValidXML(std::string_view data);
    static platform::lang::XMLPtr getNextSibling(const platform::lang::XMLPtr& x);
    static platform::lang::XMLPtr getPreviousSibling(const platform::lang::XMLPtr& x);
    // The node `count` places from `x` among its parent's child nodes (text
    // included); null when `x` has no parent or the place is outside the list.
    static platform::lang::XMLPtr getSiblingByIndex(const platform::lang::XMLPtr& x, int count);
    // A new element like `xmlNode` (local names only, no namespaces) without its
    // child at `index`; an index that names no child leaves every child in.
    static platform::lang::XMLPtr deleteByIndex(const platform::lang::XMLPtr& xmlNode, double index);
    // Null when there is no such file; malformed XML throws XMLParseError.
    static platform::lang::XMLPtr readXML(std::string_view xmlFilePath_);
    // Writes the declaration line and the markup, UTF-8 without a byte-order
    // mark, with the platform's line endings.
    static void writeXML(std::string_view xmlFilePath_, const platform::lang::XMLPtr& xml);

    static constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
};

} // namespace util

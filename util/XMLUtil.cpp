/*
 * Checks XML text, steps between sibling nodes, rebuilds an element without one child, and loads
 * or saves XML files. Both sibling steps go through getSiblingByIndex, while deleteByIndex and
 * readXML assemble or load text and hand it to XML::parse. Files are read and written in one
 * piece, with the stream closed before the function returns normally.
 */
#include "util/XMLUtil.h"

#include "platform/filesystem/File.h"
#include "platform/filesystem/FileStream.h"
#include "platform/lang/Error.h"
#include "platform/lang/XMLList.h"
#include "util/NullCheck.h"

#include <cmath>

namespace util {

using platform::filesystem::File;
using platform::filesystem::FileMode;
using platform::filesystem::FileStream;
using platform::lang::XML;
using platform::lang::XMLPtr;

// Only the library's Error counts as invalid text; an exception of another type still reaches the
// caller.
bool XMLUtil::isValidXML(std::string_view data) {
    try {
        return std::string_view(XML::parse(data)->nodeKind()) == ELEMENT;
    } catch (const platform::lang::Error&) {
        return false;
    }
}

XMLPtr XMLUtil::getNextSibling(const XMLPtr& x) {
    return getSiblingByIndex(x, 1);
}

XMLPtr XMLUtil::getPreviousSibling(const XMLPtr& x) {
    return getSiblingByIndex(x, -1);
}

// With three children, a node at index 2 and a count of 1 give target 3, which equals the length,
// so the result is null and not a wrap to the first child.
XMLPtr XMLUtil::getSiblingByIndex(const XMLPtr& x, int count) {
    if (!x) return nullptr;
    XMLPtr parent = x->parent();
    int index = x->childIndex();
    if (!parent || index < 0) return nullptr;
    // Widened, so that a count near the int limits cannot overflow.
    int64_t target = static_cast<int64_t>(index) + count;
    auto siblings = parent->children();
    if (target < 0 || target >= siblings->length()) return nullptr;
    return siblings->at(static_cast<int>(target));
}

// The element is written out again and parsed, as a copy of its own. Attribute
// values are written escaped, so quotes, "<" and "&" in them survive.
XMLPtr XMLUtil::deleteByIndex(const XMLPtr& xmlNode, double index) {
    const XML& node = need(xmlNode);
    std::string name = node.localName();
    std::string text = "<" + name;
    auto attributes = node.attributes();
    for (const XMLPtr& attr : *attributes)
        text += " " + attr->localName() + "=\"" + attr->toXMLString() + "\"";
    text += ">";
    auto children = node.children();
    // The index stays a double, so 1.5, -1 or NaN equals no `i` and every child is copied; a cast
    // to int would make 1.5 drop child 1.
    for (int i = 0; i < children->length(); ++i)
        if (static_cast<double>(i) != index) text += children->at(i)->toXMLString();
    text += "</" + name + ">";
    return XML::parse(text);
}

XMLPtr XMLUtil::readXML(std::string_view xmlFilePath_) {
    File file(xmlFilePath_);
    if (!file.exists()) return nullptr;
    FileStream stream;
    stream.open(file, FileMode::READ);
    std::string text = stream.readUTFBytes(stream.bytesAvailable());
    // The stream is closed before parsing, so malformed markup throws with the file already
    // released.
    stream.close();
    return XML::parse(text);
}

void XMLUtil::writeXML(std::string_view xmlFilePath_, const XMLPtr& xml) {
    // The whole text is built before the file is opened for writing, so a failure while
    // serialising leaves an existing file untouched.
    std::string text = std::string(kDeclaration) + "\n" + need(xml).toXMLString();
    std::string out;
    out.reserve(text.size());
    // The newline after the declaration passes through this loop together with those in the
    // markup, so all of them get the platform's form.
    for (char c : text) {
        if (c == '\n')
            out += File::lineEnding;
        else
            out += c;
    }
    File file(xmlFilePath_);
    FileStream stream;
    stream.open(file, FileMode::WRITE);
    stream.writeUTFBytes(out);
    stream.close();
}

} // namespace util

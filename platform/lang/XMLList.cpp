/*
 * Applies XML navigation to a whole list of nodes and joins the results. The selecting methods run
 * the matching XML method on each node through collect and put what it finds into one new list.
 * Text, markup and property access build on these, with a number taken as a position in the list.
 */
#include "platform/lang/XMLList.h"

#include "platform/lang/ClassInfo.h"

#include <charconv>

namespace platform::lang {

ClassInfo& XMLList::staticClassInfo() {
    static ClassInfo info("XMLList", &NativeObject::staticClassInfo());
    return info;
}

// The range is checked before the cast, which would turn a negative index into a huge one.
XMLPtr XMLList::at(int i) const {
    if (i < 0 || i >= length()) return nullptr;
    return mItems[static_cast<size_t>(i)];
}

// Keeps list order and, within it, the order each node gives: nodes with 2 and 3 children yield 5
// entries, the first node's two in front. Items are dereferenced unchecked, so the list must not
// hold null.
template <typename F> XMLListPtr XMLList::collect(F select) const {
    auto out = make();
    for (auto& node : mItems) {
        // Held by name: a range-for over *select(...) would walk a list whose
        // last owner, the temporary, is already gone.
        const XMLListPtr selected = select(*node);
        for (auto& found : *selected)
            out->append(found);
    }
    return out;
}

XMLListPtr XMLList::children() const {
    return collect([](const XML& x) { return x.children(); });
}

XMLListPtr XMLList::child(std::string_view name) const {
    return collect([name](const XML& x) { return x.child(name); });
}

XMLListPtr XMLList::elements(std::string_view name) const {
    return collect([name](const XML& x) { return x.elements(name); });
}

XMLListPtr XMLList::attributes() const {
    return collect([](const XML& x) { return x.attributes(); });
}

XMLListPtr XMLList::attribute(std::string_view name) const {
    return collect([name](const XML& x) { return x.attribute(name); });
}

// A single node answers for itself, so one element holding only text is simple. Among several
// nodes any element makes the content complex, even if it holds only text.
bool XMLList::hasSimpleContent() const {
    if (mItems.size() == 1) return mItems.front()->hasSimpleContent();
    for (auto& node : mItems)
        if (std::string_view(node->nodeKind()) == XML::ELEMENT) return false;
    return true;
}

// Each node gets a tree of its own, so copied siblings no longer share a parent.
XMLListPtr XMLList::copy() const {
    auto out = make();
    for (auto& node : mItems)
        out->append(node->copy());
    return out;
}

std::string XMLList::toXMLString() const {
    std::string out;
    for (size_t i = 0; i < mItems.size(); ++i) {
        if (i) out += '\n';
        out += mItems[i]->toXMLString();
    }
    return out;
}

std::string XMLList::toString() const {
    if (!hasSimpleContent()) return toXMLString();
    std::string out;
    for (auto& node : mItems)
        out += node->toString();
    return out;
}

Value XMLList::getProperty(std::string_view name) const {
    int index = 0;
    auto res = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name must be a number: "12" is an index, "1a" a child name. A number too large for
    // int also falls through to the name lookup, while "-1" parses and gives a null node.
    if (!name.empty() && res.ec == std::errc() && res.ptr == name.data() + name.size())
        return Value(at(index));
    if (name.starts_with('@')) return Value(attribute(name.substr(1)));
    return Value(child(name));
}

// A name lookup yields a list, which counts when it is not empty; an index yields a node instead
// and is decided by the last line.
bool XMLList::hasProperty(std::string_view name) const {
    Value v = getProperty(name);
    if (auto list = v.asNative<XMLList>()) return list->length() > 0;
    return v.isNative();
}

} // namespace platform::lang

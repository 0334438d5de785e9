/*
 * Applies the collection's operations to a runtime XML list. Reads go straight to the list, while
 * a change to single nodes copies the node pointers, edits the copy and assigns the result over
 * the same list object, so other holders of that object see it too. Each operation checks the kind
 * of the data first, because listOf dereferences the pointer without a test of its own.
 */
#include "ui/data/XMLListListCollectionDataDescriptor.h"

#include "platform/lang/ClassText.h"
#include "platform/lang/Error.h"
#include "platform/lang/XMLList.h"

#include <vector>

namespace ui::data {

using platform::lang::Value;
using platform::lang::XML;
using platform::lang::XMLList;
using platform::lang::XMLPtr;

namespace {

XMLList& listOf(const Value& data) {
    return *data.asNative<XMLList>();
}

XMLPtr toXML(const Value& item) {
    // An XML node is stored as it is, not copied; other values are turned into text and parsed
    // into a new node.
    if (auto node = item.asNative<XML>()) return node;
    return XML::parse(item.toString());
}

// The list keeps its identity; only its nodes change.
void replaceNodes(XMLList& list, std::vector<XMLPtr> nodes) {
    list = XMLList(std::move(nodes));
}

} // namespace

void XMLListListCollectionDataDescriptor::checkForCorrectDataType(const Value& data) {
    if (!data.asNative<XMLList>())
        throw platform::lang::IllegalOperationError("Expected XMLList. Received " +
                                                    platform::lang::classTextOf(data) + " instead.");
}

int32_t XMLListListCollectionDataDescriptor::getLength(const Value& data) {
    checkForCorrectDataType(data);
    return listOf(data).length();
}

Value XMLListListCollectionDataDescriptor::getItemAt(const Value& data, int32_t index) {
    checkForCorrectDataType(data);
    XMLPtr node = listOf(data).at(index);
    return node ? Value(node) : Value::null();
}

void XMLListListCollectionDataDescriptor::setItemAt(const Value& data, const Value& item, int32_t index) {
    checkForCorrectDataType(data);
    XMLList& list = listOf(data);
    std::vector<XMLPtr> nodes = list.items();
    // Converted before the list is assigned, so an exception from parsing leaves the list as it
    // was.
    XMLPtr node = toXML(item);
    // An index outside the list appends, negative ones included: with 2 nodes, both -1 and 5 add a
    // third.
    if (index >= 0 && index < static_cast<int32_t>(nodes.size()))
        nodes[static_cast<size_t>(index)] = std::move(node);
    else
        nodes.push_back(std::move(node));
    replaceNodes(list, std::move(nodes));
}

void XMLListListCollectionDataDescriptor::addItemAt(const Value& data, const Value& item, int32_t index) {
    checkForCorrectDataType(data);
    XMLList& list = listOf(data);
    std::vector<XMLPtr> nodes = list.items();
    XMLPtr node = toXML(item);
    // Unlike in setItemAt, a negative index means the front: with 2 nodes, -1 inserts at 0 and 5
    // appends.
    if (index < 0) index = 0;
    if (index >= static_cast<int32_t>(nodes.size()))
        nodes.push_back(std::move(node));
    else
        nodes.insert(nodes.begin() + index, std::move(node));
    replaceNodes(list, std::move(nodes));
}

Value XMLListListCollectionDataDescriptor::removeItemAt(const Value& data, int32_t index) {
    checkForCorrectDataType(data);
    XMLList& list = listOf(data);
    // This pointer keeps the node alive after it is erased from the list, so it can still be
    // returned.
    XMLPtr node = list.at(index);
    if (!node) return Value::null();
    std::vector<XMLPtr> nodes = list.items();
    nodes.erase(nodes.begin() + index);
    replaceNodes(list, std::move(nodes));
    return Value(node);
}

void XMLListListCollectionDataDescriptor::removeAll(const Value& data) {
    checkForCorrectDataType(data);
    replaceNodes(listOf(data), {});
}

int32_t XMLListListCollectionDataDescriptor::getItemIndex(const Value& data, const Value& item) {
    checkForCorrectDataType(data);
    const XMLList& list = listOf(data);
    // The lowest index that compares loosely equal wins, so the item need not be the same node
    // object.
    for (int32_t i = 0; i < list.length(); ++i)
        if (Value(list.at(i)).looseEquals(item)) return i;
    return -1;
}

} // namespace ui::data

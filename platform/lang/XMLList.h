#pragma once

#include "platform/lang/XML.h"

#include <vector>

namespace platform::lang {

// An ordered list of XML nodes: what selecting children or attributes gives.
// Navigation on a list applies to every node in it, in order.
class XMLList : public NativeObject {
  public:
    XMLList() = default;
    explicit XMLList(std::vector<XMLPtr> items) : mItems(std::move(items)) {}
    static XMLListPtr make(std::vector<XMLPtr> items = {}) {
        return std::make_shared<XMLList>(std::move(items));
    }

    int length() const { return static_cast<int>(mItems.size()); }
    // Null outside the list.
    XMLPtr at(int i) const;
    void append(XMLPtr node) { mItems.push_back(std::move(node)); }
    const std::vector<XMLPtr>& items() const { return mItems; }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }

    XMLListPtr children() const;
    XMLListPtr child(std::string_view localName) const;
    XMLListPtr elements(std::string_view localName = "*") const;
    XMLListPtr attributes() const;
    XMLListPtr attribute(std::string_view localName) const;

    // An empty list, one node of simple content, or nodes none of which is an element.
    bool hasSimpleContent() const;
    XMLListPtr copy() const;
    // Each node's markup, joined by line feeds.
    std::string toXMLString() const;
    // Simple content gives the texts run together; otherwise the markup, so that
    // several elements read as text give their markup one per line.
    std::string toString() const override;

    // An index gives that node; "@name" and other names select over every node.
    Value getProperty(std::string_view name) const override;
    bool hasProperty(std::string_view name) const override;

    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    static ClassInfo& staticClassInfo();

  private:
    template <typename F> XMLListPtr collect(F select) const;

    std::vector<XMLPtr> mItems;
};

} // namespace platform::lang

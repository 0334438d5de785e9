#pragma once

#include "scene/events/EventDispatcher.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui::core {

// An ordered list of string tokens, read and written as one text with single
// blanks between; every change dispatches "change". Tokens may repeat and may be
// empty: the text is split at every single blank.
class TokenList : public scene::events::EventDispatcher {
  public:
    TokenList() = default;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    std::string value() const;
    void setValue(std::string_view value);
    int32_t length() const { return static_cast<int32_t>(names.size()); }
    // Null (nullptr) outside the list.
    const std::string* item(int32_t index) const;
    void add(std::string_view name);
    void remove(std::string_view name);
    void toggle(std::string_view name);
    bool contains(std::string_view name) const;

  protected:
    void removeAt(int32_t index);
    int32_t indexOf(std::string_view name) const;

    std::vector<std::string> names;
};

using TokenListPtr = std::shared_ptr<TokenList>;

} // namespace ui::core

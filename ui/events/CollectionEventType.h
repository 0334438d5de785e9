#pragma once

#include <string_view>

namespace ui::events {

// The events of a list collection, beside the general "change".
class CollectionEventType {
  public:
    static constexpr std::string_view RESET = "reset";
    static constexpr std::string_view ADD_ITEM = "addItem";
    static constexpr std::string_view REMOVE_ITEM = "removeItem";
    static constexpr std::string_view REPLACE_ITEM = "replaceItem";
    static constexpr std::string_view UPDATE_ITEM = "updateItem";
};

} // namespace ui::events

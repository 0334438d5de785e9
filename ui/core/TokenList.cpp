/*
 * Stores tokens in a vector and converts between it and a blank-separated text. Single edits look
 * a token up by linear search and dispatch a change only when the list was altered, whereas
 * setValue replaces the list as a whole.
 */
#include "ui/core/TokenList.h"

#include "platform/lang/ClassInfo.h"
#include "scene/events/Event.h"

namespace ui::core {

using platform::lang::ClassInfo;

ClassInfo& TokenList::staticClassInfo() {
    static ClassInfo info("ui.core::TokenList", &scene::events::EventDispatcher::staticClassInfo());
    return info;
}

void TokenList::registerClass() {
    staticClassInfo()
        .addProperty(
            "value",
            [](const platform::lang::NativeObject& o) { return static_cast<const TokenList&>(o).value(); },
            [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                static_cast<TokenList&>(o).setValue(v.toString());
            })
        .property<TokenList>("length", &TokenList::length);
}

std::string TokenList::value() const {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += ' ';
        text += names[i];
    }
    return text;
}

void TokenList::setValue(std::string_view value) {
    // The joined texts are compared, so assigning the current text again neither rebuilds the list
    // nor dispatches.
    if (value == this->value()) return;
    names.clear();
    size_t start = 0;
    while (true) {
        const size_t blank = value.find(' ', start);
        // The piece after the last blank is stored even when empty: "a  b" gives "a", "", "b", and
        // "a " gives "a", "". Joining them again restores the same text.
        if (blank == std::string_view::npos) {
            names.emplace_back(value.substr(start));
            break;
        }
        names.emplace_back(value.substr(start, blank - start));
        start = blank + 1;
    }
    dispatchEventWith(scene::events::Event::CHANGE);
}

const std::string* TokenList::item(int32_t index) const {
    if (index < 0 || index >= length()) return nullptr;
    return &names[static_cast<size_t>(index)];
}

int32_t TokenList::indexOf(std::string_view name) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int32_t>(i);
    return -1;
}

bool TokenList::contains(std::string_view name) const {
    return indexOf(name) >= 0;
}

void TokenList::add(std::string_view name) {
    if (contains(name)) return;
    names.emplace_back(name);
    dispatchEventWith(scene::events::Event::CHANGE);
}

void TokenList::remove(std::string_view name) {
    // The search stops at the first match, so a token that setValue stored twice keeps its second
    // copy.
    const int32_t index = indexOf(name);
    if (index >= 0) removeAt(index);
}

// The change event comes from add or removeAt, one for each call.
void TokenList::toggle(std::string_view name) {
    const int32_t index = indexOf(name);
    if (index < 0)
        add(name);
    else
        removeAt(index);
}

void TokenList::removeAt(int32_t index) {
    if (index < 0 || index >= length()) return;
    names.erase(names.begin() + index);
    dispatchEventWith(scene::events::Event::CHANGE);
}

} // namespace ui::core

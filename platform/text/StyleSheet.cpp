/*
 * Keeps styles in a small list of lower-case selector names and values, searched from the front.
 * Each lookup or change lowers the given name first, so the stored keys must stay in lower case to
 * be found.
 */
#include "platform/text/StyleSheet.h"

#include "platform/lang/ClassInfo.h"

#include <algorithm>
#include <cctype>

namespace platform::text {

namespace {

std::string lowerStyleName(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

lang::ClassInfo& StyleSheet::staticClassInfo() {
    static lang::ClassInfo info("platform.text::StyleSheet", &lang::NativeObject::staticClassInfo());
    return info;
}

// The returned reference-free value stays usable after the sheet is changed or cleared.
lang::Value StyleSheet::getStyle(std::string_view styleName) const {
    const std::string key = lowerStyleName(styleName);
    for (const auto& [name, style] : mStyles)
        if (name == key) return style;
    return lang::Value::undefined();
}

void StyleSheet::setStyle(std::string_view styleName, const lang::Value& styleObject) {
    const std::string key = lowerStyleName(styleName);
    auto found = std::find_if(mStyles.begin(), mStyles.end(), [&](const auto& s) { return s.first == key; });
    // Removing a selector that is not there does nothing.
    if (styleObject.isNullish()) {
        if (found != mStyles.end()) mStyles.erase(found);
        return;
    }
    // Replacing a style keeps its place in the order; a selector that was removed and set again
    // goes to the end.
    if (found != mStyles.end())
        found->second = styleObject;
    else
        mStyles.emplace_back(key, styleObject);
}

std::vector<std::string> StyleSheet::styleNames() const {
    std::vector<std::string> names;
    for (const auto& entry : mStyles)
        names.push_back(entry.first);
    return names;
}

} // namespace platform::text

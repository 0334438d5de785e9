#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// Named text styles (an object of style members per selector) that a text field
// may be given for its HTML text. Selector names compare without case.
//
// FIXME: the field keeps the sheet but does not yet style its HTML text with it.
class StyleSheet : public lang::NativeObject {
  public:
    static std::shared_ptr<StyleSheet> make() { return std::make_shared<StyleSheet>(); }

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Undefined for a selector without a style.
    lang::Value getStyle(std::string_view styleName) const;
    // A null or undefined style removes the selector.
    void setStyle(std::string_view styleName, const lang::Value& styleObject);
    // In the order the selectors were first set.
    std::vector<std::string> styleNames() const;
    void clear() { mStyles.clear(); }

  private:
    std::vector<std::pair<std::string, lang::Value>> mStyles;
};

using StyleSheetPtr = std::shared_ptr<StyleSheet>;

} // namespace platform::text

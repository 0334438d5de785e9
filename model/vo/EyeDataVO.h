#pragma once

#include "platform/lang/NativeObject.h"

#include <string>

namespace model::vo {

// One row of the display-toggle popup: its caption and the notification its
// switch sends when toggled.
class EyeDataVO : public platform::lang::NativeObject {
  public:
    EyeDataVO(std::string label = "", std::string broadCastString = "")
        : label(std::move(label)), broadCastString(std::move(broadCastString)) {}
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    std::string label;
    std::string broadCastString;
};

} // namespace model::vo

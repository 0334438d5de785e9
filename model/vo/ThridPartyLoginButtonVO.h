#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"

#include <string>

namespace model::vo {

// One social sign-in button of the login popup. Its label also decides which
// platform a tap signs in with.
class ThridPartyLoginButtonVO : public platform::lang::NativeObject {
  public:
    ThridPartyLoginButtonVO(std::string label, platform::lang::FunctionPtr triggered, std::string defaultSkin,
                            std::string downSkin, bool touchAble = true)
        : label(std::move(label)), triggered(std::move(triggered)), defaultSkin(std::move(defaultSkin)),
          downSkin(std::move(downSkin)), touchAble(touchAble) {}
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    std::string label;
    platform::lang::FunctionPtr triggered;
    std::string defaultSkin;
    std::string downSkin;
    bool touchAble = true;
};

} // namespace model::vo

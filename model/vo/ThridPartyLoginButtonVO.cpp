#include "model/vo/ThridPartyLoginButtonVO.h"

#include "platform/lang/ClassInfo.h"

namespace model::vo {

namespace {

// The login popup's button group reads its buttons' labels and tap handlers
// by name from the items.
platform::lang::ClassInfo& makeThridPartyLoginButtonInfo() {
    using platform::lang::NativeObject;
    using platform::lang::Value;
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.model.vo::ThridPartyLoginButtonVO",
                                          &NativeObject::staticClassInfo());
    auto vo = [](const NativeObject& o) -> const ThridPartyLoginButtonVO& {
        return static_cast<const ThridPartyLoginButtonVO&>(o);
    };
    info.addProperty("label", [vo](const NativeObject& o) { return Value(vo(o).label); })
        .addProperty(
            "triggered",
            [vo](const NativeObject& o) { return vo(o).triggered ? Value(vo(o).triggered) : Value::null(); })
        .addProperty("defaultSkin", [vo](const NativeObject& o) { return Value(vo(o).defaultSkin); })
        .addProperty("downSkin", [vo](const NativeObject& o) { return Value(vo(o).downSkin); })
        .addProperty("touchAble", [vo](const NativeObject& o) { return Value(vo(o).touchAble); });
    return info;
}

} // namespace

platform::lang::ClassInfo& ThridPartyLoginButtonVO::staticClassInfo() {
    static platform::lang::ClassInfo& info = makeThridPartyLoginButtonInfo();
    return info;
}

} // namespace model::vo

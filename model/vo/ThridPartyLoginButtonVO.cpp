/*
 * Describes the login button item to the run-time class system and exposes its fields by property
 * name. The properties are registered with getters only, and no factory is set here.
 */
#include "model/vo/ThridPartyLoginButtonVO.h"

#include "platform/lang/ClassInfo.h"

namespace model::vo {

platform::lang::ClassInfo& ThridPartyLoginButtonVO::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.model.vo::ThridPartyLoginButtonVO",
                                          &NativeObject::staticClassInfo());
    return info;
}

// The login popup's button group reads its buttons' labels and tap handlers
// by name from the items.
void ThridPartyLoginButtonVO::registerClass() {
    using platform::lang::Value;
    // Shared by the getters below, which each copy it. The cast is unchecked, so the object must
    // be a ThridPartyLoginButtonVO.
    auto vo = [](const NativeObject& o) -> const ThridPartyLoginButtonVO& {
        return static_cast<const ThridPartyLoginButtonVO&>(o);
    };
    // A button without a handler reports null for "triggered", not a value wrapping an empty
    // function, so a reader can test for it.
    staticClassInfo()
        .addProperty("label", [vo](const NativeObject& o) { return Value(vo(o).label); })
        .addProperty(
            "triggered",
            [vo](const NativeObject& o) { return vo(o).triggered ? Value(vo(o).triggered) : Value::null(); })
        .addProperty("defaultSkin", [vo](const NativeObject& o) { return Value(vo(o).defaultSkin); })
        .addProperty("downSkin", [vo](const NativeObject& o) { return Value(vo(o).downSkin); })
        .addProperty("touchAble", [vo](const NativeObject& o) { return Value(vo(o).touchAble); });
}

} // namespace model::vo

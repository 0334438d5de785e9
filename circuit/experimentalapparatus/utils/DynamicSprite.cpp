/*
 * Describes a sprite subclass to the runtime's class system: one shared record names it and its
 * parent, and registration adds a factory and a numeric property.
 */
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"

#include "platform/lang/ClassInfo.h"

namespace circuit::experimentalapparatus::utils {

platform::lang::ClassInfo& DynamicSprite::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.utils::DynamicSprite",
                                          &scene::display::Sprite::staticClassInfo());
    return info;
}

// Until this has run, the record holds only name and parent.
void DynamicSprite::registerClass() {
    auto& info = staticClassInfo();
    info.setFactory([] { return std::make_shared<DynamicSprite>(); });
    info.addProperty(
        "xx",
        [](const platform::lang::NativeObject& o) {
            // The cast is unchecked, so o must be a DynamicSprite; an unset xx reads as NaN.
            return platform::lang::Value(static_cast<const DynamicSprite&>(o).xx);
        },
        [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
            static_cast<DynamicSprite&>(o).xx = v.toNumber();
        });
}

} // namespace circuit::experimentalapparatus::utils

#include "shell/base/BaseEquipment.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "shell/base/RaisedDrawing.h"

#include <memory>

namespace shell::base {

platform::lang::ClassInfo& BaseEquipment::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.base::BaseEquipment",
                                          &scene::display::Sprite::staticClassInfo());
    return info;
}

void BaseEquipment::registerClass() {
    staticClassInfo()
        .setFactory([] { return std::make_shared<BaseEquipment>(); })
        .addProperty("qvrMag", [](const platform::lang::NativeObject& object) {
            // The module is made on the first read even through the table.
            return const_cast<BaseEquipment&>(static_cast<const BaseEquipment&>(object)).qvrMag();
        });
}

void BaseEquipment::render(scene::core::RenderSupport& support, double parentAlpha) {
    RaisedDrawing pass;
    drawApparatus(support, parentAlpha);
    pass.drawCollected(support);
}

void BaseEquipment::drawApparatus(scene::core::RenderSupport& support, double parentAlpha) {
    scene::display::Sprite::render(support, parentAlpha);
}

platform::lang::Value BaseEquipment::qvrMag() {
    if (!_qvrMag.isNullish()) return _qvrMag;
    // The magnet module is optional: a program without it reads the runtime's
    // error, and a later call looks again.
    const platform::lang::ClassInfo* info = platform::lang::findDefinitionByName(QVR_MAGNET_CLASS);
    if (!info)
        throw platform::lang::ReferenceError(
            "Error #1065: Variable " + std::string(QVR_MAGNET_CLASS) + " is not defined.", 1065);
    _qvrMag = info->factory() ? platform::lang::Value(info->factory()()) : platform::lang::Value::null();
    return _qvrMag;
}

} // namespace shell::base

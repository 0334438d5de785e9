/*
 * Builds the class's runtime type record on first request, linked to NativeObject's record as its
 * parent.
 */
#include "scene/textures/AssetClass.h"

#include "platform/lang/ClassInfo.h"

namespace scene::textures {

platform::lang::ClassInfo& AssetClass::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.textures::AssetClass", &NativeObject::staticClassInfo());
    return info;
}

} // namespace scene::textures

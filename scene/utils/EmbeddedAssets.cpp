/*
 * Supplies the class record for embedded-asset holders and cuts the package off their qualified
 * names.
 */
#include "scene/utils/EmbeddedAssets.h"

#include "platform/lang/ClassInfo.h"

namespace scene::utils {

platform::lang::ClassInfo& EmbeddedAssets::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.utils::EmbeddedAssets", &NativeObject::staticClassInfo());
    return info;
}

std::string EmbeddedAssets::shortName() const {
    const size_t colons = mQualifiedName.rfind("::");
    // "game::Art" gives "Art"; a name without "::" is returned whole.
    return colons == std::string::npos ? mQualifiedName : mQualifiedName.substr(colons + 2);
}

} // namespace scene::utils

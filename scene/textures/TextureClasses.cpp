/*
 * Makes the texture classes known to the class registry, once per program run, after filling the
 * property tables of the three classes that are registered here by their own registerClass().
 */
#include "scene/textures/TextureClasses.h"

#include "platform/lang/ClassRegistry.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/RenderTexture.h"
#include "scene/textures/SubTexture.h"
#include "scene/textures/Texture.h"

namespace scene::textures {

void registerTextureClasses() {
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a nested call made during registration returns at once
    // instead of entering the classes twice.
    registered = true;

    Texture::registerClass();
    ConcreteTexture::registerClass();
    SubTexture::registerClass();
    auto& registry = platform::lang::ClassRegistry::instance();
    for (const platform::lang::ClassInfo* info :
         {&Texture::staticClassInfo(), &ConcreteTexture::staticClassInfo(), &SubTexture::staticClassInfo(),
          &AssetClass::staticClassInfo(), &RenderTexture::staticClassInfo()})
        registry.add(*info);
}

} // namespace scene::textures

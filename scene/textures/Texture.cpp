/*
 * Gives the abstract texture its reflection data and its neutral answers. Operations that a
 * subclass does not override do nothing here, and the getters that return references refer to
 * function-local statics. registerClass() fills the same ClassInfo that staticClassInfo() hands
 * out, so the two always describe one object.
 */
#include "scene/textures/Texture.h"

#include "platform/display3D/TextureBase.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"

namespace scene::textures {

Texture::~Texture() = default;

platform::lang::ClassInfo& Texture::staticClassInfo() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static platform::lang::ClassInfo info("scene.textures::Texture", &NativeObject::staticClassInfo());
    return info;
}

void Texture::registerClass() {
    // Only getters are given, so none of these properties gets a setter here.
    staticClassInfo()
        .property<Texture>("width", &Texture::width)
        .property<Texture>("height", &Texture::height)
        .property<Texture>("nativeWidth", &Texture::nativeWidth)
        .property<Texture>("nativeHeight", &Texture::nativeHeight)
        .property<Texture>("scale", &Texture::scale)
        .property<Texture>("format", &Texture::format)
        .property<Texture>("mipMapping", &Texture::mipMapping)
        .property<Texture>("premultipliedAlpha", &Texture::premultipliedAlpha)
        .property<Texture>("repeat", &Texture::repeat);
}

void Texture::dispose() {}

void Texture::adjustVertexData(utils::VertexData&, int, int) {}

void Texture::adjustTexCoords(std::span<double>, int, int, int) {}

const std::shared_ptr<platform::display3d::TextureBase>& Texture::base() const {
    // The return type is a reference, so the empty pointer has to outlive the call.
    static const std::shared_ptr<platform::display3d::TextureBase> none;
    return none;
}

const std::string& Texture::format() const {
    static const std::string bgra = "bgra";
    return bgra;
}

} // namespace scene::textures

/*
 * Declares the texture types without defining them, so a header can hold or pass shared pointers
 * to them without including their full class definitions.
 */
#pragma once

#include <memory>

namespace scene::textures {

class AssetClass;
class AtfData;
class ConcreteTexture;
class RenderTexture;
class SubTexture;
class Texture;
class TextureAtlas;
class TextureOptions;
class TextureSmoothing;

using TexturePtr = std::shared_ptr<Texture>;
using ConcreteTexturePtr = std::shared_ptr<ConcreteTexture>;
using SubTexturePtr = std::shared_ptr<SubTexture>;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;
using TextureAtlasPtr = std::shared_ptr<TextureAtlas>;

} // namespace scene::textures

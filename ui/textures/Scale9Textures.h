#pragma once

#include "platform/geom/Rectangle.h"
#include "platform/lang/NativeObject.h"
#include "scene/textures/Forward.h"

#include <memory>

namespace ui::textures {

// A texture cut once into the nine pieces of a grid: four corners that keep their
// size, four edges that stretch one way and a centre that stretches both ways.
// Immutable; one instance serves any number of nine-slice images.
//
// The grid is given in pixels of the texture and kept in points (divided by the
// texture's scale). A trimmed texture (one with a frame) is cut so that each piece
// keeps its share of the transparent margin as its own frame.
class Scale9Textures : public platform::lang::NativeObject {
  public:
    static constexpr const char* ZERO_WIDTH_ERROR = "The width of the scale9Grid must be greater than zero.";
    static constexpr const char* ZERO_HEIGHT_ERROR =
        "The height of the scale9Grid must be greater than zero.";
    static constexpr const char* SUM_X_REGIONS_ERROR =
        "The right edge of the scale9Grid (x + width) lies beyond the texture's frame.";
    static constexpr const char* SUM_Y_REGIONS_ERROR =
        "The bottom edge of the scale9Grid (y + height) lies beyond the texture's frame.";

    // ArgumentError for a grid without width or height or one reaching past the
    // texture's frame; TypeError (the null reference) for a missing texture or grid.
    Scale9Textures(scene::textures::TexturePtr texture, const platform::geom::Rectangle* scale9Grid);
    ~Scale9Textures() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    const scene::textures::TexturePtr& texture() const { return _texture; }
    const platform::geom::Rectangle& scale9Grid() const { return _scale9Grid; }
    const scene::textures::TexturePtr& topLeft() const { return _topLeft; }
    const scene::textures::TexturePtr& topCenter() const { return _topCenter; }
    const scene::textures::TexturePtr& topRight() const { return _topRight; }
    const scene::textures::TexturePtr& middleLeft() const { return _middleLeft; }
    const scene::textures::TexturePtr& middleCenter() const { return _middleCenter; }
    const scene::textures::TexturePtr& middleRight() const { return _middleRight; }
    const scene::textures::TexturePtr& bottomLeft() const { return _bottomLeft; }
    const scene::textures::TexturePtr& bottomCenter() const { return _bottomCenter; }
    const scene::textures::TexturePtr& bottomRight() const { return _bottomRight; }

    // The frame of the source texture, or its own rectangle when it has none.
    static platform::geom::Rectangle frameOf(const scene::textures::Texture& texture);

  protected:
    void initialize();

  private:
    scene::textures::TexturePtr _texture;
    platform::geom::Rectangle _scale9Grid;
    scene::textures::TexturePtr _topLeft;
    scene::textures::TexturePtr _topCenter;
    scene::textures::TexturePtr _topRight;
    scene::textures::TexturePtr _middleLeft;
    scene::textures::TexturePtr _middleCenter;
    scene::textures::TexturePtr _middleRight;
    scene::textures::TexturePtr _bottomLeft;
    scene::textures::TexturePtr _bottomCenter;
    scene::textures::TexturePtr _bottomRight;
};

using Scale9TexturesPtr = std::shared_ptr<Scale9Textures>;

} // namespace ui::textures

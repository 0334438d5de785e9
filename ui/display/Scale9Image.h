#pragma once

#include "platform/geom/Rectangle.h"
#include "scene/display/Forward.h"
#include "scene/display/Sprite.h"
#include "scene/events/Forward.h"
#include "ui/core/IValidating.h"
#include "ui/core/ValidationQueue.h"
#include "ui/textures/Scale9Textures.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace ui::display {

// A nine-slice image: stretches a texture to any size without distorting its
// corners. Not a control, but it validates through the validation queue as one
// does: a change marks it invalid, and it redraws its nine pieces into its one
// quad batch at the next pass (or when rendered, flattened or validated).
//
// Every image draws through one shared Image that is reconfigured per piece, so a
// redraw allocates nothing.
class Scale9Image : public scene::display::Sprite, public core::IValidating {
  public:
    explicit Scale9Image(textures::Scale9TexturesPtr textures, double textureScale = 1);
    ~Scale9Image() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    const textures::Scale9TexturesPtr& textures() const { return _textures; }
    // IllegalOperationError for null; the previous textures stay.
    void setTextures(textures::Scale9TexturesPtr value);
    // The drawn size, whatever the display object's scale.
    double width() const override { return _width; }
    void setWidth(double value) override;
    double height() const override { return _height; }
    void setHeight(double value) override;
    // Scales the borders only: the image keeps its size until readjustSize.
    double textureScale() const { return _textureScale; }
    void setTextureScale(double value);
    const std::string& smoothing() const { return _smoothing; }
    void setSmoothing(std::string_view value);
    uint32_t color() const { return _color; }
    void setColor(uint32_t value);
    bool useSeparateBatch() const { return _useSeparateBatch; }
    void setUseSeparateBatch(bool value);
    int32_t depth() const override { return _depth; }

    void validate() override;
    // The source frame's size times the texture scale.
    void readjustSize();

    using Sprite::getBounds;
    // The hit area (0, 0, width, height) in `targetSpace`, whatever the pieces.
    platform::geom::Rectangle& getBounds(const scene::display::DisplayObject* targetSpace,
                                         platform::geom::Rectangle& resultRect) const override;
    scene::display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                           bool forTouch = false) override;
    void render(scene::core::RenderSupport& support, double parentAlpha) override;
    void flatten() override;

    // The batch the pieces are drawn into (for tests).
    const scene::display::QuadBatchPtr& batch() const { return _batch; }

  protected:
    void invalidate();

  private:
    void draw();
    void queue(bool delay);
    void flattenHandler(const scene::events::EventPtr& event);
    void addedToStageHandler(const scene::events::EventPtr& event);

    bool _propertiesChanged = true;
    bool _layoutChanged = true;
    bool _renderingChanged = true;
    platform::geom::Rectangle _frame;
    textures::Scale9TexturesPtr _textures;
    double _width = std::numeric_limits<double>::quiet_NaN();
    double _height = std::numeric_limits<double>::quiet_NaN();
    double _textureScale = 1;
    std::string _smoothing = "bilinear";
    uint32_t _color = 0xFFFFFF;
    bool _useSeparateBatch = true;
    platform::geom::Rectangle _hitArea;
    scene::display::QuadBatchPtr _batch;
    bool _isValidating = false;
    bool _isInvalid = false;
    core::ValidationQueuePtr _validationQueue;
    int32_t _depth = -1;
};

using Scale9ImagePtr = std::shared_ptr<Scale9Image>;

} // namespace ui::display

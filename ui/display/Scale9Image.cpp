/*
 * Draws a texture cut into nine pieces at a chosen size: corners keep their scaled size while they
 * fit, and edges and centre stretch. Setters store a value, raise a flag and call invalidate;
 * validate later rebuilds the child batch, whether called from the queue, from render or before
 * flattening. Width, height and hit area are updated at once, so bounds and hit tests do not wait
 * for a rebuild. All instances share one helper image, which draw loads with each piece in turn.
 */
#include "ui/display/Scale9Image.h"

#include "platform/FrameChanges.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/ScopeGuard.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Image.h"
#include "scene/display/QuadBatch.h"
#include "scene/events/Event.h"
#include "scene/textures/Texture.h"
#include "scene/utils/RectangleUtil.h"
#include "ui/utils/display/getDisplayObjectDepthFromStage.h"

namespace ui::display {

using platform::geom::Rectangle;
using platform::lang::ClassInfo;
using platform::lang::Function;
using scene::events::Event;

namespace {

// The one image every nine-slice image draws its pieces through.
std::shared_ptr<scene::display::Image>& helperImage() {
    // Stays null until the first draw, which has a texture to create it from.
    static std::shared_ptr<scene::display::Image> image;
    return image;
}

} // namespace

Scale9Image::Scale9Image(textures::Scale9TexturesPtr textures, double textureScale) {
    // Must come first: it stores the frame that readjustSize multiplies by the scale.
    setTextures(std::move(textures));
    _textureScale = textureScale;
    // Reset before readjustSize, whose setters write the width and height into it; afterwards it
    // would wipe them out.
    _hitArea = Rectangle();
    readjustSize();
    _batch = std::make_shared<scene::display::QuadBatch>();
    _batch->setTouchable(false);
    // The batch becomes the child at the first drawing: adding a child announces
    // it to the parent, which needs an owner, and none exists during construction.
    addEventListener(Event::FLATTEN, Function::bind(this, &Scale9Image::flattenHandler));
    addEventListener(Event::ADDED_TO_STAGE, Function::bind(this, &Scale9Image::addedToStageHandler));
}

Scale9Image::~Scale9Image() = default;

ClassInfo& Scale9Image::staticClassInfo() {
    static ClassInfo info("ui.display::Scale9Image", &Sprite::staticClassInfo());
    return info;
}

void Scale9Image::registerClass() {
    // Smoothing needs accessors of its own to turn the runtime value into text, and depth gets a
    // getter alone, so it is read-only here.
    staticClassInfo()
        .property<Scale9Image>("textureScale", &Scale9Image::textureScale, &Scale9Image::setTextureScale)
        .addProperty(
            "smoothing", [](const NativeObject& o) { return static_cast<const Scale9Image&>(o).smoothing(); },
            [](NativeObject& o, const platform::lang::Value& v) {
                static_cast<Scale9Image&>(o).setSmoothing(v.toString());
            })
        .property<Scale9Image>("color", &Scale9Image::color, &Scale9Image::setColor)
        .property<Scale9Image>("useSeparateBatch", &Scale9Image::useSeparateBatch,
                               &Scale9Image::setUseSeparateBatch)
        .property<Scale9Image>("depth", &Scale9Image::depth);
}

void Scale9Image::setTextures(textures::Scale9TexturesPtr value) {
    if (!value) throw platform::lang::IllegalOperationError("Scale9Image textures cannot be null.");
    if (_textures == value) return;
    _textures = std::move(value);
    // Kept because both the natural size and the right and bottom borders are worked out from it.
    _frame = textures::Scale9Textures::frameOf(*_textures->texture());
    _layoutChanged = true;
    _renderingChanged = true;
    invalidate();
}

void Scale9Image::setWidth(double value) {
    if (_width == value) return;
    _width = value;
    _hitArea.width = value;
    _layoutChanged = true;
    invalidate();
}

void Scale9Image::setHeight(double value) {
    if (_height == value) return;
    _height = value;
    _hitArea.height = value;
    _layoutChanged = true;
    invalidate();
}

void Scale9Image::setTextureScale(double value) {
    if (_textureScale == value) return;
    _textureScale = value;
    _layoutChanged = true;
    invalidate();
}

void Scale9Image::setSmoothing(std::string_view value) {
    if (_smoothing == value) return;
    _smoothing.assign(value);
    _propertiesChanged = true;
    invalidate();
}

void Scale9Image::setColor(uint32_t value) {
    if (_color == value) return;
    _color = value;
    _propertiesChanged = true;
    invalidate();
}

void Scale9Image::setUseSeparateBatch(bool value) {
    if (_useSeparateBatch == value) return;
    _useSeparateBatch = value;
    _renderingChanged = true;
    invalidate();
}

void Scale9Image::readjustSize() {
    // A frame 60 wide and 40 high at scale 0.5 gives a size of 30 by 20.
    setWidth(_frame.width * _textureScale);
    setHeight(_frame.height * _textureScale);
}

void Scale9Image::queue(bool delay) {
    // There is no shared owner during construction and no queue before the stage is reached. The
    // invalid flag stays set in both cases, so addedToStageHandler or render can catch up.
    auto self = weak_from_this().lock();
    if (!self || !_validationQueue) return;
    // This pointer shares ownership with the image but points at its IValidating base, so holding
    // it keeps the whole image alive.
    _validationQueue->addControl(
        std::shared_ptr<core::IValidating>(self, static_cast<core::IValidating*>(this)), delay);
}

void Scale9Image::invalidate() {
    // Further changes only add their flags; the one validation already due covers them all.
    if (_isInvalid) return;
    _isInvalid = true;
    // The pieces are laid out again when drawn, which may be before the queue runs.
    platform::FrameChanges::mark();
    queue(false);
}

void Scale9Image::validate() {
    if (!_isInvalid) return;
    // A call that arrives while a draw is running is handed to the queue with a delay instead of
    // starting a nested draw.
    if (_isValidating) {
        queue(true);
        return;
    }
    _isValidating = true;
    // The three flags lead to the same full rebuild; with none set, the image becomes valid
    // without drawing.
    const bool changed = _propertiesChanged || _layoutChanged || _renderingChanged;
    // Valid afterwards also when the draw fails, or it would never draw again.
    platform::lang::ScopeGuard finish([this] {
        _propertiesChanged = _layoutChanged = _renderingChanged = false;
        _isValidating = false;
        _isInvalid = false;
    });
    if (changed) draw();
}

void Scale9Image::draw() {
    if (_batch->parent() != this) addChild(_batch);
    _batch->setBatchable(!_useSeparateBatch);
    // Emptied first, or the pieces of the previous draw would remain among the new ones.
    _batch->reset();

    auto& image = helperImage();
    if (!image) image = std::make_shared<scene::display::Image>(_textures->middleCenter());
    // Set on each draw, because the shared image still carries the smoothing and colour of
    // whichever instance drew last.
    image->setSmoothing(_smoothing);
    image->setColor(_color);

    const Rectangle& grid = _textures->scale9Grid();
    const double s = _textureScale;
    // For a frame 100 wide, a grid with x 20 and width 50, and scale 2, left is 40 and right is
    // 60. A width of 250 then leaves 150 for the centre.
    double left = grid.x * s;
    double right = (_frame.width - grid.x - grid.width) * s;
    double top = grid.y * s;
    double bottom = (_frame.height - grid.y - grid.height) * s;

    double centerWidth = _width - left - right;
    // With borders of 40 and 60 and a width of 50 the ratio is 0.5, so they become 20 and 30 and
    // fill the width exactly.
    if (_width < left + right) {
        // Narrower than its borders: the borders share the width, no centre.
        const double ratio = _width / (left + right);
        left *= ratio;
        right *= ratio;
        centerWidth = 0;
    }
    double middleHeight = _height - top - bottom;
    if (_height < top + bottom) {
        const double ratio = _height / (top + bottom);
        top *= ratio;
        bottom *= ratio;
        middleHeight = 0;
    }

    const textures::Scale9Textures& t = *_textures;
    // Row and column here match the entries of heights and widths below. Holding addresses avoids
    // copying nine shared pointers.
    const scene::textures::TexturePtr* rows[3][3] = {
        {&t.topLeft(), &t.topCenter(), &t.topRight()},
        {&t.middleLeft(), &t.middleCenter(), &t.middleRight()},
        {&t.bottomLeft(), &t.bottomCenter(), &t.bottomRight()},
    };
    const double heights[3] = {top, middleHeight, bottom};
    const double widths[3] = {left, centerWidth, right};
    for (int row = 0; row < 3; ++row) {
        // Skips rows without height, such as the middle one when the borders were squeezed.
        // Written as a negation, the test also skips NaN.
        if (!(heights[row] > 0)) continue;
        for (int column = 0; column < 3; ++column) {
            if (!(widths[column] > 0)) continue;
            image->setTexture(*rows[row][column]);
            // The shared image still has the size of the piece before, so it is fitted to its new
            // texture before being stretched.
            image->readjustSize();
            image->setWidth(widths[column]);
            image->setHeight(heights[row]);
            // The outer pieces are placed by their far edge, so that a piece with
            // a frame still meets its neighbour.
            const double x = column == 0 ? left - image->width() : column == 1 ? left : _width - right;
            // With a height of 80 and a bottom border of 10, the last row starts at 70.
            const double y = row == 0 ? top - image->height() : row == 1 ? top : _height - bottom;
            image->setX(x);
            image->setY(y);
            // The same image is changed for the next piece, so this relies on the batch taking its
            // own copy of the quad.
            _batch->addImage(*image, 1.0, nullptr, {});
        }
    }
}

Rectangle& Scale9Image::getBounds(const scene::display::DisplayObject* targetSpace,
                                  Rectangle& resultRect) const {
    if (targetSpace == this) {
        resultRect.setTo(_hitArea.x, _hitArea.y, _hitArea.width, _hitArea.height);
        return resultRect;
    }
    // Reused between calls to save building a matrix each time; its contents matter only until the
    // next call.
    static platform::geom::Matrix HELPER_MATRIX;
    getTransformationMatrix(targetSpace, HELPER_MATRIX);
    // The hit area always starts at the origin, which is where the helper puts it.
    return scene::utils::RectangleUtil::getBounds(_hitArea, HELPER_MATRIX, resultRect);
}

scene::display::DisplayObject* Scale9Image::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    // Hidden or untouchable images are passed over only for touches. Inside the hit area the
    // answer is the image itself rather than its batch, even where the texture is transparent.
    if (forTouch && (!visible() || !touchable())) return nullptr;
    return _hitArea.contains(localPoint.x, localPoint.y) ? this : nullptr;
}

void Scale9Image::render(scene::core::RenderSupport& support, double parentAlpha) {
    // Changes the queue has not handled yet are laid out here, so that the batch drawn below is
    // current.
    if (_isInvalid) validate();
    Sprite::render(support, parentAlpha);
}

void Scale9Image::flatten() {
    // Pending changes must reach the batch before the base class flattens it.
    validate();
    Sprite::flatten();
}

void Scale9Image::flattenHandler(const scene::events::EventPtr&) {
    validate();
}

void Scale9Image::addedToStageHandler(const scene::events::EventPtr&) {
    // Depth depends on the place in the display tree, so it is measured again at each adding to
    // the stage.
    _depth = utils::display::getDisplayObjectDepthFromStage(*this);
    _validationQueue = core::ValidationQueue::forSceneDriver(scene::core::CurrentDriver::dispatcher().get());
    // Changes made before the stage was reached could not be queued, and invalidate returns early
    // while the flag is set, so the request is made here.
    if (_isInvalid) queue(false);
}

} // namespace ui::display

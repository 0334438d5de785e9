/*
 * Shows its children through the alpha of a mask object, by way of two off-screen textures. A
 * masked render draws the mask into one texture, draws the children into the other, scales those
 * by the mask's alpha and batches the result as a single quad. While a mask is set, changing it,
 * inverting it or getting a new context rebuilds both textures and clears _maskRendered, so the
 * next render fills them again. _superRenderFlag separates that outer render from the nested one
 * that draws the children.
 */
#include "shell/view/PixelMaskDisplayObject.h"

#include "platform/FrameChanges.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/ScopeGuard.h"
#include "scene/core/CurrentDriver.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/BlendMode.h"
#include "scene/display/Image.h"
#include "scene/events/Event.h"
#include "scene/textures/RenderTexture.h"

#include <cmath>

namespace shell::view {

using platform::lang::ClassInfo;
using scene::display::BlendMode;
using scene::display::Image;
using scene::textures::RenderTexture;

PixelMaskDisplayObject::PixelMaskDisplayObject(double scaleFactor, bool isAnimated)
    : _scaleFactor(scaleFactor), _isAnimated(isAnimated) {
    // Every instance registers the same factors: a later one changes nothing.
    BlendMode::registerMode(MASK_MODE_NORMAL, "zero", "sourceAlpha", true);
    // In both modes the mask adds no colour of its own and only scales what is already drawn: at
    // mask alpha 0.25 the normal mode keeps a quarter, the inverted one three quarters.
    BlendMode::registerMode(MASK_MODE_INVERTED, "zero", "oneMinusSourceAlpha", true);
    if (platform::display3d::Stage3D* stage3D = scene::core::CurrentDriver::stage3D()) {
        mStage3D = stage3D->weak_from_this();
        // Kept in a member because stopListening must pass the same function object to remove it.
        mContextListener = platform::lang::Function::bind(this, &PixelMaskDisplayObject::onContextCreated);
        stage3D->addEventListener(scene::events::Event::CONTEXT3D_CREATE, mContextListener, false, 0, true);
    }
    mDrawingBlock = platform::lang::Function::bind(this, &PixelMaskDisplayObject::drawRenderTextures);
}

PixelMaskDisplayObject::~PixelMaskDisplayObject() {
    stopListening();
}

ClassInfo& PixelMaskDisplayObject::staticClassInfo() {
    static ClassInfo info("cn.com.zelvor.physics.view::PixelMaskDisplayObject",
                          &DisplayObjectContainer::staticClassInfo());
    return info;
}

void PixelMaskDisplayObject::registerClass() {
    using P = PixelMaskDisplayObject;
    staticClassInfo()
        .setFactory([] { return std::make_shared<P>(); })
        .property<P>("isAnimated", &P::isAnimated, &P::setIsAnimated)
        .property<P>("inverted", &P::inverted, &P::setInverted);
}

// Reached from dispose and again from the destructor; the reset of mStage3D makes the second call
// do nothing.
void PixelMaskDisplayObject::stopListening() {
    if (auto stage3D = mStage3D.lock(); stage3D && mContextListener)
        static_cast<platform::display3d::Stage3D&>(*stage3D).removeEventListener(
            scene::events::Event::CONTEXT3D_CREATE, mContextListener);
    mStage3D.reset();
}

void PixelMaskDisplayObject::dispose() {
    clearRenderTextures();
    stopListening();
    DisplayObjectContainer::dispose();
}

void PixelMaskDisplayObject::onContextCreated() {
    refreshRenderTextures();
}

void PixelMaskDisplayObject::setInverted(bool value) {
    _inverted = value;
    refreshRenderTextures();
}

void PixelMaskDisplayObject::setMask(scene::display::DisplayObjectPtr value) {
    _mask = std::move(value);
    if (!_mask) {
        clearRenderTextures();
        return;
    }
    const double width = _mask->width(), height = _mask->height();
    if (width == 0 || height == 0)
        throw platform::lang::Error("Mask must have dimensions. Current dimensions are " +
                                    platform::lang::NumberFormat::toString(width) + "x" +
                                    platform::lang::NumberFormat::toString(height) + ".");
    refreshRenderTextures();
}

void PixelMaskDisplayObject::clearRenderTextures() {
    if (_maskRenderTexture) _maskRenderTexture->dispose();
    if (_renderTexture) _renderTexture->dispose();
    if (_image) _image->dispose();
    if (_maskImage) _maskImage->dispose();
    // Disposed pictures are never drawn again: a mask of zero size left without
    // textures draws nothing rather than a dead texture.
    _maskRenderTexture.reset();
    _renderTexture.reset();
    _image.reset();
    _maskImage.reset();
}

void PixelMaskDisplayObject::refreshRenderTextures() {
    if (_mask) {
        clearRenderTextures();
        // The size is read only here and cut to whole units, so a mask 100.7 wide gets a texture
        // 100 wide. A mask resized later keeps the old textures until the next refresh.
        const int w = static_cast<int>(std::trunc(_mask->width()));
        const int h = static_cast<int>(std::trunc(_mask->height()));
        _maskRenderTexture = std::make_shared<RenderTexture>(w, h, false, _scaleFactor);
        _renderTexture = std::make_shared<RenderTexture>(w, h, false, _scaleFactor);
        _image = std::make_shared<Image>(_renderTexture);
        _maskImage = std::make_shared<Image>(_maskRenderTexture);
        _maskImage->setBlendMode(_inverted ? MASK_MODE_INVERTED : MASK_MODE_NORMAL);
    }
    _maskRendered = false;
    platform::FrameChanges::mark();
}

void PixelMaskDisplayObject::render(scene::core::RenderSupport& support, double parentAlpha) {
    // The flag is up while drawRenderTextures draws this object into its own texture; masking
    // again there would recurse without end.
    if (!_mask || _superRenderFlag) {
        DisplayObjectContainer::render(support, parentAlpha);
        return;
    }
    // A mask can be set while the textures are gone, as after dispose.
    if (!_image) return;
    // Without isAnimated the first result is reused, so later changes to the children or the mask
    // show only after a refresh.
    if (_isAnimated || !_maskRendered) {
        _maskRenderTexture->draw(_mask, nullptr, 1.0, 0);
        _renderTexture->drawBundled(mDrawingBlock, 0);
        _maskRendered = true;
    }
    support.batchQuad(*_image, parentAlpha, _image->texture(), _image->smoothing());
}

void PixelMaskDisplayObject::drawRenderTextures() {
    // Drawn through the identity, the children land at their places relative
    // to this object's origin, whatever its own transformation.
    static const platform::geom::Matrix identity;
    auto self = std::static_pointer_cast<DisplayObject>(shared_from_this());
    _superRenderFlag = true;
    {
        // Lowered before the mask is drawn, and also when the draw throws; a flag left up would
        // make later renders skip the mask.
        platform::lang::ScopeGuard lower([&] { _superRenderFlag = false; });
        _renderTexture->draw(self, &identity, 1.0, 0);
    }
    // Must follow the children: its blend mode scales the pixels already in the texture.
    _renderTexture->draw(_maskImage, nullptr, 1.0, 0);
}

} // namespace shell::view

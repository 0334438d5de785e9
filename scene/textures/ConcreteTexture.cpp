#include "scene/textures/ConcreteTexture.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/RectangleTexture.h"
#include "platform/display3D/Texture.h"
#include "platform/events/Event.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"
#include "scene/core/CurrentDriver.h"
#include "scene/events/Event.h"
#include "scene/events/EventDispatcher.h"

#include <algorithm>

namespace scene::textures {

using platform::display::BitmapData;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::Value;
using GpuTexture = platform::display3d::Texture;

namespace {
const platform::geom::Point sOrigin;

// Whether the top-left width x height pixels all have full alpha; stops at the
// first that has not, which for most pictures with a transparent part is soon.
bool opaqueArea(const BitmapData& bitmap, int width, int height) {
    if (!bitmap.transparent()) return true;
    const uint32_t* pixels = bitmap.data();
    const auto stride = static_cast<size_t>(bitmap.width());
    for (size_t y = 0; y < static_cast<size_t>(height); ++y)
        for (size_t x = 0; x < static_cast<size_t>(width); ++x)
            if ((pixels[y * stride + x] >> 24) != 0xFF) return false;
    return true;
}
} // namespace

ConcreteTexture::ConcreteTexture(std::shared_ptr<platform::display3d::TextureBase> base, std::string format,
                                 int width, int height, bool mipMapping, bool premultipliedAlpha,
                                 bool optimizedForRenderTexture, double scale, bool repeat)
    : mBase(std::move(base)), mFormat(std::move(format)), mWidth(width), mHeight(height),
      mMipMapping(mipMapping), mPremultipliedAlpha(premultipliedAlpha),
      mOptimizedForRenderTexture(optimizedForRenderTexture), mScale(scale <= 0 ? 1.0 : scale),
      mRepeat(repeat) {}

ConcreteTexture::~ConcreteTexture() {
    stopListening();
}

platform::lang::ClassInfo& ConcreteTexture::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.textures::ConcreteTexture", &Texture::staticClassInfo());
    return info;
}

void ConcreteTexture::registerClass() {
    staticClassInfo().property<ConcreteTexture>("optimizedForRenderTexture",
                                                &ConcreteTexture::optimizedForRenderTexture);
}

void ConcreteTexture::uploadBitmap(const platform::display::Bitmap& bitmap) {
    if (!bitmap.bitmapData()) throw platform::lang::nullObjectError();
    uploadBitmapData(*bitmap.bitmapData());
}

void ConcreteTexture::uploadBitmapData(const BitmapData& data) {
    // A bitmap of another size goes up cut or padded to the texture's size.
    std::unique_ptr<BitmapData> resized;
    if (data.width() != mWidth || data.height() != mHeight) {
        resized = std::make_unique<BitmapData>(mWidth, mHeight, true, 0);
        resized->copyPixels(data, data.rect(), sOrigin);
    }
    const BitmapData& source = resized ? *resized : data;
    // Unknown until every level has gone up.
    mOpaque = false;
    bool opaque = opaqueArea(source, source.width(), source.height());

    if (auto* texture = dynamic_cast<GpuTexture*>(mBase.get())) {
        texture->uploadFromBitmapData(source, 0);
        if (mMipMapping && source.width() > 1 && source.height() > 1) {
            // One canvas of level 1's size serves every level: level k is drawn into
            // its top-left corner at 1/2^k scale. A side that has reached 0 still
            // counts as 1 pixel, the GPU's size of that level, so no level shows
            // what the one before it left on the canvas.
            int w = source.width() >> 1;
            int h = source.height() >> 1;
            BitmapData canvas(w, h, true, 0);
            platform::geom::Matrix transform(0.5, 0, 0, 0.5, 0, 0);
            platform::geom::Rectangle bounds;
            for (int level = 1; w >= 1 || h >= 1; ++level) {
                bounds.width = std::max(w, 1);
                bounds.height = std::max(h, 1);
                canvas.fillRect(bounds, 0);
                canvas.draw(source, &transform, nullptr, {}, nullptr, true);
                texture->uploadFromBitmapData(canvas, level);
                opaque = opaque &&
                         opaqueArea(canvas, static_cast<int>(bounds.width), static_cast<int>(bounds.height));
                transform.setTo(transform.a * 0.5, transform.b * 0.5, transform.c * 0.5, transform.d * 0.5,
                                transform.tx * 0.5, transform.ty * 0.5);
                w >>= 1;
                h >>= 1;
            }
            canvas.dispose();
        }
    } else if (auto* rectangle = dynamic_cast<platform::display3d::RectangleTexture*>(mBase.get())) {
        rectangle->uploadFromBitmapData(source);
    } else {
        throw platform::lang::nullObjectError();
    }
    if (resized) resized->dispose();
    mDataUploaded = true;
    mOpaque = opaque;
}

void ConcreteTexture::uploadAtfData(const platform::utils::ByteArray& data, int offset, const Value& async) {
    const bool isAsync = async.isFunction() || (async.isBoolean() && async.asBool());
    auto* texture = dynamic_cast<GpuTexture*>(mBase.get());
    if (!texture) throw platform::lang::Error("This texture type does not support ATF data");
    if (offset < 0)
        throw platform::lang::RangeError("ATF data offset " + std::to_string(offset) + " is negative");

    if (async.isFunction()) {
        // The handler removes itself before the callback runs. It holds itself
        // weakly: the runtime texture's listener list is its one owner.
        auto selfRef = std::make_shared<std::weak_ptr<Function>>();
        std::weak_ptr<platform::display3d::TextureBase> weakBase = mBase;
        std::weak_ptr<platform::lang::NativeObject> weakThis = weak_from_this();
        FunctionPtr callback = async.asFunction();
        FunctionPtr handler = Function::fromLambda([selfRef, weakBase, weakThis, callback]() {
            if (auto base = weakBase.lock(); base && !selfRef->expired())
                base->removeEventListener(platform::events::Event::TEXTURE_READY, selfRef->lock());
            if (callback->length() == 1) {
                auto self = weakThis.lock();
                callback->call(self ? Value(self) : Value::null());
            } else {
                callback->call();
            }
        });
        *selfRef = handler;
        texture->addEventListener(platform::events::Event::TEXTURE_READY, handler);
    }
    texture->uploadCompressedTextureFromByteArray(data, static_cast<uint32_t>(offset), isAsync);
    mDataUploaded = true;
    mOpaque = false;
}

void ConcreteTexture::createBase() {
    platform::display3d::Context3D& context = core::CurrentDriver::requireContext();
    if (dynamic_cast<GpuTexture*>(mBase.get()))
        mBase = context.createTexture(mWidth, mHeight, mFormat, mOptimizedForRenderTexture, 0);
    else
        mBase = context.createRectangleTexture(mWidth, mHeight, mFormat, mOptimizedForRenderTexture);
    mDataUploaded = false;
    mOpaque = false;
}

void ConcreteTexture::clear(uint32_t color, double alpha) {
    platform::display3d::Context3D& context = core::CurrentDriver::requireContext();
    if (mPremultipliedAlpha && alpha < 1.0) {
        const auto channel = [&](int shift) {
            return static_cast<uint32_t>(static_cast<int>(((color >> shift) & 0xFF) * alpha)) << shift;
        };
        color = channel(16) | channel(8) | channel(0);
    }
    // The target in force before comes back afterwards, whether the clear
    // succeeded or not: a render pass may be drawing into it.
    const std::shared_ptr<platform::display3d::TextureBase> previous = context.renderTarget();
    const bool previousDepth = context.renderTargetDepthAndStencil();
    const int previousAntiAlias = context.renderTargetAntiAlias();
    const auto restore = [&] {
        if (previous)
            context.setRenderToTexture(previous, previousDepth, previousAntiAlias, 0);
        else
            context.setRenderToBackBuffer();
    };
    mOpaque = false;
    context.setRenderToTexture(mBase, false, 0, 0);
    try {
        context.clear(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                      alpha);
    } catch (...) {
        // A catch, not a scope guard: setting the render target fails on a lost context.
        restore();
        throw;
    }
    restore();
    mDataUploaded = true;
}

void ConcreteTexture::setOnRestore(RestoreAction action) {
    stopListening();
    auto driver = core::CurrentDriver::dispatcher();
    if (core::CurrentDriver::handleLostContext() && action) {
        mOnRestore = std::move(action);
        if (driver) {
            if (!mContextListener)
                mContextListener = Function::bind(this, &ConcreteTexture::onContextCreated);
            driver->addEventListener(events::Event::CONTEXT3D_CREATE, mContextListener);
            mRestoreDriver = driver;
        }
    } else {
        mOnRestore = nullptr;
    }
}

void ConcreteTexture::stopListening() {
    // The registration is removed where it was made, even if another driver
    // has become current since.
    if (auto driver = mRestoreDriver.lock())
        driver->removeEventListener(events::Event::CONTEXT3D_CREATE, mContextListener);
    mRestoreDriver.reset();
}

void ConcreteTexture::onContextCreated() {
    createBase();
    if (mOnRestore) {
        // Called through a copy: the action may install another one.
        const RestoreAction action = mOnRestore;
        action();
    }
    // An action that only started loading again leaves nothing on the GPU yet;
    // never show undefined memory meanwhile.
    if (!mDataUploaded) clear();
}

void ConcreteTexture::dispose() {
    if (mBase) mBase->dispose();
    setOnRestore(nullptr);
    Texture::dispose();
}

} // namespace scene::textures

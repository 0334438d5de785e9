/*
 * Exercises the static factories of Texture, from plain sizes and colors to bitmaps, ATF data,
 * embedded assets and regions of other textures. Each GPU case opens a Scene, which makes a driver
 * current, calls a factory, and reads the uploads and clears that the recording backend has kept.
 * Many cases then lose the context and look at the new backend to see that the content came back.
 * Since gpu() refers to the newest context, its lists after a loss hold only what the restore did.
 */
#include "TextureTestKit.h"

#include "platform/display/Bitmap.h"
#include "platform/display3D/RectangleTexture.h"
#include "platform/display3D/Texture.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "scene/errors/MissingContextError.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/SubTexture.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureOptions.h"

using namespace texturetest;
using platform::lang::Value;
using scene::textures::AssetClass;
using scene::textures::ConcreteTexture;
using scene::textures::SubTexture;
using scene::textures::Texture;
using scene::textures::TextureOptions;

namespace {

// A failed pointer cast gives null, so a base of another kind, or a null one, counts as not a
// rectangle.
bool isRectangle(const Texture& t) {
    return dynamic_cast<const platform::display3d::RectangleTexture*>(t.base().get()) != nullptr;
}

// Joins the error's name and message so that one comparison covers both. Exceptions that are not
// platform errors pass through and fail the test.
std::string factoryErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::lang::Error& e) {
        return std::string(e.name()) + ": " + e.what();
    }
    return "no error";
}

} // namespace

TEST(TextureFactories, EmptyChoosesKindAndSize) {
    struct Case {
        const char* profile;
        double w, h, scale;
        bool mipMapping, repeat;
        const char* format;
        bool rectangle;
        int nativeW, nativeH; // of the root
        bool wrapped;         // a SubTexture of the requested size around it
    };
    // A rectangle texture keeps the exact size, and appears here only without mip maps, without
    // repeat, outside the constrained profile and with an uncompressed format. The other rows
    // round each side up to a power of two, 100 x 50 to 128 x 64. At scale 2, 64 x 32 points are
    // already 128 x 64 pixels, so no wrapper is needed.
    const Case cases[] = {
        {"baseline", 100, 50, 1, true, false, "bgra", false, 128, 64, true},
        {"baseline", 100, 50, 1, false, false, "bgra", true, 100, 50, false},
        {"baseline", 100, 50, 1, false, true, "bgra", false, 128, 64, true},
        {"baseline", 64, 32, 2, true, false, "bgra", false, 128, 64, false},
        {"baseline", 100.7, 10, 1, true, false, "bgra", false, 128, 16, true},
        {"baselineConstrained", 100, 50, 1, false, false, "bgra", false, 128, 64, true},
        {"baseline", 100, 50, 1, false, false, "compressedAlpha", false, 128, 64, true},
        {"baselineExtended", 30, 20, 1, false, false, "bgraPacked4444", true, 30, 20, false},
    };
    for (const Case& c : cases) {
        // The profile is fixed when the context is requested, so each row needs a Scene of its
        // own.
        Scene scene(c.profile);
        auto texture = Texture::empty(c.w, c.h, true, c.mipMapping, false, c.scale, c.format, c.repeat);
        SCOPED_TRACE(std::string(c.profile) + " " + c.format + " " + std::to_string(c.w));
        EXPECT_EQ(isRectangle(*texture), c.rectangle);
        EXPECT_EQ(texture->root()->nativeWidth(), c.nativeW);
        EXPECT_EQ(texture->root()->nativeHeight(), c.nativeH);
        EXPECT_EQ(dynamic_cast<SubTexture*>(texture.get()) != nullptr, c.wrapped);
        // The wrapper hides the rounding: callers see the size they asked for, even the fractional
        // 100.7 on a 128 pixel wide root.
        EXPECT_DOUBLE_EQ(texture->width(), c.w);
        EXPECT_DOUBLE_EQ(texture->height(), c.h);
        EXPECT_EQ(texture->format(), c.format);
    }
}

TEST(TextureFactories, WrappedEmptyTextureOwnsItsRoot) {
    Scene scene;
    // With the default arguments this size is rounded up and wrapped, so the caller never holds
    // the root. Disposing the wrapper has to reach it, or the GPU texture would stay behind.
    auto texture = Texture::empty(100, 50);
    auto* sub = dynamic_cast<SubTexture*>(texture.get());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->ownsParent());
    texture->dispose();
    EXPECT_TRUE(texture->base()->disposed());
}

TEST(TextureFactories, ScaleOfZeroOrLessIsTheDriversFactor) {
    Scene scene;
    scene.driver->setViewPort({0, 0, 800, 600}); // twice the stage: 2 pixels a point
    auto texture = Texture::empty(32, 16, true, true, false, -1);
    EXPECT_EQ(texture->scale(), 2);
    // 32 points at the driver's factor of 2 are 64 pixels.
    EXPECT_EQ(texture->root()->nativeWidth(), 64);
    EXPECT_EQ(Texture::fromColor(8, 8, 0xFFFFFFFF, false, 0)->scale(), 2);
}

// No Scene is made here, so there is no current driver. Each factory has to report that before it
// touches the GPU.
TEST(TextureFactories, NoContextIsMissingContext) {
    EXPECT_EQ(factoryErrorText([] { Texture::empty(4, 4); }),
              "MissingContextError: SceneDriver context is missing");
    EXPECT_EQ(factoryErrorText([] { Texture::fromBitmapData(filled(4, 4, 0)); }),
              "MissingContextError: SceneDriver context is missing");
    EXPECT_EQ(factoryErrorText([] { Texture::fromAtfData(bgraAtf(2, 2, 0)); }),
              "MissingContextError: SceneDriver context is missing");
}

TEST(TextureFactories, EmptyTexturesComeBackCleared) {
    Scene scene;
    auto texture = Texture::empty(16, 16);
    scene.loseContext();
    // The new context has its own empty lists, so the single clear comes from the restore. Its
    // alpha of 0 leaves the texture transparent.
    ASSERT_EQ(scene.gpu().clears.size(), 1u);
    EXPECT_EQ(scene.gpu().clears[0].rgba[3], 0.f);
    EXPECT_TRUE(texture->base()->belongsTo(scene.context()));
}

TEST(TextureFactories, BitmapDataUploadsWithMipMapsAndAgainAfterALoss) {
    Scene scene;
    auto bitmap = filled(16, 8, 0xFFFF0000);
    auto texture = Texture::fromBitmapData(bitmap, true, false, 2);
    // 16 pixels at scale 2 are 8 points.
    EXPECT_EQ(texture->width(), 8);
    EXPECT_TRUE(texture->premultipliedAlpha());
    EXPECT_EQ(scene.gpu().uploads.size(), 5u); // 16 x 8 down to 1 x 1
    // The bitmap is changed after the first upload. Finding the new pixel after the loss shows
    // that the restore reads the same bitmap again and not a copy taken at creation.
    bitmap->setPixel32(0, 0, 0xFF0000FF);
    scene.loseContext();
    ASSERT_EQ(scene.gpu().uploads.size(), 5u);
    EXPECT_EQ(scene.gpu().uploads[0].pixel(0, 0), 0xFF0000FFu);
}

TEST(TextureFactories, FromDataDispatchesOnTheKindOfData) {
    Scene scene;
    auto bitmap = std::make_shared<platform::display::Bitmap>(filled(4, 2, 0xFF00FF00));
    auto fromBitmap = Texture::fromData(Value(bitmap));
    EXPECT_EQ(fromBitmap->width(), 4);
    EXPECT_FALSE(fromBitmap->mipMapping()); // the options' default
    // Without mip maps or repeat, a bitmap qualifies for a rectangle texture.
    EXPECT_TRUE(isRectangle(*fromBitmap));

    // Without options ATF data makes no mip maps; the factory itself uses them.
    EXPECT_FALSE(Texture::fromData(Value(bgraAtf(2, 2, 0, 3)))->mipMapping());
    // Mip maps also depend on the data: three levels turn them on, while a single level leaves
    // them off even when the factory would use them.
    EXPECT_TRUE(Texture::fromAtfData(bgraAtf(2, 2, 0, 3))->mipMapping());
    EXPECT_FALSE(Texture::fromAtfData(bgraAtf(2, 2, 0, 1))->mipMapping());

    // Options with scale 2 halve the 8 pixel wide bitmap to 4 points.
    TextureOptions options(2, true);
    EXPECT_EQ(Texture::fromData(Value(filled(8, 8, 0)), &options)->width(), 4);

    EXPECT_EQ(factoryErrorText([] { Texture::fromData(Value("text")); }),
              "ArgumentError: Unsupported 'data' type: String");
}

TEST(TextureFactories, AtfTexturesTakeTheirFormatAndSizeFromTheData) {
    Scene scene;
    // The size arguments are exponents: 2^3 x 2^2 is 8 x 4 pixels, and at scale 2 the height is 2
    // points.
    auto texture = Texture::fromAtfData(bgraAtf(3, 2, 0xFF00FF00, 4), 2);
    EXPECT_EQ(texture->root()->nativeWidth(), 8);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_FALSE(texture->premultipliedAlpha());
    // One upload per level: 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
    EXPECT_EQ(scene.gpu().uploads.size(), 4u);
    scene.loseContext();
    EXPECT_EQ(scene.gpu().uploads.size(), 4u); // uploaded again, synchronously
    EXPECT_TRUE(scene.gpu().clears.empty());
}

TEST(TextureFactories, AtfLargerThanTheGpuIsInvalid) {
    Scene scene;
    scene.gpu().maxSize = 2048;
    // 2^12 is 4096 pixels, above the limit of 2048 set on the backend. The data must be refused
    // with the same error as an empty byte array.
    EXPECT_EQ(factoryErrorText([] { Texture::fromAtfData(bgraAtf(12, 1, 0)); }),
              "ArgumentError: Invalid ATF data");
    EXPECT_EQ(factoryErrorText([] { Texture::fromAtfData(std::make_shared<platform::utils::ByteArray>()); }),
              "ArgumentError: Invalid ATF data");
}

TEST(TextureFactories, AsyncAtfCallsBackWithTheTexture) {
    Scene scene;
    Value received;
    // Passing a function makes the upload asynchronous. The texture is returned at once, and the
    // callback gets that same object later.
    auto texture = Texture::fromAtfData(bgraAtf(1, 1, 0), 1, true,
                                        platform::lang::Function::fromLambda([&](Value t) { received = t; }));
    // Nothing may call back before the host runs its pending work, so the caller has the return
    // value first.
    EXPECT_TRUE(received.isUndefined());
    scene.host.runPending();
    EXPECT_EQ(received.asNative<Texture>(), texture);
}

TEST(TextureFactories, FromColorPremultipliesTheAlphaOfItsTopByte) {
    Scene scene;
    // The default color is opaque white, so all four components are 1.
    auto white = Texture::fromColor(10, 10);
    auto red = Texture::fromColor(10, 10, 0x80FF0000);
    // This reference belongs to the first context's backend, which the Scene keeps alive. After
    // the loss the test asks for gpu() again to reach the new list.
    const auto& clears = scene.gpu().clears;
    ASSERT_EQ(clears.size(), 2u);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(clears[0].rgba[i], 1.f);
    // The alpha 0x80 is 128, and full red times 128/255 is stored as 128/255.
    EXPECT_FLOAT_EQ(clears[1].rgba[0], 128 / 255.f);
    EXPECT_FLOAT_EQ(clears[1].rgba[1], 0);
    EXPECT_FLOAT_EQ(clears[1].rgba[3], 128 / 255.f);
    scene.loseContext();
    ASSERT_EQ(scene.gpu().clears.size(), 2u);
    // Textures are restored in the order they were made, so the red one is again the second clear.
    EXPECT_FLOAT_EQ(scene.gpu().clears[1].rgba[0], 128 / 255.f);
}

TEST(TextureFactories, EmbeddedAssetsAreMadeAgainOnRestore) {
    Scene scene;
    int made = 0;
    // The asset builds a new bitmap on each call, and the counter shows how often a texture asks
    // for one.
    auto bitmapAsset = std::make_shared<AssetClass>("Picture", [&] {
        ++made;
        return Value(std::make_shared<platform::display::Bitmap>(filled(4, 4, 0xFF0000FF)));
    });
    auto texture = Texture::fromEmbeddedAsset(bitmapAsset, false, true);
    EXPECT_FALSE(texture->root()->optimizedForRenderTexture());
    // fromData accepts an asset class too, which makes a second texture from the same asset.
    auto again = Texture::fromData(Value(bitmapAsset));
    auto atfAsset = std::make_shared<AssetClass>("Atlas", [&] {
        ++made;
        return Value(bgraAtf(1, 1, 0xFF00FF00));
    });
    auto atf = Texture::fromEmbeddedAsset(atfAsset);
    // The two textures of the picture and the one of the atlas each asked once. The restore asks
    // once more for each, so the count reaches 6, with one single-level upload per texture.
    EXPECT_EQ(made, 3);
    scene.loseContext();
    EXPECT_EQ(made, 6);
    EXPECT_EQ(scene.gpu().uploads.size(), 3u);

    // What an asset is can be known only after it is made, so the error names the type of the
    // produced value.
    auto textAsset = std::make_shared<AssetClass>("Text", [] { return Value("text"); });
    EXPECT_EQ(factoryErrorText([&] { Texture::fromEmbeddedAsset(textAsset); }),
              "ArgumentError: Invalid asset type: String");
}

TEST(TextureFactories, FromTextureDoesNotOwnItsParent) {
    Scene scene;
    auto parent = Texture::fromColor(16, 16);
    auto region = Texture::fromTexture(parent, platform::geom::Rectangle(4, 4, 8, 8));
    // The parent was made by the caller and may serve other regions, so disposing this region has
    // to leave it alone.
    EXPECT_FALSE(region->ownsParent());
    EXPECT_EQ(region->width(), 8);
    region->dispose();
    EXPECT_FALSE(parent->base()->disposed());
}

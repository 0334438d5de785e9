// ATF data written by the asset tools' writer, read back by the loader's reader,
// decoded in software and drawn by a real GL context.
#include "GpuTestKit.h"

#include "platform/display3D/AtfReader.h"
#include "platform/display3D/AtfWriter.h"
#include "platform/display3D/DxtDecoder.h"
#include "platform/display3D/DxtEncoder.h"
#include "platform/display3D/Texture.h"
#include "platform/lang/Error.h"

using namespace gputest;
using platform::display3d::DxtDecoder;
using platform::display3d::TextureFormat;
using platform::utils::ByteArray;

namespace {

// A picture with colour and alpha that change across it, so every level differs.
std::vector<uint8_t> gradient(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = static_cast<uint8_t>(255 * x / std::max(1, w - 1));
            p[1] = static_cast<uint8_t>(255 * y / std::max(1, h - 1));
            p[2] = static_cast<uint8_t>(128 + 100 * ((x + y) % 2));
            p[3] = static_cast<uint8_t>(x < w / 4 ? 0 : 255 - 3 * y);
        }
    return rgba;
}

// The largest difference of channel `first` to `last` over the pixels whose
// alpha in `a` is not 0 (or over all of them).
int maxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int first, int last,
                  bool shownOnly) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        for (int k = first; k <= last && !(shownOnly && a[i + 3] == 0); ++k)
            worst = std::max(worst, std::abs(a[i + k] - b[i + k]));
    return worst;
}

} // namespace

TEST(AtfWriter, BgraLevelsReadBackExactlyWithEveryMipLevel) {
    const auto rgba = gradient(8, 2);
    const auto atf = AtfWriter::encode(rgba, 8, 2, TextureFormat::Bgra, true);
    const AtfReader::Image image = AtfReader::read(atf);
    EXPECT_EQ(image.format, TextureFormat::Bgra);
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 2);
    ASSERT_EQ(image.levels.size(), 4u); // 8x2, 4x1, 2x1, 1x1
    const int sizes[4][2] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(image.levels[k].width, sizes[k][0]);
        EXPECT_EQ(image.levels[k].height, sizes[k][1]);
    }
    // Level 0 is the picture with red and blue swapped.
    const auto& top = image.levels[0].bytes;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        EXPECT_EQ(top[i], rgba[i + 2]);
        EXPECT_EQ(top[i + 1], rgba[i + 1]);
        EXPECT_EQ(top[i + 2], rgba[i]);
        EXPECT_EQ(top[i + 3], rgba[i + 3]);
    }
    // Without mipmaps there is one level only.
    EXPECT_EQ(AtfReader::read(AtfWriter::encode(rgba, 8, 2, TextureFormat::Bgra, false)).levels.size(), 1u);
}

TEST(AtfWriter, MipLevelsAverageColourByAlpha) {
    // One opaque red pixel among three invisible green ones: the next level is red
    // at a quarter alpha, not a muddy mix with the green nobody sees.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0};
    EXPECT_EQ(AtfWriter::halve(rgba, 2, 2), (std::vector<uint8_t>{255, 0, 0, 64}));
    // All invisible: a plain average.
    const std::vector<uint8_t> clear = {200, 0, 0, 0, 0, 200, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0};
    EXPECT_EQ(AtfWriter::halve(clear, 2, 2), (std::vector<uint8_t>{50, 50, 50, 0}));
}

TEST(AtfWriter, CompressedLevelsDecodeCloseToThePicture) {
    const int w = 16, h = 16;
    const auto rgba = gradient(w, h);
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "compressedAlpha" : "compressed");
        const auto atf = AtfWriter::encode(
            rgba, w, h, alpha ? TextureFormat::CompressedAlpha : TextureFormat::Compressed, true);
        const AtfReader::Image image = AtfReader::read(atf);
        ASSERT_EQ(image.levels.size(), 5u);
        std::vector<uint8_t> decoded(rgba.size());
        DxtDecoder::decode(image.levels[0].bytes, alpha, w, h, decoded.data());
        // With alpha, colour only counts where it shows; DXT1 is opaque.
        EXPECT_LE(maxDifference(rgba, decoded, 0, 2, alpha), 32);
        if (alpha) {
            EXPECT_LE(maxDifference(rgba, decoded, 3, 3, false), 32);
            for (size_t i = 3; i < rgba.size(); i += 4) {
                if (rgba[i] == 0) {
                    EXPECT_EQ(decoded[i], 0) << "invisible pixels stay invisible";
                }
            }
        } else {
            for (size_t i = 3; i < decoded.size(); i += 4) {
                EXPECT_EQ(decoded[i], 255);
            }
        }
    }
}

TEST(AtfWriter, FlatBlocksAreExact) {
    // Colours that 5:6:5 holds exactly, and alpha 0, 255 and one step between.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i)
        rgba.insert(rgba.end(), {0xff, 0x00, 0x00, static_cast<uint8_t>(i < 4 ? 0 : i < 8 ? 255 : 0x80)});
    for (bool dxt5 : {false, true}) {
        std::vector<uint8_t> decoded(64);
        DxtDecoder::decode(DxtEncoder::encode(rgba.data(), 4, 4, dxt5), dxt5, 4, 4, decoded.data());
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(decoded[i * 4], 0xff);
            EXPECT_EQ(decoded[i * 4 + 1], 0);
            EXPECT_EQ(decoded[i * 4 + 3], dxt5 ? rgba[i * 4 + 3] : 255) << i;
        }
    }
}

TEST(AtfWriter, RefusesWhatAtfCannotHold) {
    const std::vector<uint8_t> twelve(12 * 4 * 4);
    EXPECT_THROW(AtfWriter::encode(twelve, 12, 4, TextureFormat::Bgra, false), platform::lang::ArgumentError);
    EXPECT_THROW(AtfWriter::encode(twelve, 16, 4, TextureFormat::Bgra, false), platform::lang::ArgumentError)
        << "the byte count does not match the size";
    const std::vector<uint8_t> four(16 * 4);
    EXPECT_THROW(AtfWriter::encode(four, 4, 4, TextureFormat::BgraPacked4444, false),
                 platform::lang::ArgumentError);
}

TEST(AtfWriter, WrittenDataDrawsOnTheGpu) {
    auto context = test::HeadlessGl::makeContext();
    QuadDrawer drawer(*context);
    context->configureBackBuffer(16, 16, 0, false);
    context->setDepthTest(false, "always");
    // Opaque orange, a colour 5:6:5 holds exactly: every format draws it the same.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i)
        rgba.insert(rgba.end(), {0xff, 0x82, 0x00, 0xff});
    const struct {
        TextureFormat format;
        const char* name;
        const char* flags;
    } cases[] = {{TextureFormat::Bgra, "bgra", "<2d,clamp,nearest,mipnearest>"},
                 {TextureFormat::Compressed, "compressed", "<2d,clamp,nearest,mipnearest,dxt1>"},
                 {TextureFormat::CompressedAlpha, "compressedAlpha", "<2d,clamp,nearest,mipnearest,dxt5>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context->clear(0, 0, 0, 1);
        auto texture = context->createTexture(4, 4, c.name, false);
        texture->uploadCompressedTextureFromByteArray(
            ByteArray(AtfWriter::encode(rgba, 4, 4, c.format, true)), 0);
        context->setTextureAt(0, texture);
        drawer.draw(drawer.program(IMAGE_VERTEX, imageFragment(c.flags)), quad(0, 0, 16, 16, 1, 1, 1, 1),
                    mvp(16, 16), false, true);
        context->setTextureAt(0, nullptr);
        EXPECT_TRUE(sameColour(Readback(*context)(8, 8), 0xffff8200, 1));
    }
}

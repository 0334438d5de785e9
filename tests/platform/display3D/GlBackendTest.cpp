#include "platform/display3D/GlBackend.h"
#include "platform/lang/Error.h"
#include "support/gpu/HeadlessGl.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace platform::display3d;

// The backend trusts Context3D to hand it only live handles; a handle it never
// made, or one already deleted, is a fault that must stop the program instead
// of drawing with whatever GL object the number happens to name.
TEST(GlBackendDeathTest, StopsOnAHandleItDidNotMakeOrAlreadyDeleted) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const uint8_t bytes[4] = {};
    const std::function<void(GlBackend&)> faults[] = {
        [&](GlBackend& gl) { gl.uploadBuffer(BufferId{7}, 0, bytes, sizeof bytes); },
        [&](GlBackend& gl) {
            const BufferId id = gl.createBuffer(false, 16, false);
            gl.deleteBuffer(id);
            gl.deleteBuffer(id);
        },
        [&](GlBackend& gl) { gl.deleteProgram(ProgramId{3}); },
        [&](GlBackend& gl) { gl.draw(DrawCall{}); },
    };
    for (const auto& fault : faults) {
        EXPECT_DEATH(
            {
                test::HeadlessGl::ensure();
                GlBackend gl;
                fault(gl);
            },
            "VERIFY\\(");
    }
}

TEST(GlBackend, ReportsAGlErrorWhenErrorChecksAreOn) {
    ::setenv("LAB_GL_CHECKS", "1", 1);
    test::HeadlessGl::ensure();
    GlBackend gl;
    const TextureId texture = gl.createTexture(TextureDesc{4, 4});
    const uint8_t pixels[16 * 4] = {};
    gl.uploadTexture(texture, 0, 4, 4, pixels);
    // A negative size is refused by GL itself, past every check of ours.
    EXPECT_THROW(gl.uploadTexture(texture, 0, -4, 4, pixels), platform::lang::Error);
    gl.deleteTexture(texture);
}

namespace {

// The window's pixel at (x, y) from the top-left, as 0xRRGGBB.
uint32_t windowPixel(int x, int y) {
    constexpr int SIZE = 128; // the test window's
    static uint8_t rgba[SIZE * SIZE * 4];
    GlBackend::readWindow(SIZE, SIZE, rgba);
    const uint8_t* p = rgba + (static_cast<size_t>(SIZE - 1 - y) * SIZE + x) * 4;
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

void fill(GlBackend& gl, float r, float g, float b) {
    const float rgba[4] = {r, g, b, 1};
    gl.clear(rgba, 1, 0, 0xFFFFFFFF);
}

} // namespace

TEST(GlBackend, PresentSendsOnlyTheChangedAreaToAWindowThatKeptTheLastPicture) {
    test::HeadlessGl::ensure();
    GlBackend gl;
    gl.configureBackBuffer(16, 16, 0, false);
    gl.setRenderTarget(TextureId{}, false, 0);
    fill(gl, 1, 0, 0);
    gl.present(0, 0, nullptr);
    // All of it turns blue, but the caller says only the middle changed.
    fill(gl, 0, 0, 1);
    const ScissorBox middle{true, 4, 4, 4, 4};
    gl.present(0, 0, &middle);
    EXPECT_EQ(windowPixel(5, 5), 0x0000FFu);
    EXPECT_EQ(windowPixel(7, 7), 0x0000FFu);
    EXPECT_EQ(windowPixel(8, 8), 0xFF0000u);
    EXPECT_EQ(windowPixel(1, 12), 0xFF0000u);
}

TEST(GlBackend, PresentSendsTheWholePictureWhenTheWindowMayHoldAnother) {
    const std::function<void(GlBackend&)> spoilers[] = {
        [](GlBackend&) { GlBackend::clearWindow(128, 128, 0x00FF00); },
        [](GlBackend&) { GlBackend::noteForeignDrawing(); },
        [](GlBackend& gl) {
            // Another place in the window.
            gl.present(2, 0, nullptr);
        },
        [](GlBackend& gl) {
            // Another back buffer, maybe under the same names.
            gl.configureBackBuffer(16, 16, 0, false);
            gl.setRenderTarget(TextureId{}, false, 0);
        },
        [](GlBackend&) {
            // Another backend presented last.
            GlBackend other;
            other.configureBackBuffer(16, 16, 0, false);
            other.setRenderTarget(TextureId{}, false, 0);
            fill(other, 1, 1, 1);
            other.present(0, 0, nullptr);
        },
    };
    for (size_t i = 0; i < std::size(spoilers); ++i) {
        SCOPED_TRACE(i);
        test::HeadlessGl::ensure();
        GlBackend gl;
        gl.configureBackBuffer(16, 16, 0, false);
        gl.setRenderTarget(TextureId{}, false, 0);
        fill(gl, 1, 0, 0);
        gl.present(0, 0, nullptr);
        spoilers[i](gl);
        fill(gl, 0, 0, 1);
        const ScissorBox middle{true, 4, 4, 4, 4};
        gl.present(0, 0, &middle);
        EXPECT_EQ(windowPixel(5, 5), 0x0000FFu);
        EXPECT_EQ(windowPixel(12, 12), 0x0000FFu);
    }
}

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

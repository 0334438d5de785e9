/*
 * Checks two static decisions behind sending parts of a window through shared memory: whether it
 * may be used at all, and which part of an area lies inside the window. Both tests walk a table of
 * plain values, so neither needs an X server or a GPU.
 */
#include "platform/runtime/ShmPresenter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using platform::runtime::ShmPresenter;

TEST(ShmPresenter, SendsAreasOnlyForASoftwareRasteriserOnX11WithSharedMemory) {
    struct Case {
        bool x11, wayland, shm;
        const char* renderer;
        const char* refusal; // null: areas are sent
    };
    // Each refused row breaks one condition alone, so the table fixes the reason text for each but
    // not which reason wins when several apply.
    const Case cases[] = {
        {true, false, true, "llvmpipe (LLVM 15.0.6, 256 bits)", nullptr},
        {true, false, true, "softpipe", nullptr},
        {true, false, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "the renderer is not a software one"},
        {true, false, true, "", "the renderer is not a software one"},
        {true, false, false, "llvmpipe (LLVM 15.0.6, 256 bits)", "the X server has no MIT-SHM"},
        {false, false, true, "llvmpipe (LLVM 15.0.6, 256 bits)", "not an X11 window"},
        // The compatibility X server of a Wayland session is not sent areas either.
        {true, true, true, "llvmpipe (LLVM 15.0.6, 256 bits)", "a Wayland session"},
    };
    for (const Case& c : cases) {
        const char* why = ShmPresenter::refusal({c.x11, c.wayland, c.shm, c.renderer});
        SCOPED_TRACE(std::string(c.renderer) + (c.x11 ? " x11" : "") + (c.wayland ? " wayland" : "") +
                     (c.shm ? " shm" : ""));
        if (c.refusal)
            EXPECT_STREQ(why, c.refusal);
        else
            EXPECT_EQ(why, nullptr);
    }
}

TEST(ShmPresenter, ClipsTheAreaToTheWindow) {
    struct Case {
        ShmPresenter::Area area;
        ShmPresenter::Area clipped;
    };
    // The window is 100 x 80. An area at -5, -6 of size 20 x 20 ends at 15, 14, and so keeps 15 x
    // 14 from the origin. One that starts beyond the right edge is moved to x 100 with width 0,
    // and a negative width also becomes 0.
    const Case cases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        {{-5, -6, 20, 20}, {0, 0, 15, 14}},
        {{90, 70, 50, 50}, {90, 70, 10, 10}},
        {{0, 0, 100, 80}, {0, 0, 100, 80}},
        {{120, 10, 5, 5}, {100, 10, 0, 5}},
        {{10, 10, -4, 5}, {10, 10, 0, 5}},
        // A width that would wrap round when added to its edge.
        {{50, 10, INT_MAX, 5}, {50, 10, 50, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area.x) + "," + std::to_string(c.area.y) + " " +
                     std::to_string(c.area.width) + "x" + std::to_string(c.area.height));
        EXPECT_EQ(ShmPresenter::clip(c.area, 100, 80), c.clipped);
    }
    // One zero side is enough to be empty: the height here is still 5.
    EXPECT_TRUE(ShmPresenter::clip({120, 10, 5, 5}, 100, 80).empty());
}

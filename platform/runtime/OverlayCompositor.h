#pragma once

#include "platform/display3D/GlBackend.h"
#include "platform/geom/Rectangle.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::display {
class DisplayObject;
class DisplayObjectContainer;
class Stage;
} // namespace platform::display

namespace platform::text {
class TextField;
}

namespace platform::runtime {

// Draws the classic display list (the native stage's children) with Cairo into
// a window-sized picture and lays it over the frame the GPU scene presented.
//
// Only what changed is drawn again and uploaded: each frame the visible objects
// are listed with their placement and, for text fields, their revision; the
// area of the entries that differ from last frame's is cleared, redrawn and
// sent to the texture. Other objects (shapes, bitmaps) cannot tell their
// changes, so their area is redrawn every frame. While the list shows nothing
// no GL call is made at all. The focused field's caret blinks from here.
class OverlayCompositor {
  public:
    OverlayCompositor();
    ~OverlayCompositor();
    OverlayCompositor(const OverlayCompositor&) = delete;
    OverlayCompositor& operator=(const OverlayCompositor&) = delete;

    // Composites over the window's framebuffer through the GL backend's window
    // layer (the GL context must be current).
    void render(display::Stage& stage, int drawableWidth, int drawableHeight, double nowMs);
    // The two halves of render(). update() lists what shows and redraws on the
    // CPU what changed; true when the picture differs from the last one (what
    // shows moved, changed, came or went; a new size). composite() then lays
    // the picture over the window's framebuffer.
    bool update(display::Stage& stage, int drawableWidth, int drawableHeight, double nowMs);
    void composite(int drawableWidth, int drawableHeight);

    struct Stats {
        uint64_t frames = 0;      // frames that made GL calls
        uint64_t uploads = 0;     // texture uploads
        uint64_t pixelsDrawn = 0; // pixels redrawn and uploaded
    };
    const Stats& stats() const { return mStats; }

    static constexpr double BLINK_MS = 530;

  private:
    struct Entry {
        const void* object;
        double m[6];
        double alpha;
        uint64_t revision;
        geom::Rectangle bounds; // device pixels
    };
    void collect(const display::DisplayObjectContainer& container, const double parent[6], double alpha);
    void blink(display::Stage& stage, double nowMs);

    std::vector<Entry> mEntries;
    std::vector<Entry> mPrevious;
    uint64_t mFrame = 0;

    cairo_surface_t* mSurface = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    // Device pixels of what shows, as the last update() found it.
    geom::Rectangle mContent;
    // Picture areas redrawn on the CPU but not yet sent to the texture.
    geom::Rectangle mPendingUpload;

    std::unique_ptr<display3d::GlBackend::WindowLayer> mLayer;
    int mLayerWidth = 0;
    int mLayerHeight = 0;
    bool mGlFailed = false;

    std::weak_ptr<text::TextField> mBlinkField;
    uint64_t mBlinkRevision = 0;
    double mBlinkEpoch = 0;

    Stats mStats;
};

} // namespace platform::runtime

#pragma once

#include "scene/display/Sprite.h"
#include "scene/events/Forward.h"

#include <cstdint>
#include <memory>
#include <string>

namespace scene::core {

// The driver's small statistics panel: frames per second, memory in megabytes
// and the draw calls of the last frame, measured while it is on a stage and
// refreshed about twice a second. Only the driver makes it. It is drawn opaque
// on a black background.
//
// FIXME: the three lines are kept as text() until the bitmap-font text field
// exists to show them; only the background is drawn for now.
class StatsDisplay : public display::Sprite {
  public:
    static constexpr double UPDATE_INTERVAL = 0.5;

    // Children are added once the panel is owned (their "added" event bubbles).
    static std::shared_ptr<StatsDisplay> create();
    StatsDisplay();
    ~StatsDisplay() override;

    // Recomputes the figures and rewrites the text.
    void update();
    // Starts a batch of its own.
    void render(RenderSupport& support, double parentAlpha) override;

    int32_t drawCount() const { return mDrawCount; }
    void setDrawCount(int32_t value) { mDrawCount = value; }
    double fps() const { return mFps; }
    void setFps(double value) { mFps = value; }
    double memory() const { return mMemory; }
    void setMemory(double value) { mMemory = value; }
    const std::string& text() const { return mText; }

  private:
    void onAddedToStage();
    void onRemovedFromStage();
    void onEnterFrame(const events::EventPtr& event);

    std::shared_ptr<display::Quad> mBackground;
    std::string mText;
    int32_t mFrameCount = 0;
    double mTotalTime = 0.0;
    double mFps = 0.0;
    double mMemory = 0.0;
    int32_t mDrawCount = 0;
    platform::lang::FunctionPtr mEnterFrameHandler;
};

} // namespace scene::core

#pragma once

#include "scene/display/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace scene::display {
class Quad;
}
namespace scene::text {
class TextField;
}

namespace scene::core {

// The driver's statistics overlay: frames per second, memory in megabytes and
// the draw calls of the last frame, in the mini font on a black box. It counts
// frames itself while on a stage and rewrites its text twice a second; the
// driver writes the draw count after every frame. It is drawn opaque, over
// whatever lies below it.
class StatsDisplay : public display::Sprite {
  public:
    // Seconds of frame time between two refreshes of the text.
    static constexpr double UPDATE_INTERVAL = 0.5;

    // Display objects gain children only once they are owned.
    static std::shared_ptr<StatsDisplay> create();
    ~StatsDisplay() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    // Measures again and rewrites the text.
    void update();

    int32_t drawCount() const { return mDrawCount; }
    void setDrawCount(int32_t value) { mDrawCount = value; }
    double fps() const { return mFps; }
    void setFps(double value) { mFps = value; }
    double memory() const { return mMemory; }
    void setMemory(double value) { mMemory = value; }

    // A figure as shown: one decimal below 100, none from 100 on.
    static std::string formatFigure(double value);

    void render(RenderSupport& support, double parentAlpha) override;

    const std::shared_ptr<text::TextField>& textField() const { return mTextField; }

  private:
    StatsDisplay();
    void onAddedToStage();
    void onRemovedFromStage();
    void onEnterFrame(const events::EventPtr& event);

    std::shared_ptr<display::Quad> mBackground;
    std::shared_ptr<text::TextField> mTextField;
    int32_t mFrameCount = 0;
    double mTotalTime = 0.0;
    double mFps = 0.0;
    double mMemory = 0.0;
    int32_t mDrawCount = 0;
    platform::lang::FunctionPtr mEnterFrameListener;
};

} // namespace scene::core

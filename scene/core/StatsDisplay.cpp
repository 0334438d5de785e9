/*
 * Measures frame rate, memory and draw calls while the panel is on a stage and keeps them as text.
 * Being added to a stage starts the frame listener and zeroes the totals; each frame adds its time
 * and count, and update() runs once the interval is exceeded. The draw count is not measured here:
 * it must be set from outside, and update() uses the last value given.
 */
#include "scene/core/StatsDisplay.h"

#include "platform/lang/Function.h"
#include "platform/lang/NumberFormat.h"
#include "platform/system/System.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Quad.h"
#include "scene/events/EnterFrameEvent.h"
#include "scene/events/Event.h"

namespace scene::core {

using platform::lang::Function;
using scene::events::Event;

namespace {
// One decimal below 100, none from there on.
std::string figure(double value) {
    // The decimals are chosen before rounding, so 99.97 still reads "100.0" while 100 reads "100".
    return platform::lang::NumberFormat::toFixed(value, value < 100 ? 1 : 0);
}
} // namespace

std::shared_ptr<StatsDisplay> StatsDisplay::create() {
    auto display = std::make_shared<StatsDisplay>();
    display->addChild(display->mBackground);
    return display;
}

StatsDisplay::StatsDisplay() : mBackground(std::make_shared<display::Quad>(50, 25, 0x000000)) {
    setBlendMode("none");
    // Kept in a member because removal on leaving the stage must name the same function object
    // that was added.
    mEnterFrameHandler = Function::bind(this, &StatsDisplay::onEnterFrame);
    addEventListener(Event::ADDED_TO_STAGE, Function::bind(this, &StatsDisplay::onAddedToStage));
    addEventListener(Event::REMOVED_FROM_STAGE, Function::bind(this, &StatsDisplay::onRemovedFromStage));
}

StatsDisplay::~StatsDisplay() = default;

void StatsDisplay::onAddedToStage() {
    addEventListener(Event::ENTER_FRAME, mEnterFrameHandler);
    mTotalTime = 0;
    mFrameCount = 0;
    update();
}

void StatsDisplay::onRemovedFromStage() {
    removeEventListener(Event::ENTER_FRAME, mEnterFrameHandler);
}

void StatsDisplay::onEnterFrame(const events::EventPtr& event) {
    mTotalTime += static_cast<events::EnterFrameEvent&>(*event).passedTime();
    ++mFrameCount;
    // The comparison is strict: with frames of 0.125 seconds the fourth reaches exactly 0.5 and
    // waits, the fifth gives 5 / 0.625 = 8 frames per second. The totals are zeroed only after
    // update() has used them.
    if (mTotalTime > UPDATE_INTERVAL) {
        update();
        mFrameCount = 0;
        mTotalTime = 0;
    }
}

void StatsDisplay::update() {
    mFps = mTotalTime > 0 ? mFrameCount / mTotalTime : 0;
    mMemory = platform::system::System::totalMemoryNumber() * 0.000000954;
    // The periodic refresh leaves out the two draws of the panel itself.
    const int32_t draws = mTotalTime > 0 ? mDrawCount - 2 : mDrawCount;
    mText = "FPS: " + figure(mFps) + "\nMEM: " + figure(mMemory) + "\nDRW: " + std::to_string(draws);
}

void StatsDisplay::render(RenderSupport& support, double parentAlpha) {
    support.finishQuadBatch();
    Sprite::render(support, parentAlpha);
}

} // namespace scene::core

#include "scene/core/StatsDisplay.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/NumberFormat.h"
#include "platform/system/System.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/BlendMode.h"
#include "scene/display/Quad.h"
#include "scene/events/EnterFrameEvent.h"
#include "scene/events/Event.h"
#include "scene/text/BitmapFont.h"
#include "scene/text/TextField.h"
#include "scene/utils/HAlign.h"
#include "scene/utils/VAlign.h"

namespace scene::core {

StatsDisplay::StatsDisplay() {
    mBackground = std::make_shared<display::Quad>(50, 25, 0x000000);
    mTextField = std::make_shared<text::TextField>(48, 25, "", text::BitmapFont::MINI,
                                                   text::BitmapFont::NATIVE_SIZE, 0xFFFFFF);
    mTextField->setX(2);
    mTextField->setHAlign(utils::HAlign::LEFT);
    mTextField->setVAlign(utils::VAlign::TOP);
    setBlendMode(display::BlendMode::NONE);

    mEnterFrameListener = platform::lang::Function::bind(this, &StatsDisplay::onEnterFrame);
    addEventListener(events::Event::ADDED_TO_STAGE,
                     platform::lang::Function::bind(this, &StatsDisplay::onAddedToStage));
    addEventListener(events::Event::REMOVED_FROM_STAGE,
                     platform::lang::Function::bind(this, &StatsDisplay::onRemovedFromStage));
}

std::shared_ptr<StatsDisplay> StatsDisplay::create() {
    std::shared_ptr<StatsDisplay> display(new StatsDisplay());
    display->addChild(display->mBackground);
    display->addChild(display->mTextField);
    return display;
}

StatsDisplay::~StatsDisplay() = default;

platform::lang::ClassInfo& StatsDisplay::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.core::StatsDisplay", &display::Sprite::staticClassInfo());
    return info;
}

void StatsDisplay::onAddedToStage() {
    addEventListener(events::Event::ENTER_FRAME, mEnterFrameListener);
    mTotalTime = 0;
    mFrameCount = 0;
    update();
}

void StatsDisplay::onRemovedFromStage() {
    removeEventListener(events::Event::ENTER_FRAME, mEnterFrameListener);
}

void StatsDisplay::onEnterFrame(const events::EventPtr& event) {
    const auto* enterFrame = dynamic_cast<const events::EnterFrameEvent*>(event.get());
    mTotalTime += enterFrame ? enterFrame->passedTime() : 0.0;
    mFrameCount += 1;
    if (mTotalTime > UPDATE_INTERVAL) {
        update();
        mFrameCount = 0;
        mTotalTime = 0;
    }
}

std::string StatsDisplay::formatFigure(double value) {
    return platform::lang::NumberFormat::toFixed(value, value < 100 ? 1 : 0);
}

void StatsDisplay::update() {
    mFps = mTotalTime > 0 ? mFrameCount / mTotalTime : 0;
    mMemory = platform::system::System::totalMemoryNumber() * 0.000000954;
    // The display's own two draw calls are left out of a frame's count.
    const int32_t drawFigure = mTotalTime > 0 ? mDrawCount - 2 : mDrawCount;
    mTextField->setText("FPS: " + formatFigure(mFps) + "\nMEM: " + formatFigure(mMemory) +
                        "\nDRW: " + std::to_string(drawFigure));
}

void StatsDisplay::render(RenderSupport& support, double parentAlpha) {
    // Its quads start a batch of their own, after everything drawn before.
    support.finishQuadBatch();
    Sprite::render(support, parentAlpha);
}

} // namespace scene::core

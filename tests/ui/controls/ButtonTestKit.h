#pragma once

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "support/ListenerSpy.h"
#include "support/ManualRuntime.h"
#include "ui/UiTestKit.h"
#include "ui/core/IFocusManager.h"
#include "ui/core/ITextRenderer.h"
#include "ui/core/UIControl.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui_test {

// A label renderer whose text measures 15 per character by 20, with its
// baseline at 15. Properties set by name ("tag", "color") are logged.
class FixedTextRenderer : public ui::core::UIControl, public ui::core::ITextRenderer {
  public:
    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("ui_test::FixedTextRenderer", &UIControl::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        for (const char* name : {"tag", "color"})
            info.addProperty(
                name, [](const platform::lang::NativeObject&) { return platform::lang::Value(); },
                [name](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                    static_cast<FixedTextRenderer&>(o).assigned.push_back(std::string(name) + "=" +
                                                                          v.toString());
                });
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    static platform::lang::FunctionPtr factory() {
        return platform::lang::Function::make(
            0, [](auto) { return platform::lang::Value(std::make_shared<FixedTextRenderer>()); });
    }

    std::optional<std::string> text() const override { return mText; }
    void setText(std::optional<std::string> value) override {
        mText = std::move(value);
        invalidate(INVALIDATION_FLAG_DATA);
    }
    bool wordWrap() const override { return false; }
    void setWordWrap(bool) override {}
    double baseline() const override { return 15; }
    platform::geom::Point& measureText(platform::geom::Point& result) override {
        const double chars = mText ? static_cast<double>(mText->size()) : 0;
        result.setTo(chars * 15, chars > 0 ? 20 : 0);
        return result;
    }

    std::vector<std::string> assigned;

  protected:
    void draw() override {
        platform::geom::Point size;
        measureText(size);
        setSizeInternal(size.x, size.y, false);
    }

  private:
    std::optional<std::string> mText;
};

// Stands in for the focus manager: a button takes keys only while it has one.
class StandInFocusManager : public ui::core::IFocusManager {
  public:
    bool isEnabled() const override { return true; }
    void setIsEnabled(bool) override {}
    std::shared_ptr<ui::core::UIControl> focus() const override { return mFocus.lock(); }
    void setFocus(const std::shared_ptr<ui::core::UIControl>& value) override {
        auto old = mFocus.lock();
        if (old == value) return;
        mFocus = value;
        if (old) old->dispatchEventWith("focusOut");
        if (value) value->dispatchEventWith("focusIn");
    }
    scene::display::DisplayObjectContainer* root() const override { return nullptr; }

  private:
    std::weak_ptr<ui::core::UIControl> mFocus;
};

// A stage of a current (recording) driver on a manual clock, with its touch
// processor: touches, frames and the clock are moved by hand.
class ButtonScene {
  public:
    scene::display::Stage& stage() const { return scene.stage(); }
    const std::shared_ptr<scene::events::TouchProcessor>& touches() const {
        return scene.recording.driver->touchProcessor();
    }
    // One input, delivered in a pass of its own.
    void touch(int id, std::string_view phase, double x, double y) const {
        touches()->enqueue(id, phase, x, y);
        touches()->advanceTime(1.0 / 60);
    }
    // One frame: "enterFrame" to the stage's listeners, then validation.
    void frame() const {
        stage().advanceTime(1.0 / 60);
        scene.frame();
    }
    // Milliseconds on the runtime clock.
    void wait(double ms) { runtime.advanceTime(ms); }

    test::ManualRuntime runtime;
    UiScene scene;
};

// A coloured quad of the given size, for skins and icons.
inline std::shared_ptr<scene::display::Quad> box(double width, double height, uint32_t color = 0xFFFFFF) {
    return std::make_shared<scene::display::Quad>(width, height, color);
}

} // namespace ui_test

#pragma once

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "support/ListenerSpy.h"
#include "ui/controls/ButtonTestKit.h"
#include "ui/controls/IDirectionalScrollBar.h"
#include "ui/controls/ScrollContainer.h"
#include "ui/controls/Scroller.h"
#include "ui/controls/supportClasses/IViewPort.h"
#include "ui/core/UIControl.h"
#include "ui/events/UIEventType.h"
#include "ui/system/DeviceCapabilities.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ui_test {

// A view port whose content has a size the test sets; it may grow by a step at
// every validation, like content that answers its own bounds.
class StubViewPort : public ui::core::UIControl, public ui::controls::supportclasses::IViewPort {
  public:
    StubViewPort(double width, double height) : contentWidth(width), contentHeight(height) {}

    double visibleWidth() const override {
        return std::isnan(explicitVisibleWidth) ? actualWidth : explicitVisibleWidth;
    }
    void setVisibleWidth(double value) override {
        explicitVisibleWidth = value;
        invalidate(INVALIDATION_FLAG_SIZE);
    }
    double minVisibleWidth() const override { return minVisibleW; }
    void setMinVisibleWidth(double value) override { minVisibleW = value; }
    double maxVisibleWidth() const override { return maxVisibleW; }
    void setMaxVisibleWidth(double value) override { maxVisibleW = value; }
    double visibleHeight() const override {
        return std::isnan(explicitVisibleHeight) ? actualHeight : explicitVisibleHeight;
    }
    void setVisibleHeight(double value) override {
        explicitVisibleHeight = value;
        invalidate(INVALIDATION_FLAG_SIZE);
    }
    double minVisibleHeight() const override { return minVisibleH; }
    void setMinVisibleHeight(double value) override { minVisibleH = value; }
    double maxVisibleHeight() const override { return maxVisibleH; }
    void setMaxVisibleHeight(double value) override { maxVisibleH = value; }
    double contentX() const override { return 0; }
    double contentY() const override { return 0; }
    double horizontalScrollPosition() const override { return scrollX; }
    void setHorizontalScrollPosition(double value) override { scrollX = value; }
    double verticalScrollPosition() const override { return scrollY; }
    void setVerticalScrollPosition(double value) override { scrollY = value; }
    double horizontalScrollStep() const override { return 10; }
    double verticalScrollStep() const override { return 10; }

    // Changes the content size now and says so, as a view port does.
    void resizeContent(double width, double height) {
        contentWidth = width;
        contentHeight = height;
        invalidate(INVALIDATION_FLAG_SIZE);
    }

    double contentWidth;
    double contentHeight;
    double growth = 0;
    int draws = 0;
    double explicitVisibleWidth = std::numeric_limits<double>::quiet_NaN();
    double explicitVisibleHeight = std::numeric_limits<double>::quiet_NaN();
    double minVisibleW = 0, maxVisibleW = 0, minVisibleH = 0, maxVisibleH = 0;
    double scrollX = 0, scrollY = 0;

  protected:
    void draw() override {
        ++draws;
        contentHeight += growth;
        setSizeInternal(contentWidth, contentHeight, false);
    }
};

// A scroll bar of a fixed thickness that records what the scroller writes.
class StubScrollBar : public ui::core::UIControl, public ui::controls::IDirectionalScrollBar {
  public:
    static constexpr double THICKNESS = 12;

    StubScrollBar() { setIsQuickHitAreaEnabled(true); }

    static platform::lang::FunctionPtr factory() {
        return platform::lang::Function::make(
            0, [](auto) { return platform::lang::Value(std::make_shared<StubScrollBar>()); });
    }

    double minimum() const override { return min; }
    void setMinimum(double value) override { min = value; }
    double maximum() const override { return max; }
    void setMaximum(double value) override { max = value; }
    double value() const override { return val; }
    void setValue(double value) override { val = value; }
    double step() const override { return stepValue; }
    void setStep(double value) override { stepValue = value; }
    double page() const override { return pageValue; }
    void setPage(double value) override { pageValue = value; }
    const std::string& direction() const override { return dir; }
    void setDirection(std::string_view value) override { dir = value; }

    double min = 0, max = 0, val = 0, stepValue = 0, pageValue = 0;
    std::string dir;

  protected:
    void draw() override {
        const bool vertical = dir == "vertical";
        setSizeInternal(std::isnan(explicitWidth) ? (vertical ? THICKNESS : 0) : explicitWidth,
                        std::isnan(explicitHeight) ? (vertical ? 0 : THICKNESS) : explicitHeight, false);
    }
};

// A scroller whose inner state the tests may read and whose protected steps
// they may call.
class OpenScroller : public ui::controls::Scroller {
  public:
    using Scroller::_bottomViewPortOffset;
    using Scroller::_hasHorizontalScrollBar;
    using Scroller::_hasVerticalScrollBar;
    using Scroller::_horizontalAutoScrollTween;
    using Scroller::_isDraggingVertically;
    using Scroller::_leftViewPortOffset;
    using Scroller::_rightViewPortOffset;
    using Scroller::_targetVerticalScrollPosition;
    using Scroller::_topViewPortOffset;
    using Scroller::_verticalAutoScrollTween;
    using Scroller::_verticalScrollBarHideTween;
    using Scroller::calculateThrowDistance;
    using Scroller::isInvalid;
    using Scroller::refreshVerticalAutoScrollTweenEndRatio;
    using Scroller::throwTo;
    using Scroller::throwVertically;
};

// A stage with a manual clock and touches, at 100 dots per inch, so that the
// minimum drag distance of 0.04 inch is 4 units. frame() is one frame of 60 a
// second: the clock moves, queued touches are delivered, "enterFrame" reaches
// the scene, tweens advance and the validation queue runs.
class ScrollScene : public ButtonScene {
  public:
    ScrollScene() {
        mOldDpi = ui::system::DeviceCapabilities::dpi();
        ui::system::DeviceCapabilities::setDpi(100);
    }
    ~ScrollScene() { ui::system::DeviceCapabilities::setDpi(mOldDpi); }

    void frame() {
        mClock += 1000.0 / 60;
        const double next = std::floor(mClock);
        runtime.advanceTime(next - mAdvanced);
        mAdvanced = next;
        touches()->advanceTime(1.0 / 60);
        stage().advanceTime(1.0 / 60);
        scene.frame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    // Queues one input for the next frame and runs that frame.
    void input(int id, std::string_view phase, double x, double y) {
        touches()->enqueue(id, phase, x, y);
        frame();
    }

  private:
    int32_t mOldDpi = 0;
    double mClock = 0;
    double mAdvanced = 0;
};

// The names of the scroller's own events, recorded by a spy in order.
inline void spyOnScrollEvents(scene::display::DisplayObject& scroller, test::ListenerSpy& spy) {
    for (const char* type : {"beginInteraction", "endInteraction", "scrollStart", "scrollComplete"})
        scroller.addEventListener(type, spy.listener(type));
}

} // namespace ui_test

/*
 * Declares a scroll bar whose state is a value, its range, a step and a page, and whose parts are
 * a thumb button and a track quad. Range, page and direction arrive through the
 * IDirectionalScrollBar overrides, while the thumb is shaped by a factory, a custom name and a
 * property proxy. Thumb and track have a touch handler each, with one shared record of the touch
 * in the fields below them. The drawing steps are protected and virtual, so a subclass can replace
 * one of them without rewriting draw().
 */
#pragma once

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "ui/controls/IDirectionalScrollBar.h"
#include "ui/core/Padded.h"
#include "ui/core/PropertyProxy.h"
#include "ui/core/UIControl.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace platform::utils {
// Declared only, since the header holds a Timer just through a shared_ptr; code that makes one or
// calls it has to include the full type.
class Timer;
}
namespace platform::events {
class Event;
}

namespace ui::controls {

class Button;

// The minimal scroll bar: a thumb button on an invisible track, without step
// buttons. The thumb's length shows the page's share of the range (shrinking
// while the value is past either end); dragging the thumb moves the value, and a
// press on the track pages towards the pressed point, repeating while it lasts.
class SimpleScrollBar : public core::UIControl,
                        public IDirectionalScrollBar,
                        public core::Padded<SimpleScrollBar> {
  public:
    static constexpr std::string_view INVALIDATION_FLAG_THUMB_FACTORY = "thumbFactory";
    static constexpr std::string_view DIRECTION_HORIZONTAL = "horizontal";
    static constexpr std::string_view DIRECTION_VERTICAL = "vertical";
    static constexpr std::string_view DEFAULT_CHILD_NAME_THUMB = "ui-simple-scroll-bar-thumb";

    // Shared by all simple scroll bars and null until something assigns it. defaultStyleProvider()
    // hands it out as it is, so a bar that asks earlier gets null.
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    // A new Button.
    static const platform::lang::FunctionPtr& defaultThumbFactory();

    SimpleScrollBar();
    ~SimpleScrollBar() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    const std::string& direction() const override { return _direction; }
    void setDirection(std::string_view value) override;
    double value() const override { return _value; }
    void setValue(double value) override;
    double minimum() const override { return _minimum; }
    void setMinimum(double value) override;
    double maximum() const override { return _maximum; }
    void setMaximum(double value) override;
    double step() const override { return _step; }
    // Only stores the number and asks for no redraw, so a new step counts from the next time it is
    // read.
    void setStep(double value) override { _step = value; }
    double page() const override { return _page; }
    void setPage(double value) override;
    void setPaddingTop(double value);
    void setPaddingRight(double value);
    void setPaddingBottom(double value);
    void setPaddingLeft(double value);
    double repeatDelay() const { return _repeatDelay; }
    void setRepeatDelay(double value);
    const platform::lang::FunctionPtr& thumbFactory() const { return _thumbFactory; }
    void setThumbFactory(platform::lang::FunctionPtr value);
    const std::string& customThumbName() const { return _customThumbName; }
    void setCustomThumbName(std::string_view value);
    // Not const, unlike the getters around it, so it can't be called on a const bar.
    const core::PropertyProxyPtr& thumbProperties();
    void setThumbProperties(const platform::lang::Value& value);

    // Plain fields: writing one neither invalidates the bar nor dispatches an event.
    bool clampToRange = false;
    bool liveDragging = true;
    bool isDragging = false;

    // The thumb and the track (for tests and skins).
    const std::shared_ptr<Button>& thumbButton() const { return thumb; }
    const std::shared_ptr<scene::display::Quad>& trackQuad() const { return track; }

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void initialize() override;
    void draw() override;

    virtual bool autoSizeIfNeeded();
    virtual void createThumb();
    virtual void refreshThumbStyles();
    virtual void layout();
    virtual double locationToValue(const platform::geom::Point& location);
    virtual void adjustPage();
    virtual void startRepeatTimer(platform::lang::FunctionPtr action);
    virtual void thumbProperties_onChange(const core::PropertyProxyPtr& proxy, const std::string& name);
    virtual void removedFromStageHandler(const scene::events::EventPtr& event);
    virtual void track_touchHandler(const scene::events::EventPtr& event);
    virtual void thumb_touchHandler(const scene::events::EventPtr& event);
    virtual void repeatTimer_timerHandler(const std::shared_ptr<platform::events::Event>& event);

    // One scratch point for all bars. What it holds lasts only until the next use, so copy the
    // coordinates out before calling code that may write to it.
    static platform::geom::Point HELPER_POINT;

    std::string thumbName{DEFAULT_CHILD_NAME_THUMB};
    // NaN marks a size that has not been measured yet. NaN compares unequal even to itself, so
    // test for it with std::isnan, not with ==.
    double thumbOriginalWidth = std::numeric_limits<double>::quiet_NaN();
    double thumbOriginalHeight = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<Button> thumb;
    std::shared_ptr<scene::display::Quad> track;
    std::string _direction{DIRECTION_HORIZONTAL};
    // The range starts empty: maximum - minimum is 0 - 0, so a share such as (value - minimum) /
    // (maximum - minimum) would be 0 / 0 until a range is set.
    double _value = 0;
    double _minimum = 0;
    double _maximum = 0;
    double _step = 0;
    double _page = 0;
    platform::lang::FunctionPtr currentRepeatAction;
    std::shared_ptr<platform::utils::Timer> _repeatTimer;
    double _repeatDelay = 0.05;
    platform::lang::FunctionPtr _thumbFactory;
    std::string _customThumbName; // empty: none
    core::PropertyProxyPtr _thumbProperties;
    int32_t _touchPointID = -1;
    // Start positions are NaN until a touch sets them. Arithmetic on an unset one gives NaN again,
    // without any error to show for it.
    double _touchStartX = std::numeric_limits<double>::quiet_NaN();
    double _touchStartY = std::numeric_limits<double>::quiet_NaN();
    double _thumbStartX = std::numeric_limits<double>::quiet_NaN();
    double _thumbStartY = std::numeric_limits<double>::quiet_NaN();
    double _touchValue = std::numeric_limits<double>::quiet_NaN();

  private:
    // Takes the padding field by reference, so one routine can serve all four sides.
    void setPaddingSide(double& side, double value);

    // Handlers are kept as members so that the very same function object can be passed when a
    // listener is added and again when it is removed.
    platform::lang::FunctionPtr mThumbPropertiesChange;
    platform::lang::FunctionPtr mRemovedFromStageHandler;
    platform::lang::FunctionPtr mTrackTouchHandler;
    platform::lang::FunctionPtr mThumbTouchHandler;
    platform::lang::FunctionPtr mRepeatTimerHandler;
    platform::lang::FunctionPtr mAdjustPage;
};

using SimpleScrollBarPtr = std::shared_ptr<SimpleScrollBar>;

} // namespace ui::controls

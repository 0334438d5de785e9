/*
 * Implements a scroll bar whose thumb can be dragged and whose track pages toward the pressed
 * point, repeating while the press is held. Setters store a property and flag what became invalid;
 * draw() later rebuilds the thumb if needed, applies styles, measures and lays out. Both touch
 * handlers turn a position into a value with locationToValue() and pass it to setValue(), which
 * clamps, invalidates and notifies. They share one touch id, with -1 meaning no touch is held, so
 * a second finger cannot start another interaction. initialize() has to create the track before
 * the first draw, because layout() uses it unchecked.
 */
#include "ui/controls/SimpleScrollBar.h"

#include "platform/events/Event.h"
#include "platform/events/TimerEvent.h"
#include "platform/utils/Timer.h"
#include "scene/display/Quad.h"
#include "scene/events/Event.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "ui/controls/Button.h"
#include "ui/core/TokenList.h"
#include "ui/events/UIEventType.h"
#include "ui/utils/math/clamp.h"
#include "ui/utils/math/roundToNearest.h"

#include <algorithm>
#include <cmath>

namespace ui::controls {

using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::NativeObject;
using platform::lang::Value;
using scene::events::TouchEvent;
using scene::events::TouchPhase;

// Scratch point shared by all instances. Touch handlers fill it and read it back straight away, so
// nothing may rely on its contents across events.
platform::geom::Point SimpleScrollBar::HELPER_POINT;

const FunctionPtr& SimpleScrollBar::defaultThumbFactory() {
    static const FunctionPtr factory =
        Function::make(0, [](auto) { return Value(std::make_shared<Button>()); });
    return factory;
}

SimpleScrollBar::SimpleScrollBar() {
    // The bound handlers are kept as fields so that the same Function object can be passed when
    // adding and when removing a listener or callback.
    mThumbPropertiesChange = Function::bind(this, &SimpleScrollBar::thumbProperties_onChange);
    mRemovedFromStageHandler = Function::bind(this, &SimpleScrollBar::removedFromStageHandler);
    mTrackTouchHandler = Function::bind(this, &SimpleScrollBar::track_touchHandler);
    mThumbTouchHandler = Function::bind(this, &SimpleScrollBar::thumb_touchHandler);
    mRepeatTimerHandler = Function::bind(this, &SimpleScrollBar::repeatTimer_timerHandler);
    mAdjustPage = Function::bind(this, &SimpleScrollBar::adjustPage);
    addEventListener(scene::events::Event::REMOVED_FROM_STAGE, mRemovedFromStageHandler);
}

SimpleScrollBar::~SimpleScrollBar() {
    // The timer calls back into this object, so it is stopped and detached before the members go
    // away.
    if (_repeatTimer) {
        _repeatTimer->stop();
        _repeatTimer->removeEventListener(platform::events::TimerEvent::TIMER, mRepeatTimerHandler);
    }
}

ClassInfo& SimpleScrollBar::staticClassInfo() {
    // Built on first use, which lets other classes refer to it as a base whatever the registration
    // order.
    static ClassInfo info("ui.controls::SimpleScrollBar", &UIControl::staticClassInfo());
    return info;
}

void SimpleScrollBar::registerClass() {
    using B = SimpleScrollBar;
    ClassInfo& info = staticClassInfo();
    info.addProperty(
        "direction", [](const NativeObject& o) { return Value(static_cast<const B&>(o).direction()); },
        [](NativeObject& o, const Value& v) { static_cast<B&>(o).setDirection(v.toString()); });
    info.addProperty(
        "value", [](const NativeObject& o) { return Value(static_cast<const B&>(o).value()); },
        [](NativeObject& o, const Value& v) { static_cast<B&>(o).setValue(v.toNumber()); });
    info.addProperty(
        "minimum", [](const NativeObject& o) { return Value(static_cast<const B&>(o).minimum()); },
        [](NativeObject& o, const Value& v) { static_cast<B&>(o).setMinimum(v.toNumber()); });
    info.addProperty(
        "maximum", [](const NativeObject& o) { return Value(static_cast<const B&>(o).maximum()); },
        [](NativeObject& o, const Value& v) { static_cast<B&>(o).setMaximum(v.toNumber()); });
    info.addProperty(
        "step", [](const NativeObject& o) { return Value(static_cast<const B&>(o).step()); },
        [](NativeObject& o, const Value& v) { static_cast<B&>(o).setStep(v.toNumber()); });
    info.addProperty(
        "page", [](const NativeObject& o) { return Value(static_cast<const B&>(o).page()); },
        [](NativeObject& o, const Value& v) { static_cast<B&>(o).setPage(v.toNumber()); });
    info.property<B>("padding", &B::padding, &B::setPadding)
        .property<B>("paddingTop", &B::paddingTop, &B::setPaddingTop)
        .property<B>("paddingRight", &B::paddingRight, &B::setPaddingRight)
        .property<B>("paddingBottom", &B::paddingBottom, &B::setPaddingBottom)
        .property<B>("paddingLeft", &B::paddingLeft, &B::setPaddingLeft)
        .property<B>("repeatDelay", &B::repeatDelay, &B::setRepeatDelay)
        .property<B>("thumbFactory", &B::thumbFactory, &B::setThumbFactory);
    info.addProperty(
        "customThumbName",
        [](const NativeObject& o) { return Value(static_cast<const B&>(o).customThumbName()); },
        [](NativeObject& o, const Value& v) { static_cast<B&>(o).setCustomThumbName(v.toString()); });
    info.addProperty(
        "thumbProperties",
        [](const NativeObject& o) {
            // The getter creates the proxy on first access, so even a read through a const object
            // needs the non-const accessor.
            return Value(const_cast<B&>(static_cast<const B&>(o)).thumbProperties());
        },
        [](NativeObject& o, const Value& v) { static_cast<B&>(o).setThumbProperties(v); });
    // liveDragging and clampToRange are plain fields: writing them invalidates nothing, and
    // setValue() picks up the new setting on its next call.
    info.addProperty(
        "liveDragging", [](const NativeObject& o) { return Value(static_cast<const B&>(o).liveDragging); },
        [](NativeObject& o, const Value& v) { static_cast<B&>(o).liveDragging = v.toBoolean(); });
    info.addProperty(
        "clampToRange", [](const NativeObject& o) { return Value(static_cast<const B&>(o).clampToRange); },
        [](NativeObject& o, const Value& v) { static_cast<B&>(o).clampToRange = v.toBoolean(); });
    info.setFactory([] { return std::make_shared<B>(); });
}

// --- properties ---

void SimpleScrollBar::setDirection(std::string_view value) {
    // Any string other than DIRECTION_VERTICAL is laid out, measured and dragged as horizontal.
    if (_direction == value) return;
    _direction = value;
    invalidate(INVALIDATION_FLAG_DATA);
    // Also flags the factory, so the next draw builds a fresh thumb instead of reusing the one
    // sized for the other axis.
    invalidate(INVALIDATION_FLAG_THUMB_FACTORY);
}

void SimpleScrollBar::setValue(double value) {
    // Clamping comes before the equality test, so pushing further past an end already reached is
    // no change and sends no event. With limits 0 and 100 and a value of 100, setting 130 does
    // nothing.
    if (clampToRange) value = utils::math::clamp(value, _minimum, _maximum);
    if (_value == value) return;
    _value = value;
    invalidate(INVALIDATION_FLAG_DATA);
    // During a drag with liveDragging off the value still moves and redraws, but CHANGE is held
    // back until thumb_touchHandler() sees the touch end.
    if (liveDragging || !isDragging) dispatchEventWith(scene::events::Event::CHANGE);
}

void SimpleScrollBar::setMinimum(double value) {
    if (_minimum == value) return;
    // The current value is not clamped again here. If it now lies outside the limits, layout()
    // treats the difference as overshoot.
    _minimum = value;
    invalidate(INVALIDATION_FLAG_DATA);
}

void SimpleScrollBar::setMaximum(double value) {
    if (_maximum == value) return;
    _maximum = value;
    invalidate(INVALIDATION_FLAG_DATA);
}

void SimpleScrollBar::setPage(double value) {
    if (_page == value) return;
    _page = value;
    invalidate(INVALIDATION_FLAG_DATA);
}

// Shared by the four padding setters; side refers directly to the matching field of mPadding, so
// an unchanged side costs no redraw.
void SimpleScrollBar::setPaddingSide(double& side, double value) {
    if (side == value) return;
    side = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void SimpleScrollBar::setPaddingTop(double value) {
    setPaddingSide(mPadding.top, value);
}
void SimpleScrollBar::setPaddingRight(double value) {
    setPaddingSide(mPadding.right, value);
}
void SimpleScrollBar::setPaddingBottom(double value) {
    setPaddingSide(mPadding.bottom, value);
}
void SimpleScrollBar::setPaddingLeft(double value) {
    setPaddingSide(mPadding.left, value);
}

void SimpleScrollBar::setRepeatDelay(double value) {
    if (_repeatDelay == value) return;
    // Takes effect at the next track press, when startRepeatTimer() hands the delay to the timer;
    // a repeat already running keeps its old pace.
    _repeatDelay = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void SimpleScrollBar::setThumbFactory(FunctionPtr value) {
    if (Function::same(_thumbFactory, value)) return;
    _thumbFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_THUMB_FACTORY);
}

void SimpleScrollBar::setCustomThumbName(std::string_view value) {
    if (_customThumbName == value) return;
    _customThumbName = value;
    invalidate(INVALIDATION_FLAG_THUMB_FACTORY);
}

const core::PropertyProxyPtr& SimpleScrollBar::thumbProperties() {
    // Created lazily with the change callback attached, so later edits to single properties on the
    // returned proxy restyle the thumb.
    if (!_thumbProperties) _thumbProperties = std::make_shared<core::PropertyProxy>(mThumbPropertiesChange);
    return _thumbProperties;
}

void SimpleScrollBar::setThumbProperties(const Value& value) {
    auto proxy = value.asNative<core::PropertyProxy>();
    if (proxy && proxy == _thumbProperties) return;
    // A value that is not already a proxy is converted into one, so the field holds a proxy
    // whichever form the caller used.
    if (!proxy) proxy = core::PropertyProxy::fromObject(value);
    // The outgoing proxy is detached first; otherwise edits to an object no longer in use would
    // keep invalidating this control.
    if (_thumbProperties) _thumbProperties->removeOnChangeCallback(mThumbPropertiesChange);
    _thumbProperties = std::move(proxy);
    _thumbProperties->addOnChangeCallback(mThumbPropertiesChange);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void SimpleScrollBar::thumbProperties_onChange(const core::PropertyProxyPtr&, const std::string&) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

// --- drawing ---

void SimpleScrollBar::initialize() {
    // Keeps an existing track, so a second call adds neither another quad nor another listener.
    if (track) return;
    track = std::make_shared<scene::display::Quad>(10, 10, 0xFF00FF);
    // Invisible, but it still takes touches.
    track->setAlpha(0);
    track->addEventListener(TouchEvent::TOUCH, mTrackTouchHandler);
    // The track is added before any thumb exists, so it sits beneath the thumb and gets the
    // touches that miss it.
    addChild(track);
}

void SimpleScrollBar::draw() {
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool thumbFactoryInvalid = isInvalid(INVALIDATION_FLAG_THUMB_FACTORY);
    // The order matters: a new thumb has no styles or enabled state yet, and both must be in place
    // before it is measured. Later steps dereference thumb unchecked, so the first draw has to
    // arrive with the factory flag set.
    if (thumbFactoryInvalid) createThumb();
    if (thumbFactoryInvalid || stylesInvalid) refreshThumbStyles();
    if (dataInvalid || thumbFactoryInvalid || stateInvalid)
        thumb->setIsEnabled(_isEnabled && _minimum < _maximum);
    autoSizeIfNeeded();
    layout();
}

void SimpleScrollBar::createThumb() {
    if (thumb) {
        // Passing true disposes of the old thumb as well as detaching it.
        thumb->removeFromParent(true);
        thumb = nullptr;
    }
    const FunctionPtr& factory = _thumbFactory ? _thumbFactory : defaultThumbFactory();
    thumb = std::dynamic_pointer_cast<Button>(factory->call().asNative<scene::display::DisplayObject>());
    // The cast yields null for any other kind of display object, so a wrong factory fails here and
    // not later in layout.
    if (!thumb) throw platform::lang::TypeError("A thumb factory must return a Button.");
    thumb->styleNameList()->add(_customThumbName.empty() ? thumbName : _customThumbName);
    thumb->setIsFocusEnabled(false);
    // Keeps the pressed look while the finger slides off the thumb in the middle of a drag.
    thumb->keepDownStateOnRollOut = true;
    thumb->addEventListener(TouchEvent::TOUCH, mThumbTouchHandler);
    addChild(thumb);
}

void SimpleScrollBar::refreshThumbStyles() {
    if (_thumbProperties) _thumbProperties->applyTo(*thumb);
}

bool SimpleScrollBar::autoSizeIfNeeded() {
    // The natural size is read before layout() stretches the thumb, since width and height
    // afterwards report the laid-out size. layout() uses it for the cross axis and as the fallback
    // minimum length.
    if (std::isnan(thumbOriginalWidth) || std::isnan(thumbOriginalHeight)) {
        thumb->validate();
        thumbOriginalWidth = thumb->width();
        thumbOriginalHeight = thumb->height();
    }
    // NaN marks a dimension the caller has not set; if both are set there is nothing to measure.
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    const double range = _maximum - _minimum;
    const double adjustedPage = _page == 0 ? range / 10 : _page;
    const bool vertical = _direction == DIRECTION_VERTICAL;
    const double thumbLength = vertical ? thumbOriginalHeight : thumbOriginalWidth;
    double length = 0;
    if (range <= 0) {
        length = adjustedPage == 0 ? thumbLength : std::max(thumbLength, thumbLength * range / adjustedPage);
    }
    const double breadth = vertical ? thumbOriginalWidth : thumbOriginalHeight;
    const double measuredWidth = vertical ? breadth : length;
    const double measuredHeight = vertical ? length : breadth;
    // Padding is added to measured sizes only, as an explicit size already includes it. A vertical
    // bar with a thumb 20 wide and side paddings of 2 and 3 measures 25 wide.
    const double newWidth = needsWidth ? measuredWidth + mPadding.left + mPadding.right : explicitWidth;
    const double newHeight = needsHeight ? measuredHeight + mPadding.top + mPadding.bottom : explicitHeight;
    return setSizeInternal(newWidth, newHeight, false);
}

void SimpleScrollBar::layout() {
    // The track covers the whole control, padding included, and is sized before the early return
    // so it still fits when the thumb is hidden.
    track->setWidth(actualWidth);
    track->setHeight(actualHeight);
    const double range = _maximum - _minimum;
    thumb->setVisible(range > 0);
    if (range <= 0) return;
    thumb->validate();
    const bool vertical = _direction == DIRECTION_VERTICAL;
    const double innerHeight = actualHeight - mPadding.top - mPadding.bottom;
    const double innerWidth = actualWidth - mPadding.left - mPadding.right;
    const double inner = vertical ? innerHeight : innerWidth;
    // A zero page, or one larger than the range, counts as the full range, which makes the thumb
    // fill the track.
    const double adjustedPage = _page == 0 || _page > range ? range : _page;
    double overshoot = 0;
    if (_value > _maximum)
        overshoot = _value - _maximum;
    else if (_value < _minimum)
        overshoot = _minimum - _value;
    double leastLength;
    if (vertical) {
        thumb->setWidth(thumbOriginalWidth);
        // An explicit minimum on the thumb wins over its natural size as the shortest allowed
        // length.
        leastLength = thumb->minHeight() > 0 ? thumb->minHeight() : thumbOriginalHeight;
    } else {
        leastLength = thumb->minWidth() > 0 ? thumb->minWidth() : thumbOriginalWidth;
    }
    // A value scrolled past either end shrinks the thumb in proportion.
    double length = inner * adjustedPage / range;
    double shrink = std::min(inner - length, length);
    // The divisor works out to the page size. Continuing the example, a value 10 past the maximum
    // gives 10 / 25 = 0.4 of 50, so the thumb loses 20 and becomes 30 long.
    shrink *= overshoot / (range * length / inner);
    length -= shrink;
    if (length < leastLength) length = leastLength;
    if (vertical)
        thumb->setHeight(length);
    else
        thumb->setWidth(length);
    // Uses the thumb's actual length after the minimum was applied, so the value range maps onto
    // the space really left.
    const double travel = inner - (vertical ? thumb->height() : thumb->width());
    // An overshooting value would place the thumb outside the track, so the offset is held to the
    // travel. The inner max keeps the upper bound at zero when the thumb is longer than the track,
    // because std::clamp requires ordered bounds.
    const double offset = std::clamp(travel * (_value - _minimum) / range, 0.0, std::max(0.0, travel));
    if (vertical) {
        thumb->setX(mPadding.left + (actualWidth - mPadding.left - mPadding.right - thumb->width()) / 2);
        thumb->setY(mPadding.top + offset);
    } else {
        thumb->setHeight(thumbOriginalHeight);
        thumb->setX(mPadding.left + offset);
        thumb->setY(mPadding.top + (actualHeight - mPadding.top - mPadding.bottom - thumb->height()) / 2);
    }
    thumb->validate();
}

// Finds where the thumb's leading edge would be if it had moved as far as the touch has since it
// began, then maps that to the value range. The caller must have set the touch and thumb start
// fields first. The result is not rounded to the step.
double SimpleScrollBar::locationToValue(const platform::geom::Point& location) {
    double percentage = 0;
    if (_direction == DIRECTION_VERTICAL) {
        const double trackScrollableHeight = actualHeight - thumb->height() - mPadding.top - mPadding.bottom;
        // When the thumb fills the track the percentage stays 0, which avoids dividing by zero and
        // yields the minimum.
        if (trackScrollableHeight > 0) {
            // The thumb's start position includes the padding while the scrollable length does
            // not, so it is subtracted once here.
            const double yOffset = location.y - _touchStartY - mPadding.top;
            const double yPosition = std::min(std::max(0.0, _thumbStartY + yOffset), trackScrollableHeight);
            percentage = yPosition / trackScrollableHeight;
        }
    } else {
        const double trackScrollableWidth = actualWidth - thumb->width() - mPadding.left - mPadding.right;
        if (trackScrollableWidth > 0) {
            const double xOffset = location.x - _touchStartX - mPadding.left;
            const double xPosition = std::min(std::max(0.0, _thumbStartX + xOffset), trackScrollableWidth);
            percentage = xPosition / trackScrollableWidth;
        }
    }
    return _minimum + percentage * (_maximum - _minimum);
}

// Moves one page toward the value under the press without passing it, and does nothing once there,
// so repeats settle by themselves. With value 50, page 10, no step and a target of 23, successive
// calls give 40, 30, 23.
void SimpleScrollBar::adjustPage() {
    double newValue;
    if (_touchValue < _value)
        newValue = std::max(_touchValue, _value - _page);
    else if (_touchValue > _value)
        newValue = std::min(_touchValue, _value + _page);
    else
        return;
    // The end values skip rounding because they need not be multiples of the step. With maximum 95
    // and step 10, rounding would make the true end unreachable.
    if (_step != 0 && newValue != _maximum && newValue != _minimum)
        newValue = utils::math::roundToNearest(newValue, _step);
    setValue(newValue);
}

void SimpleScrollBar::startRepeatTimer(FunctionPtr action) {
    currentRepeatAction = std::move(action);
    // A delay of zero or less turns repeating off; the first page move has already been made by
    // the caller.
    if (_repeatDelay <= 0) return;
    if (!_repeatTimer) {
        // The delay is in seconds, the timer takes milliseconds.
        _repeatTimer = std::make_shared<platform::utils::Timer>(_repeatDelay * 1000);
        _repeatTimer->addEventListener(platform::events::TimerEvent::TIMER, mRepeatTimerHandler);
    } else {
        // Resetting restarts the tick count that repeatTimer_timerHandler() checks, so each press
        // gets the full initial pause.
        _repeatTimer->reset();
        _repeatTimer->setDelay(_repeatDelay * 1000);
    }
    _repeatTimer->start();
}

void SimpleScrollBar::repeatTimer_timerHandler(const std::shared_ptr<platform::events::Event>&) {
    // The first four ticks are skipped to tell a tap from a hold. With a delay of 0.05 seconds,
    // repeating starts after about 0.25 seconds.
    if (_repeatTimer->currentCount() < 5) return;
    if (currentRepeatAction) currentRepeatAction->call();
}

// --- touches ---

void SimpleScrollBar::removedFromStageHandler(const scene::events::EventPtr&) {
    // Once off the stage the end of the touch may not arrive, so the held touch is forgotten and
    // the repeat stopped here.
    _touchPointID = -1;
    if (_repeatTimer) _repeatTimer->stop();
}

void SimpleScrollBar::track_touchHandler(const scene::events::EventPtr& event) {
    if (!_isEnabled) {
        _touchPointID = -1;
        return;
    }
    auto* touchEvent = dynamic_cast<TouchEvent*>(event.get());
    if (!touchEvent) return;
    if (_touchPointID >= 0) {
        // While a press is held only its end matters. Moving the finger does not change the
        // target, which stays at the point first pressed.
        if (!touchEvent->getTouch(track.get(), TouchPhase::ENDED, _touchPointID)) return;
        _touchPointID = -1;
        if (_repeatTimer) _repeatTimer->stop();
        return;
    }
    scene::events::TouchPtr touch = touchEvent->getTouch(track.get(), TouchPhase::BEGAN);
    if (!touch) return;
    _touchPointID = touch->id();
    touch->getLocation(*this, HELPER_POINT);
    // Equal start values cancel out in locationToValue(), leaving the pressed position minus
    // padding. In a bar 220 high with a 50 high thumb and paddings of 10, a press at 85 gives 75
    // of 150, halfway through the range.
    _touchStartX = _thumbStartX = HELPER_POINT.x;
    _touchStartY = _thumbStartY = HELPER_POINT.y;
    _touchValue = locationToValue(HELPER_POINT);
    // The first page move happens at once; the timer only supplies the later ones.
    adjustPage();
    startRepeatTimer(mAdjustPage);
}

void SimpleScrollBar::thumb_touchHandler(const scene::events::EventPtr& event) {
    if (!_isEnabled) return;
    auto* touchEvent = dynamic_cast<TouchEvent*>(event.get());
    if (!touchEvent) return;
    if (_touchPointID >= 0) {
        // No phase is given, so one lookup by id serves both the move and the end of the held
        // touch.
        scene::events::TouchPtr touch = touchEvent->getTouch(thumb.get(), std::nullopt, _touchPointID);
        if (!touch) return;
        if (touch->phase() == TouchPhase::MOVED) {
            touch->getLocation(*this, HELPER_POINT);
            double newValue = locationToValue(HELPER_POINT);
            // Same rule as in adjustPage(): the ends are kept exact and other values snap to the
            // step.
            if (_step != 0 && newValue != _maximum && newValue != _minimum)
                newValue = utils::math::roundToNearest(newValue, _step);
            setValue(newValue);
        } else if (touch->phase() == TouchPhase::ENDED) {
            _touchPointID = -1;
            // Cleared before the events go out, so a listener that sets the value in response gets
            // its CHANGE immediately.
            isDragging = false;
            // Delivers the notification setValue() withheld during the drag. It is sent even if
            // the value ended where it began, and it precedes END_INTERACTION.
            if (!liveDragging) dispatchEventWith(scene::events::Event::CHANGE);
            dispatchEventWith(events::UIEventType::END_INTERACTION);
        }
        return;
    }
    scene::events::TouchPtr touch = touchEvent->getTouch(thumb.get(), TouchPhase::BEGAN);
    if (!touch) return;
    touch->getLocation(*this, HELPER_POINT);
    _touchPointID = touch->id();
    // Positions are recorded once at the start and each move is measured from them, so rounding to
    // the step does not build up drift and the thumb keeps its offset under the finger.
    _thumbStartX = thumb->x();
    _thumbStartY = thumb->y();
    _touchStartX = HELPER_POINT.x;
    _touchStartY = HELPER_POINT.y;
    isDragging = true;
    dispatchEventWith(events::UIEventType::BEGIN_INTERACTION);
}

} // namespace ui::controls

/*
 * Runs an on/off switch made of a thumb, one or two tracks and two labels. Setters store a value
 * and raise an invalidation flag; draw() reads the flags, rebuilds or restyles the parts concerned
 * and then places the thumb, at once or by a tween. Taps, thumb drags and the space key end in
 * setSelectionWithAnimation, which goes through setIsSelected. Touch and key handling share
 * _touchPointID, where -1 means that nothing is held.
 */
#include "ui/controls/ToggleSwitch.h"

#include "platform/lang/Error.h"
#include "scene/animation/Juggler.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/KeyboardEvent.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "scene/utils/SystemUtil.h"
#include "ui/controls/ControlSetters.h"
#include "ui/core/ITextRenderer.h"
#include "ui/system/DeviceCapabilities.h"

#include <algorithm>
#include <cmath>

namespace ui::controls {

using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::Value;
using scene::events::Event;
using scene::events::TouchEvent;
using scene::events::TouchPhase;

namespace {

// Shared by every switch for touch positions.
platform::geom::Point HELPER_POINT;

constexpr double MINIMUM_DRAG_DISTANCE = 0.04;
using namespace setters;

} // namespace

// Each handler is bound once and kept, because removing a listener or a bag's callback takes the
// same object that was added. They are bound to this, so whatever outlives the switch has to let
// go of them.
ToggleSwitch::ToggleSwitch() {
    mChildPropertiesChange = Function::bind(this, &ToggleSwitch::childProperties_onChange);
    mTouchHandler = Function::bind(this, &ToggleSwitch::toggleSwitch_touchHandler);
    mThumbTouchHandler = Function::bind(this, &ToggleSwitch::thumb_touchHandler);
    mRemovedFromStageHandler = Function::bind(this, &ToggleSwitch::toggleSwitch_removedFromStageHandler);
    mKeyDownHandler = Function::bind(this, &ToggleSwitch::stage_keyDownHandler);
    mKeyUpHandler = Function::bind(this, &ToggleSwitch::stage_keyUpHandler);
    mTweenUpdate = Function::bind(this, &ToggleSwitch::selectionTween_onUpdate);
    mTweenComplete = Function::bind(this, &ToggleSwitch::selectionTween_onComplete);
    addEventListener(TouchEvent::TOUCH, mTouchHandler);
    addEventListener(Event::REMOVED_FROM_STAGE, mRemovedFromStageHandler);
}

// The stage and the juggler can outlive the switch and would call handlers bound to a destroyed
// object, so both are told to let go here.
ToggleSwitch::~ToggleSwitch() {
    removeKeyListeners();
    if (_toggleTween)
        if (auto* juggler = scene::core::CurrentDriver::juggler()) juggler->remove(_toggleTween);
}

// Built at the first call, with UIControl's info made first as its parent.
ClassInfo& ToggleSwitch::staticClassInfo() {
    static ClassInfo info("ui.controls::ToggleSwitch", &UIControl::staticClassInfo());
    return info;
}

void ToggleSwitch::registerClass() {
    using T = ToggleSwitch;
    ClassInfo& info = staticClassInfo();
    info.property<T>("isSelected", &T::isSelected, &T::setIsSelected)
        .property<T>("paddingLeft", &T::paddingLeft, &T::setPaddingLeft)
        .property<T>("paddingRight", &T::paddingRight, &T::setPaddingRight)
        .property<T>("showLabels", &T::showLabels, &T::setShowLabels)
        .property<T>("showThumb", &T::showThumb, &T::setShowThumb)
        .property<T>("toggleDuration", &T::toggleDuration, &T::setToggleDuration);
}

// --- properties ---

void ToggleSwitch::setPaddingRight(double value) {
    // The setters share this pattern: an equal value returns before any flag is raised, so
    // repeating a setting costs no redraw.
    if (_paddingRight == value) return;
    _paddingRight = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ToggleSwitch::setPaddingLeft(double value) {
    if (_paddingLeft == value) return;
    _paddingLeft = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ToggleSwitch::setShowLabels(bool value) {
    if (_showLabels == value) return;
    _showLabels = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ToggleSwitch::setShowThumb(bool value) {
    if (_showThumb == value) return;
    _showThumb = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ToggleSwitch::setTrackLayoutMode(std::string_view value) {
    if (_trackLayoutMode == value) return;
    _trackLayoutMode = value;
    // Raises the layout flag, not the styles flag, because the mode decides whether an off track
    // exists, and draw() rebuilds that track on this flag.
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void ToggleSwitch::setLabelAlign(std::string_view value) {
    if (_labelAlign == value) return;
    _labelAlign = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Functions are compared by pointer, so a new function object with the same body still counts as a
// change. The flag raised rebuilds both labels, whichever field was changed.
void ToggleSwitch::setTextFactory(FunctionPtr& field, FunctionPtr value) {
    if (field == value) return;
    field = std::move(value);
    invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
}

// Made at the first read with the change callback already attached, so a later write into the bag
// restyles the switch.
core::PropertyProxyPtr ToggleSwitch::labelProxy(core::PropertyProxyPtr& field) {
    if (!field) field = std::make_shared<core::PropertyProxy>(mChildPropertiesChange);
    return field;
}

// A value that already is a bag is used as it is and shared with the caller; other values go
// through fromObject.
void ToggleSwitch::setLabelProxy(core::PropertyProxyPtr& field, const Value& value) {
    auto proxy = value.asNative<core::PropertyProxy>();
    if (!proxy) proxy = core::PropertyProxy::fromObject(value);
    // Remove before add: when the same bag is set again, the other order would end with its
    // callback taken off. The old bag must lose the callback in any case, or later writes to it
    // would still restyle this switch.
    if (field) field->removeOnChangeCallback(mChildPropertiesChange);
    field = std::move(proxy);
    field->addOnChangeCallback(mChildPropertiesChange);
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Differs from setLabelProxy in two ways: setting the bag already in place does nothing, and a
// null or otherwise false value gives a new empty bag, so the field is not null afterwards.
void ToggleSwitch::setPartProxy(core::PropertyProxyPtr& field, const Value& value) {
    auto proxy = value.asNative<core::PropertyProxy>();
    if (proxy && proxy == field) return;
    if (!value.toBoolean())
        proxy = std::make_shared<core::PropertyProxy>();
    else if (!proxy)
        proxy = core::PropertyProxy::fromObject(value);
    if (field) field->removeOnChangeCallback(mChildPropertiesChange);
    field = std::move(proxy);
    field->addOnChangeCallback(mChildPropertiesChange);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ToggleSwitch::setIsSelected(bool value) {
    // Cleared before the equality check on purpose. If an animated change is still waiting to be
    // drawn and code sets the same value again, the thumb jumps instead of sliding.
    _animateSelectionChange = false;
    if (_isSelected == value) return;
    _isSelected = value;
    invalidate(INVALIDATION_FLAG_SELECTED);
    dispatchEventWith(Event::CHANGE);
}

void ToggleSwitch::setToggleThumbSelection(bool value) {
    if (_toggleThumbSelection == value) return;
    _toggleThumbSelection = value;
    // The selected flag is enough, because updateSelection is where the thumb's own selection is
    // written.
    invalidate(INVALIDATION_FLAG_SELECTED);
}

void ToggleSwitch::setOnText(std::optional<std::string> value) {
    // Null is stored as "", so going from "" to null counts as no change.
    std::string text = value.value_or("");
    if (_onText == text) return;
    _onText = std::move(text);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ToggleSwitch::setOffText(std::optional<std::string> value) {
    std::string text = value.value_or("");
    if (_offText == text) return;
    _offText = std::move(text);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ToggleSwitch::setOnTrackFactory(FunctionPtr value) {
    if (_onTrackFactory == value) return;
    _onTrackFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_ON_TRACK_FACTORY);
}

void ToggleSwitch::setCustomOnTrackName(std::optional<std::string> value) {
    if (_customOnTrackName == value) return;
    _customOnTrackName = std::move(value);
    // The name shares the factory's flag because makePart adds it while building the part. A new
    // name therefore means a new track, not a restyled one. Null falls back to the standard name,
    // whereas "" counts as a name given.
    invalidate(INVALIDATION_FLAG_ON_TRACK_FACTORY);
}

void ToggleSwitch::setOffTrackFactory(FunctionPtr value) {
    if (_offTrackFactory == value) return;
    _offTrackFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_OFF_TRACK_FACTORY);
}

void ToggleSwitch::setCustomOffTrackName(std::optional<std::string> value) {
    if (_customOffTrackName == value) return;
    _customOffTrackName = std::move(value);
    invalidate(INVALIDATION_FLAG_OFF_TRACK_FACTORY);
}

void ToggleSwitch::setThumbFactory(FunctionPtr value) {
    if (_thumbFactory == value) return;
    _thumbFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_THUMB_FACTORY);
}

void ToggleSwitch::setCustomThumbName(std::optional<std::string> value) {
    if (_customThumbName == value) return;
    _customThumbName = std::move(value);
    // As with the tracks, a new name replaces the whole thumb.
    invalidate(INVALIDATION_FLAG_THUMB_FACTORY);
}

// The flag is raised after setIsSelected because that call clears it. With an unchanged value the
// method returns early, so no animation is left waiting for some later, unrelated redraw.
void ToggleSwitch::setSelectionWithAnimation(bool isSelected) {
    if (_isSelected == isSelected) return;
    setIsSelected(isSelected);
    _animateSelectionChange = true;
}

void ToggleSwitch::childProperties_onChange(const core::PropertyProxyPtr&, const std::string&) {
    // Serves every bag of the switch: whichever one changed, the next draw() applies them again.
    invalidate(INVALIDATION_FLAG_STYLES);
}

// --- drawing ---

void ToggleSwitch::draw() {
    // The flags are read once at the top, so the steps below work from one fixed picture. Parts
    // are created first, then styled, then enabled, then measured and placed, since each stage
    // uses what the one before it left.
    const bool selectionInvalid = isInvalid(INVALIDATION_FLAG_SELECTED);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool focusInvalid = isInvalid(INVALIDATION_FLAG_FOCUS);
    const bool layoutInvalid = isInvalid(INVALIDATION_FLAG_LAYOUT);
    const bool textRendererInvalid = isInvalid(INVALIDATION_FLAG_TEXT_RENDERER);
    const bool thumbFactoryInvalid = isInvalid(INVALIDATION_FLAG_THUMB_FACTORY);
    const bool onTrackFactoryInvalid = isInvalid(INVALIDATION_FLAG_ON_TRACK_FACTORY);
    const bool offTrackFactoryInvalid = isInvalid(INVALIDATION_FLAG_OFF_TRACK_FACTORY);

    if (thumbFactoryInvalid) createThumb();
    if (onTrackFactoryInvalid) createOnTrack();
    // The layout flag counts here too: a switch to or from the on/off mode has to make or drop
    // this track.
    if (offTrackFactoryInvalid || layoutInvalid) createOffTrack();
    if (textRendererInvalid) createLabels();
    // The state flag matters to labels because a disabled switch can use a different property bag.
    if (textRendererInvalid || stylesInvalid || stateInvalid) {
        refreshOnLabelStyles();
        refreshOffLabelStyles();
    }
    if (thumbFactoryInvalid || stylesInvalid) refreshThumbStyles();
    if (onTrackFactoryInvalid || stylesInvalid) refreshOnTrackStyles();
    // The off track is null in the other layout modes, hence the test that the thumb and the on
    // track do without.
    if ((offTrackFactoryInvalid || layoutInvalid || stylesInvalid) && offTrack) refreshOffTrackStyles();
    // No null test: the thumb must have been made by the time a state change is drawn, so the
    // first draw() has to come with the factory flags raised.
    if (thumbFactoryInvalid || stateInvalid) thumb->setIsEnabled(_isEnabled);
    if (onTrackFactoryInvalid || stateInvalid) onTrack->setIsEnabled(_isEnabled);
    if ((offTrackFactoryInvalid || layoutInvalid || stateInvalid) && offTrack)
        offTrack->setIsEnabled(_isEnabled);
    if (textRendererInvalid || stateInvalid) {
        if (mOnLabelControl) mOnLabelControl->setIsEnabled(_isEnabled);
        if (mOffLabelControl) mOffLabelControl->setIsEnabled(_isEnabled);
    }
    // The call stands on the left so that it runs even when the size flag is already set; the
    // other way round, || would skip the measuring.
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    // Comes after the measuring because the thumb's target depends on actualWidth.
    if (sizeInvalid || stylesInvalid || selectionInvalid) updateSelection();
    layoutChildren();
    if (sizeInvalid || focusInvalid) refreshFocusIndicator();
}

ButtonPtr ToggleSwitch::makePart(const FunctionPtr& factory, ButtonPtr (*fallback)(),
                                 const std::optional<std::string>& customName, const std::string& name) {
    // A factory must return a Button; another result raises the coercion error before it can be
    // stored as a part.
    ButtonPtr part;
    if (factory) {
        const Value made = factory->call();
        part = made.asNative<Button>();
        if (!part) throw coercionError(made, "ui.controls.Button");
    } else {
        part = fallback();
    }
    // The custom name replaces the standard one; it is not added beside it.
    part->styleNameList()->add(customName ? *customName : name);
    // A drag often carries the pointer off the part, which should go on looking pressed meanwhile.
    part->keepDownStateOnRollOut = true;
    return part;
}

void ToggleSwitch::removePart(ButtonPtr& part) {
    // Null at the first draw, when there is nothing to replace yet.
    if (!part) return;
    part->removeFromParent(true);
    part = nullptr;
}

void ToggleSwitch::createThumb() {
    // The old thumb may be held by someone else, so it must stop reporting touches to this switch
    // before it is dropped.
    if (thumb) thumb->removeEventListener(TouchEvent::TOUCH, mThumbTouchHandler);
    removePart(thumb);
    thumb = makePart(_thumbFactory, &defaultThumbFactory, _customThumbName, thumbName);
    thumb->addEventListener(TouchEvent::TOUCH, mThumbTouchHandler);
    // Added last, which puts it above the tracks and labels already there.
    addChild(thumb);
}

void ToggleSwitch::createOnTrack() {
    removePart(onTrack);
    onTrack = makePart(_onTrackFactory, &defaultOnTrackFactory, _customOnTrackName, onTrackName);
    // Index 0 keeps the on track beneath everything else.
    addChildAt(onTrack, 0);
}

void ToggleSwitch::createOffTrack() {
    removePart(offTrack);
    // The old track is already gone at this point, so leaving the on/off mode ends with offTrack
    // null, which draw() tests for.
    if (_trackLayoutMode != TRACK_LAYOUT_MODE_ON_OFF) return;
    offTrack = makePart(_offTrackFactory, &defaultOffTrackFactory, _customOffTrackName, offTrackName);
    // Index 1 needs the on track at 0, which is why draw() creates that one first.
    addChildAt(offTrack, 1);
}

void ToggleSwitch::removeLabel(std::shared_ptr<core::ITextRenderer>& renderer,
                               std::shared_ptr<core::UIControl>& control) {
    // The child is removed before the pointers are cleared, since the control is what identifies
    // it. Both pointers are then emptied together.
    if (control) removeChild(control.get(), true);
    renderer = nullptr;
    control = nullptr;
}

std::shared_ptr<core::UIControl> ToggleSwitch::makeLabel(const FunctionPtr& factory,
                                                         std::shared_ptr<core::ITextRenderer>& renderer,
                                                         const std::string& name, int index) {
    // The label's own factory wins, then the one shared by both labels, then the global default.
    // With none of them set there is nothing to build from, and the call throws.
    const FunctionPtr& chosen = factory         ? factory
                                : _labelFactory ? _labelFactory
                                                : defaultTextRendererFactory;
    if (!chosen) throw platform::lang::nullObjectError();
    const Value made = chosen->call();
    renderer = made.asNative<core::ITextRenderer>();
    auto control = made.asNative<core::UIControl>();
    // One object has to be both a text renderer and a control: the first takes the text, the
    // second is placed, styled and clipped.
    if (!renderer || !control) throw coercionError(made, "ui.core.ITextRenderer");
    control->styleNameList()->add(name);
    addChildAt(control, index);
    return control;
}

void ToggleSwitch::createLabels() {
    removeLabel(offTextRenderer, mOffLabelControl);
    removeLabel(onTextRenderer, mOnLabelControl);
    // Taken after the old labels are gone, as their removal shifts the thumb down. With tracks at
    // 0 and 1 and the thumb at 2, the off label goes in at 2, then the on label also at 2, giving
    // on label 2, off label 3, thumb 4. Both labels end up under the thumb.
    const int index = thumb ? getChildIndex(thumb.get()) : numChildren();
    // Emptied so that new labels do not begin with the clip areas of the old ones.
    mOffClip = {};
    mOnClip = {};
    mOffLabelControl = makeLabel(_offLabelFactory, offTextRenderer, offLabelName, index);
    mOffLabelControl->setClipRect(&mOffClip);
    mOnLabelControl = makeLabel(_onLabelFactory, onTextRenderer, onLabelName, index);
    mOnLabelControl->setClipRect(&mOnClip);
}

void ToggleSwitch::refreshLabelStyles(core::ITextRenderer* renderer, core::UIControl* control,
                                      const core::PropertyProxyPtr& ownProperties, const std::string& text) {
    if (!renderer) return;
    // Hiding the thumb hides the labels too. A hidden label skips its text and properties; turning
    // either setting back on raises the styles flag, which brings the label here again to catch
    // up.
    if (!_showLabels || !_showThumb) {
        control->setVisible(false);
        return;
    }
    // On a disabled switch the disabled bag wins if there is one, then the label's own bag, then
    // the default. One bag is applied, they are not merged. A bag counts once it exists, even when
    // it is empty.
    const core::PropertyProxyPtr& chosen = !_isEnabled && _disabledLabelProperties ? _disabledLabelProperties
                                           : ownProperties                         ? ownProperties
                                                                                   : _defaultLabelProperties;
    renderer->setText(text);
    if (chosen) chosen->applyTo(*control);
    // Validated after text and properties are in, so that its measurements are up to date for the
    // layout that follows.
    control->validate();
    control->setVisible(true);
}

void ToggleSwitch::refreshOnLabelStyles() {
    refreshLabelStyles(onTextRenderer.get(), mOnLabelControl.get(), _onLabelProperties, _onText);
}

void ToggleSwitch::refreshOffLabelStyles() {
    refreshLabelStyles(offTextRenderer.get(), mOffLabelControl.get(), _offLabelProperties, _offText);
}

void ToggleSwitch::refreshThumbStyles() {
    if (_thumbProperties) _thumbProperties->applyTo(*thumb);
    // Set after the bag is applied, so showThumb wins over a "visible" entry in the thumb
    // properties.
    thumb->setVisible(_showThumb);
}

void ToggleSwitch::refreshOnTrackStyles() {
    if (_onTrackProperties) _onTrackProperties->applyTo(*onTrack);
}

void ToggleSwitch::refreshOffTrackStyles() {
    if (offTrack && _offTrackProperties) _offTrackProperties->applyTo(*offTrack);
}

// --- selection ---

void ToggleSwitch::updateSelection() {
    // A thumb made by a custom factory may be a plain Button with no selection to set. For one
    // that has it, toggleThumbSelection off keeps it unselected whatever the switch says.
    if (auto* toggle = dynamic_cast<core::IToggle*>(thumb.get()))
        toggle->setIsSelected(_toggleThumbSelection ? _isSelected : false);
    // The width read on the next line must be current.
    thumb->validate();
    // With a width of 100, a thumb of 30 and paddings of 5, the thumb goes to 100 - 30 - 5 = 65
    // when selected and to 5 when not.
    const double targetX = _isSelected ? actualWidth - thumb->width() - _paddingRight : _paddingLeft;
    scene::animation::Juggler* juggler = scene::core::CurrentDriver::juggler();
    // A tween still running is dropped first, or two of them would pull the same thumb to
    // different places.
    if (_toggleTween) {
        if (juggler) juggler->remove(_toggleTween);
        _toggleTween = nullptr;
    }
    // Without a running driver nothing would advance a tween: the thumb goes there at once.
    if (_animateSelectionChange && juggler) {
        auto tween =
            _toggleEaseFunction
                ? std::make_shared<scene::animation::Tween>(Value(thumb), _toggleDuration,
                                                            _toggleEaseFunction)
                : std::make_shared<scene::animation::Tween>(Value(thumb), _toggleDuration, _toggleEase);
        tween->animate("x", targetX);
        tween->setOnUpdate(mTweenUpdate);
        tween->setOnComplete(mTweenComplete);
        _toggleTween = tween;
        juggler->add(tween);
    } else {
        thumb->setX(targetX);
    }
    // Valid for one change: a later redraw for a new size or style places the thumb without
    // sliding.
    _animateSelectionChange = false;
}

void ToggleSwitch::selectionTween_onUpdate() {
    // The tween moves just the thumb, so the tracks have to be laid out again at each step to
    // follow it.
    layoutTracks();
}

void ToggleSwitch::selectionTween_onComplete() {
    // Forgets the finished tween, so the next selection change does not try to remove it from the
    // juggler.
    _toggleTween = nullptr;
}

// --- touch and keys ---

void ToggleSwitch::toggleSwitch_touchHandler(const scene::events::EventPtr& event) {
    // Set by the thumb's handler at the end of a drag. That same touch also arrives here, and
    // without this check it would flip the selection the drag has just decided. It is used up by
    // one event.
    if (_ignoreTapHandler) {
        _ignoreTapHandler = false;
        return;
    }
    if (!_isEnabled) {
        _touchPointID = -1;
        return;
    }
    auto* touchEvent = dynamic_cast<TouchEvent*>(event.get());
    if (!touchEvent) return;
    scene::events::TouchPtr touch = touchEvent->getTouch(this, TouchPhase::ENDED);
    if (!touch) return;
    // The touch is over wherever it ended, so the id is released before the tests that may still
    // refuse the tap.
    _touchPointID = -1;
    scene::display::Stage* stage = this->stage();
    if (!stage) return;
    touch->getLocation(*stage, HELPER_POINT);
    // The tap counts if the topmost object under the finger is the switch or something inside it.
    // Sliding off before lifting, or lifting over an object that covers the switch, changes
    // nothing.
    if (contains(stage->hitTest(HELPER_POINT, true))) setSelectionWithAnimation(!_isSelected);
}

void ToggleSwitch::thumb_touchHandler(const scene::events::EventPtr& event) {
    if (!_isEnabled) {
        _touchPointID = -1;
        return;
    }
    auto* touchEvent = dynamic_cast<TouchEvent*>(event.get());
    if (!touchEvent) return;
    // With nothing held, a new touch on the thumb is the one event of interest. Thumb and touch
    // positions are both noted, so that later moves are measured from where the drag began and the
    // thumb does not jump to the finger.
    if (_touchPointID < 0) {
        scene::events::TouchPtr touch = touchEvent->getTouch(thumb.get(), TouchPhase::BEGAN);
        if (!touch) return;
        touch->getLocation(*this, HELPER_POINT);
        _touchPointID = touch->id();
        _thumbStartX = thumb->x();
        _touchStartX = HELPER_POINT.x;
        return;
    }
    // Follows the noted id alone, so a second finger on the thumb has no effect.
    scene::events::TouchPtr touch = touchEvent->getTouch(thumb.get(), std::nullopt, _touchPointID);
    if (!touch) return;
    touch->getLocation(*this, HELPER_POINT);
    // The room the thumb has to travel: with width 100, paddings 5 and a thumb of 30 it is 60.
    const double trackScrollableWidth = actualWidth - _paddingLeft - _paddingRight - thumb->width();
    if (touch->phase() == TouchPhase::MOVED) {
        // Kept between the paddings. In that example a thumb starting at 5 and dragged by 80 would
        // reach 85 and is held at 5 + 60 = 65.
        double x = std::max(_paddingLeft, _thumbStartX + (HELPER_POINT.x - _touchStartX));
        x = std::min(x, _paddingLeft + trackScrollableWidth);
        thumb->setX(x);
        layoutTracks();
    } else if (touch->phase() == TouchPhase::ENDED) {
        const double distance = std::abs(HELPER_POINT.x - _touchStartX);
        const double inches = distance / system::DeviceCapabilities::dpi();
        // On a desktop a move of 1 already makes a drag, as a mouse is steadier than a finger. A
        // shorter move falls through with the id still set, and the switch's own touch handler
        // then treats it as a tap and releases the id.
        if (inches > MINIMUM_DRAG_DISTANCE || (scene::utils::SystemUtil::isDesktop() && distance >= 1)) {
            _touchPointID = -1;
            _ignoreTapHandler = true;
            // The middle of the travel decides: with the numbers above it is 5 + 30 = 35, so a
            // thumb left at 40 selects, and one at exactly 35 does not.
            setSelectionWithAnimation(thumb->x() > _paddingLeft + trackScrollableWidth / 2);
            // Needed when the drag ends on the side it came from: the call above then returns
            // early and raises no flag, and the thumb would stay where it was dropped.
            invalidate(INVALIDATION_FLAG_SELECTED);
        }
    }
}

void ToggleSwitch::stage_keyDownHandler(const scene::events::EventPtr& event) {
    auto* keyEvent = dynamic_cast<scene::events::KeyboardEvent*>(event.get());
    if (!keyEvent) return;
    // Escape gives up a press in progress: a space bar still held down no longer matches when it
    // is released.
    if (keyEvent->keyCode() == KEY_ESCAPE) _touchPointID = -1;
    // A touch in progress takes precedence over the keyboard, so the two cannot both flip the
    // switch.
    if (_touchPointID >= 0 || keyEvent->keyCode() != KEY_SPACE) return;
    _touchPointID = KEY_HOLD_ID;
}

void ToggleSwitch::stage_keyUpHandler(const scene::events::EventPtr& event) {
    auto* keyEvent = dynamic_cast<scene::events::KeyboardEvent*>(event.get());
    // Acts just on a space press that this switch saw begin. A key that was already down when
    // focus arrived does nothing on its release.
    if (!keyEvent || _touchPointID != KEY_HOLD_ID || keyEvent->keyCode() != KEY_SPACE) return;
    _touchPointID = -1;
    setSelectionWithAnimation(!_isSelected);
}

void ToggleSwitch::focusInHandler(const scene::events::EventPtr& event) {
    UIControl::focusInHandler(event);
    // Clears earlier registrations first, so a second focus event cannot leave listeners behind on
    // a former stage.
    removeKeyListeners();
    scene::display::Stage* stage = this->stage();
    if (!stage) return;
    stage->addEventListener(scene::events::KeyboardEvent::KEY_DOWN, mKeyDownHandler);
    stage->addEventListener(scene::events::KeyboardEvent::KEY_UP, mKeyUpHandler);
    // Remembers the stage listened to, since stage() may give null or another stage by the time
    // the listeners are removed. The reference is weak, so the switch does not keep the stage
    // alive.
    mKeyStage = std::static_pointer_cast<scene::display::Stage>(stage->shared_from_this());
}

void ToggleSwitch::focusOutHandler(const scene::events::EventPtr& event) {
    UIControl::focusOutHandler(event);
    removeKeyListeners();
}

// May be called at any time, also twice in a row: the remembered stage is forgotten at once, and
// with none remembered, or one already destroyed, there is nothing to remove.
void ToggleSwitch::removeKeyListeners() {
    auto stage = mKeyStage.lock();
    mKeyStage.reset();
    if (!stage) return;
    stage->removeEventListener(scene::events::KeyboardEvent::KEY_DOWN, mKeyDownHandler);
    stage->removeEventListener(scene::events::KeyboardEvent::KEY_UP, mKeyUpHandler);
}

void ToggleSwitch::toggleSwitch_removedFromStageHandler(const scene::events::EventPtr&) {
    // The end of a touch may not be reported once the switch is off the stage. A stale id would
    // make the thumb ignore new touches after the switch is added again.
    _touchPointID = -1;
}

} // namespace ui::controls

/*
 * Shows a pop-up with an arrow next to an origin object, keeps it there as the origin moves, and
 * closes it on outside touches, chosen keys or the origin's removal. show() builds a callout,
 * gives it content and origin, and hands it to PopUpManager. Placing measures the callout for a
 * given arrow edge, picks a side, and stores position, edge and arrow offset; draw() then
 * refreshes the skins, sizes the callout and lays out its children. The measuring results go
 * through scratch values shared by all callouts, so they must be used before the next measurement.
 * Listeners on the stages, origin and content are taken off again when they change or go away.
 */
#include "ui/controls/Callout.h"

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "ui/core/IUIControl.h"
#include "ui/core/IValidating.h"
#include "ui/core/PopUpManager.h"
#include "ui/utils/display/getDisplayObjectDepthFromStage.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ui::controls {

using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::ClassInfo;
using platform::lang::Function;
using scene::display::DisplayObject;
using scene::display::DisplayObjectPtr;
using scene::events::Event;

namespace {

// Scratch values shared by every callout.
Rectangle HELPER_RECT;
// Overwritten by each measurement, so a value needed later has to be copied out first, as the
// space functions do by returning a plain number.
Point CALLOUT_POINT;

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

// The transparent std::less<> lets find() take a string_view without building a string.
const std::map<std::string, Callout::Placement, std::less<>>& directionToFunction() {
    static const std::map<std::string, Callout::Placement, std::less<>> map{
        {"any", &Callout::positionBestSideOfOrigin},
        {"up", &Callout::positionAboveOrigin},
        {"down", &Callout::positionBelowOrigin},
        {"left", &Callout::positionToLeftOfOrigin},
        {"right", &Callout::positionToRightOfOrigin},
        {"vertical", &Callout::positionAboveOrBelowOrigin},
        {"horizontal", &Callout::positionToLeftOrRightOfOrigin},
    };
    return map;
}

} // namespace

ClassInfo& Callout::staticClassInfo() {
    static ClassInfo info("ui.controls::Callout", &UIControl::staticClassInfo());
    return info;
}

// Handlers are bound once and kept, so the same function object can be given to both
// addEventListener and removeEventListener.
Callout::Callout() {
    mAddedToStageHandler = Function::bind(this, &Callout::callout_addedToStageHandler);
    mRemovedFromStageHandler = Function::bind(this, &Callout::callout_removedFromStageHandler);
    mOneEnterFrameHandler = Function::bind(this, &Callout::callout_oneEnterFrameHandler);
    mEnterFrameHandler = Function::bind(this, &Callout::callout_enterFrameHandler);
    mStageTouchHandler = Function::bind(this, &Callout::stage_touchHandler);
    mNativeKeyDownHandler = Function::bind(this, &Callout::callout_nativeStage_keyDownHandler);
    mOriginRemovedHandler = Function::bind(this, &Callout::origin_removedFromStageHandler);
    mContentResizeHandler = Function::bind(this, &Callout::content_resizeHandler);
    addEventListener(Event::ADDED_TO_STAGE, mAddedToStageHandler);
}

// The handlers point at this object, while the stages, origin and content may live on, so the
// listeners must go before the memory does.
Callout::~Callout() {
    removeNativeKeyListener();
    if (auto stage = mTouchStage.lock())
        stage->removeEventListener(scene::events::TouchEvent::TOUCH, mStageTouchHandler);
    if (_origin) _origin->removeEventListener(Event::REMOVED_FROM_STAGE, mOriginRemovedHandler);
    if (_content) _content->removeEventListener(Event::RESIZE, mContentResizeHandler);
}

// The counterpart of the added-to-stage listener, which the constructor registers.
void Callout::initialize() {
    addEventListener(Event::REMOVED_FROM_STAGE, mRemovedFromStageHandler);
}

// --- opening ---

CalloutPtr Callout::defaultCalloutFactory() {
    // Touch and key closing are set up here, so a callout from a custom factory has only the
    // closing rules that factory gives it.
    auto callout = std::make_shared<Callout>();
    callout->closeOnTouchBeganOutside = true;
    callout->closeOnTouchEndedOutside = true;
    callout->closeOnKeys = std::vector<uint32_t>{KEY_BACK, KEY_ESCAPE};
    return callout;
}

CalloutPtr Callout::show(const DisplayObjectPtr& content, const DisplayObjectPtr& origin,
                         std::string_view supportedDirections, bool isModal,
                         const Factory& customCalloutFactory,
                         const platform::lang::FunctionPtr& customOverlayFactory) {
    // Checked before a factory runs, so a bad origin leaves no half-built callout behind.
    if (!origin || !origin->stage()) throw platform::lang::ArgumentError(ORIGIN_NOT_ON_STAGE_ERROR);
    // The caller's factory wins, then the static one for all callouts, then the built-in default.
    const Factory& factory = customCalloutFactory ? customCalloutFactory : calloutFactory;
    CalloutPtr callout = factory ? factory() : defaultCalloutFactory();
    if (!callout)
        throw platform::lang::TypeError("Type Coercion failed: cannot convert null to ui.controls.Callout.",
                                        1034);
    // Content, directions and origin are in place before the callout joins the stage, so its first
    // draw can already measure and position it.
    callout->setContent(content);
    callout->setSupportedDirections(supportedDirections);
    callout->setOrigin(origin);
    // Same order of preference as for the callout: the argument, the static factory, then
    // PopUpManager's default.
    const platform::lang::FunctionPtr& overlayFactory =
        customOverlayFactory ? customOverlayFactory
                             : (calloutOverlayFactory ? calloutOverlayFactory
                                                      : core::PopUpManager::defaultOverlayFactoryFunction());
    core::PopUpManager::addPopUp(callout, isModal, false, overlayFactory);
    return callout;
}

// --- properties ---

void Callout::setContent(const DisplayObjectPtr& value) {
    if (_content == value) return;
    if (_content) {
        // Only UI controls are listened to for resizing; a plain display object that changes size
        // does not trigger a new measurement.
        if (dynamic_cast<core::IUIControl*>(_content.get()))
            _content->removeEventListener(Event::RESIZE, mContentResizeHandler);
        // The content may have been moved to another parent meanwhile, and then it is not ours to
        // remove. False keeps it undisposed for its owner.
        if (_content->parent() == this) _content->removeFromParent(false);
    }
    _content = value;
    if (_content) {
        if (dynamic_cast<core::IUIControl*>(_content.get()))
            _content->addEventListener(Event::RESIZE, mContentResizeHandler);
        // Added on top, so it covers the background and any arrow skins already there.
        addChild(_content);
    }
    // The size flag makes the next draw forget the remembered origin bounds and place the callout
    // again, since new content can fit on a different side.
    invalidate(INVALIDATION_FLAG_SIZE);
    invalidate(INVALIDATION_FLAG_DATA);
}

void Callout::setOrigin(const DisplayObjectPtr& value) {
    if (_origin == value) return;
    // Thrown before anything is changed, so the old origin stays in force. Null is allowed and
    // simply ends the tracking.
    if (value && !value->stage()) throw platform::lang::ArgumentError(ORIGIN_NO_STAGE_ERROR);
    if (_origin) {
        removeEventListener(Event::ENTER_FRAME, mEnterFrameHandler);
        _origin->removeEventListener(Event::REMOVED_FROM_STAGE, mOriginRemovedHandler);
    }
    _origin = value;
    // Without this, a new origin with the same bounds as the old one would be taken as unmoved and
    // skipped by positionToOrigin().
    _lastGlobalBoundsOfOrigin.reset();
    if (_origin) {
        // The enter-frame listener follows a moving origin; this one closes the callout when the
        // origin leaves the stage.
        _origin->addEventListener(Event::REMOVED_FROM_STAGE, mOriginRemovedHandler);
        addEventListener(Event::ENTER_FRAME, mEnterFrameHandler);
    }
    invalidate(INVALIDATION_FLAG_ORIGIN);
}

void Callout::setStyle(double& field, double value) {
    // NaN never equals, so assigning NaN always invalidates.
    if (field == value) return;
    // The field is one of the callout's own members, passed by reference so that the style setters
    // share one check and one flag.
    field = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Callout::setPaddingTop(double value) {
    setStyle(mPadding.top, value);
}
void Callout::setPaddingRight(double value) {
    setStyle(mPadding.right, value);
}
void Callout::setPaddingBottom(double value) {
    setStyle(mPadding.bottom, value);
}
void Callout::setPaddingLeft(double value) {
    setStyle(mPadding.left, value);
}

// The text is not checked: a value that names no edge leaves _currentArrowSkin null, and the
// callout is drawn without an arrow.
void Callout::setArrowPosition(std::string_view value) {
    if (_arrowPosition == value) return;
    _arrowPosition = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Callout::setBackgroundSkin(const DisplayObjectPtr& value) {
    if (_backgroundSkin == value) return;
    if (_backgroundSkin && _backgroundSkin->parent() == this) removeChild(_backgroundSkin.get(), false);
    _backgroundSkin = value;
    if (_backgroundSkin) {
        // Taken now because layoutChildren() later stretches the skin. Measuring uses this first
        // size as a minimum; reading the stretched size instead would keep the callout from ever
        // shrinking.
        _originalBackgroundWidth = _backgroundSkin->width();
        _originalBackgroundHeight = _backgroundSkin->height();
        // Index 0 puts the background behind the content and the arrows.
        addChildAt(_backgroundSkin, 0);
    }
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Works on whichever of the four skin fields it is given.
void Callout::setArrowSkin(DisplayObjectPtr& field, const DisplayObjectPtr& value) {
    if (field == value) return;
    if (field && field->parent() == this) removeChild(field.get(), false);
    // Otherwise layoutChildren() would go on treating a removed skin as the current arrow.
    if (_currentArrowSkin == field) _currentArrowSkin = nullptr;
    field = value;
    if (field) {
        // Hidden until refreshArrowSkin() finds that its edge is the current one.
        field->setVisible(false);
        // Inserted at the content's index, so the arrow lies just beneath the content. Without
        // content it goes on top, and content added later lands above it.
        const int index = _content ? getChildIndex(_content.get()) : -1;
        if (index < 0)
            addChild(field);
        else
            addChildAt(field, index);
    }
    invalidate(INVALIDATION_FLAG_STYLES);
}

// --- measuring and placing ---

Point& Callout::measureWithArrowPosition(std::string_view arrowPosition, Point& result) {
    // NaN in an explicit size means "not set", and only such a dimension is measured.
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    // With both sizes given, the content is not even validated.
    if (!needsWidth && !needsHeight) {
        result.x = explicitWidth;
        result.y = explicitHeight;
        return result;
    }
    // Validated first, because a control with pending changes may still report its old size.
    if (auto* validating = dynamic_cast<core::IValidating*>(_content.get())) validating->validate();
    // Without content the callout measures as if the content were 0 x 0.
    const double contentWidth = _content ? _content->width() : 0;
    const double contentHeight = _content ? _content->height() : 0;
    scene::display::Stage* stage = this->stage();
    double newWidth = explicitWidth;
    if (needsWidth) {
        newWidth = contentWidth + mPadding.left + mPadding.right;
        // A background that has not been measured leaves NaN here, which must be kept out of
        // std::max.
        if (!std::isnan(_originalBackgroundWidth)) newWidth = std::max(_originalBackgroundWidth, newWidth);
        // An arrow on the left or right adds to the width, while one on the top or bottom only
        // sets a minimum. Content 100 wide, paddings 10 and 10, and an arrow 20 wide with gap 0
        // give 140 for a left arrow, but max(120, 40) = 120 for a top one.
        if (arrowPosition == ARROW_POSITION_LEFT && _leftArrowSkin)
            newWidth += _leftArrowSkin->width() + _leftArrowGap;
        if (arrowPosition == ARROW_POSITION_RIGHT && _rightArrowSkin)
            newWidth += _rightArrowSkin->width() + _rightArrowGap;
        if (arrowPosition == ARROW_POSITION_TOP && _topArrowSkin)
            newWidth = std::max(newWidth, _topArrowSkin->width() + mPadding.left + mPadding.right);
        if (arrowPosition == ARROW_POSITION_BOTTOM && _bottomArrowSkin)
            newWidth = std::max(newWidth, _bottomArrowSkin->width() + mPadding.left + mPadding.right);
        // Keeps the callout within the stage less its paddings. Before the callout is on a stage
        // there is nothing to cap against.
        if (stage) newWidth = std::min(newWidth, stage->stageWidth() - stagePaddingLeft - stagePaddingRight);
    }
    double newHeight = explicitHeight;
    if (needsHeight) {
        newHeight = contentHeight + mPadding.top + mPadding.bottom;
        if (!std::isnan(_originalBackgroundHeight))
            newHeight = std::max(_originalBackgroundHeight, newHeight);
        // The same rule turned by 90 degrees: top and bottom arrows add height, side arrows only
        // ask for a minimum.
        if (arrowPosition == ARROW_POSITION_TOP && _topArrowSkin)
            newHeight += _topArrowSkin->height() + _topArrowGap;
        if (arrowPosition == ARROW_POSITION_BOTTOM && _bottomArrowSkin)
            newHeight += _bottomArrowSkin->height() + _bottomArrowGap;
        if (arrowPosition == ARROW_POSITION_LEFT && _leftArrowSkin)
            newHeight = std::max(newHeight, _leftArrowSkin->height() + mPadding.top + mPadding.bottom);
        if (arrowPosition == ARROW_POSITION_RIGHT && _rightArrowSkin)
            newHeight = std::max(newHeight, _rightArrowSkin->height() + mPadding.top + mPadding.bottom);
        if (stage)
            newHeight = std::min(newHeight, stage->stageHeight() - stagePaddingTop - stagePaddingBottom);
    }
    // The minimum is applied last and wins: with minimum 200 and maximum 150 the result is 200. It
    // also overrides the cap by the stage size.
    result.x = std::max(_minWidth, std::min(_maxWidth, newWidth));
    result.y = std::max(_minHeight, std::min(_maxHeight, newHeight));
    return result;
}

// Measures for the edge now in use, so placement has to come first in draw(). The result says
// whether the size changed.
bool Callout::autoSizeIfNeeded() {
    measureWithArrowPosition(_arrowPosition, CALLOUT_POINT);
    return setSizeInternal(CALLOUT_POINT.x, CALLOUT_POINT.y, false);
}

void Callout::positionToOrigin() {
    if (!_origin) return;
    scene::display::Stage* stage = scene::core::CurrentDriver::stage();
    // Bounds are taken relative to the stage, so a move of any parent of the origin is noticed as
    // well.
    _origin->getBounds(stage, HELPER_RECT);
    // This runs on every frame while there is an origin, and the comparison limits the costly
    // measuring and placing to frames in which the origin really moved or changed size.
    if (_lastGlobalBoundsOfOrigin && _lastGlobalBoundsOfOrigin->x == HELPER_RECT.x &&
        _lastGlobalBoundsOfOrigin->y == HELPER_RECT.y &&
        _lastGlobalBoundsOfOrigin->width == HELPER_RECT.width &&
        _lastGlobalBoundsOfOrigin->height == HELPER_RECT.height)
        return;
    // Copied, because the shared scratch rectangle can be overwritten by another callout.
    _lastGlobalBoundsOfOrigin = HELPER_RECT;
    positionWithSupportedDirections(*this, *_lastGlobalBoundsOfOrigin, _supportedDirections);
}

void Callout::positionWithSupportedDirections(Callout& callout, const Rectangle& globalOrigin,
                                              std::string_view direction) {
    // An unknown direction falls back to the best side, just like "any".
    const auto& map = directionToFunction();
    auto it = map.find(direction);
    (it == map.end() ? &positionBestSideOfOrigin : it->second)(callout, globalOrigin);
}

void Callout::place(double x, double y, double arrowOffset, std::string_view arrowPosition) {
    setX(x);
    setY(y);
    // Inside a draw the setters would raise the styles flag in the middle of validation, so the
    // fields are written directly and draw() compares the edge before and after. Outside a draw
    // the setters are needed, as the raised flag is what gets the arrow moved.
    if (_isValidating) {
        _arrowOffset = arrowOffset;
        _arrowPosition = arrowPosition;
    } else {
        setArrowOffset(arrowOffset);
        setArrowPosition(arrowPosition);
    }
}

namespace {

struct StageSize {
    double width = 0, height = 0;
};

// Without a stage the size is 0 x 0, and the clamping in the placing functions then ends at the
// left or top stage padding.
StageSize currentStageSize() {
    scene::display::Stage* stage = scene::core::CurrentDriver::stage();
    return stage ? StageSize{double(stage->stageWidth()), double(stage->stageHeight())} : StageSize{};
}

} // namespace

void Callout::positionBelowOrigin(Callout& callout, const Rectangle& o) {
    // The callout sits below, so its arrow is on its top edge; the measured height already
    // includes that arrow.
    callout.measureWithArrowPosition(ARROW_POSITION_TOP, CALLOUT_POINT);
    const StageSize stage = currentStageSize();
    // The position that centres the callout on the origin. An origin at x 10, 40 wide, and a
    // callout 200 wide give 10 - 80 = -70.
    const double idealX = o.x + roundHalfUp((o.width - CALLOUT_POINT.x) / 2);
    // Continuing with a stage 800 wide and side paddings of 10: min(590, -70) is -70, raised to
    // 10. The maximum is taken last, so a callout too wide for the stage keeps its left edge
    // visible.
    const double x =
        std::max(stagePaddingLeft, std::min(stage.width - CALLOUT_POINT.x - stagePaddingRight, idealX));
    // The offset is how far the clamp pushed the callout, with the sign reversed: -70 - 10 = -80.
    // The arrow moves 80 left of the callout's centre, to 10 + 100 - 80 = 30, which is the
    // origin's centre.
    callout.place(x, o.y + o.height, idealX - x, ARROW_POSITION_TOP);
}

void Callout::positionAboveOrigin(Callout& callout, const Rectangle& o) {
    callout.measureWithArrowPosition(ARROW_POSITION_BOTTOM, CALLOUT_POINT);
    const StageSize stage = currentStageSize();
    const double idealX = o.x + roundHalfUp((o.width - CALLOUT_POINT.x) / 2);
    const double x =
        std::max(stagePaddingLeft, std::min(stage.width - CALLOUT_POINT.x - stagePaddingRight, idealX));
    // The measured height is subtracted so that the bottom edge, arrow included, meets the
    // origin's top.
    callout.place(x, o.y - CALLOUT_POINT.y, idealX - x, ARROW_POSITION_BOTTOM);
}

void Callout::positionToRightOfOrigin(Callout& callout, const Rectangle& o) {
    callout.measureWithArrowPosition(ARROW_POSITION_LEFT, CALLOUT_POINT);
    const StageSize stage = currentStageSize();
    // The vertical counterpart: an origin at y 580, 20 high, and a callout 100 high give 540. On a
    // stage 600 high with paddings of 10 this is cut to 490, and the offset of 50 moves the arrow
    // down to the origin's centre at 590.
    const double idealY = o.y + roundHalfUp((o.height - CALLOUT_POINT.y) / 2);
    const double y =
        std::max(stagePaddingTop, std::min(stage.height - CALLOUT_POINT.y - stagePaddingBottom, idealY));
    callout.place(o.x + o.width, y, idealY - y, ARROW_POSITION_LEFT);
}

void Callout::positionToLeftOfOrigin(Callout& callout, const Rectangle& o) {
    // Measured with the arrow on the right edge, so that the subtraction of the width below leaves
    // room for the arrow too.
    callout.measureWithArrowPosition(ARROW_POSITION_RIGHT, CALLOUT_POINT);
    const StageSize stage = currentStageSize();
    const double idealY = o.y + roundHalfUp((o.height - CALLOUT_POINT.y) / 2);
    const double y =
        std::max(stagePaddingTop, std::min(stage.height - CALLOUT_POINT.y - stagePaddingBottom, idealY));
    callout.place(o.x - CALLOUT_POINT.x, y, idealY - y, ARROW_POSITION_RIGHT);
}

namespace {

// The free space on each side, measured with the arrow facing the origin.
double spaceBelow(Callout& c, const Rectangle& o) {
    // What remains after placing the callout there; negative when it does not fit. On a stage 600
    // high, a callout 100 high under an origin ending at 550 gives -50.
    c.measureWithArrowPosition(Callout::ARROW_POSITION_TOP, CALLOUT_POINT);
    return currentStageSize().height - CALLOUT_POINT.y - (o.y + o.height);
}
double spaceAbove(Callout& c, const Rectangle& o) {
    c.measureWithArrowPosition(Callout::ARROW_POSITION_BOTTOM, CALLOUT_POINT);
    // No stage size is needed, as the top edge of the stage is at 0.
    return o.y - CALLOUT_POINT.y;
}
double spaceRight(Callout& c, const Rectangle& o) {
    c.measureWithArrowPosition(Callout::ARROW_POSITION_LEFT, CALLOUT_POINT);
    return currentStageSize().width - CALLOUT_POINT.x - (o.x + o.width);
}
double spaceLeft(Callout& c, const Rectangle& o) {
    c.measureWithArrowPosition(Callout::ARROW_POSITION_RIGHT, CALLOUT_POINT);
    return o.x - CALLOUT_POINT.x;
}

} // namespace

void Callout::positionBestSideOfOrigin(Callout& callout, const Rectangle& o) {
    // Sides are tried in a fixed order, below, above, right, left, and the first that leaves its
    // stage padding free is taken, even if a later side has more room.
    const double below = spaceBelow(callout, o);
    if (below >= stagePaddingBottom) return positionBelowOrigin(callout, o);
    const double above = spaceAbove(callout, o);
    if (above >= stagePaddingTop) return positionAboveOrigin(callout, o);
    const double right = spaceRight(callout, o);
    if (right >= stagePaddingRight) return positionToRightOfOrigin(callout, o);
    const double left = spaceLeft(callout, o);
    if (left >= stagePaddingLeft) return positionToLeftOfOrigin(callout, o);
    // No side fits, so the one with the most space left, or the least overlap, is used; ties go to
    // the earlier side. With below -30, above -10, right -50 and left -50 the callout goes above.
    // The placing function measures again, because the scratch point holds the last side tried.
    if (below >= above && below >= right && below >= left) return positionBelowOrigin(callout, o);
    if (above >= right && above >= left) return positionAboveOrigin(callout, o);
    if (right >= left) return positionToRightOfOrigin(callout, o);
    positionToLeftOfOrigin(callout, o);
}

void Callout::positionAboveOrBelowOrigin(Callout& callout, const Rectangle& o) {
    // Same scheme limited to two sides, with below preferred on a tie.
    const double below = spaceBelow(callout, o);
    if (below >= stagePaddingBottom) return positionBelowOrigin(callout, o);
    const double above = spaceAbove(callout, o);
    if (above >= stagePaddingTop) return positionAboveOrigin(callout, o);
    if (below >= above) return positionBelowOrigin(callout, o);
    positionAboveOrigin(callout, o);
}

void Callout::positionToLeftOrRightOfOrigin(Callout& callout, const Rectangle& o) {
    // Same scheme for the horizontal pair, with right preferred on a tie.
    const double right = spaceRight(callout, o);
    if (right >= stagePaddingRight) return positionToRightOfOrigin(callout, o);
    const double left = spaceLeft(callout, o);
    if (left >= stagePaddingLeft) return positionToLeftOfOrigin(callout, o);
    if (right >= left) return positionToRightOfOrigin(callout, o);
    positionToLeftOfOrigin(callout, o);
}

void Callout::refreshArrowSkin() {
    _currentArrowSkin = nullptr;
    const std::pair<std::string_view, DisplayObjectPtr*> edges[] = {
        {ARROW_POSITION_BOTTOM, &_bottomArrowSkin},
        {ARROW_POSITION_TOP, &_topArrowSkin},
        {ARROW_POSITION_LEFT, &_leftArrowSkin},
        {ARROW_POSITION_RIGHT, &_rightArrowSkin}};
    for (const auto& [edge, skin] : edges) {
        // The current edge may have no skin, which leaves _currentArrowSkin null and all the other
        // skins hidden.
        if (_arrowPosition == edge)
            _currentArrowSkin = *skin;
        else if (*skin)
            (*skin)->setVisible(false);
    }
    // Done after the loop, so a skin object used for two edges is not left hidden by the other
    // edge's turn.
    if (_currentArrowSkin) _currentArrowSkin->setVisible(true);
}

void Callout::layoutChildren() {
    // Room taken by the arrow and its gap. The arrow position names one edge, so at most one of
    // the four strips differs from 0.
    const double leftStrip =
        _leftArrowSkin && _arrowPosition == ARROW_POSITION_LEFT ? _leftArrowSkin->width() + _leftArrowGap : 0;
    const double topStrip =
        _topArrowSkin && _arrowPosition == ARROW_POSITION_TOP ? _topArrowSkin->height() + _topArrowGap : 0;
    const double rightStrip = _rightArrowSkin && _arrowPosition == ARROW_POSITION_RIGHT
                                  ? _rightArrowSkin->width() + _rightArrowGap
                                  : 0;
    const double bottomStrip = _bottomArrowSkin && _arrowPosition == ARROW_POSITION_BOTTOM
                                   ? _bottomArrowSkin->height() + _bottomArrowGap
                                   : 0;
    // The background fills what the arrow leaves. In a callout 140 wide with a left strip of 20 it
    // starts at x 20 and is 120 wide.
    const double bgX = leftStrip, bgY = topStrip;
    const double bgW = actualWidth - leftStrip - rightStrip;
    const double bgH = actualHeight - topStrip - bottomStrip;
    if (_backgroundSkin) {
        _backgroundSkin->setX(bgX);
        _backgroundSkin->setY(bgY);
        _backgroundSkin->setWidth(bgW);
        _backgroundSkin->setHeight(bgH);
    }
    // The edge that arrowPosition names may have no skin: then no arrow is placed.
    if (_currentArrowSkin) {
        // Centres the arrow on the background, shifts it by the offset and keeps it within the
        // paddings. Offset 50, background 100 high at y 0, arrow 20 high and paddings of 10 give
        // 50 + 40 = 90, cut to 70.
        auto placeVertical = [&](DisplayObject& skin) {
            double y = _arrowOffset + bgY + roundHalfUp((bgH - skin.height()) / 2);
            y = std::min(bgY + bgH - mPadding.bottom - skin.height(), std::max(bgY + mPadding.top, y));
            skin.setY(y);
        };
        auto placeHorizontal = [&](DisplayObject& skin) {
            // With the offset of -80 from positionBelowOrigin, a background 200 wide at x 0 and an
            // arrow 20 wide, this gives -80 + 90 = 10.
            double x = _arrowOffset + bgX + roundHalfUp((bgW - skin.width()) / 2);
            x = std::min(bgX + bgW - mPadding.right - skin.width(), std::max(bgX + mPadding.left, x));
            skin.setX(x);
        };
        if (_arrowPosition == ARROW_POSITION_LEFT) {
            if (_leftArrowSkin) {
                // The gap lies between arrow and background; as the strip was width plus gap, the
                // arrow lands at x 0. A negative gap makes the two overlap.
                _leftArrowSkin->setX(bgX - _leftArrowSkin->width() - _leftArrowGap);
                placeVertical(*_leftArrowSkin);
            }
        } else if (_arrowPosition == ARROW_POSITION_RIGHT) {
            if (_rightArrowSkin) {
                // Ends at the callout's right edge, because the background was narrowed by this
                // same width and gap.
                _rightArrowSkin->setX(bgX + bgW + _rightArrowGap);
                placeVertical(*_rightArrowSkin);
            }
        } else if (_arrowPosition == ARROW_POSITION_BOTTOM) {
            if (_bottomArrowSkin) {
                placeHorizontal(*_bottomArrowSkin);
                _bottomArrowSkin->setY(bgY + bgH + _bottomArrowGap);
            }
        } else if (_topArrowSkin) {
            // The current skin is not null here, so the one edge left is the top.
            placeHorizontal(*_topArrowSkin);
            _topArrowSkin->setY(bgY - _topArrowSkin->height() - _topArrowGap);
        }
    }
    if (_content) {
        _content->setX(bgX + mPadding.left);
        _content->setY(bgY + mPadding.top);
        const bool oldIgnore = _ignoreContentResize;
        // Resizing the content fires its resize event, which would raise the size flag again from
        // inside the draw. The old value is restored rather than false, so an outer caller's
        // setting survives.
        _ignoreContentResize = true;
        const double wantedWidth = bgW - mPadding.left - mPadding.right;
        const double wantedHeight = bgH - mPadding.top - mPadding.bottom;
        // A difference within the tolerance is left alone, so rounding does not force the content
        // into a fixed size and another layout.
        if (std::abs(_content->width() - wantedWidth) > FUZZY_CONTENT_DIMENSIONS_PADDING)
            _content->setWidth(wantedWidth);
        if (std::abs(_content->height() - wantedHeight) > FUZZY_CONTENT_DIMENSIONS_PADDING)
            _content->setHeight(wantedHeight);
        _ignoreContentResize = oldIgnore;
    }
}

void Callout::draw() {
    // The flags are read once at the start, so that the later steps decide on the same picture.
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool originInvalid = isInvalid(INVALIDATION_FLAG_ORIGIN);
    // A copy, as placement can overwrite _arrowPosition during this draw.
    const std::string edgeBefore = _arrowPosition;
    if (sizeInvalid) {
        // Forgetting the bounds forces a new placement even though the origin has not moved: a
        // changed size can need another position or side.
        _lastGlobalBoundsOfOrigin.reset();
        positionToOrigin();
    } else if (originInvalid) {
        positionToOrigin();
    }
    // Placement may have moved the arrow to another edge without raising a flag:
    // the skins are refreshed in this same draw so the new edge shows at once.
    if (stylesInvalid || stateInvalid || _arrowPosition != edgeBefore) refreshArrowSkin();
    if (stateInvalid)
        if (auto* control = dynamic_cast<core::IUIControl*>(_content.get()))
            control->setIsEnabled(_isEnabled);
    // The call stands first so that it runs even when the size flag is already set; swapped
    // around, || would skip it.
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    if (sizeInvalid || stylesInvalid || dataInvalid || stateInvalid || _arrowPosition != edgeBefore)
        layoutChildren();
}

// --- life cycle ---

void Callout::callout_addedToStageHandler(const scene::events::EventPtr&) {
    // The depth is negated as the listener priority, so a callout three levels below the stage
    // listens at -3, after listeners with the usual 0.
    const int32_t depth = utils::display::getDisplayObjectDepthFromStage(*this);
    // Clears a listener from an earlier stay on the stage, which may have been on a different
    // native stage.
    removeNativeKeyListener();
    if (const auto native = scene::core::CurrentDriver::nativeStage()) {
        native->addEventListener(platform::events::KeyboardEvent::KEY_DOWN, mNativeKeyDownHandler, false,
                                 -depth, true);
        // Remembered weakly, so removal reaches the stage that holds the listener without keeping
        // that stage alive.
        mKeyNativeStage = native;
    }
    if (scene::display::Stage* stage = this->stage()) {
        stage->addEventListener(scene::events::TouchEvent::TOUCH, mStageTouchHandler);
        mTouchStage = std::static_pointer_cast<scene::display::Stage>(stage->shared_from_this());
    }
    // The callout cannot close itself by touch until an enter-frame event has passed, so the touch
    // that opened it does not close it at once.
    _isReadyToClose = false;
    addEventListener(Event::ENTER_FRAME, mOneEnterFrameHandler);
}

void Callout::removeNativeKeyListener() {
    if (auto native = mKeyNativeStage.lock())
        native->removeEventListener(platform::events::KeyboardEvent::KEY_DOWN, mNativeKeyDownHandler, false);
    // Makes a second call do nothing, which matters because adding, removal and destruction all
    // come through here.
    mKeyNativeStage.reset();
}

void Callout::callout_removedFromStageHandler(const scene::events::EventPtr&) {
    // Uses the remembered stage rather than asking for the current one, so the listener is removed
    // from where it was added.
    if (auto stage = mTouchStage.lock())
        stage->removeEventListener(scene::events::TouchEvent::TOUCH, mStageTouchHandler);
    mTouchStage.reset();
    removeNativeKeyListener();
}

void Callout::callout_oneEnterFrameHandler(const scene::events::EventPtr&) {
    // Takes itself off again, as one frame is all that is waited for.
    removeEventListener(Event::ENTER_FRAME, mOneEnterFrameHandler);
    _isReadyToClose = true;
}

void Callout::callout_enterFrameHandler(const scene::events::EventPtr&) {
    // Cheap on most frames, as positionToOrigin() returns early while the bounds are unchanged.
    positionToOrigin();
}

void Callout::stage_touchHandler(const scene::events::EventPtr& event) {
    auto* touchEvent = dynamic_cast<scene::events::TouchEvent*>(event.get());
    if (!touchEvent) return;
    auto target = std::dynamic_pointer_cast<DisplayObject>(event->target());
    if (!_isReadyToClose || (!closeOnTouchEndedOutside && !closeOnTouchBeganOutside)) return;
    // Touches inside the callout belong to its content.
    if (contains(target.get())) return;
    // With several pop-ups open, only the topmost reacts, so one outside touch does not close a
    // whole stack.
    if (core::PopUpManager::isPopUp(this) && !core::PopUpManager::isTopLevelPopUp(this)) return;
    // Touches on the origin, or on a child of it, do not count as outside.
    if (target == _origin) return;
    if (auto* container = dynamic_cast<scene::display::DisplayObjectContainer*>(_origin.get()))
        if (container->contains(target.get())) return;
    scene::display::Stage* stage = this->stage();
    if (!stage) return;
    if (closeOnTouchBeganOutside && touchEvent->getTouch(stage, scene::events::TouchPhase::BEGAN)) {
        close(disposeOnSelfClose);
        // Leaves before the ended check, so one event carrying both phases does not close, and
        // perhaps dispose, the callout twice.
        return;
    }
    if (closeOnTouchEndedOutside && touchEvent->getTouch(stage, scene::events::TouchPhase::ENDED))
        close(disposeOnSelfClose);
}

void Callout::callout_nativeStage_keyDownHandler(const platform::events::EventPtr& event) {
    auto* keyEvent = dynamic_cast<platform::events::KeyboardEvent*>(event.get());
    // A key press already handled elsewhere is ignored, and without a key list no key closes the
    // callout.
    if (!keyEvent || keyEvent->isDefaultPrevented() || !closeOnKeys) return;
    if (std::find(closeOnKeys->begin(), closeOnKeys->end(), keyEvent->keyCode()) == closeOnKeys->end())
        return;
    // Marks the key as used, so another callout that hears the same press later stays open.
    event->preventDefault();
    close(disposeOnSelfClose);
}

void Callout::origin_removedFromStageHandler(const scene::events::EventPtr&) {
    // Without its origin on the stage the callout has nothing to point at.
    close(disposeOnSelfClose);
}

void Callout::content_resizeHandler(const scene::events::EventPtr&) {
    // Set while layoutChildren() resizes the content itself; only size changes from elsewhere need
    // a new measurement.
    if (_ignoreContentResize) return;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Callout::close(bool dispose) {
    // Held: the parent may be the callout's last owner.
    auto self = std::static_pointer_cast<Callout>(shared_from_this());
    // The close event goes out only if the callout was really on display, so closing again stays
    // silent. Removal comes first, so listeners find it already without a parent.
    if (parent()) {
        removeFromParent(false);
        dispatchEventWith(Event::CLOSE);
    }
    if (dispose) this->dispose();
}

void Callout::dispose() {
    // Clearing the origin also drops the frame listener and the origin's removal listener.
    setOrigin(nullptr);
    // Holds the content, since setContent(nullptr) gives up the callout's own reference.
    DisplayObjectPtr content = _content;
    setContent(nullptr);
    // The content was detached above, so it is disposed only if disposeContent asks for it, and
    // the base class no longer meets it as a child.
    if (content && disposeContent) content->dispose();
    UIControl::dispose();
}

} // namespace ui::controls

/*
 * Translates each SDL input event into a mouse, touch or key event and dispatches it on the stage
 * at once, with no queue. handle() picks a private method by event type and drops the types it
 * does not list. Button events keep the left button's state in mButtons for later moves and wheel
 * turns. Button and move events also store the pointer position on the stage, where the wheel
 * reads it back. touchMode() decides whether a contact arrives as a touch or as SDL's mouse copy
 * of it.
 */
#include "platform/runtime/InputRouter.h"

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/runtime/KeyMap.h"
#include "platform/ui/Multitouch.h"
#include "platform/ui/MultitouchInputMode.h"

#include <SDL2/SDL.h>

namespace platform::runtime {

using events::KeyboardEvent;
using events::MouseEvent;
using events::TouchEvent;

namespace {
struct Modifiers {
    bool ctrl, alt, shift;
};

// Each KMOD mask covers the left and the right key, so either one sets the flag.
Modifiers modifiers(uint16_t mod) {
    return {(mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_SHIFT) != 0};
}
} // namespace

bool InputRouter::touchMode() const {
    return ui::Multitouch::inputMode() == ui::MultitouchInputMode::TOUCH_POINT;
}

void InputRouter::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        mouseMotion(event.motion);
        break;
    case SDL_MOUSEWHEEL:
        mouseWheel(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) mouseLeave();
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        touch(event.tfinger);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(event.key, event.type == SDL_KEYDOWN);
        break;
    default:
        break;
    }
}

void InputRouter::mouseButton(const SDL_MouseButtonEvent& e, bool down) {
    // In touch mode the touches themselves are delivered; SDL's copies as mouse
    // events would deliver each press twice.
    if (e.button != SDL_BUTTON_LEFT || (e.which == SDL_TOUCH_MOUSEID && touchMode())) return;
    // Bit 0 stands for the left button, the one button that gets past the check above.
    if (down)
        mButtons |= 1;
    else
        mButtons &= ~1u;
    // The position is stored before dispatching, so a listener that asks the stage sees this
    // event's point.
    mStage.setMousePosition(e.x, e.y);
    // SDL's mouse events carry no modifier state, so it is asked for separately.
    auto m = modifiers(SDL_GetModState());
    auto event = std::make_shared<MouseEvent>(down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP, true,
                                              false, e.x, e.y, m.ctrl, m.alt, m.shift, down);
    event->setStageX(e.x);
    event->setStageY(e.y);
    mStage.dispatchEvent(event);
}

void InputRouter::mouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID && touchMode()) return;
    mStage.setMousePosition(e.x, e.y);
    auto m = modifiers(SDL_GetModState());
    auto event = std::make_shared<MouseEvent>(MouseEvent::MOUSE_MOVE, true, false, e.x, e.y, m.ctrl, m.alt,
                                              m.shift, (mButtons & 1) != 0);
    event->setStageX(e.x);
    event->setStageY(e.y);
    mStage.dispatchEvent(event);
}

void InputRouter::mouseWheel(const SDL_MouseWheelEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID || e.y == 0) return;
    // Under flipped scrolling SDL reports the opposite sign, so y = -1 flipped gives 1 * 3 = 3
    // lines. Purely horizontal turns have y = 0 and ended above.
    int32_t delta = (e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y) * kLinesPerNotch;
    auto m = modifiers(SDL_GetModState());
    auto event =
        std::make_shared<MouseEvent>(MouseEvent::MOUSE_WHEEL, true, false, mStage.mouseX(), mStage.mouseY(),
                                     m.ctrl, m.alt, m.shift, (mButtons & 1) != 0, delta);
    event->setStageX(mStage.mouseX());
    event->setStageY(mStage.mouseY());
    mStage.dispatchEvent(event);
}

void InputRouter::mouseLeave() {
    mStage.dispatchEvent(std::make_shared<events::Event>(events::Event::MOUSE_LEAVE));
}

void InputRouter::touch(const SDL_TouchFingerEvent& e) {
    // Touches SDL makes up from the mouse are not touches.
    if (e.touchId == SDL_MOUSE_TOUCHID || !touchMode()) return;
    const char* type;
    auto it = mTouches.find(e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        // A second down for a finger already followed is ignored and uses up no id.
        if (it != mTouches.end()) return;
        it = mTouches.emplace(e.fingerId, mNextTouchId++).first;
        // A finger that goes down while there is no primary becomes it. When it lifts, fingers
        // still down are not promoted; the next new one is.
        if (!mHasPrimary) {
            mHasPrimary = true;
            mPrimaryFinger = e.fingerId;
        }
        type = TouchEvent::TOUCH_BEGIN;
    } else {
        // A finger that went down before touch mode was on is not followed.
        if (it == mTouches.end()) return;
        type = e.type == SDL_FINGERUP ? TouchEvent::TOUCH_END : TouchEvent::TOUCH_MOVE;
    }
    // Copied out because erasing the entry below invalidates the iterator.
    int32_t id = it->second;
    // Worked out before a release clears mHasPrimary, so the primary finger's TOUCH_END still says
    // it is primary.
    bool primary = mHasPrimary && mPrimaryFinger == e.fingerId;
    if (e.type == SDL_FINGERUP) {
        mTouches.erase(it);
        if (primary) mHasPrimary = false;
    }
    // SDL gives finger positions as fractions of the window: 0.5 on a stage 800 wide becomes 400.
    double x = e.x * mStage.stageWidth(), y = e.y * mStage.stageHeight();
    // SDL reports no contact size; the runtime's convention for that is 1.
    auto event = std::make_shared<TouchEvent>(type, true, false, id, primary, x, y, 1.0, 1.0, e.pressure);
    event->setStageX(x);
    event->setStageY(y);
    mStage.dispatchEvent(event);
}

void InputRouter::key(const SDL_KeyboardEvent& e, bool down) {
    // Key events bring their own modifier state, so it belongs to this very key press and not to
    // the moment of handling.
    auto m = modifiers(e.keysym.mod);
    // A key press can be cancelled (the application keeps a key from its default use).
    auto event = std::make_shared<KeyboardEvent>(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true,
                                                 down, KeyMap::charCode(e.keysym.sym, e.keysym.mod),
                                                 KeyMap::keyCode(e.keysym.sym),
                                                 KeyMap::keyLocation(e.keysym.sym), m.ctrl, m.alt, m.shift);
    mStage.dispatchEvent(event);
}

} // namespace platform::runtime

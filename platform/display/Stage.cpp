/*
 * Holds the stage's settings and turns changes of focus and display state into events. Most
 * setters only store a value; setFocus and setDisplayState also dispatch, and both store the new
 * state first, so a listener that reads the stage sees the new value. setSize dispatches nothing
 * itself and leaves that to its caller, which learns from the result whether anything changed.
 */
#include "platform/display/Stage.h"

#include "platform/events/Event.h"
#include "platform/events/FocusEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace platform::display {

namespace {
lang::ArgumentError notAccepted(std::string_view parameter) {
    return lang::ArgumentError(
        "Error #2008: Parameter " + std::string(parameter) + " must be one of the accepted values.", 2008);
}

// Asks SDL for the display only once its video system is running. `bounds` is filled in only when
// this returns true, so callers must not read it otherwise.
bool displayBounds(SDL_Rect& bounds) {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayBounds(0, &bounds) == 0;
}
} // namespace

Stage::Stage() = default;

lang::ClassInfo& Stage::staticClassInfo() {
    static lang::ClassInfo info("platform.display::Stage", &DisplayObjectContainer::staticClassInfo());
    return info;
}

void Stage::registerClass() {
    auto& info = staticClassInfo();
    info.property<Stage>("stageWidth", &Stage::stageWidth)
        .property<Stage>("stageHeight", &Stage::stageHeight)
        .property<Stage>("contentsScaleFactor", &Stage::contentsScaleFactor)
        .property<Stage>("fullScreenWidth", &Stage::fullScreenWidth)
        .property<Stage>("fullScreenHeight", &Stage::fullScreenHeight)
        .property<Stage>("color", &Stage::color, &Stage::setColor)
        .property<Stage>("frameRate", &Stage::frameRate, &Stage::setFrameRate)
        .property<Stage>("mouseX", &Stage::mouseX)
        .addProperty(
            "focus",
            [](const lang::NativeObject& o) {
                auto f = static_cast<const Stage&>(o).focus();
                return f ? lang::Value(std::shared_ptr<lang::NativeObject>(f)) : lang::Value::null();
            },
            [](lang::NativeObject& o, const lang::Value& v) {
                static_cast<Stage&>(o).setFocus(v.asNative<InteractiveObject>());
            })
        .property<Stage>("mouseY", &Stage::mouseY)
        .addProperty(
            "scaleMode",
            [](const lang::NativeObject& o) { return lang::Value(static_cast<const Stage&>(o).scaleMode()); },
            [](lang::NativeObject& o, const lang::Value& v) {
                static_cast<Stage&>(o).setScaleMode(v.toString());
            })
        .addProperty(
            "align",
            [](const lang::NativeObject& o) { return lang::Value(static_cast<const Stage&>(o).align()); },
            [](lang::NativeObject& o, const lang::Value& v) {
                static_cast<Stage&>(o).setAlign(v.toString());
            })
        .addProperty(
            "quality",
            [](const lang::NativeObject& o) { return lang::Value(static_cast<const Stage&>(o).quality()); },
            [](lang::NativeObject& o, const lang::Value& v) {
                static_cast<Stage&>(o).setQuality(v.toString());
            })
        .addProperty(
            "displayState",
            [](const lang::NativeObject& o) {
                return lang::Value(static_cast<const Stage&>(o).displayState());
            },
            [](lang::NativeObject& o, const lang::Value& v) {
                static_cast<Stage&>(o).setDisplayState(v.toString());
            });
}

bool Stage::setSize(int width, int height, double contentsScaleFactor) {
    // A new scale alone counts as a change, as when the factor goes from 1 to 2 while the size in
    // stage units stays the same.
    if (width == mWidth && height == mHeight && contentsScaleFactor == mContentsScaleFactor) return false;
    mWidth = width;
    mHeight = height;
    mContentsScaleFactor = contentsScaleFactor;
    return true;
}

int Stage::fullScreenWidth() const {
    SDL_Rect r;
    return displayBounds(r) ? r.w : mWidth;
}

int Stage::fullScreenHeight() const {
    SDL_Rect r;
    return displayBounds(r) ? r.h : mHeight;
}

void Stage::setFocus(const std::shared_ptr<InteractiveObject>& focus) {
    auto old = mFocus.lock();
    // A focused object that has been destroyed locks to null, so clearing the focus after that
    // ends here without an event.
    if (old == focus) return;
    // Stored before any dispatch, so a listener that calls setFocus again starts from the new
    // state. When focus goes from A to B and A's "focusOut" listener picks C, mFocus holds C on
    // return and the check below skips B's "focusIn".
    mFocus = focus;
    // Both are held for the dispatch: a listener may drop the last other owner.
    if (old) {
        old->focusChanged(false);
        old->dispatchEvent(
            std::make_shared<events::FocusEvent>(events::FocusEvent::FOCUS_OUT, true, false, focus));
    }
    // A "focusOut" listener may have moved focus on already.
    if (focus && mFocus.lock() == focus) {
        focus->focusChanged(true);
        focus->dispatchEvent(
            std::make_shared<events::FocusEvent>(events::FocusEvent::FOCUS_IN, true, false, old));
    }
}

void Stage::setFrameRate(double rate) {
    // std::clamp would let NaN through, since its comparisons with NaN are all false.
    if (std::isnan(rate)) return;
    // The rate never reaches zero, so a frame time worked out from it stays finite: 0 becomes
    // 0.01, or 100 seconds a frame, and 5000 becomes 1000.
    mFrameRate = std::clamp(rate, 0.01, 1000.0);
}

void Stage::setScaleMode(std::string_view mode) {
    // Checked before the assignment, so a refused mode leaves the current one in place.
    if (mode != "noScale" && mode != "showAll" && mode != "exactFit" && mode != "noBorder")
        throw notAccepted("scaleMode");
    mScaleMode = mode;
}

void Stage::setDisplayState(std::string_view state) {
    if (state != "normal" && state != "fullScreen" && state != "fullScreenInteractive")
        throw notAccepted("displayState");
    if (state == mDisplayState) return;
    // Read before mDisplayState is overwritten, as the old value is needed to tell whether the
    // window really switches.
    bool wasFull = mDisplayState != "normal";
    mDisplayState = state;
    bool full = state != "normal";
    // Going from "fullScreen" to "fullScreenInteractive" changes the stored name only: the window
    // is full before and after, so neither the handler nor the event runs.
    if (full == wasFull) return;
    // The handler comes before the event, so listeners run after the window has been told. Without
    // a handler the event is still dispatched.
    if (mDisplayStateHandler) mDisplayStateHandler(full);
    dispatchEvent(std::make_shared<events::Event>(events::Event::FULLSCREEN));
}

} // namespace platform::display

/*
 * Routes SDL mouse, keyboard and text events to native text fields and reports whether each one
 * was consumed. A left press picks a field by position and remembers it, so the moves and the
 * release that follow reach that field even outside its bounds. Keys and typed text go by the
 * stage's focus instead, looked up afresh for each event. Focus changes return through the stage's
 * focus events, and that listener is what switches SDL text input on or off.
 */
#include "platform/runtime/TextFieldInput.h"

#include "platform/display/Stage.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/lang/Function.h"
#include "platform/runtime/KeyMap.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldType.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::runtime {

using text::TextField;

namespace {
// Without SDL's video subsystem the text input calls are skipped, while focus and editing carry
// on.
bool videoUp() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

constexpr uint32_t KEY_TAB = 9;

// Walks up to the root, because a visible object inside a hidden parent is not on screen.
bool shown(const display::DisplayObject& object) {
    for (const display::DisplayObject* o = &object; o; o = o->parent())
        if (!o->visible()) return false;
    return true;
}

// Every visible tab-enabled object under `root`, in display-list order.
void collectTabStops(const display::DisplayObjectContainer& root,
                     std::vector<std::shared_ptr<display::InteractiveObject>>& out) {
    for (const auto& child : root.children()) {
        // Skipping a hidden child skips everything below it as well.
        if (!child->visible()) continue;
        if (auto object = std::dynamic_pointer_cast<display::InteractiveObject>(child))
            if (object->tabEnabled()) out.push_back(object);
        // Tested separately from the tab stop above: an object can be both, and then it comes
        // before its own children.
        if (auto container = std::dynamic_pointer_cast<display::DisplayObjectContainer>(child))
            collectTabStops(*container, out);
    }
}
} // namespace

TextFieldInput::TextFieldInput(display::Stage& stage) : mStage(stage) {
    // One listener serves both events, since focusChanged() reads the current focus and not the
    // event. It captures this, so the destructor has to remove it from the stage.
    mFocusListener = lang::Function::fromLambda([this] { focusChanged(); });
    mStage.addEventListener(events::FocusEvent::FOCUS_IN, mFocusListener);
    mStage.addEventListener(events::FocusEvent::FOCUS_OUT, mFocusListener);
    // SDL starts with text input on; the input method stays closed until a field wants it.
    if (videoUp()) SDL_StopTextInput();
}

TextFieldInput::~TextFieldInput() {
    mStage.removeEventListener(events::FocusEvent::FOCUS_IN, mFocusListener);
    mStage.removeEventListener(events::FocusEvent::FOCUS_OUT, mFocusListener);
}

std::shared_ptr<TextField> TextFieldInput::fieldAt(const display::DisplayObjectContainer& root, double x,
                                                   double y) {
    const auto& children = root.children();
    // Later children are drawn on top, so the search runs from the last to the first and the first
    // hit is the topmost field.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const auto& child = *it;
        if (!child->visible()) continue;
        if (auto field = std::dynamic_pointer_cast<TextField>(child)) {
            // A field that refuses presses does not end the search; one lying beneath it can still
            // be found.
            if (!field->mouseEnabled() || !field->takesPresses()) continue;
            geom::Point local = field->globalToLocal({x, y});
            // The right and bottom edges are outside: a width of 100 accepts a local x of 99.5 but
            // not 100.
            if (local.x >= 0 && local.y >= 0 && local.x < field->width() && local.y < field->height())
                return field;
        } else if (auto container = std::dynamic_pointer_cast<display::DisplayObjectContainer>(child)) {
            if (!container->mouseChildren()) continue;
            if (auto found = fieldAt(*container, x, y)) return found;
        }
    }
    return nullptr;
}

std::shared_ptr<TextField> TextFieldInput::focusedField() const {
    auto field = std::dynamic_pointer_cast<TextField>(mStage.focus());
    // A field that is not on this stage counts as unfocused, even when the stage still names it as
    // its focus.
    return field && field->stage() == &mStage ? field : nullptr;
}

void TextFieldInput::focusChanged() {
    if (!videoUp()) return;
    auto field = focusedField();
    // A focused field of another type still receives key events, but text input is off for it.
    if (field && field->type() == text::TextFieldType::INPUT) {
        SDL_StartTextInput();
        placeCandidateWindow(*field);
    } else if (SDL_IsTextInputActive()) {
        SDL_StopTextInput();
    }
}

void TextFieldInput::placeCandidateWindow(const TextField& field) const {
    if (!videoUp()) return;
    geom::Rectangle caret = field.caretBounds();
    geom::Point top = field.localToGlobal({caret.x, caret.y});
    // Both ends of the caret are converted to stage coordinates, so scaling of the field or its
    // parents counts in the height. Ends at y 10.4 and 30.6 give a rectangle at 10 that is 21
    // high; a collapsed caret still gets 1.
    geom::Point bottom = field.localToGlobal({caret.x, caret.bottom()});
    SDL_Rect r{int(std::floor(top.x)), int(std::floor(top.y)), 1,
               std::max(1, int(std::ceil(bottom.y - top.y)))};
    SDL_SetTextInputRect(&r);
}

bool TextFieldInput::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
        if (event.button.button != SDL_BUTTON_LEFT) return false;
        double x = event.button.x, y = event.button.y;
        auto field = fieldAt(mStage, x, y);
        if (!field) {
            // A press elsewhere takes focus from a field, then reaches the scene.
            if (focusedField() && offerFocusChange(events::FocusEvent::MOUSE_FOCUS_CHANGE, nullptr, false, 0))
                mStage.setFocus(nullptr);
            return false;
        }
        // A press in the field that already has focus moves nothing, so no event is offered. A
        // cancelled press returns before mPressed is set, which leaves the following moves and
        // release to the scene too.
        if (field != mStage.focus() &&
            !offerFocusChange(events::FocusEvent::MOUSE_FOCUS_CHANGE, field, false, 0))
            return false;
        mPressed = field;
        mStage.setMousePosition(x, y);
        mStage.setFocus(field);
        geom::Point local = field->globalToLocal({x, y});
        // Shift is read from the keyboard state because SDL's button event carries no modifiers.
        field->pressAt(local.x, local.y, (SDL_GetModState() & KMOD_SHIFT) != 0, event.button.clicks);
        placeCandidateWindow(*field);
        return true;
    }
    case SDL_MOUSEMOTION: {
        // Held weakly: without a press in progress, or once the field is destroyed, the motion
        // goes on to the scene.
        auto field = mPressed.lock();
        if (!field) return false;
        mStage.setMousePosition(event.motion.x, event.motion.y);
        geom::Point local = field->globalToLocal({double(event.motion.x), double(event.motion.y)});
        field->dragTo(local.x, local.y);
        return true;
    }
    case SDL_MOUSEBUTTONUP:
        // A release is consumed only when the press was taken, so the scene sees either both or
        // neither while the field lives.
        if (event.button.button != SDL_BUTTON_LEFT || mPressed.expired()) return false;
        mPressed.reset();
        return true;
    case SDL_KEYDOWN:
        if (KeyMap::keyCode(event.key.keysym.sym) == KEY_TAB) {
            const bool backwards = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            if (offerFocusChange(events::FocusEvent::KEY_FOCUS_CHANGE, nullptr, backwards, KEY_TAB))
                tabFocus(backwards);
        }
        // Runs after any Tab move and looks the focus up again, so a Tab that moved from one field
        // to another is delivered to the second.
        return key(event.key);
    case SDL_KEYUP:
        return key(event.key);
    case SDL_TEXTINPUT:
        if (auto field = focusedField()) {
            field->typeText(event.text.text);
            placeCandidateWindow(*field);
            return true;
        }
        return false;
    case SDL_TEXTEDITING:
        if (auto field = focusedField()) {
            field->setComposition(event.edit.text);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TextFieldInput::offerFocusChange(const char* type,
                                      const std::shared_ptr<display::InteractiveObject>& related, bool shift,
                                      uint32_t keyCode) {
    auto event = std::make_shared<events::FocusEvent>(type, true, true, related, shift, keyCode);
    auto focus = mStage.focus();
    // A focused object that has left the stage could not bubble the event to it, so the stage is
    // used directly.
    if (focus && focus->stage() == &mStage)
        focus->dispatchEvent(event);
    else
        mStage.dispatchEvent(event);
    // Dispatch runs the listeners before it returns, so their verdict can be read at once.
    return !event->isDefaultPrevented();
}

void TextFieldInput::tabFocus(bool backwards) {
    std::vector<std::shared_ptr<display::InteractiveObject>> stops;
    // Gathered anew for each Tab, so changes to the display list or to visibility count
    // immediately.
    collectTabStops(mStage, stops);
    if (stops.empty()) return;
    auto focus = mStage.focus();
    const auto n = static_cast<ptrdiff_t>(stops.size());
    // Equals n when nothing is focused or the focus is not a tab stop; Tab then starts at the
    // first stop and Shift+Tab at the last.
    ptrdiff_t at = std::find(stops.begin(), stops.end(), focus) - stops.begin();
    ptrdiff_t next;
    // C++ remainders keep the sign, so n is added before the second remainder. With 3 stops, going
    // back from 0 gives -1, then 2.
    if (at == n)
        next = backwards ? n - 1 : 0;
    else
        next = ((backwards ? at - 1 : at + 1) % n + n) % n;
    // The collection never tests the stage itself; this check goes up through it, so a hidden
    // stage keeps its focus unchanged.
    if (shown(*stops[next])) mStage.setFocus(stops[next]);
}

bool TextFieldInput::key(const SDL_KeyboardEvent& e) {
    auto field = focusedField();
    if (!field) return false;
    const bool down = e.type == SDL_KEYDOWN;
    const uint16_t mod = e.keysym.mod;
    // Only a key-down is cancelable, since a key-up has no edit to prevent.
    auto event = std::make_shared<events::KeyboardEvent>(
        down ? events::KeyboardEvent::KEY_DOWN : events::KeyboardEvent::KEY_UP, true, down,
        KeyMap::charCode(e.keysym.sym, mod), KeyMap::keyCode(e.keysym.sym), KeyMap::keyLocation(e.keysym.sym),
        (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_SHIFT) != 0);
    field->dispatchEvent(event);
    // A listener may have moved focus away; the edit belongs to the field that still has it.
    if (down && !event->isDefaultPrevented() && field->hasFocus()) {
        field->keyDown(*event);
        placeCandidateWindow(*field);
    }
    // Taken even when a listener prevented the edit: the event has already been dispatched on the
    // field, and passing it on would deliver the key twice.
    return true;
}

} // namespace platform::runtime

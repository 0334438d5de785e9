// The editing half of TextField: caret, selection, keys, typed and composed
// text, the clipboard, and how they are drawn.

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/lang/Utf16.h"
#include "platform/text/RestrictSet.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldType.h"
#include "platform/ui/Keyboard.h"

#include <SDL2/SDL.h>
#include <glib.h>

#include <algorithm>
#include <cmath>

namespace platform::text {

using lang::Utf16;

namespace {

// Letter codes count up from A, so C is A + 2; constexpr lets keyDown use them as case labels.
constexpr uint32_t KEY_C = ui::Keyboard::A + 2;
constexpr uint32_t KEY_V = ui::Keyboard::A + 21;
constexpr uint32_t KEY_X = ui::Keyboard::A + 23;

bool isHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
// Surrogate halves count as word units, so the unit-by-unit scan in pressAt cannot stop inside a
// pair.
bool isWordUnit(char16_t c) {
    return isHigh(c) || isLow(c) || c == '_' || g_unichar_isalnum(c);
}
size_t unitsOf(char32_t c) {
    return c >= 0x10000 ? 2 : 1;
}
// The clipboard belongs to the video subsystem; without a window there is none.
bool clipboardAvailable() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

bool TextField::hasFocus() const {
    return mFocused && stage() != nullptr;
}

bool TextField::defaultTabEnabled() const {
    return type() == TextFieldType::INPUT;
}

void TextField::focusChanged(bool focused) {
    mFocused = focused;
    mComposition.clear();
    mCaretBlinkOn = true;
    changed();
}

// Clamps, then moves a position inside a surrogate pair back to its front: in "a" followed by a
// pair, 2 becomes 1.
uint32_t TextField::snap(int pos) const {
    uint32_t p = clampIndex(pos);
    if (p == 0 || p >= length()) return p;
    std::u16string u = Utf16::toUtf16(mModel.text());
    return isHigh(u[p - 1]) && isLow(u[p]) ? p - 1 : p;
}

// Takes a surrogate pair or "\r\n" as one step, so 3 in "a\r\n" gives 1.
uint32_t TextField::previousPosition(uint32_t pos) const {
    if (pos == 0) return 0;
    std::u16string u = Utf16::toUtf16(mModel.text());
    pos = std::min<uint32_t>(pos, uint32_t(u.size()));
    if (pos >= 2 && ((isLow(u[pos - 1]) && isHigh(u[pos - 2])) || (u[pos - 2] == '\r' && u[pos - 1] == '\n')))
        return pos - 2;
    return pos - 1;
}

// At the end of the text it returns the end itself, which Delete takes as nothing to remove.
uint32_t TextField::nextPosition(uint32_t pos) const {
    std::u16string u = Utf16::toUtf16(mModel.text());
    if (pos >= u.size()) return uint32_t(u.size());
    if (pos + 1 < u.size() &&
        ((isHigh(u[pos]) && isLow(u[pos + 1])) || (u[pos] == '\r' && u[pos + 1] == '\n')))
        return pos + 2;
    return pos + 1;
}

// The selection runs between mAnchor and mCaret, so leaving the anchor behind extends it. `to` is
// stored unchecked; callers pass a position in range and not inside a pair.
void TextField::moveCaret(uint32_t to, bool extend) {
    mCaret = to;
    if (!extend || !mSelectable) mAnchor = to;
    changed();
    scrollToCaret();
}

void TextField::scrollToCaret() {
    const TextLayout& l = layout();
    // Rounds outward to keep the caret in view: area 100, no scroll and x 130.4 give ceil(30.4) =
    // 31, if maxScrollH() allows it.
    if (!mWordWrap) {
        double area = std::max(mWidth - 2 * GUTTER, 0.0);
        double x = l.caretX(mCaret);
        double h = scrollH();
        if (x < h)
            h = std::floor(x);
        else if (x > h + area)
            h = std::ceil(x - area);
        mScrollH = std::clamp(h, 0.0, maxScrollH());
    }
    int line = l.lineOfCaret(mCaret) + 1;
    if (line < scrollV())
        mScrollV = line;
    else if (line > bottomScrollV())
        mScrollV = std::min(scrollV() + line - bottomScrollV(), maxScrollV());
    changed();
}

// The point goes from field to layout coordinates: the gutter comes off, and the horizontal scroll
// and the top of the first visible line are added. A plain click collapses the selection; Shift
// keeps the anchor.
void TextField::pressAt(double x, double y, bool shift, int clicks) {
    const TextLayout& l = layout();
    double top = l.lines()[scrollV() - 1].top;
    uint32_t at = snap(int(l.caretIndexAt(x - GUTTER + scrollH(), y - GUTTER + top)));
    mWordDrag = false;
    if (clicks >= 2 && mSelectable) {
        std::u16string u = Utf16::toUtf16(mModel.text());
        uint32_t b = at, e = at;
        // The word under the position wins, then a word ending there, else one character is taken.
        // In "ab cd", position 2 is the space, so the second case selects 0 to 2.
        if (e < u.size() && isWordUnit(u[e])) {
            while (b > 0 && isWordUnit(u[b - 1]))
                --b;
            while (e < u.size() && isWordUnit(u[e]))
                ++e;
        } else if (b > 0 && isWordUnit(u[b - 1])) {
            while (b > 0 && isWordUnit(u[b - 1]))
                --b;
        } else {
            e = nextPosition(at);
        }
        mAnchor = b;
        mCaret = e;
        mWordDrag = true;
    } else if (shift && mSelectable) {
        mCaret = at;
    } else {
        mAnchor = mCaret = at;
    }
    mDragAnchor = mAnchor;
    changed();
    scrollToCaret();
}

// Selects from mDragAnchor, set by the last press. After a double click drags are ignored, or a
// slight movement would undo the word selection.
void TextField::dragTo(double x, double y) {
    if (!mSelectable || mWordDrag) return;
    const TextLayout& l = layout();
    double top = l.lines()[scrollV() - 1].top;
    uint32_t at = snap(int(l.caretIndexAt(x - GUTTER + scrollH(), y - GUTTER + top)));
    if (at == mCaret && mAnchor == mDragAnchor) return;
    mAnchor = mDragAnchor;
    mCaret = at;
    changed();
    scrollToCaret();
}

// Moving, selecting and copying do not need an INPUT field; deleting, line breaks and pasting do.
// Edits end in replaceSelectionByUser, whose CHANGE listeners may release the field, so no member
// may be touched after those calls.
void TextField::keyDown(const events::KeyboardEvent& event) {
    if (!hasFocus()) return;
    const bool shift = event.shiftKey(), ctrl = event.ctrlKey();
    const bool editable = mType == TextFieldType::INPUT;
    const uint32_t begin = uint32_t(selectionBeginIndex()), end = uint32_t(selectionEndIndex());
    const TextLayout& l = layout();
    switch (event.keyCode()) {
    case ui::Keyboard::LEFT:
        // With a selection and no Shift, the arrow just collapses it to the near edge: for 2 to 5,
        // Left gives 2 and Right 5.
        if (begin != end && !shift)
            moveCaret(begin, false);
        else
            moveCaret(previousPosition(mCaret), shift);
        break;
    case ui::Keyboard::RIGHT:
        if (begin != end && !shift)
            moveCaret(end, false);
        else
            moveCaret(nextPosition(mCaret), shift);
        break;
    case ui::Keyboard::HOME:
        moveCaret(ctrl ? 0 : l.lines()[l.lineOfCaret(mCaret)].begin, shift);
        break;
    case ui::Keyboard::END:
        // An infinite x lies past the line's width, so caretIndexOnLine answers with the line's
        // end, ahead of a paragraph's break.
        moveCaret(ctrl ? length() : l.caretIndexOnLine(l.lineOfCaret(mCaret), INFINITY), shift);
        break;
    case ui::Keyboard::UP:
    case ui::Keyboard::DOWN: {
        if (!mMultiline) break;
        int line = l.lineOfCaret(mCaret) + (event.keyCode() == ui::Keyboard::UP ? -1 : 1);
        if (line < 0)
            moveCaret(0, shift);
        else if (line >= int(l.lines().size()))
            moveCaret(length(), shift);
        else
            moveCaret(snap(int(l.caretIndexOnLine(line, l.caretX(mCaret)))), shift);
        break;
    }
    case ui::Keyboard::BACKSPACE:
    case ui::Keyboard::DELETE:
        if (!editable) break;
        // With no selection, one character is selected first and then deleted like any selection.
        // Backspace at the start and Delete at the end find nothing.
        if (begin == end) {
            uint32_t other =
                event.keyCode() == ui::Keyboard::BACKSPACE ? previousPosition(mCaret) : nextPosition(mCaret);
            if (other == mCaret) break;
            mAnchor = other;
        }
        replaceSelectionByUser("");
        break;
    case ui::Keyboard::ENTER:
    case ui::Keyboard::NUMPAD_ENTER:
        // A single-line field takes nothing; its listeners have heard the key.
        if (editable && mMultiline) replaceSelectionByUser("\r");
        break;
    case ui::Keyboard::A:
        if (ctrl && mSelectable) {
            mAnchor = 0;
            mCaret = length();
            changed();
        }
        break;
    case KEY_C:
        if (ctrl) copySelection(false);
        break;
    case KEY_X:
        if (ctrl) copySelection(editable);
        break;
    case KEY_V:
        if (ctrl && editable && clipboardAvailable() && SDL_HasClipboardText()) {
            // SDL hands over the buffer, so it is copied before SDL_free. Pasted text goes through
            // the same filter and limit as typing.
            char* text = SDL_GetClipboardText();
            std::string pasted = text ? text : "";
            SDL_free(text);
            replaceSelectionByUser(pasted);
        }
        break;
    default:
        break;
    }
}

// Returns before the cut as well as the copy, so cutting in a password field removes nothing.
void TextField::copySelection(bool cut) {
    // A password never leaves its field.
    if (mDisplayAsPassword || selectionBeginIndex() == selectionEndIndex()) return;
    if (clipboardAvailable())
        SDL_SetClipboardText(
            Utf16::substr(mModel.text(), size_t(selectionBeginIndex()), size_t(selectionEndIndex())).c_str());
    if (cut) replaceSelectionByUser("");
}

void TextField::typeText(std::string_view text) {
    if (!mComposition.empty()) {
        mComposition.clear();
        changed();
    }
    if (!text.empty()) replaceSelectionByUser(text);
}

// The composition stays outside the model, so it neither counts against mMaxChars nor raises a
// CHANGE event.
void TextField::setComposition(std::string_view text) {
    if (text == mComposition) return;
    mComposition = text;
    mCaretBlinkOn = true;
    changed();
}

// Filters the text, cuts it to the length limit, replaces the selection and then reports the
// change. Empty text means deletion.
void TextField::replaceSelectionByUser(std::string_view text) {
    if (mType != TextFieldType::INPUT) return;
    const RestrictSet allowed(mRestrict);
    std::string accepted;
    for (size_t i = 0; i < text.size();) {
        char32_t c = Utf16::next(text, i);
        // Breaks are handled before the restriction is asked, so mRestrict has no say over them.
        // "a\r\nb" becomes "a\rb" in a multiline field and "ab" in a single-line one.
        if (TextModel::isBreak(c)) {
            // One break for "\r\n"; a single-line field takes none.
            if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
            if (mMultiline) accepted += '\r';
            continue;
        }
        if ((c < 0x20 && c != '\t') || c == 0x7F || !allowed.accepts(c)) continue;
        Utf16::appendUtf8(accepted, c);
    }
    uint32_t begin = uint32_t(selectionBeginIndex()), end = uint32_t(selectionEndIndex());
    if (mMaxChars > 0) {
        // The replacement frees the selected units: with a limit of 10, 9 units in place and 2
        // selected, 3 may be added. Characters are taken whole, so with room for one unit a
        // surrogate pair is refused, and the rest after it.
        int64_t room = int64_t(mMaxChars) - (int64_t(length()) - (end - begin));
        std::string kept;
        for (size_t i = 0; i < accepted.size();) {
            size_t at = i;
            char32_t c = Utf16::next(accepted, i);
            room -= int64_t(unitsOf(c));
            if (room < 0) break;
            kept.append(accepted, at, i - at);
        }
        accepted = std::move(kept);
    }
    // Typing that is refused whole leaves the selection alone.
    if (accepted.empty() && (!text.empty() || begin == end)) return;
    // New text continues the style of the character before it, or of the first one at the start.
    // The copy stays whole while replace reworks the model.
    const TextStyle& style = mModel.styleAt(begin > 0 ? begin - 1 : 0, mDefaultStyle);
    TextStyle copy = length() == 0 ? mDefaultStyle : style;
    mModel.replace(begin, end, accepted, copy);
    // Counted in units because `accepted` is UTF-8: "é" is two bytes but one unit.
    mAnchor = mCaret = begin + uint32_t(Utf16::length(accepted));
    mCaretBlinkOn = true;
    invalidate();
    scrollToCaret();
    // NOTE: a "change" listener may remove and release this field.
    dispatchEvent(std::make_shared<events::Event>(events::Event::CHANGE, true));
}

geom::Rectangle TextField::caretBounds() const {
    const TextLayout& l = layout();
    const TextLayout::Line& line = l.lines()[l.lineOfCaret(mCaret)];
    double top = l.lines()[scrollV() - 1].top;
    return {l.caretX(mCaret) + GUTTER - scrollH(), line.top - top + GUTTER, 1, line.ascent + line.descent};
}

// Reads mLayout as it stands and draws in its coordinates, with neither gutter nor scroll applied,
// so the layout must be current and the context already shifted.
void TextField::drawEditing(cairo_t* cr) const {
    const bool focused = hasFocus();
    const TextLayout& l = mLayout;
    const uint32_t begin = uint32_t(selectionBeginIndex()), end = uint32_t(selectionEndIndex());
    if (begin != end && (focused || mAlwaysShowSelection)) {
        if (focused)
            cairo_set_source_rgba(cr, 0.2, 0.5, 1.0, 0.4);
        else
            cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 0.35);
        for (const TextLayout::Line& line : l.lines()) {
            uint32_t lineEnd = line.begin + line.length;
            uint32_t b = std::max(begin, line.begin), e = std::min(end, lineEnd);
            if (b >= e) continue;
            double x0 = l.caretX(b);
            // The position at lineEnd can belong to the next line, where caretX would measure it,
            // so the line's own right edge is used. In right-to-left text x1 may lie left of x0.
            double x1 = e >= lineEnd ? line.x + line.width : l.caretX(e);
            cairo_rectangle(cr, std::min(x0, x1), line.top, std::abs(x1 - x0), line.ascent + line.descent);
        }
        cairo_fill(cr);
    }
    if (!focused) return;
    const TextLayout::Line& line = l.lines()[l.lineOfCaret(mCaret)];
    double x = l.caretX(mCaret);
    const TextStyle& style = mModel.styleAt(mCaret > 0 ? mCaret - 1 : 0, mDefaultStyle);
    auto setColour = [cr](uint32_t c) {
        cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    };
    if (!mComposition.empty()) {
        // The composition stands over the text at the caret, underlined, until committed.
        TextModel model;
        model.setText(mComposition, style);
        TextLayout shown;
        shown.build(model, style, -1, false);
        shown.align(0);
        const TextLayout::Line& first = shown.lines().front();
        double w = first.width;
        cairo_save(cr);
        if (mBackground) {
            setColour(mBackgroundColor);
            cairo_rectangle(cr, x, line.top, w + 1, line.ascent + line.descent);
            cairo_fill(cr);
        }
        // Shifts by the difference in ascent so that both texts share a baseline: ascents of 14
        // and 11 move it 3 down.
        cairo_translate(cr, x, line.top + line.ascent - first.ascent);
        shown.draw(cr, 0, first.height() + 1);
        setColour(style.color);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, 0, std::round(first.ascent) + 1.5);
        cairo_line_to(cr, w, std::round(first.ascent) + 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
        x += w;
    }
    if (mCaretBlinkOn && mType == TextFieldType::INPUT) {
        setColour(style.color);
        cairo_set_line_width(cr, 1);
        // Half a pixel centres the one-pixel line on a pixel column instead of blurring it over
        // two: 12.7 gives 12.5.
        double cx = std::floor(x) + 0.5;
        cairo_move_to(cr, cx, line.top);
        cairo_line_to(cr, cx, line.top + line.ascent + line.descent);
        cairo_stroke(cr);
    }
}

} // namespace platform::text

#pragma once

#include "platform/display/InteractiveObject.h"
#include "platform/events/Forward.h"
#include "platform/filters/Forward.h"
#include "platform/text/Forward.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextModel.h"
#include "platform/text/TextStyle.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::text {

// The runtime's text field: a box of text laid out and drawn with Pango and
// Cairo. The text and its formats live in a TextModel; the TextLayout built
// from it is a cache, rebuilt on the first query after a change. Text sits in
// the box inside a 2-pixel gutter on every side.
//
// Character positions count UTF-16 units. Line breaks are "\r", "\n" or
// "\r\n"; `multiline` governs only what the user may type, never how set text
// is shown.
//
// A field is an interactive object of the classic display list. Its box is
// width x height in its own units (the transform scales it). While it has the
// stage's focus it shows a caret (blinking, as the runtime's overlay tells it)
// and its selection; the runtime's input filter hands it presses, keys, typed
// text and the input method's composition (the editing members below). Only
// the user's edits dispatch "change" and obey restrict and maxChars; text set
// by code is taken as it is.
//
// Filters are kept as values and their bounds are known, but their effects are
// not drawn yet.
class TextField : public display::InteractiveObject {
  public:
    static constexpr double GUTTER = 2;

    TextField();
    static TextFieldPtr make() { return std::make_shared<TextField>(); }

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Text and formats.
    std::string text() const { return mModel.text(); }
    // The whole text, in the default format.
    void setText(std::string_view text);
    void appendText(std::string_view text);
    // Replaces [begin, end) with text in the default format; positions past the
    // end are clamped.
    void replaceText(int begin, int end, std::string_view text);
    std::string htmlText() const;
    void setHtmlText(std::string_view html);
    uint32_t length() const { return mModel.length(); }
    // A copy; unset members of a new default keep their old values.
    TextFormatPtr defaultTextFormat() const;
    void setDefaultTextFormat(const TextFormat& format);
    // begin -1: the whole text; end -1: the one character at begin. Throws
    // RangeError #2006 for positions outside the text.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    TextFormatPtr getTextFormat(int begin = -1, int end = -1) const;
    uint32_t textColor() const { return mDefaultStyle.color; }
    // Recolours the whole text and the default format.
    void setTextColor(uint32_t color);
    const TextModel& model() const { return mModel; }

    // Box and layout.
    // x first brings an auto-sized box up to date (it grows from its named edge).
    double x() const;
    void setX(double v) override { DisplayObject::setX(v); }
    // The box, in the field's own units.
    double width() const override;
    void setWidth(double v) override;
    double height() const override;
    void setHeight(double v) override;
    // "none", "left", "center" or "right" (others throw ArgumentError #2008):
    // the box takes the text's size plus the gutters, growing from the named
    // edge; with wordWrap only the height follows the text.
    const std::string& autoSize() const { return mAutoSize; }
    void setAutoSize(const std::string& mode);
    bool wordWrap() const { return mWordWrap; }
    void setWordWrap(bool v);
    bool multiline() const { return mMultiline; }
    void setMultiline(bool v) { mMultiline = v; }
    bool condenseWhite() const { return mCondenseWhite; }
    void setCondenseWhite(bool v) { mCondenseWhite = v; }
    bool displayAsPassword() const { return mDisplayAsPassword; }
    void setDisplayAsPassword(bool v);

    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Throw RangeError #2006 for a line that does not exist.
    std::shared_ptr<TextLineMetrics> getLineMetrics(int lineIndex) const;
    int getLineOffset(int lineIndex) const;
    int getLineLength(int lineIndex) const;
    std::string getLineText(int lineIndex) const;
    // -1 for a position outside the text.
    int getLineIndexOfChar(int charIndex) const;
    // The character under a point of the box, or -1.
    int getCharIndexAtPoint(double x, double y) const;
    int getLineIndexAtPoint(double x, double y) const;
    // The box of a character in the field's coordinates, or none for a position
    // outside the text.
    std::optional<geom::Rectangle> getCharBoundaries(int charIndex) const;

    // Scrolling: scrollV is the first line shown (from 1), scrollH a pixel offset.
    int scrollV() const;
    void setScrollV(int v);
    int maxScrollV() const;
    int bottomScrollV() const;
    double scrollH() const;
    void setScrollH(double v);
    double maxScrollH() const;

    // Look.
    bool background() const { return mBackground; }
    void setBackground(bool v) {
        mBackground = v;
        changed();
    }
    uint32_t backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(uint32_t c) {
        mBackgroundColor = c & 0xFFFFFF;
        changed();
    }
    bool border() const { return mBorder; }
    void setBorder(bool v) {
        mBorder = v;
        changed();
    }
    uint32_t borderColor() const { return mBorderColor; }
    void setBorderColor(uint32_t c) {
        mBorderColor = c & 0xFFFFFF;
        changed();
    }
    // Copies of the filters; only filter objects may be set (ArgumentError #2005).
    std::vector<filters::BitmapFilterPtr> filters() const;
    void setFilters(const std::vector<filters::BitmapFilterPtr>& list);
    // The box with the area the filters' effects add.
    geom::Rectangle filterBounds() const;

    // Kept for editing and for the runtime's rendering hints.
    const std::string& type() const { return mType; }
    void setType(const std::string& type);
    bool selectable() const { return mSelectable; }
    void setSelectable(bool v) { mSelectable = v; }
    int maxChars() const { return mMaxChars; }
    void setMaxChars(int v) { mMaxChars = v < 0 ? 0 : v; }
    // Null: any character may be typed.
    const std::optional<std::string>& restrict() const { return mRestrict; }
    void setRestrict(std::optional<std::string> r) { mRestrict = std::move(r); }
    bool embedFonts() const { return mEmbedFonts; }
    void setEmbedFonts(bool v) { mEmbedFonts = v; }
    const std::string& antiAliasType() const { return mAntiAliasType; }
    void setAntiAliasType(const std::string& v) { mAntiAliasType = v; }
    const std::string& gridFitType() const { return mGridFitType; }
    void setGridFitType(const std::string& v) { mGridFitType = v; }
    double sharpness() const { return mSharpness; }
    void setSharpness(double v) { mSharpness = v; }
    double thickness() const { return mThickness; }
    void setThickness(double v) { mThickness = v; }
    bool alwaysShowSelection() const { return mAlwaysShowSelection; }
    void setAlwaysShowSelection(bool v) {
        mAlwaysShowSelection = v;
        changed();
    }
    // Kept for the HTML text; null for none.
    const std::shared_ptr<StyleSheet>& styleSheet() const { return mStyleSheet; }
    void setStyleSheet(std::shared_ptr<StyleSheet> v) { mStyleSheet = std::move(v); }
    // Desktops have no soft keyboard: the wish is kept, and asking opens nothing.
    bool needsSoftKeyboard() const { return mNeedsSoftKeyboard; }
    void setNeedsSoftKeyboard(bool v) { mNeedsSoftKeyboard = v; }
    bool requestSoftKeyboard() { return false; }
    bool mouseWheelEnabled() const { return mMouseWheelEnabled; }
    void setMouseWheelEnabled(bool v) { mMouseWheelEnabled = v; }
    int selectionBeginIndex() const { return int(std::min(mAnchor, mCaret)); }
    int selectionEndIndex() const { return int(std::max(mAnchor, mCaret)); }
    int caretIndex() const { return int(mCaret); }
    // Clamped to the text, never inside a surrogate pair; the caret goes to
    // `end`, which may come before `begin`.
    void setSelection(int begin, int end);

    // Editing, as the runtime's input filter drives it (field coordinates).
    bool hasFocus() const;
    // Whether a press may focus the field: it takes the user's typing or selecting.
    bool takesPresses() const { return mType == "input" || mSelectable; }
    // `clicks`: 1 places the caret (or extends the selection with shift), 2 selects a word.
    void pressAt(double x, double y, bool shift, int clicks);
    void dragTo(double x, double y);
    // The default action of a key press that its listeners did not prevent.
    void keyDown(const events::KeyboardEvent& event);
    // Committed text from the keyboard or the input method.
    void typeText(std::string_view text);
    // The input method's composition, shown at the caret and kept out of the text.
    void setComposition(std::string_view text);
    const std::string& composition() const { return mComposition; }
    // The caret's box in field coordinates (for the input method's window).
    geom::Rectangle caretBounds() const;
    // The overlay blinks the caret; this only says which half of a blink it is.
    void setCaretBlinkOn(bool on) { mCaretBlinkOn = on; }
    bool caretBlinkOn() const { return mCaretBlinkOn; }
    // Changes with everything that changes the field's picture.
    uint64_t revision() const { return mRevision; }

    // Drawing into a BitmapData: background, text, border, clipped to the box.
    geom::Rectangle drawBounds() const override;
    void drawWithCairo(cairo_t* cr, const DrawOptions& options) const override;

    // The layout, brought up to date (for measuring and tests).
    const TextLayout& layout() const;

  protected:
    void focusChanged(bool focused) override;
    bool defaultTabEnabled() const override;

  private:
    void invalidate() {
        mLayoutStale = true;
        changed();
    }
    void changed() { ++mRevision; }
    // The user's edit: the selection becomes `text`, filtered by restrict,
    // line breaks (single line) and maxChars; "change" follows a real change.
    void replaceSelectionByUser(std::string_view text);
    void moveCaret(uint32_t to, bool extend);
    void scrollToCaret();
    void copySelection(bool cut);
    // UTF-16 neighbours of a position, stepping over surrogate pairs and "\r\n".
    uint32_t previousPosition(uint32_t pos) const;
    uint32_t nextPosition(uint32_t pos) const;
    uint32_t snap(int pos) const;
    void drawEditing(cairo_t* cr) const;
    void textChanged();
    void setBoxSide(double& side, double v);
    // A format call's range: (-1, -1) the whole text, (i, -1) one character.
    std::pair<uint32_t, uint32_t> formatRange(int begin, int end) const;
    // Rebuilds the layout if stale and applies auto-size.
    void validate() const;
    // The box, its background, text and border, without filters.
    void drawField(cairo_t* cr, const DrawOptions& options) const;
    // The field drawn aside in device pixels, each filter applied, then painted.
    void drawFiltered(cairo_t* cr, const DrawOptions& options) const;
    void checkLine(int lineIndex) const;
    uint32_t clampIndex(int i) const;

    TextModel mModel;
    TextStyle mDefaultStyle;

    // Auto-size moves the box when the layout is rebuilt, which a query may cause.
    mutable double mWidth = 100;
    mutable double mHeight = 100;
    std::string mAutoSize = "none";
    bool mWordWrap = false;
    bool mMultiline = false;
    bool mCondenseWhite = false;
    bool mDisplayAsPassword = false;
    int mScrollV = 1;
    double mScrollH = 0;

    bool mBackground = false;
    uint32_t mBackgroundColor = 0xFFFFFF;
    bool mBorder = false;
    uint32_t mBorderColor = 0;
    std::vector<filters::BitmapFilterPtr> mFilters;

    std::string mType = "dynamic";
    bool mSelectable = true;
    int mMaxChars = 0;
    std::optional<std::string> mRestrict;
    bool mEmbedFonts = false;
    std::string mAntiAliasType = "normal";
    std::string mGridFitType = "pixel";
    double mSharpness = 0;
    double mThickness = 0;
    bool mAlwaysShowSelection = false;
    bool mMouseWheelEnabled = true;
    bool mNeedsSoftKeyboard = false;
    std::shared_ptr<StyleSheet> mStyleSheet;
    uint32_t mAnchor = 0;
    uint32_t mCaret = 0;
    // Where a drag or shift-press started selecting from.
    uint32_t mDragAnchor = 0;
    bool mWordDrag = false;
    std::string mComposition;
    bool mCaretBlinkOn = true;
    bool mFocused = false;
    uint64_t mRevision = 0;

    mutable TextLayout mLayout;
    mutable bool mLayoutStale = true;
    // The text-area widths the lines were broken at and placed in.
    mutable double mWrappedWidth = -1;
    mutable double mAlignedWidth = -1;
};

} // namespace platform::text

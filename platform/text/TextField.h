#pragma once

#include "platform/display/IBitmapDrawable.h"
#include "platform/events/EventDispatcher.h"
#include "platform/filters/Forward.h"
#include "platform/text/Forward.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextModel.h"
#include "platform/text/TextStyle.h"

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
// The members that serve editing (type, selectable, maxChars, restrict,
// selection) are kept now; caret, keys and text input act on the model when
// they arrive. Filters are kept as values and their bounds are known, but their
// effects are not drawn yet.
//
// FIXME: becomes an interactive object of the classic display list; until then
// it keeps its own x, y and box.
class TextField : public events::EventDispatcher, public display::IBitmapDrawable {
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
    double x() const;
    void setX(double v) { mX = v; }
    double y() const { return mY; }
    void setY(double v) { mY = v; }
    double width() const;
    void setWidth(double v);
    double height() const;
    void setHeight(double v);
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
    void setBackground(bool v) { mBackground = v; }
    uint32_t backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(uint32_t c) { mBackgroundColor = c & 0xFFFFFF; }
    bool border() const { return mBorder; }
    void setBorder(bool v) { mBorder = v; }
    uint32_t borderColor() const { return mBorderColor; }
    void setBorderColor(uint32_t c) { mBorderColor = c & 0xFFFFFF; }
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
    void setAlwaysShowSelection(bool v) { mAlwaysShowSelection = v; }
    // Kept for the HTML text; null for none.
    const std::shared_ptr<StyleSheet>& styleSheet() const { return mStyleSheet; }
    void setStyleSheet(std::shared_ptr<StyleSheet> v) { mStyleSheet = std::move(v); }
    bool mouseWheelEnabled() const { return mMouseWheelEnabled; }
    void setMouseWheelEnabled(bool v) { mMouseWheelEnabled = v; }
    int selectionBeginIndex() const { return int(mSelectionBegin); }
    int selectionEndIndex() const { return int(mSelectionEnd); }
    int caretIndex() const { return int(mSelectionEnd); }
    // Clamped to the text; the two ends may come in either order.
    void setSelection(int begin, int end);

    // Drawing into a BitmapData: background, text, border, clipped to the box.
    geom::Rectangle drawBounds() const override;
    void drawWithCairo(cairo_t* cr, const DrawOptions& options) const override;

    // The layout, brought up to date (for measuring and tests).
    const TextLayout& layout() const;

  private:
    void invalidate() { mLayoutStale = true; }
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
    mutable double mX = 0;
    double mY = 0;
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
    std::shared_ptr<StyleSheet> mStyleSheet;
    uint32_t mSelectionBegin = 0;
    uint32_t mSelectionEnd = 0;

    mutable TextLayout mLayout;
    mutable bool mLayoutStale = true;
    // The text-area widths the lines were broken at and placed in.
    mutable double mWrappedWidth = -1;
    mutable double mAlignedWidth = -1;
};

} // namespace platform::text

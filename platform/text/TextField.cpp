/*
 * Holds a text field's model, box, scroll position and selection, and draws them. Changes to text
 * or format go to the model and call invalidate(); measuring queries go through validate(), which
 * rebuilds the layout when needed. With auto-size on, that rebuild also changes the box's width,
 * height and x, so these must be read after validate(). Layout coordinates start at the first
 * line, and the gutter and scroll position are added on the way to field coordinates.
 */
#include "platform/text/TextField.h"

#include "platform/filters/BitmapFilter.h"
#include "platform/lang/Error.h"
#include "platform/lang/Utf16.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFieldType.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <utility>

namespace platform::text {

namespace {

lang::RangeError outOfBounds() {
    return lang::RangeError("Error #2006: The supplied index is out of bounds.", 2006);
}

// Cairo counts in 24.8 fixed point: boxes as wide as "no limit" are drawn
// within a range it can hold.
constexpr double DRAW_LIMIT = 1 << 22;

double box(double v) {
    return std::isnan(v) ? 0 : std::clamp(v, 0.0, DRAW_LIMIT);
}

} // namespace

TextField::TextField() {
    mModel.setText("", mDefaultStyle);
}

// The whole text takes the default style, so formats set on the earlier text are gone.
void TextField::setText(std::string_view text) {
    mModel.setText(text, mDefaultStyle);
    textChanged();
}

void TextField::appendText(std::string_view text) {
    replaceText(int(length()), int(length()), text);
}

void TextField::replaceText(int begin, int end, std::string_view text) {
    mModel.replace(clampIndex(begin), clampIndex(end), text, mDefaultStyle);
    textChanged();
}

std::string TextField::htmlText() const {
    return HtmlText::generate(mModel, mDefaultStyle);
}

void TextField::setHtmlText(std::string_view html) {
    HtmlText::parse(html, mDefaultStyle, mCondenseWhite, mModel);
    textChanged();
}

// Sends the old anchor and caret through setSelection() again, because they may now lie beyond the
// end of a shorter text.
void TextField::textChanged() {
    setSelection(int(mAnchor), int(mCaret));
    invalidate();
}

TextFormatPtr TextField::defaultTextFormat() const {
    return TextFormat::fromStyle(mDefaultStyle);
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    format.applyTo(mDefaultStyle);
    // An empty field takes its line height from the default format.
    invalidate();
}

// Resolves the -1 defaults: (-1, -1) is the whole text, (3, -1) the one character at 3. A begin of
// -1 with a real end is refused, as is (length, -1). On an empty field (-1, -1) gives the valid
// empty range 0 to 0.
std::pair<uint32_t, uint32_t> TextField::formatRange(int begin, int end) const {
    if (begin == -1 && end == -1) {
        begin = 0;
        end = int(length());
    } else if (end == -1) {
        end = begin + 1;
    }
    if (begin < 0 || end < begin || uint32_t(end) > length()) throw outOfBounds();
    return {uint32_t(begin), uint32_t(end)};
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    auto [b, e] = formatRange(begin, end);
    mModel.applyFormat(b, e, format);
    invalidate();
}

TextFormatPtr TextField::getTextFormat(int begin, int end) const {
    auto [b, e] = formatRange(begin, end);
    // An empty range has no characters to compare, so the style at that position, or the default,
    // is reported.
    if (b == e) return TextFormat::fromStyle(mModel.styleAt(b, mDefaultStyle));
    return mModel.formatOf(b, e);
}

// Colours both the existing text and the default style, so text set later has the colour too. Bits
// above the lower 24 are dropped: 0xFF00FF00 is stored as 0x00FF00.
void TextField::setTextColor(uint32_t color) {
    TextFormat fmt;
    fmt.color = color & 0xFFFFFF;
    mDefaultStyle.color = *fmt.color;
    mModel.applyFormat(0, length(), fmt);
    invalidate();
}

// A pending auto-size may still move the box sideways, so even the position waits for the layout.
double TextField::x() const {
    validate();
    return DisplayObject::x();
}

double TextField::width() const {
    validate();
    return mWidth;
}

void TextField::setWidth(double v) {
    setBoxSide(mWidth, v);
}

double TextField::height() const {
    validate();
    return mHeight;
}

void TextField::setHeight(double v) {
    setBoxSide(mHeight, v);
}

// `side` is mWidth or mHeight itself. NaN is ignored and negative sizes become 0. A box without
// auto-size needs no invalidate() here, since validate() compares the width with the one it last
// used.
void TextField::setBoxSide(double& side, double v) {
    if (std::isnan(v)) return;
    side = std::max(v, 0.0);
    // An auto-sized box goes back to the text's size.
    if (mAutoSize != TextFieldAutoSize::NONE) invalidate();
}

// The mode is checked before anything is stored, so a refused value leaves the field as it was.
void TextField::setAutoSize(const std::string& mode) {
    if (mode != TextFieldAutoSize::NONE && mode != TextFieldAutoSize::LEFT &&
        mode != TextFieldAutoSize::CENTER && mode != TextFieldAutoSize::RIGHT)
        throw lang::ArgumentError("Error #2008: Parameter autoSize must be one of the accepted values.",
                                  2008);
    if (mode != mAutoSize) {
        mAutoSize = mode;
        invalidate();
    }
}

void TextField::setWordWrap(bool v) {
    if (v != mWordWrap) {
        mWordWrap = v;
        invalidate();
    }
}

void TextField::setDisplayAsPassword(bool v) {
    if (v != mDisplayAsPassword) {
        mDisplayAsPassword = v;
        invalidate();
    }
}

// Rebuilds in two stages: line breaking only if the content is stale or the wrapping width
// changed, alignment only if the inner width changed. Without word wrap, a new width therefore
// just realigns the existing lines. It is const because queries call it, so the layout state it
// updates is a cache.
void TextField::validate() const {
    double area = mWidth - 2 * GUTTER;
    if (mLayoutStale || (mWordWrap && area != mWrappedWidth)) {
        // A width of -1 stands for no wrapping; a wrapping width is kept from going below 0 when
        // the box is narrower than its gutters.
        mLayout.build(mModel, mDefaultStyle, mWordWrap ? std::max(area, 0.0) : -1, mDisplayAsPassword);
        mWrappedWidth = area;
        // New lines have not been aligned yet, so this makes the comparison further down fail and
        // align() run.
        mAlignedWidth = -1;
        mLayoutStale = false;
        if (mAutoSize != TextFieldAutoSize::NONE) {
            if (!mWordWrap) {
                double w = mLayout.textWidth() + 2 * GUTTER;
                // The box's x is the display object's, moved from a query that is const.
                auto* self = const_cast<TextField*>(this);
                // Keeps the centre or the right edge in place. With x 10 and a width going from
                // 100 to 60, centring gives x 30 and right alignment x 50. The old mWidth is
                // needed for this, so it is overwritten only afterwards. The qualified
                // DisplayObject::x() avoids TextField::x(), which would call validate() again.
                if (mAutoSize == TextFieldAutoSize::CENTER)
                    self->DisplayObject::setX(DisplayObject::x() + (mWidth - w) / 2);
                else if (mAutoSize == TextFieldAutoSize::RIGHT)
                    self->DisplayObject::setX(DisplayObject::x() + mWidth - w);
                mWidth = w;
            }
            // An empty field keeps the height of one line, so a caret fits.
            double h = mModel.length() == 0 ? mLayout.firstLineHeight() : mLayout.textHeight();
            mHeight = h + 2 * GUTTER;
        }
    }
    // Computed afresh, because auto-size may just have changed mWidth.
    double alignWidth = mWidth - 2 * GUTTER;
    if (alignWidth != mAlignedWidth) {
        mLayout.align(alignWidth);
        mAlignedWidth = alignWidth;
    }
}

const TextLayout& TextField::layout() const {
    validate();
    return mLayout;
}

double TextField::textWidth() const {
    return layout().textWidth();
}
double TextField::textHeight() const {
    return layout().textHeight();
}
int TextField::numLines() const {
    return int(layout().lines().size());
}

// numLines() brings the layout up to date, so callers may read mLayout directly once this has
// returned.
void TextField::checkLine(int lineIndex) const {
    if (lineIndex < 0 || lineIndex >= numLines()) throw outOfBounds();
}

std::shared_ptr<TextLineMetrics> TextField::getLineMetrics(int lineIndex) const {
    checkLine(lineIndex);
    const TextLayout::Line& l = mLayout.lines()[lineIndex];
    return std::make_shared<TextLineMetrics>(l.x + GUTTER, l.width, l.height(), l.ascent, l.descent,
                                             l.leading);
}

int TextField::getLineOffset(int lineIndex) const {
    checkLine(lineIndex);
    return int(mLayout.lines()[lineIndex].begin);
}

int TextField::getLineLength(int lineIndex) const {
    checkLine(lineIndex);
    return int(mLayout.lines()[lineIndex].length);
}

std::string TextField::getLineText(int lineIndex) const {
    checkLine(lineIndex);
    const TextLayout::Line& l = mLayout.lines()[lineIndex];
    return lang::Utf16::substr(mModel.text(), l.begin, l.begin + l.length);
}

// The position just behind the last character is not a character and gives -1, as do negative
// indexes.
int TextField::getLineIndexOfChar(int charIndex) const {
    if (charIndex < 0 || uint32_t(charIndex) >= length()) return -1;
    return layout().lineOfChar(uint32_t(charIndex));
}

int TextField::getCharIndexAtPoint(double x, double y) const {
    const TextLayout& l = layout();
    double top = l.lines()[scrollV() - 1].top;
    return l.charIndexAt(x - GUTTER + mScrollH, y - GUTTER + top);
}

// Only x is tested against the box here; mWidth is read after layout(), which may change it.
// scrollV() counts from 1, so the top visible line is at index scrollV() - 1, and its top turns a
// field y into a layout y.
int TextField::getLineIndexAtPoint(double x, double y) const {
    const TextLayout& l = layout();
    if (x < 0 || x >= mWidth) return -1;
    return l.lineAtY(y - GUTTER + l.lines()[scrollV() - 1].top);
}

std::optional<geom::Rectangle> TextField::getCharBoundaries(int charIndex) const {
    if (charIndex < 0 || uint32_t(charIndex) >= length()) return std::nullopt;
    const TextLayout& l = layout();
    auto r = l.charBounds(uint32_t(charIndex));
    // The reverse shift, from layout to field coordinates. Characters scrolled out above or to the
    // left get negative positions.
    if (r) r->offset(GUTTER - scrollH(), GUTTER - l.lines()[scrollV() - 1].top);
    return r;
}

int TextField::maxScrollV() const {
    const auto& lines = layout().lines();
    double visible = mHeight - 2 * GUTTER;
    double bottom = lines.back().top + lines.back().ascent + lines.back().descent;
    for (size_t i = 0; i < lines.size(); ++i)
        if (bottom - lines[i].top <= visible) return int(i) + 1;
    return int(lines.size());
}

// Clamped again on reading, because the text or box may have shrunk since the value was stored.
int TextField::scrollV() const {
    return std::clamp(mScrollV, 1, maxScrollV());
}

void TextField::setScrollV(int v) {
    mScrollV = std::clamp(v, 1, maxScrollV());
    // Scrolling does not affect line breaking, so the layout is kept and invalidate() is not
    // needed.
    changed();
}

int TextField::bottomScrollV() const {
    const auto& lines = layout().lines();
    int first = scrollV() - 1;
    double limit = lines[first].top + mHeight - 2 * GUTTER;
    int last = first;
    for (size_t i = first; i < lines.size(); ++i)
        if (lines[i].top + lines[i].ascent + lines[i].descent <= limit) last = int(i);
    return last + 1;
}

double TextField::scrollH() const {
    return std::clamp(mScrollH, 0.0, maxScrollH());
}

void TextField::setScrollH(double v) {
    if (std::isnan(v)) return;
    mScrollH = std::clamp(v, 0.0, maxScrollH());
    changed();
}

// textWidth() is asked first, since it updates the layout and with it mWidth. Text 150.7 wide in
// an inner width of 100 can scroll by 50.
double TextField::maxScrollH() const {
    double text = textWidth();
    if (mWordWrap) return 0;
    return std::max(0.0, std::floor(text - (mWidth - 2 * GUTTER)));
}

// Clones go out, as clones came in through setFilters(), so the field does not share its filter
// objects with callers.
std::vector<filters::BitmapFilterPtr> TextField::filters() const {
    std::vector<filters::BitmapFilterPtr> out;
    for (const auto& f : mFilters)
        out.push_back(f->clone());
    return out;
}

void TextField::setFilters(const std::vector<filters::BitmapFilterPtr>& list) {
    // Built aside and swapped in at the end: a null entry throws while the old filters are still
    // in place.
    std::vector<filters::BitmapFilterPtr> copies;
    for (const auto& f : list) {
        if (!f)
            throw lang::ArgumentError(
                "Error #2005: Parameter 0 is of the incorrect type. Should be type Filter.", 2005);
        copies.push_back(f->clone());
    }
    mFilters = std::move(copies);
}

geom::Rectangle TextField::filterBounds() const {
    geom::Rectangle r(0, 0, width(), height());
    for (const auto& f : mFilters)
        r = f->generateRect(r);
    return r;
}

void TextField::setType(const std::string& type) {
    if (type != TextFieldType::DYNAMIC && type != TextFieldType::INPUT)
        throw lang::ArgumentError("Error #2008: Parameter type must be one of the accepted values.", 2008);
    mType = type;
}

uint32_t TextField::clampIndex(int i) const {
    return uint32_t(std::clamp(i, 0, int(length())));
}

void TextField::setSelection(int begin, int end) {
    uint32_t b = snap(begin), e = snap(end);
    // An unchanged selection ends here, without a call to changed().
    if (b == mAnchor && e == mCaret) return;
    mAnchor = b;
    mCaret = e;
    changed();
}

geom::Rectangle TextField::drawBounds() const {
    return {0, 0, box(width()), box(height())};
}

void TextField::drawWithCairo(cairo_t* cr, const DrawOptions& options) const {
    // Done once for both paths, so drawField() and the clipping below can read mWidth, mHeight and
    // mLayout directly.
    validate();
    if (mFilters.empty())
        drawField(cr, options);
    else
        drawFiltered(cr, options);
}

// Draws the field into an image of its own, lets the filters work on its pixels and paints the
// result back in device pixels, so rotation and scale are already in the image when the filters
// run.
void TextField::drawFiltered(cairo_t* cr, const DrawOptions& options) const {
    // The filters' area in device pixels...
    const geom::Rectangle area = filterBounds();
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    // All four corners are needed, because under rotation any of them can be the outermost. The
    // loop variables are copies, which the call converts in place.
    for (auto [x, y] : {std::pair{area.x, area.y},
                        {area.right(), area.y},
                        {area.x, area.bottom()},
                        {area.right(), area.bottom()}}) {
        cairo_user_to_device(cr, &x, &y);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    // ... cut to what can show: the clip, grown by how far the effects reach
    // into it from outside.
    double margin =
        std::max({0.0, -area.x, -area.y, area.right() - box(mWidth), area.bottom() - box(mHeight)});
    // Converts the largest overhang to device pixels, rounded up: an overhang of 10 at scale 2
    // becomes a (20, 20) vector, whose length 28.3 gives 29.
    double mx = margin, my = margin;
    cairo_user_to_device_distance(cr, &mx, &my);
    margin = std::ceil(std::hypot(mx, my));
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_save(cr);
    // Clip extents come in user coordinates; under the identity matrix these are device pixels.
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    cairo_restore(cr);
    const int x0 = static_cast<int>(std::floor(std::max(left, clipLeft - margin)));
    const int y0 = static_cast<int>(std::floor(std::max(top, clipTop - margin)));
    const int x1 = static_cast<int>(std::ceil(std::min(right, clipRight + margin)));
    const int y1 = static_cast<int>(std::ceil(std::min(bottom, clipBottom + margin)));
    // Nothing of the field or its effects can show, and an image needs a positive size.
    if (x1 <= x0 || y1 <= y0) return;

    cairo_surface_t* aside = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    if (cairo_surface_status(aside) != CAIRO_STATUS_SUCCESS) {
        // Even a surface in an error state is released. The field is then not drawn.
        cairo_surface_destroy(aside);
        return;
    }
    cairo_t* acr = cairo_create(aside);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Shifts the drawing so that device pixel (x0, y0) lands at the image's origin: with x0 40,
    // device x 45 goes to column 5.
    m.x0 -= x0;
    m.y0 -= y0;
    cairo_set_matrix(acr, &m);
    cairo_set_antialias(acr, cairo_get_antialias(cr));
    drawField(acr, options);
    cairo_destroy(acr);
    // Cairo must finish its own drawing before the pixels are touched directly, and be told of the
    // change by mark_dirty afterwards.
    cairo_surface_flush(aside);

    filters::FilterImage image{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(aside)),
                               cairo_image_surface_get_width(aside), cairo_image_surface_get_height(aside),
                               cairo_image_surface_get_stride(aside) / 4};
    // Each filter works on the output of the one before, so their order matters.
    for (const auto& f : mFilters)
        f->applyTo(image);
    cairo_surface_mark_dirty(aside);

    cairo_save(cr);
    // The image already contains the transform, so painting it under cr's matrix would apply that
    // twice. The caller's clip still holds.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, aside, x0, y0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(aside);
}

// Paints from back to front: background, editing marks, text, border. Everything is clipped to the
// box, and the caller must have run validate().
void TextField::drawField(cairo_t* cr, const DrawOptions& options) const {
    double w = box(mWidth), h = box(mHeight);
    auto setColour = [cr](uint32_t c) {
        cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    };
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    if (mBackground) {
        setColour(mBackgroundColor);
        cairo_paint(cr);
    }
    double top = mLayout.lines()[scrollV() - 1].top;
    cairo_save(cr);
    // Moves the first visible line to just below the upper gutter. The inner save and restore keep
    // this shift away from the border, which does not scroll.
    cairo_translate(cr, GUTTER - scrollH(), GUTTER - top);
    drawEditing(cr);
    // The range passed is in layout coordinates, from the first visible line down by the height of
    // the box.
    mLayout.draw(cr, top, top + h);
    cairo_restore(cr);
    if (mBorder && w >= 1 && h >= 1) {
        // A one-pixel line along the inside of the box.
        setColour(mBorderColor);
        cairo_set_line_width(cr, 1);
        cairo_set_antialias(cr, options.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        // The half-pixel inset puts the stroke on whole pixels: in a box 10 wide the line runs
        // from 0.5 to 9.5 and covers 0 to 10, so the clip cuts nothing off.
        cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

} // namespace platform::text

#include "platform/display/BitmapData.h"

#include "platform/display/BlendMode.h"
#include "platform/display/PixelFormat.h"
#include "platform/display/StageQuality.h"
#include "platform/lang/Error.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <memory>

// Drawing goes through Cairo, which works on premultiplied pixels. Only the
// pixels a draw can reach are converted, and a pixel the draw left as it was
// keeps its original straight value: converting there and back would lose the
// colour of nearly transparent pixels.

namespace platform::display {

using geom::Rectangle;

namespace {

cairo_operator_t blendOperator(std::string_view mode) {
    struct Entry {
        const char* name;
        cairo_operator_t op;
    };
    // FIXME: Cairo has no operator for "subtract" and "invert"; they, "shader"
    // and "layer" draw as "normal".
    static const Entry table[] = {
        {BlendMode::NORMAL, CAIRO_OPERATOR_OVER},           {BlendMode::LAYER, CAIRO_OPERATOR_OVER},
        {BlendMode::SHADER, CAIRO_OPERATOR_OVER},           {BlendMode::SUBTRACT, CAIRO_OPERATOR_OVER},
        {BlendMode::INVERT, CAIRO_OPERATOR_OVER},           {BlendMode::ADD, CAIRO_OPERATOR_ADD},
        {BlendMode::MULTIPLY, CAIRO_OPERATOR_MULTIPLY},     {BlendMode::SCREEN, CAIRO_OPERATOR_SCREEN},
        {BlendMode::LIGHTEN, CAIRO_OPERATOR_LIGHTEN},       {BlendMode::DARKEN, CAIRO_OPERATOR_DARKEN},
        {BlendMode::DIFFERENCE, CAIRO_OPERATOR_DIFFERENCE}, {BlendMode::OVERLAY, CAIRO_OPERATOR_OVERLAY},
        {BlendMode::HARDLIGHT, CAIRO_OPERATOR_HARD_LIGHT},  {BlendMode::ERASE, CAIRO_OPERATOR_DEST_OUT},
        {BlendMode::ALPHA, CAIRO_OPERATOR_DEST_IN},
    };
    if (mode.empty()) return CAIRO_OPERATOR_OVER;
    for (const Entry& e : table)
        if (mode == e.name) return e.op;
    throw lang::ArgumentError("Error #2008: Parameter blendMode must be one of the accepted values.", 2008);
}

// The colour transform of the drawn layer, on Cairo's premultiplied pixels.
void transformLayer(cairo_pattern_t* layer, const geom::ColorTransform& ct) {
    cairo_surface_t* surface = nullptr;
    if (cairo_pattern_get_surface(layer, &surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x)
            row[x] = PixelFormat::premultiply(PixelFormat::transform(PixelFormat::unpremultiply(row[x]), ct));
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace

void BitmapData::draw(const IBitmapDrawable& source, const geom::Matrix* matrix,
                      const geom::ColorTransform* colorTransform, std::string_view blendMode,
                      const Rectangle* clipRect, bool smoothing) {
    drawImpl(source, matrix, colorTransform, blendMode, clipRect, DrawOptions{smoothing, true});
}

void BitmapData::drawWithQuality(const IBitmapDrawable& source, const geom::Matrix* matrix,
                                 const geom::ColorTransform* colorTransform, std::string_view blendMode,
                                 const Rectangle* clipRect, bool smoothing, std::string_view quality) {
    drawImpl(source, matrix, colorTransform, blendMode, clipRect,
             DrawOptions{smoothing, quality != StageQuality::LOW});
}

void BitmapData::drawImpl(const IBitmapDrawable& source, const geom::Matrix* matrix,
                          const geom::ColorTransform* colorTransform, std::string_view blendMode,
                          const Rectangle* clipRect, const DrawOptions& options) {
    checkAlive();
    mChanges = nextStamp();
    cairo_operator_t op = blendOperator(blendMode);
    geom::Matrix m = matrix ? *matrix : geom::Matrix();

    // The part of this bitmap the draw can reach, in whole pixels.
    Rectangle area = m.transformBounds(source.drawBounds());
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height))
        return;
    if (clipRect) area = area.intersection(*clipRect);
    area = area.intersection(rect());
    if (area.isEmpty()) return;
    int x0 = int(std::floor(area.x)), y0 = int(std::floor(area.y));
    int x1 = std::min(mWidth, int(std::ceil(area.right()))),
        y1 = std::min(mHeight, int(std::ceil(area.bottom())));
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;

    // Drawing a bitmap into itself reads from a copy.
    BitmapDataPtr selfCopy;
    const IBitmapDrawable* src = &source;
    if (src == static_cast<const IBitmapDrawable*>(this)) {
        selfCopy = clone();
        src = selfCopy.get();
    }

    std::vector<uint32_t> region(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            region[size_t(y) * w + x] = PixelFormat::premultiply(mPixels[size_t(y + y0) * mWidth + x + x0]);

    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(region.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -x0, -y0);
    if (clipRect) {
        cairo_rectangle(cr, clipRect->x, clipRect->y, clipRect->width, clipRect->height);
        cairo_clip(cr);
    }
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_matrix_t inverse = cm;
    // A singular matrix squeezes the source to nothing.
    bool drawable = cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
    if (drawable) {
        cairo_transform(cr, &cm);
        if (!options.antialias) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        bool plainColours = !colorTransform || *colorTransform == geom::ColorTransform();
        if (plainColours && op == CAIRO_OPERATOR_OVER) {
            src->drawWithCairo(cr, options);
        } else {
            // The source is drawn whole into a layer first, so its colours are
            // transformed and it blends with this bitmap as one picture.
            cairo_push_group(cr);
            src->drawWithCairo(cr, options);
            cairo_pattern_t* layer = cairo_pop_group(cr);
            if (!plainColours) transformLayer(layer, *colorTransform);
            cairo_set_source(cr, layer);
            cairo_set_operator(cr, op);
            cairo_paint(cr);
            cairo_pattern_destroy(layer);
        }
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    if (!drawable) return;

    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t& dst = mPixels[size_t(y + y0) * mWidth + x + x0];
            uint32_t drawn = region[size_t(y) * w + x];
            if (drawn != PixelFormat::premultiply(dst)) dst = stored(PixelFormat::unpremultiply(drawn));
        }
    }
}

void BitmapData::drawWithCairo(cairo_t* cr, const DrawOptions& options) const {
    checkAlive();
    // Every pixel is written below: a buffer left uninitialised spares clearing
    // a whole picture first. A picture drawn every frame (the splash while it
    // loads and fades) keeps its copy: premultiplying it anew was most of the
    // cost of each of those frames.
    std::unique_ptr<uint32_t[]> scratch;
    const uint32_t* premultiplied = nullptr;
    if (options.redrawnOften) {
        if (mKeptStamp != mChanges) {
            mKeptPremultiplied.resize(mPixels.size());
            std::transform(mPixels.begin(), mPixels.end(), mKeptPremultiplied.begin(),
                           PixelFormat::premultiply);
            mKeptStamp = mChanges;
        }
        premultiplied = mKeptPremultiplied.data();
    } else {
        scratch = std::make_unique_for_overwrite<uint32_t[]>(mPixels.size());
        std::transform(mPixels.begin(), mPixels.end(), scratch.get(), PixelFormat::premultiply);
        premultiplied = scratch.get();
    }
    // Cairo only reads a source surface's pixels.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(premultiplied)), CAIRO_FORMAT_ARGB32, mWidth,
        mHeight, mWidth * 4);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_filter(pattern, options.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    // Samples beyond the edge repeat the edge pixels, so a scaled bitmap does not
    // fade out towards its border.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_save(cr);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, 0, 0, mWidth, mHeight);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    // NOTE: finishing detaches the surface from the pixel buffer before the buffer goes.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

} // namespace platform::display

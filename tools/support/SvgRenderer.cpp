#include "tools/support/SvgRenderer.h"

#include "tools/support/ChildProcess.h"
#include "tools/support/PngFile.h"

#include <cmath>
#include <cstdio>

#ifdef LAB_HAVE_LIBRSVG
#include <cairo.h>
#include <librsvg/rsvg.h>
#endif

namespace tools::support {

std::optional<RgbaImage> SvgRenderer::render(const std::string& svgPath) const {
#ifdef LAB_HAVE_LIBRSVG
    // A rasteriser process per drawing cost the bundle most of its build time:
    // starting the program, not drawing.
    if (mProgram.empty()) return renderInProcess(svgPath);
#endif
    // "--" ends the options, so a drawing whose name starts with "-" is still a file.
    const auto run = ChildProcess::run(
        {mProgram.empty() ? "rsvg-convert" : mProgram, "--format", "png", "--", svgPath}, true);
    if (!run.ok()) return std::nullopt;
    return PngFile::decode(run.output);
}

#ifdef LAB_HAVE_LIBRSVG
// As the rasteriser program draws a drawing at its own size: a transparent page of
// the intrinsic size rounded up, the document filling it, the premultiplied
// pixels straightened with the rounding of cairo's PNG writer, so both ways give
// the same bytes.
std::optional<RgbaImage> SvgRenderer::renderInProcess(const std::string& svgPath) const {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svgPath.c_str(), &error);
    const auto failed = [&](const char* what) -> std::optional<RgbaImage> {
        std::fprintf(stderr, "%s: %s: %s\n", svgPath.c_str(), what, error ? error->message : "no size");
        if (error) g_error_free(error);
        if (handle) g_object_unref(handle);
        return std::nullopt;
    };
    if (!handle) return failed("cannot read the drawing");
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width <= 0 || height <= 0)
        return failed("cannot size the drawing");
    const int w = static_cast<int>(std::ceil(width));
    const int h = static_cast<int>(std::ceil(height));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, width, height};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    if (!drawn) {
        cairo_surface_destroy(surface);
        return failed("cannot draw the drawing");
    }
    cairo_surface_flush(surface);
    RgbaImage image(w, h);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t argb = row[x];
            const uint32_t a = argb >> 24;
            uint8_t* p = image.pixel(x, y);
            if (a == 0) continue;
            const auto straight = [a](uint32_t c) { return static_cast<uint8_t>((c * 255 + a / 2) / a); };
            p[0] = straight((argb >> 16) & 0xFF);
            p[1] = straight((argb >> 8) & 0xFF);
            p[2] = straight(argb & 0xFF);
            p[3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return image;
}
#else
std::optional<RgbaImage> SvgRenderer::renderInProcess(const std::string&) const {
    return std::nullopt;
}
#endif

} // namespace tools::support

/*
 * Keeps a window-sized Cairo picture of the stage's display list and blends it over the window
 * through GL. update() sets the caret phase, walks the tree into a flat list of entries and
 * compares it with the previous list to find the damaged area, which it redraws. That area
 * collects in mPendingUpload until composite() sends and empties it, so several updates may come
 * before one composite. composite() needs the size given to the last update(), because it reads
 * the picture and the mContent left by it.
 */
#include "platform/runtime/OverlayCompositor.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/display3D/GlBackend.h"
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::runtime {

namespace {

// Empty rectangles are left out, so an empty start value at 0,0 does not stretch the union to the
// origin.
geom::Rectangle grow(const geom::Rectangle& a, const geom::Rectangle& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a.unionWith(b);
}

// Whole pixels around `r`, within the picture.
geom::Rectangle pixelsOf(const geom::Rectangle& r, int width, int height) {
    if (r.isEmpty()) return {};
    // The extra pixel on each side leaves room for antialiased edges: x from 10.4 to 15.6 gives 9
    // to 17. An area wholly outside the picture is clamped to zero width or height.
    double x0 = std::clamp(std::floor(r.x) - 1, 0.0, double(width));
    double y0 = std::clamp(std::floor(r.y) - 1, 0.0, double(height));
    double x1 = std::clamp(std::ceil(r.right()) + 1, 0.0, double(width));
    double y1 = std::clamp(std::ceil(r.bottom()) + 1, 0.0, double(height));
    return {x0, y0, x1 - x0, y1 - y0};
}

// With a parent scaled by 2 and a child moved by tx = 10, out[4] is 10 * 2 + p[4], so the child's
// offset is scaled as well. `out` must not be the same array as `p`, which is still read after the
// first writes.
void concat(const double p[6], const geom::Matrix& m, double out[6]) {
    // out = m then p (the child's matrix inside its parent's).
    out[0] = m.a * p[0] + m.b * p[2];
    out[1] = m.a * p[1] + m.b * p[3];
    out[2] = m.c * p[0] + m.d * p[2];
    out[3] = m.c * p[1] + m.d * p[3];
    out[4] = m.tx * p[0] + m.ty * p[2] + p[4];
    out[5] = m.tx * p[1] + m.ty * p[3] + p[5];
}

// All four corners are mapped, since rotation or skew can make any of them the extreme one.
geom::Rectangle transformBounds(const double m[6], const geom::Rectangle& r) {
    double xs[4] = {r.x, r.right(), r.x, r.right()}, ys[4] = {r.y, r.y, r.bottom(), r.bottom()};
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        double x = m[0] * xs[i] + m[2] * ys[i] + m[4], y = m[1] * xs[i] + m[3] * ys[i] + m[5];
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
        return {};
    return {left, top, right - left, bottom - top};
}

} // namespace

OverlayCompositor::OverlayCompositor() : mLayer(std::make_unique<display3d::GlBackend::WindowLayer>()) {}

OverlayCompositor::~OverlayCompositor() {
    if (mSurface) cairo_surface_destroy(mSurface);
}

// Lists parents before their children, depth first, with matrix and alpha multiplied down from the
// root. A hidden or fully transparent object leaves out its whole subtree.
void OverlayCompositor::collect(const display::DisplayObjectContainer& container, const double parent[6],
                                double alpha) {
    for (const auto& child : container.children()) {
        if (!child->visible() || child->alpha() <= 0) continue;
        Entry e{};
        e.object = child.get();
        concat(parent, child->matrix(), e.m);
        e.alpha = alpha * child->alpha();
        auto* asContainer = dynamic_cast<const display::DisplayObjectContainer*>(child.get());
        if (auto* field = dynamic_cast<const text::TextField*>(child.get())) {
            // The caret phase takes the lowest bit, so a blink counts as a change: revision 7
            // gives 15 with the caret on and 14 with it off.
            e.revision = field->revision() * 2 + (field->caretBlinkOn() ? 1 : 0);
            e.bounds = transformBounds(e.m, field->drawBounds());
        } else if (asContainer) {
            // A container's own drawing (a sprite's graphics) cannot tell its changes either.
            geom::Rectangle own = child->drawBounds();
            // mFrame differs on every update, so a container's own drawing is redrawn each time.
            // One that draws nothing itself stays at 0 and adds no area.
            e.revision = own.isEmpty() ? 0 : mFrame;
            if (!own.isEmpty()) e.bounds = transformBounds(e.m, own);
        } else if (auto* bitmap = dynamic_cast<const display::Bitmap*>(child.get())) {
            // Stamps are unique across bitmaps: another bitmap data, or new pixels, reads as a change.
            const auto& data = bitmap->bitmapData();
            e.revision = data ? data->changes() : 0;
            e.bounds = transformBounds(e.m, child->drawBounds());
        } else {
            e.revision = mFrame;
            e.bounds = transformBounds(e.m, child->drawBounds());
        }
        mEntries.push_back(e);
        // The local entry's matrix is passed, not the one inside mEntries, which may reallocate
        // while the children are added.
        if (asContainer) collect(*asContainer, e.m, e.alpha);
    }
}

void OverlayCompositor::blink(display::Stage& stage, double nowMs) {
    auto field = std::dynamic_pointer_cast<text::TextField>(stage.focus());
    if (!field || !field->hasFocus()) {
        // Forgetting the field makes the caret start solid when focus returns.
        mBlinkField.reset();
        return;
    }
    // Every change (a keystroke, a caret move) shows the caret solid again.
    if (mBlinkField.lock() != field || field->revision() != mBlinkRevision) {
        mBlinkField = field;
        mBlinkRevision = field->revision();
        mBlinkEpoch = nowMs;
    }
    // The caret is on for 530 ms, then off for 530. At 700 ms after the epoch it is off; at 1100
    // ms the remainder is 40 and it is on again.
    field->setCaretBlinkOn(std::fmod(nowMs - mBlinkEpoch, 2 * BLINK_MS) < BLINK_MS);
}

void OverlayCompositor::render(display::Stage& stage, int width, int height, double nowMs) {
    update(stage, width, height, nowMs);
    composite(width, height);
}

bool OverlayCompositor::update(display::Stage& stage, int width, int height, double nowMs) {
    ++mFrame;
    // Must run before collect(), which puts the caret phase into the field's revision.
    blink(stage, nowMs);
    std::swap(mEntries, mPrevious);
    mEntries.clear();
    const double scale = stage.contentsScaleFactor();
    const double root[6] = {scale, 0, 0, scale, 0, 0};
    collect(stage, root, 1);

    geom::Rectangle content;
    for (const Entry& e : mEntries)
        content = grow(content, e.bounds);
    content = pixelsOf(content, width, height);

    if (width != mWidth || height != mHeight || !mSurface) {
        if (mSurface) cairo_surface_destroy(mSurface);
        mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
        mWidth = width;
        mHeight = height;
        // With no previous entries, each one listed now counts as new, so all that shows is drawn
        // into the fresh, transparent picture.
        mPrevious.clear();
        mPendingUpload = {0, 0, double(width), double(height)};
    }

    // What changed since last frame: entries that differ, old place and new.
    geom::Rectangle damage;
    // Entries are matched by index, so an object inserted at the front usually makes the later
    // ones differ and be redrawn too. Object pointers from the previous list are only compared,
    // never followed, as their objects may be gone.
    size_t common = std::min(mEntries.size(), mPrevious.size());
    for (size_t i = 0; i < common; ++i) {
        const Entry &now = mEntries[i], &before = mPrevious[i];
        bool same = now.object == before.object && std::equal(now.m, now.m + 6, before.m) &&
                    now.alpha == before.alpha && now.revision == before.revision;
        if (!same) damage = grow(grow(damage, now.bounds), before.bounds);
    }
    for (size_t i = common; i < mEntries.size(); ++i)
        damage = grow(damage, mEntries[i].bounds);
    for (size_t i = common; i < mPrevious.size(); ++i)
        damage = grow(damage, mPrevious[i].bounds);
    damage = pixelsOf(damage, width, height);
    mContent = content;

    if (!damage.isEmpty()) {
        cairo_t* cr = cairo_create(mSurface);
        // The clip is set before scaling, since the damage is in device pixels. It confines both
        // the clearing and the redraw of the whole stage to that area.
        cairo_rectangle(cr, damage.x, damage.y, damage.width, damage.height);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_scale(cr, scale, scale);
        display::IBitmapDrawable::DrawOptions options;
        options.redrawnOften = true;
        stage.drawWithCairo(cr, options);
        cairo_destroy(cr);
        // Cairo requires a flush before the pixels are read directly, as composite() does.
        cairo_surface_flush(mSurface);
        mPendingUpload = grow(mPendingUpload, damage);
        mStats.pixelsDrawn += uint64_t(damage.width * damage.height);
    }
    return !damage.isEmpty();
}

void OverlayCompositor::composite(int width, int height) {
    const geom::Rectangle content = mContent;
    // Nothing shows: no GL work at all; what was cleared is sent when something shows again.
    if (content.isEmpty() || mGlFailed) return;

    if (!mLayer->prepare(width, height)) {
        // This is not reset, so after one failure later calls do no GL work.
        mGlFailed = true;
        return;
    }
    // The texture's size is tracked apart from the picture's, because update() can resize the
    // picture while composite() returns early.
    if (mLayerWidth != width || mLayerHeight != height) {
        // A new texture holds nothing yet.
        mLayerWidth = width;
        mLayerHeight = height;
        mPendingUpload = {0, 0, double(width), double(height)};
    }
    if (!mPendingUpload.isEmpty()) {
        mLayer->upload(cairo_image_surface_get_data(mSurface), cairo_image_surface_get_stride(mSurface),
                       int(mPendingUpload.x), int(mPendingUpload.y), int(mPendingUpload.width),
                       int(mPendingUpload.height));
        mPendingUpload = {};
        ++mStats.uploads;
    }
    mLayer->blend(int(content.x), int(content.y), int(content.width), int(content.height));
    ++mStats.frames;
}

} // namespace platform::runtime

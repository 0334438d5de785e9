/*
 * Scrolls a group of children by reporting the extent of its content and drawing only what falls
 * inside the clip. The setters store visible sizes and scroll positions and invalidate;
 * refreshViewPortBounds packs those values into viewPortBounds, from which a layout or
 * handleManualLayout works out the sizes. draw then copies a layout's result into the fields that
 * the getters read. Rendering is separate: with a plain clip it skips children outside the window,
 * otherwise it leaves the work to LayoutGroup.
 */
#include "ui/controls/supportClasses/LayoutViewPort.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/ScopeGuard.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Stage.h"
#include "ui/core/IValidating.h"
#include "ui/layout/ILayoutDisplayObject.h"

#include <algorithm>
#include <cmath>

namespace ui::controls::supportclasses {

using platform::lang::ClassInfo;

namespace {

// Shared by the four bound setters. NaN never equals the stored value, so it always reaches the
// throw, and the field is still unchanged at that point. Infinity is accepted.
void storeBound(LayoutViewPort& viewPort, double& field, double value, const char* error) {
    if (field == value) return;
    if (std::isnan(value)) throw platform::lang::ArgumentError(error);
    field = value;
    viewPort.invalidate(core::UIControl::INVALIDATION_FLAG_SIZE);
}

} // namespace

LayoutViewPort::LayoutViewPort() = default;

ClassInfo& LayoutViewPort::staticClassInfo() {
    // Built on the first call and kept from then on, so every caller gets a reference to the same
    // object.
    static ClassInfo info("ui.controls.supportClasses::LayoutViewPort", &LayoutGroup::staticClassInfo());
    return info;
}

void LayoutViewPort::registerClass() {
    using V = LayoutViewPort;
    // contentX and contentY are registered without a setter, since they are results of the layout.
    staticClassInfo()
        .property<V>("visibleWidth", &V::visibleWidth, &V::setVisibleWidth)
        .property<V>("visibleHeight", &V::visibleHeight, &V::setVisibleHeight)
        .property<V>("contentX", &V::contentX)
        .property<V>("contentY", &V::contentY);
    staticClassInfo().setFactory([] { return std::make_shared<V>(); });
}

void LayoutViewPort::setMinVisibleWidth(double value) {
    storeBound(*this, _minVisibleWidth, value, "minVisibleWidth cannot be NaN");
}
void LayoutViewPort::setMaxVisibleWidth(double value) {
    storeBound(*this, _maxVisibleWidth, value, "maxVisibleWidth cannot be NaN");
}
void LayoutViewPort::setMinVisibleHeight(double value) {
    storeBound(*this, _minVisibleHeight, value, "minVisibleHeight cannot be NaN");
}
void LayoutViewPort::setMaxVisibleHeight(double value) {
    storeBound(*this, _maxVisibleHeight, value, "maxVisibleHeight cannot be NaN");
}

// An explicit size wins; NaN there means the size measured by the last layout is returned.
double LayoutViewPort::visibleWidth() const {
    return std::isnan(_explicitVisibleWidth) ? _actualVisibleWidth : _explicitVisibleWidth;
}

void LayoutViewPort::setVisibleWidth(double value) {
    // NaN == NaN is false, so the second test is needed: without it, setting NaN again would
    // invalidate the size each time.
    if (_explicitVisibleWidth == value || (std::isnan(value) && std::isnan(_explicitVisibleWidth))) return;
    _explicitVisibleWidth = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

double LayoutViewPort::visibleHeight() const {
    return std::isnan(_explicitVisibleHeight) ? _actualVisibleHeight : _explicitVisibleHeight;
}

void LayoutViewPort::setVisibleHeight(double value) {
    if (_explicitVisibleHeight == value || (std::isnan(value) && std::isnan(_explicitVisibleHeight))) return;
    _explicitVisibleHeight = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

double LayoutViewPort::horizontalScrollStep() const {
    // Both steps use the smaller side, so a step is equally long on either axis: 300 by 500 gives
    // 30 for each.
    return std::min(actualWidth, actualHeight) / 10;
}

double LayoutViewPort::verticalScrollStep() const {
    return std::min(actualWidth, actualHeight) / 10;
}

void LayoutViewPort::setHorizontalScrollPosition(double value) {
    if (_horizontalScrollPosition == value) return;
    _horizontalScrollPosition = value;
    // Raises the scroll flag and not the size flag, so draw can tell a moved window from a resized
    // one.
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void LayoutViewPort::setVerticalScrollPosition(double value) {
    if (_verticalScrollPosition == value) return;
    _verticalScrollPosition = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void LayoutViewPort::render(scene::core::RenderSupport& support, double parentAlpha) {
    const platform::geom::Rectangle* clip = clipRect();
    // Without a clip there is no window to test against, and a flattened group or one with a
    // background needs more than its children drawn. The base class handles these cases.
    if (!clip || isFlattened() || currentBackgroundSkin) {
        LayoutGroup::render(support, parentAlpha);
        return;
    }
    // An error below must not leave the clip or a child's matrix in force.
    const scene::core::RenderSupport::Mark mark = support.mark();
    // A copy, so the window stays the same for all children even if the clip rectangle changes
    // while they draw.
    const platform::geom::Rectangle window = *clip;
    platform::lang::ScopeGuard unwind([&] { support.unwindTo(mark); });
    renderVisibleChildren(support, parentAlpha, window);
    // On the normal path renderVisibleChildren has already popped its clip, so the unwinding is
    // called off.
    unwind.dismiss();
}

// The sprite's clipped drawing, with a test of each child's bounds against the
// window first.
void LayoutViewPort::renderVisibleChildren(scene::core::RenderSupport& support, double parentAlpha,
                                           const platform::geom::Rectangle& clip) {
    platform::geom::Rectangle drawingRect;
    // The clip is pushed even when the result is empty, so this early return has to pop it as
    // well.
    if (support.pushClipRect(getDrawingClipRect(support, drawingRect)).isEmpty()) {
        support.popClipRect();
        return;
    }
    const double worldAlpha = parentAlpha * alpha();
    // Held by value, because drawing a child may change the blend mode in the support object.
    const std::string previousBlendMode = support.blendMode();
    platform::geom::Rectangle bounds;
    const auto& list = children();
    for (size_t i = 0; i < list.size(); ++i) {
        scene::display::DisplayObjectPtr child = list[i]; // kept for its drawing
        if (!child->hasVisibleArea()) continue;
        // A child that is not flipped, turned, skewed or pivoted is tested by its position and
        // size alone, which saves the call to getBounds.
        if (child->scaleX() > 0 && child->scaleY() > 0 && child->rotation() == 0 && child->skewX() == 0 &&
            child->skewY() == 0 && child->pivotX() == 0 && child->pivotY() == 0)
            bounds.setTo(child->x(), child->y(), child->width(), child->height());
        else
            child->getBounds(this, bounds);
        // Edges that only touch count as outside: with a clip from 0 to 100, a child at y 100 is
        // skipped and one at 99 is drawn. A child with NaN bounds passes all four tests and is
        // drawn.
        if (bounds.right() <= clip.x || bounds.x >= clip.right() || bounds.bottom() <= clip.y ||
            bounds.y >= clip.bottom())
            continue;
        renderChild(support, child, worldAlpha, previousBlendMode);
    }
    support.popClipRect();
}

void LayoutViewPort::dispose() {
    // The layout is released before the base class disposes of its own state.
    setLayout(nullptr);
    LayoutGroup::dispose();
}

void LayoutViewPort::draw() {
    // The flags are read before the base draw, so the test below depends on what was invalid on
    // entry, whatever that call changes.
    const bool layoutInvalid = isInvalid(INVALIDATION_FLAG_LAYOUT);
    const bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool scrollInvalid = isInvalid(INVALIDATION_FLAG_SCROLL);
    LayoutGroup::draw();
    // Only with a layout: handleManualLayout fills these fields itself and writes a content origin
    // of 0 into the result, so copying it back would lose a negative origin.
    if ((layoutInvalid || sizeInvalid || scrollInvalid) && _layout) {
        _contentX = _layoutResult->contentX;
        _contentY = _layoutResult->contentY;
        _actualVisibleWidth = _layoutResult->viewPortWidth;
        _actualVisibleHeight = _layoutResult->viewPortHeight;
    }
}

// Has to run before the bounds are used. An explicit size of NaN is passed on as it is and leaves
// that dimension to be measured.
void LayoutViewPort::refreshViewPortBounds() {
    viewPortBounds.x = 0;
    viewPortBounds.y = 0;
    viewPortBounds.scrollX = _horizontalScrollPosition;
    viewPortBounds.scrollY = _verticalScrollPosition;
    viewPortBounds.explicitWidth = _explicitVisibleWidth;
    viewPortBounds.explicitHeight = _explicitVisibleHeight;
    viewPortBounds.minWidth = _minVisibleWidth;
    viewPortBounds.minHeight = _minVisibleHeight;
    viewPortBounds.maxWidth = _maxVisibleWidth;
    viewPortBounds.maxHeight = _maxVisibleHeight;
}

void LayoutViewPort::handleManualLayout() {
    const double explicitWidth = viewPortBounds.explicitWidth;
    const double explicitHeight = viewPortBounds.explicitHeight;
    // The minimum starts at 0 and the maximum at the explicit size, so the extent covers the whole
    // window even when the items fill only part of it.
    double minX = 0;
    double minY = 0;
    double maxX = std::isnan(explicitWidth) ? 0 : explicitWidth;
    double maxY = std::isnan(explicitHeight) ? 0 : explicitHeight;
    // Validating an item can resize it. The flag is up meanwhile to mark such changes as our own,
    // and the guard lowers it even if an item throws.
    _ignoreChildChanges = true;
    {
        platform::lang::ScopeGuard lower([&] { _ignoreChildChanges = false; });
        for (size_t i = 0; i < items.size(); ++i) {
            scene::display::DisplayObjectPtr item = items[i]; // kept for its validation
            core::validateIfValidating(item.get());
            const double x = item->x();
            const double y = item->y();
            const double right = x + item->width();
            const double bottom = y + item->height();
            // A NaN edge is left out; comparisons with NaN are false.
            if (x < minX) minX = x;
            if (y < minY) minY = y;
            if (right > maxX) maxX = right;
            if (bottom > maxY) maxY = bottom;
        }
    }
    _contentX = minX;
    _contentY = minY;
    // Items from -20 to 80 without an explicit width give 80 - (-20) = 100 and a content x of -20.
    // With an explicit width of 150 the maximum is 150 and the width 170.
    double width = maxX - minX;
    // The lower bound is tested first, so it wins should the minimum exceed the maximum.
    if (width < viewPortBounds.minWidth)
        width = viewPortBounds.minWidth;
    else if (width > viewPortBounds.maxWidth)
        width = viewPortBounds.maxWidth;
    double height = maxY - minY;
    if (height < viewPortBounds.minHeight)
        height = viewPortBounds.minHeight;
    else if (height > viewPortBounds.maxHeight)
        height = viewPortBounds.maxHeight;
    // An explicit size is used as given; the bounds limit only the measured one.
    _actualVisibleWidth = std::isnan(explicitWidth) ? width : explicitWidth;
    _actualVisibleHeight = std::isnan(explicitHeight) ? height : explicitHeight;
    // The result reports its origin as 0, while the true left and top edges stay in _contentX and
    // _contentY.
    _layoutResult->contentX = 0;
    _layoutResult->contentY = 0;
    _layoutResult->contentWidth = width;
    _layoutResult->contentHeight = height;
    _layoutResult->viewPortWidth = _actualVisibleWidth;
    _layoutResult->viewPortHeight = _actualVisibleHeight;
}

} // namespace ui::controls::supportclasses

/*
 * Keeps a container's children in two lists, the base's display list and `items`, which the layout
 * receives, and updates both in each child operation. Setters, child events and layout events
 * raise invalidation flags. draw() then adds pending content, picks the background skin, runs the
 * layout or measures the children where they stand, takes over the resulting size, validates the
 * children and sets the clip rectangle. While children are laid out or measured,
 * _ignoreChildChanges mutes their events, which would otherwise invalidate the group from inside
 * its own draw.
 */
#include "ui/controls/LayoutGroup.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/ScopeGuard.h"
#include "scene/core/RenderSupport.h"
#include "scene/events/Event.h"
#include "ui/events/UIEventType.h"
#include "ui/layout/IVirtualLayout.h"

#include <algorithm>
#include <cmath>

namespace ui::controls {

using platform::lang::Function;
using scene::display::DisplayObject;
using scene::display::DisplayObjectPtr;

namespace {

// Compares by identity and returns -1 when the child is not listed, hence the signed result.
std::ptrdiff_t indexIn(const layout::LayoutItems& items, const DisplayObject* child) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [child](const DisplayObjectPtr& entry) { return entry.get() == child; });
    return found == items.end() ? -1 : found - items.begin();
}

} // namespace

LayoutGroup::LayoutGroup() {
    // Each handler is bound once, so that a listener can later be removed with the same function
    // object that added it.
    mLayoutChangeHandler = Function::bind(this, &LayoutGroup::layout_changeHandler);
    mChildResizeHandler = Function::bind(this, &LayoutGroup::child_resizeHandler);
    mChildLayoutDataChangeHandler = Function::bind(this, &LayoutGroup::child_layoutDataChangeHandler);
}

LayoutGroup::~LayoutGroup() {
    // The layout is shared and may live on after the group, and its listener points at this
    // object.
    if (_layout) _layout->removeEventListener(scene::events::Event::CHANGE, mLayoutChangeHandler);
}

platform::lang::ClassInfo& LayoutGroup::staticClassInfo() {
    static platform::lang::ClassInfo info("ui.controls::LayoutGroup", &core::UIControl::staticClassInfo());
    return info;
}

void LayoutGroup::registerClass() {
    using G = LayoutGroup;
    staticClassInfo()
        .property<G>("layout", &G::layout, &G::setLayout)
        .property<G>("clipContent", &G::clipContent, &G::setClipContent)
        .property<G>("backgroundSkin", &G::backgroundSkin, &G::setBackgroundSkin)
        .property<G>("backgroundDisabledSkin", &G::backgroundDisabledSkin, &G::setBackgroundDisabledSkin)
        .addMethod("readjustLayout",
                   [](platform::lang::NativeObject& o, std::span<const platform::lang::Value>) {
                       static_cast<G&>(o).readjustLayout();
                       return platform::lang::Value();
                   });
    // Lets code that holds only the class info create a group.
    staticClassInfo().setFactory([] { return std::make_shared<G>(); });
}

void LayoutGroup::setLayout(layout::ILayoutPtr value) {
    if (_layout == value) return;
    // The old layout is let go before the new one is stored; otherwise its changes would still
    // invalidate this group.
    if (_layout) _layout->removeEventListener(scene::events::Event::CHANGE, mLayoutChangeHandler);
    _layout = std::move(value);
    if (_layout) {
        // The group creates every child, so nothing is virtual here.
        if (auto* virtualLayout = dynamic_cast<layout::IVirtualLayout*>(_layout.get()))
            virtualLayout->setUseVirtualLayout(false);
        _layout->addEventListener(scene::events::Event::CHANGE, mLayoutChangeHandler);
    }
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void LayoutGroup::setMxmlContent(Content value) {
    if (_mxmlContent == value) return;
    // Children are taken out only if this list was added before; a list still waiting has nothing
    // to remove. The removed children are also disposed.
    if (_mxmlContent && _mxmlContentIsReady) {
        const auto old = _mxmlContent; // the removals' listeners may replace it
        for (const auto& child : *old)
            if (child) removeChild(child.get(), true);
    }
    _mxmlContent = std::move(value);
    // Marks the new list as waiting: refreshMXMLContent() adds its children later, not this
    // setter.
    _mxmlContentIsReady = false;
    invalidate(INVALIDATION_FLAG_MXML_CONTENT);
}

void LayoutGroup::setClipContent(bool value) {
    if (_clipContent == value) return;
    _clipContent = value;
    // This flag leads draw() to refreshClipRect() alone, without a new layout pass.
    invalidate(INVALIDATION_FLAG_CLIPPING);
}

void LayoutGroup::setBackgroundSkin(DisplayObjectPtr value) {
    if (_backgroundSkin == value) return;
    _backgroundSkin = std::move(value);
    // The skin is not a child; the new one is picked by refreshBackgroundSkin() at the next draw.
    invalidate(INVALIDATION_FLAG_SKIN);
}

void LayoutGroup::setBackgroundDisabledSkin(DisplayObjectPtr value) {
    if (_backgroundDisabledSkin == value) return;
    _backgroundDisabledSkin = std::move(value);
    invalidate(INVALIDATION_FLAG_SKIN);
}

// Asks for a new layout pass after a change that reaches the group through no event, such as
// moving a plain display object by hand.
void LayoutGroup::readjustLayout() {
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

// A child with neither interface gets no listener, so its later changes go unnoticed until
// something else raises the layout flag. The tests here must match those in
// stopListeningToChild().
void LayoutGroup::listenToChild(DisplayObject& child) {
    if (dynamic_cast<core::IUIControl*>(&child))
        child.addEventListener(events::UIEventType::RESIZE, mChildResizeHandler);
    if (dynamic_cast<layout::ILayoutDisplayObject*>(&child))
        child.addEventListener(events::UIEventType::LAYOUT_DATA_CHANGE, mChildLayoutDataChangeHandler);
}

void LayoutGroup::stopListeningToChild(DisplayObject& child) {
    if (dynamic_cast<core::IUIControl*>(&child))
        child.removeEventListener(events::UIEventType::RESIZE, mChildResizeHandler);
    if (dynamic_cast<layout::ILayoutDisplayObject*>(&child))
        child.removeEventListener(events::UIEventType::LAYOUT_DATA_CHANGE, mChildLayoutDataChangeHandler);
}

DisplayObjectPtr LayoutGroup::addChildAt(DisplayObjectPtr child, int index) {
    // Checked first, so that a refused call leaves `items` and the listeners as
    // they were.
    if (index < 0 || index > numChildren()) throw platform::lang::RangeError("Invalid child index");
    if (!child) throw platform::lang::nullObjectError();
    // Walks from this group up through its parents: adding the group to itself or to a descendant
    // would make a cycle.
    for (const DisplayObject* ancestor = this; ancestor; ancestor = ancestor->parent())
        if (ancestor == child.get())
            return Sprite::addChildAt(std::move(child), index); // the base refuses it

    listenToChild(*child);
    const std::ptrdiff_t oldIndex = indexIn(items, child.get());
    // The child already stands at the wanted place, so neither list changes and no flag is raised.
    if (oldIndex == index) return child;
    if (oldIndex >= 0) items.erase(items.begin() + oldIndex);
    // The index was checked against the full list, but a moved child has just been taken out, so
    // it may now be one too large. With A, B, C and A moved to 3, two entries remain, the index
    // becomes 2 and the order is B, C, A.
    const size_t at = std::min(static_cast<size_t>(index), items.size());
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), child);
    invalidate(INVALIDATION_FLAG_LAYOUT);
    // NOTE: listeners run inside; they may change this group.
    return Sprite::addChildAt(std::move(child), index);
}

DisplayObjectPtr LayoutGroup::removeChildAt(int index, bool dispose) {
    // The base removes the child first and reports which one it was; only then are the listeners
    // and the `items` entry dropped.
    DisplayObjectPtr child = Sprite::removeChildAt(index, dispose);
    if (!child) return child;
    stopListeningToChild(*child);
    // Found by identity: the removal's listeners may have moved the others.
    const std::ptrdiff_t at = indexIn(items, child.get());
    if (at >= 0) items.erase(items.begin() + at);
    invalidate(INVALIDATION_FLAG_LAYOUT);
    return child;
}

void LayoutGroup::setChildIndex(DisplayObject* child, int index) {
    Sprite::setChildIndex(child, index);
    // Where the display list put it: an index past the end appends.
    const int actual = getChildIndex(child);
    const std::ptrdiff_t at = indexIn(items, child);
    if (at < 0 || at == actual) return;
    DisplayObjectPtr entry = items[static_cast<size_t>(at)];
    items.erase(items.begin() + at);
    // The entry is erased before it is inserted, so the position counts the list without it.
    // Moving B in A, B, C to the end leaves A, C, and inserting at 2 gives A, C, B.
    items.insert(items.begin() + std::min<std::ptrdiff_t>(actual, std::ptrdiff_t(items.size())),
                 std::move(entry));
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void LayoutGroup::swapChildrenAt(int index1, int index2) {
    Sprite::swapChildrenAt(index1, index2);
    // The casts turn a negative index into a huge one, so a single comparison covers both ends of
    // the range.
    if (static_cast<size_t>(index1) < items.size() && static_cast<size_t>(index2) < items.size())
        std::swap(items[static_cast<size_t>(index1)], items[static_cast<size_t>(index2)]);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

// One stable sort orders the display list; `items` copies its order, so a
// comparison that is not a consistent order cannot make the two disagree.
void LayoutGroup::sortChildren(const CompareFunction& compareFunction) {
    Sprite::sortChildren(compareFunction);
    items.assign(children().begin(), children().end());
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

DisplayObject* LayoutGroup::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    // A disabled group answers for its children: a hit on one of them returns the group, so the
    // child itself is not the target.
    if (DisplayObject* found = UIControl::hitTest(localPoint, forTouch)) return _isEnabled ? found : this;
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // Gaps between the children count as a hit only when there is a background skin to be hit.
    if (currentBackgroundSkin && _hitArea.contains(localPoint.x, localPoint.y)) return this;
    return nullptr;
}

// Draws the skin before the children so that it lies behind them. As the skin is no child, the
// group does by hand what the base does for children: it applies the skin's matrix, blend mode and
// combined alpha. An alpha of 0.5 under a parent alpha of 0.5 gives the skin 0.25 to work with.
void LayoutGroup::render(scene::core::RenderSupport& support, double parentAlpha) {
    if (currentBackgroundSkin && currentBackgroundSkin->hasVisibleArea()) {
        DisplayObjectPtr skin = currentBackgroundSkin; // kept for the call
        support.pushMatrix();
        support.transformMatrix(*skin);
        support.setBlendMode(skin->blendMode());
        skin->render(support, alpha() * parentAlpha);
        // Puts the group's own blend mode back, and popMatrix() undoes the skin's transform, so
        // neither reaches the children.
        support.setBlendMode(blendMode());
        support.popMatrix();
    }
    Sprite::render(support, parentAlpha);
}

void LayoutGroup::dispose() {
    // Goes through the setter because that also removes the change listener from the layout.
    setLayout(nullptr);
    UIControl::dispose();
}

void LayoutGroup::initialize() {
    // Adds content that is already set; a later call from draw() then finds it ready and returns
    // at once.
    refreshMXMLContent();
}

void LayoutGroup::draw() {
    // The flags are read once, up front. Layout and size are not const because later steps may
    // raise them for the rest of this draw.
    bool layoutInvalid = isInvalid(INVALIDATION_FLAG_LAYOUT);
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool clippingInvalid = isInvalid(INVALIDATION_FLAG_CLIPPING);
    const bool scrollInvalid = isInvalid(INVALIDATION_FLAG_SCROLL);
    const bool skinInvalid = isInvalid(INVALIDATION_FLAG_SKIN);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool contentInvalid = isInvalid(INVALIDATION_FLAG_MXML_CONTENT);

    if (contentInvalid) refreshMXMLContent();
    // Scrolling alone costs a new layout only if the layout says its result depends on the scroll
    // position.
    if (!layoutInvalid && scrollInvalid && _layout && _layout->requiresLayoutOnScroll()) layoutInvalid = true;
    if (skinInvalid || stateInvalid) refreshBackgroundSkin();
    if (sizeInvalid || layoutInvalid || skinInvalid || stateInvalid) {
        refreshViewPortBounds();
        if (_layout) {
            _ignoreChildChanges = true;
            // Lowers the flag even if the layout throws; a flag left raised would make the group
            // deaf to its children.
            platform::lang::ScopeGuard lower([&] { _ignoreChildChanges = false; });
            _layout->layout(items, &viewPortBounds, _layoutResult);
        } else {
            handleManualLayout();
        }
        // The skin's original size acts as a lower limit on each side: content 80 wide with a skin
        // 100 wide asks for 100, while content 120 wide stays at 120. A NaN original size sets no
        // limit.
        double newWidth = _layoutResult->contentWidth;
        if (!std::isnan(originalBackgroundWidth) && originalBackgroundWidth > newWidth)
            newWidth = originalBackgroundWidth;
        double newHeight = _layoutResult->contentHeight;
        if (!std::isnan(originalBackgroundHeight) && originalBackgroundHeight > newHeight)
            newHeight = originalBackgroundHeight;
        // A changed size also makes the clip rectangle stale, so it is refreshed below even if no
        // clipping flag was raised.
        if (setSizeInternal(newWidth, newHeight, false)) sizeInvalid = true;
        if (currentBackgroundSkin) {
            currentBackgroundSkin->setWidth(actualWidth);
            currentBackgroundSkin->setHeight(actualHeight);
        }
        // The layout may have resized children, so they are validated again after it.
        validateChildren();
    }
    if (sizeInvalid || clippingInvalid) refreshClipRect();
}

void LayoutGroup::refreshBackgroundSkin() {
    // The disabled skin is used only when the group is disabled and has one; otherwise the normal
    // skin serves both states.
    currentBackgroundSkin =
        !_isEnabled && _backgroundDisabledSkin ? _backgroundDisabledSkin : _backgroundSkin;
    if (!currentBackgroundSkin) return;
    // The original size is taken once and kept. draw() later stretches the skin to the group, so
    // reading it again would give the group's size instead of the skin's.
    if (!std::isnan(originalBackgroundWidth) && !std::isnan(originalBackgroundHeight)) return;
    core::validateIfValidating(currentBackgroundSkin.get());
    originalBackgroundWidth = currentBackgroundSkin->width();
    originalBackgroundHeight = currentBackgroundSkin->height();
}

// Copies the group's limits into the layout's input. Origin and scroll position stay 0, as the
// group itself does not scroll, and a NaN explicit size tells that this side is open.
void LayoutGroup::refreshViewPortBounds() {
    viewPortBounds.x = 0;
    viewPortBounds.y = 0;
    viewPortBounds.scrollX = 0;
    viewPortBounds.scrollY = 0;
    viewPortBounds.explicitWidth = explicitWidth;
    viewPortBounds.explicitHeight = explicitHeight;
    viewPortBounds.minWidth = _minWidth;
    viewPortBounds.minHeight = _minHeight;
    viewPortBounds.maxWidth = _maxWidth;
    viewPortBounds.maxHeight = _maxHeight;
}

// Stands in for a layout: the children keep their places and the farthest right and bottom edges
// give the content size. Children at x 10, width 50 and at x 40, width 30 give 70. A set size is
// the starting value, so with an explicit width of 100 the result is 100; an open side starts at
// 0.
void LayoutGroup::handleManualLayout() {
    double maxX = std::isnan(viewPortBounds.explicitWidth) ? 0 : viewPortBounds.explicitWidth;
    double maxY = std::isnan(viewPortBounds.explicitHeight) ? 0 : viewPortBounds.explicitHeight;
    _ignoreChildChanges = true;
    for (size_t i = 0; i < items.size(); ++i) {
        DisplayObjectPtr item = items[i]; // kept for its validation
        if (layout::isExcludedFromLayout(*item)) continue;
        // A child's size is reliable only after validation, and the resize events this may send
        // are muted by the flag.
        core::validateIfValidating(item.get());
        const double right = item->x() + item->width();
        const double bottom = item->y() + item->height();
        if (right > maxX) maxX = right; // a NaN edge is ignored
        if (bottom > maxY) maxY = bottom;
    }
    _ignoreChildChanges = false;
    _layoutResult->contentX = 0;
    _layoutResult->contentY = 0;
    // Without a layout, content and view port are the same size.
    _layoutResult->contentWidth = _layoutResult->viewPortWidth = maxX;
    _layoutResult->contentHeight = _layoutResult->viewPortHeight = maxY;
}

void LayoutGroup::validateChildren() {
    // The loop uses an index and reads the size each time, because a validation may change `items`
    // and would invalidate iterators.
    for (size_t i = 0; i < items.size(); ++i) {
        DisplayObjectPtr item = items[i]; // kept for its validation
        core::validateIfValidating(item.get());
    }
}

void LayoutGroup::refreshMXMLContent() {
    if (!_mxmlContent || _mxmlContentIsReady) return;
    const auto content = _mxmlContent; // the additions' listeners may replace it
    // Null entries are skipped; the others are appended through addChild(), in list order.
    for (const auto& child : *content)
        if (child) addChild(child);
    _mxmlContentIsReady = true;
}

void LayoutGroup::refreshClipRect() {
    if (_clipContent) {
        // The rectangle is in the group's own coordinates, so it starts at 0, 0 and must be
        // renewed when the size changes. With clipping off, a null rectangle lifts the limit.
        const platform::geom::Rectangle rect(0, 0, actualWidth, actualHeight);
        setClipRect(&rect);
    } else {
        setClipRect(nullptr);
    }
}

// Unlike the child handlers, this one ignores _ignoreChildChanges: a change of the layout itself
// counts at any time.
void LayoutGroup::layout_changeHandler(const scene::events::EventPtr&) {
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void LayoutGroup::child_resizeHandler(const scene::events::EventPtr&) {
    // The group's own layout or measuring caused this resize, and draw() is already dealing with
    // it.
    if (_ignoreChildChanges) return;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void LayoutGroup::child_layoutDataChangeHandler(const scene::events::EventPtr&) {
    if (_ignoreChildChanges) return;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

} // namespace ui::controls

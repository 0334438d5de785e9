/*
 * Keeps two child lists behind one set of child methods, with displayListBypassEnabled choosing
 * between them: on, a call goes to the layout view port; off, to the container's own list in
 * Scroller. The raw methods switch the flag off through raw() and then call those same child
 * methods. The view port joins the own list late, once a shared pointer owns the container.
 * Validation brings the declared content and the layout into the view port before Scroller draws.
 */
#include "ui/controls/ScrollContainer.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "ui/layout/IVirtualLayout.h"

namespace ui::controls {

using scene::display::DisplayObject;
using scene::display::DisplayObjectPtr;

// Created here although it is attached later, because content() dereferences it without a check
// and children may be added before the first validation.
ScrollContainer::ScrollContainer() {
    layoutViewPort = std::make_shared<supportclasses::LayoutViewPort>();
}

// A child cannot be announced to a parent that has no owner yet, so the view
// port becomes the bottom raw child at the first raw operation or validation.
void ScrollContainer::installViewPort() const {
    // During construction the weak pointer is still expired; returning with the flag unset lets
    // the next call try again.
    if (mViewPortInstalled || weak_from_this().expired()) return;
    auto& self = const_cast<ScrollContainer&>(*this);
    // Set before the call, so a raw operation made from within setViewPort finds the work done
    // instead of starting it again.
    self.mViewPortInstalled = true;
    self.setViewPort(layoutViewPort);
}

platform::lang::ClassInfo& ScrollContainer::staticClassInfo() {
    static platform::lang::ClassInfo info("ui.controls::ScrollContainer", &Scroller::staticClassInfo());
    return info;
}

void ScrollContainer::registerClass() {
    using C = ScrollContainer;
    staticClassInfo()
        .property<C>("layout", &C::layout, &C::setLayout)
        .property<C>("numRawChildren", &C::numRawChildren)
        .addMethod("readjustLayout",
                   [](platform::lang::NativeObject& o, std::span<const platform::lang::Value>) {
                       static_cast<C&>(o).readjustLayout();
                       return platform::lang::Value();
                   });
    staticClassInfo().setFactory([] { return std::make_shared<C>(); });
}

// The previous flag value is saved rather than assumed to be true, which makes nesting work: an
// inner raw() saves false and puts false back, and only the outer one returns the flag to true.
// Since the return type is deduced, this definition must stand before its first use.
template <typename F> auto ScrollContainer::raw(F&& operation) const {
    installViewPort();
    auto& self = const_cast<ScrollContainer&>(*this);
    const bool oldBypass = self.displayListBypassEnabled;
    self.displayListBypassEnabled = false;
    // Restored on every exit, so that content never lands among the container's
    // own children after a refused operation.
    struct Restore {
        ScrollContainer& container;
        bool value;
        ~Restore() { container.displayListBypassEnabled = value; }
    } restore{self, oldBypass};
    return operation();
}

// --- properties ---

void ScrollContainer::setLayout(layout::ILayoutPtr value) {
    if (_layout == value) return;
    _layout = std::move(value);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

// Lists are compared by pointer, so editing the current vector and setting it again has no effect.
// Children of the old list are removed and disposed only if that list had already been added; the
// new one waits for validation.
void ScrollContainer::setMxmlContent(Content value) {
    if (_mxmlContent == value) return;
    if (_mxmlContent && _mxmlContentIsReady) {
        const auto old = _mxmlContent; // the removals' listeners may replace it
        for (const auto& child : *old)
            if (child) removeChild(child.get(), true);
    }
    _mxmlContent = std::move(value);
    _mxmlContentIsReady = false;
    invalidate(INVALIDATION_FLAG_MXML_CONTENT);
}

void ScrollContainer::readjustLayout() {
    layoutViewPort->readjustLayout();
    invalidate(INVALIDATION_FLAG_SIZE);
}

// --- drawing ---

void ScrollContainer::initialize() {
    // Goes first so that the view port is already in the own list when the declared children, and
    // their listeners, arrive.
    installViewPort();
    refreshMXMLContent();
}

void ScrollContainer::draw() {
    // Content and layout must both reach the view port before Scroller::draw, which would
    // otherwise work from the old ones. After initialize has added the content, this call returns
    // at once.
    if (isInvalid(INVALIDATION_FLAG_MXML_CONTENT)) refreshMXMLContent();
    // Virtual layout is switched off on the layout object itself, so whoever else holds that
    // object sees the change. A null layout skips the cast branch and is passed on as null.
    if (isInvalid(INVALIDATION_FLAG_LAYOUT)) {
        // The container lays out every child.
        if (auto* virtualLayout = dynamic_cast<layout::IVirtualLayout*>(_layout.get()))
            virtualLayout->setUseVirtualLayout(false);
        layoutViewPort->setLayout(_layout);
    }
    Scroller::draw();
}

void ScrollContainer::refreshMXMLContent() {
    if (!_mxmlContent || _mxmlContentIsReady) return;
    const auto content = _mxmlContent; // the additions' listeners may replace it
    for (const auto& child : *content)
        if (child) addChild(child);
    _mxmlContentIsReady = true;
}

// --- content operations ---

int ScrollContainer::numChildren() const {
    // The choice made here is repeated in each child method below. An index belongs to whichever
    // list the flag selects: with three content children and only the view port in the own list,
    // numChildren() gives 3 and numRawChildren() gives 1. The qualified Scroller call is needed,
    // as a plain one would come back here.
    if (displayListBypassEnabled) return content().numChildren();
    return Scroller::numChildren();
}

DisplayObjectPtr ScrollContainer::getChildByName(std::string_view name) const {
    if (displayListBypassEnabled) return content().getChildByName(name);
    return Scroller::getChildByName(name);
}

DisplayObjectPtr ScrollContainer::getChildAt(int index) const {
    if (displayListBypassEnabled) return content().getChildAt(index);
    return Scroller::getChildAt(index);
}

DisplayObjectPtr ScrollContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (displayListBypassEnabled) return content().addChildAt(std::move(child), index);
    return Scroller::addChildAt(std::move(child), index);
}

DisplayObjectPtr ScrollContainer::removeChildAt(int index, bool dispose) {
    if (displayListBypassEnabled) return content().removeChildAt(index, dispose);
    return Scroller::removeChildAt(index, dispose);
}

int ScrollContainer::getChildIndex(const DisplayObject* child) const {
    if (displayListBypassEnabled) return content().getChildIndex(child);
    return Scroller::getChildIndex(child);
}

void ScrollContainer::setChildIndex(DisplayObject* child, int index) {
    if (displayListBypassEnabled) return content().setChildIndex(child, index);
    Scroller::setChildIndex(child, index);
}

void ScrollContainer::swapChildrenAt(int index1, int index2) {
    if (displayListBypassEnabled) return content().swapChildrenAt(index1, index2);
    Scroller::swapChildrenAt(index1, index2);
}

void ScrollContainer::sortChildren(const CompareFunction& compareFunction) {
    if (displayListBypassEnabled) return content().sortChildren(compareFunction);
    Scroller::sortChildren(compareFunction);
}

// --- raw operations ---

int ScrollContainer::numRawChildren() const {
    return raw([&] { return numChildren(); });
}

DisplayObjectPtr ScrollContainer::getRawChildByName(std::string_view name) const {
    return raw([&] { return getChildByName(name); });
}

DisplayObjectPtr ScrollContainer::getRawChildAt(int index) const {
    return raw([&] { return getChildAt(index); });
}

int ScrollContainer::getRawChildIndex(const DisplayObject* child) const {
    return raw([&] { return getChildIndex(child); });
}

void ScrollContainer::setRawChildIndex(DisplayObject* child, int index) {
    raw([&] { setChildIndex(child, index); });
}

// The count is taken inside raw(), so it covers the own list: with three raw children, index 3 is
// passed. A child already in that list is moved instead of added again. A content child has the
// view port as its parent and therefore takes the add branch.
DisplayObjectPtr ScrollContainer::addRawChild(DisplayObjectPtr child) {
    return raw([&] {
        if (child && child->parent() == this)
            setChildIndex(child.get(), numChildren());
        else
            addChildAt(child, numChildren());
        return child;
    });
}

DisplayObjectPtr ScrollContainer::addRawChildAt(DisplayObjectPtr child, int index) {
    return raw([&] { return addChildAt(std::move(child), index); });
}

DisplayObjectPtr ScrollContainer::removeRawChild(DisplayObject* child, bool dispose) {
    return raw([&]() -> DisplayObjectPtr {
        const int index = getChildIndex(child);
        // A content child has no index in the own list, so it stays where it is and dispose is
        // ignored; null gives null.
        if (index >= 0) return removeChildAt(index, dispose);
        // Not a raw child: returned as it is.
        return child ? std::static_pointer_cast<DisplayObject>(child->shared_from_this()) : nullptr;
    });
}

DisplayObjectPtr ScrollContainer::removeRawChildAt(int index, bool dispose) {
    return raw([&] { return removeChildAt(index, dispose); });
}

// Both indices are looked up and checked before anything moves, so a refused swap leaves the order
// unchanged.
void ScrollContainer::swapRawChildren(DisplayObject* child1, DisplayObject* child2) {
    const int index1 = getRawChildIndex(child1);
    const int index2 = getRawChildIndex(child2);
    if (index1 < 0 || index2 < 0) throw platform::lang::ArgumentError("Not a child of this container");
    swapRawChildrenAt(index1, index2);
}

void ScrollContainer::swapRawChildrenAt(int index1, int index2) {
    raw([&] { swapChildrenAt(index1, index2); });
}

// The view port is sorted along with the other raw children, so the comparison also decides what
// lies above or below the content.
void ScrollContainer::sortRawChildren(const CompareFunction& compareFunction) {
    raw([&] { sortChildren(compareFunction); });
}

} // namespace ui::controls

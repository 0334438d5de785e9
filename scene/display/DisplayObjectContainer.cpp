#include "scene/display/DisplayObjectContainer.h"

#include "platform/FrameChanges.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/core/RenderSupport.h"
#include "scene/events/Event.h"
#include "scene/filters/FragmentFilter.h"
#include "scene/utils/MatrixUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scene::display {

using events::Event;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::ClassInfo;
using platform::lang::Value;

namespace {

// Receivers of broadcasts, used as a stack: a nested broadcast appends above the
// outer one's receivers and cuts the array back to its own start when done.
std::vector<DisplayObjectPtr>& broadcastListeners() {
    static std::vector<DisplayObjectPtr> listeners;
    return listeners;
}

// Cuts the receiver stack back also when a listener throws.
struct ReceiverFrame {
    size_t start;
    ~ReceiverFrame() {
        // NOTE: releasing the receivers may destroy objects that left the tree.
        broadcastListeners().resize(start);
    }
};

platform::lang::RangeError invalidChildIndex() {
    return platform::lang::RangeError("Invalid child index");
}

platform::lang::ArgumentError notAChild() {
    return platform::lang::ArgumentError("Not a child of this container");
}

std::shared_ptr<DisplayObjectContainer> keepAlive(DisplayObjectContainer* container) {
    return std::static_pointer_cast<DisplayObjectContainer>(container->weak_from_this().lock());
}

// Sorts `length` elements of `input` from `startIndex` on; ties keep the left
// element first, and the compare function always sees a left element first.
void mergeSort(std::vector<DisplayObjectPtr>& input, const DisplayObjectContainer::CompareFunction& compare,
               size_t startIndex, size_t length, std::vector<DisplayObjectPtr>& buffer) {
    if (length <= 1) return;
    const size_t halfLength = length / 2;
    const size_t leftEnd = startIndex + halfLength;
    const size_t endIndex = startIndex + length;
    mergeSort(input, compare, startIndex, halfLength, buffer);
    mergeSort(input, compare, leftEnd, length - halfLength, buffer);
    size_t left = startIndex;
    size_t right = leftEnd;
    for (size_t i = 0; i < length; ++i) {
        bool takeLeft = false;
        if (left < leftEnd) {
            if (right >= endIndex) {
                takeLeft = true;
            } else {
                const double order = compare(*input[left], *input[right]);
                takeLeft = order <= 0.0; // NaN is not <= 0
            }
        }
        buffer[i] = takeLeft ? input[left++] : input[right++];
    }
    for (size_t i = 0; i < length; ++i)
        input[startIndex + i] = std::move(buffer[i]);
}

} // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children outliving this container must not point back at it.
    for (auto& child : mChildren)
        if (child && child->mParent == this) child->mParent = nullptr;
}

ClassInfo& DisplayObjectContainer::staticClassInfo() {
    static ClassInfo info("scene.display::DisplayObjectContainer", &DisplayObject::staticClassInfo());
    return info;
}

void DisplayObjectContainer::registerClass() {
    using C = DisplayObjectContainer;
    staticClassInfo()
        .property<C>("numChildren", &C::numChildren)
        .property<C>("touchGroup", &C::touchGroup, &C::setTouchGroup);
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (index < 0 || static_cast<size_t>(index) > mChildren.size()) throw invalidChildIndex();
    if (!child) throw platform::lang::nullObjectError();
    if (child->mParent == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    for (const DisplayObject* ancestor = this; ancestor; ancestor = ancestor->mParent)
        if (ancestor == child.get()) throw cycleError();

    // Listeners below may drop this container's last owner; it lives until the return.
    auto self = keepAlive(this);
    // The old parent's "removed" and "removedFromStage" come first. A listener that
    // re-parents the child meanwhile gets it taken away again. An old parent that
    // does not let go (a subclass whose removeChild looks in another list) keeps it
    // listed, as a single attempt would.
    for (DisplayObjectContainer* from = child->mParent; from;) {
        child->removeFromParent();
        if (child->mParent == from) break;
        from = child->mParent;
    }
    // Listeners may have shrunk this list; an index past its end appends.
    const size_t at = std::min(static_cast<size_t>(index), mChildren.size());
    mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(at), child);
    child->setParent(this);

    child->dispatchEventWith(Event::ADDED, true);
    if (stage()) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(child.get()))
            container->broadcastEventWith(Event::ADDED_TO_STAGE);
        else
            child->dispatchEventWith(Event::ADDED_TO_STAGE);
    }
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    const int index = getChildIndex(child);
    if (index != -1) return removeChildAt(index, dispose);
    return child ? std::static_pointer_cast<DisplayObject>(child->weak_from_this().lock()) : nullptr;
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    // The second test guards a subclass whose numChildren counts another list.
    if (index < 0 || index >= numChildren() || static_cast<size_t>(index) >= mChildren.size())
        throw invalidChildIndex();
    DisplayObjectPtr child = mChildren[static_cast<size_t>(index)];
    // Listeners below may drop this container's last owner; it lives until the return.
    auto self = keepAlive(this);

    child->dispatchEventWith(Event::REMOVED, true);
    // A listener that removed the child itself has sent the rest of the removal and
    // may have given it a new parent: it stays there, neither told again that it
    // left the stage nor disposed.
    if (child->mParent == this && stage()) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(child.get()))
            container->broadcastEventWith(Event::REMOVED_FROM_STAGE);
        else
            child->dispatchEventWith(Event::REMOVED_FROM_STAGE);
    }
    if (child->mParent == this) {
        child->setParent(nullptr);
        // Listeners may have moved it within the list.
        auto it = std::find(mChildren.begin(), mChildren.end(), child);
        if (it != mChildren.end()) mChildren.erase(it);
    }
    if (dispose && !child->mParent) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex, bool dispose) {
    if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
    for (int i = beginIndex; i <= endIndex; ++i)
        removeChildAt(beginIndex, dispose);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren() || static_cast<size_t>(index) >= mChildren.size())
        throw invalidChildIndex();
    return mChildren[static_cast<size_t>(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
    const size_t count = mChildren.size();
    for (size_t i = 0; i < count && i < mChildren.size(); ++i) {
        DisplayObjectPtr child = mChildren[i];
        if (child->name() == name) return child;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    const int oldIndex = getChildIndex(child);
    if (oldIndex == index) return;
    if (oldIndex < 0 || static_cast<size_t>(oldIndex) >= mChildren.size() ||
        mChildren[static_cast<size_t>(oldIndex)].get() != child)
        throw notAChild();
    DisplayObjectPtr moving = std::move(mChildren[static_cast<size_t>(oldIndex)]);
    mChildren.erase(mChildren.begin() + oldIndex);
    // Splice semantics: past the end appends, negative counts from the end.
    const auto length = static_cast<long long>(mChildren.size());
    long long at = index < 0 ? std::max(length + index, 0LL) : std::min<long long>(index, length);
    mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(at), std::move(moving));
    // Its place in the order shows only where it is drawn.
    child->markChanged();
}

void DisplayObjectContainer::swapChildren(DisplayObject* child1, DisplayObject* child2) {
    const int index1 = getChildIndex(child1);
    const int index2 = getChildIndex(child2);
    if (index1 == -1 || index2 == -1) throw notAChild();
    swapChildrenAt(index1, index2);
}

void DisplayObjectContainer::swapChildrenAt(int index1, int index2) {
    DisplayObjectPtr child1 = getChildAt(index1);
    DisplayObjectPtr child2 = getChildAt(index2);
    // A subclass that presents another list accepts indices past the real one.
    if (static_cast<size_t>(index1) >= mChildren.size() || static_cast<size_t>(index2) >= mChildren.size())
        throw invalidChildIndex();
    // Their places in the order show only where they are drawn.
    child1->markChanged();
    child2->markChanged();
    mChildren[static_cast<size_t>(index1)] = std::move(child2);
    mChildren[static_cast<size_t>(index2)] = std::move(child1);
}

void DisplayObjectContainer::sortChildren(const CompareFunction& compareFunction) {
    // Sorted in a copy: a compare function that changes this list (or sorts another
    // container) cannot corrupt the sort. A list it resized keeps its new contents.
    std::vector<DisplayObjectPtr> sorted = mChildren;
    std::vector<DisplayObjectPtr> buffer(sorted.size());
    mergeSort(sorted, compareFunction, 0, sorted.size(), buffer);
    if (sorted.size() == mChildren.size()) mChildren = std::move(sorted);
    // The order changes nothing outside this container's area.
    markChanged();
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    for (const DisplayObject* current = child; current; current = current->mParent)
        if (current == this) return true;
    return false;
}

void DisplayObjectContainer::broadcastEvent(const events::EventPtr& event) {
    if (!event) throw platform::lang::nullObjectError();
    if (event->bubbles()) throw platform::lang::ArgumentError("Broadcast of bubbling events is prohibited");
    auto& receivers = broadcastListeners();
    ReceiverFrame frame{receivers.size()};
    getChildEventListeners(*this, event->type(), receivers);
    const size_t end = receivers.size();
    for (size_t i = frame.start; i < end; ++i) {
        // Copied: a nested broadcast may grow (and move) the array.
        DisplayObjectPtr receiver = receivers[i];
        receiver->dispatchEvent(event);
        // NOTE: this may be destroyed here; only the receiver stack is touched.
    }
}

void DisplayObjectContainer::broadcastEventWith(std::string_view type, const Value& data) {
    Event::Pooled pooled(type, false, data);
    broadcastEvent(pooled.event());
}

void DisplayObjectContainer::getChildEventListeners(DisplayObject& object, std::string_view eventType,
                                                    std::vector<DisplayObjectPtr>& listeners) {
    if (object.hasEventListener(eventType))
        listeners.push_back(std::static_pointer_cast<DisplayObject>(object.shared_from_this()));
    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    if (!container) return;
    const auto& children = container->mChildren;
    const size_t count = children.size();
    for (size_t i = 0; i < count && i < children.size(); ++i) {
        DisplayObjectPtr child = children[i];
        getChildEventListeners(*child, eventType, listeners);
    }
}

void DisplayObjectContainer::dispose() {
    for (size_t i = mChildren.size(); i-- > 0;) {
        if (i >= mChildren.size()) continue;
        DisplayObjectPtr child = mChildren[i];
        child->dispose();
    }
    DisplayObject::dispose();
}

Rectangle& DisplayObjectContainer::getBounds(const DisplayObject* targetSpace, Rectangle& resultRect) const {
    const size_t count = mChildren.size();
    if (count == 0) {
        Matrix matrix;
        getTransformationMatrix(targetSpace, matrix);
        Point origin;
        utils::MatrixUtil::transformCoords(matrix, 0.0, 0.0, origin);
        resultRect.setTo(origin.x, origin.y, 0.0, 0.0);
        return resultRect;
    }
    if (count == 1) {
        DisplayObjectPtr child = mChildren[0];
        return child->getBounds(targetSpace, resultRect);
    }
    double minX = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    for (size_t i = 0; i < count && i < mChildren.size(); ++i) {
        DisplayObjectPtr child = mChildren[i];
        child->getBounds(targetSpace, resultRect);
        minX = std::min(minX, resultRect.x);
        maxX = std::max(maxX, resultRect.right());
        minY = std::min(minY, resultRect.y);
        maxY = std::max(maxY, resultRect.bottom());
    }
    resultRect.setTo(minX, minY, maxX - minX, maxY - minY);
    return resultRect;
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    const double localX = localPoint.x;
    const double localY = localPoint.y;
    Matrix matrix;
    Point childPoint;
    const size_t count = mChildren.size();
    for (size_t i = count; i-- > 0;) {
        if (i >= mChildren.size()) continue;
        DisplayObjectPtr child = mChildren[i];
        getTransformationMatrix(child.get(), matrix);
        utils::MatrixUtil::transformCoords(matrix, localX, localY, childPoint);
        if (DisplayObject* target = child->hitTest(childPoint, forTouch))
            return forTouch && mTouchGroup ? this : target;
    }
    return nullptr;
}

void DisplayObjectContainer::renderChild(core::RenderSupport& support, const DisplayObjectPtr& child,
                                         double worldAlpha, const std::string& blendMode) {
    if (!child->hasVisibleArea()) return;
    // Held by value: the child's render may replace the filter that is drawing it.
    const filters::FragmentFilterPtr filter = child->filter();
    support.pushMatrix();
    support.transformMatrix(*child);
    // Drawn in part, a frame passes over what lies wholly outside the part.
    if (support.culls(*child)) {
        support.popMatrix();
        return;
    }
    support.setBlendMode(child->blendMode());
    if (filter)
        filter->render(*child, support, worldAlpha);
    else
        child->render(support, worldAlpha);
    support.setBlendMode(blendMode);
    support.popMatrix();
}

void DisplayObjectContainer::render(core::RenderSupport& support, double parentAlpha) {
    const double worldAlpha = parentAlpha * alpha();
    const std::string previousBlendMode = support.blendMode();
    // A child that throws leaves the matrix and blend mode it was drawn with;
    // whoever catches the error goes on with this container's own.
    const core::RenderSupport::Mark mark = support.mark();
    try {
        const size_t count = mChildren.size();
        for (size_t i = 0; i < count && i < mChildren.size(); ++i) {
            DisplayObjectPtr child = mChildren[i]; // kept for its drawing
            renderChild(support, child, worldAlpha, previousBlendMode);
        }
    } catch (...) {
        // A catch, not a scope guard: setting the blend mode copies a string.
        support.unwindTo(mark);
        support.setBlendMode(previousBlendMode);
        throw;
    }
}

} // namespace scene::display

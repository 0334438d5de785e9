/*
 * Holds the ordered, owning list of children and keeps it in step with each child's non-owning
 * parent pointer. Adding puts the child in place before telling listeners, while removing tells
 * them first and detaches afterwards, so in both cases the events can travel through this
 * container. Listeners may change the tree in the middle of either operation, so the parent
 * pointer is tested again after events are sent. Drawing and bounds follow the same list, with
 * each child's matrix applied on the way.
 */
#include "platform/display/DisplayObjectContainer.h"

#include "platform/events/Event.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

#include <algorithm>
#include <cairo.h>

namespace platform::display {

using lang::NativeObject;
using lang::Value;

namespace {
lang::RangeError outOfBounds() {
    return lang::RangeError("Error #2006: The supplied index is out of bounds.", 2006);
}

lang::ArgumentError notAChild() {
    return lang::ArgumentError("Error #2025: The supplied DisplayObject must be a child of the caller.",
                               2025);
}

lang::TypeError nullChild() {
    return lang::TypeError("Error #2007: Parameter child must be non-null.", 2007);
}

// A missing argument reads as a default Value instead of running past the span, so a call with too
// few arguments still reaches the checks of the method behind it.
Value arg(std::span<const Value> a, size_t i) {
    return i < a.size() ? a[i] : Value();
}

DisplayObjectPtr childArg(std::span<const Value> a, size_t i) {
    return arg(a, i).asNative<DisplayObject>();
}

Value childValue(const DisplayObjectPtr& c) {
    return c ? Value(c) : Value::null();
}
} // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children outliving this container must not point back at it.
    for (auto& child : mChildren)
        if (child->mParent == this) child->mParent = nullptr;
}

lang::ClassInfo& DisplayObjectContainer::staticClassInfo() {
    static lang::ClassInfo info("platform.display::DisplayObjectContainer",
                                &InteractiveObject::staticClassInfo());
    return info;
}

void DisplayObjectContainer::registerClass() {
    auto& info = staticClassInfo();
    using C = DisplayObjectContainer;
    auto self = [](NativeObject& o) -> C& { return static_cast<C&>(o); };
    info.property<C>("numChildren", &C::numChildren)
        .property<C>("mouseChildren", &C::mouseChildren, &C::setMouseChildren)
        .addMethod("addChild",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return childValue(self(o).addChild(childArg(a, 0)));
                   })
        .addMethod("addChildAt",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return childValue(self(o).addChildAt(childArg(a, 0), arg(a, 1).toInt32()));
                   })
        .addMethod("removeChild",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return childValue(self(o).removeChild(childArg(a, 0)));
                   })
        .addMethod("removeChildAt",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return childValue(self(o).removeChildAt(arg(a, 0).toInt32()));
                   })
        .addMethod("getChildAt",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return childValue(self(o).getChildAt(arg(a, 0).toInt32()));
                   })
        .addMethod("getChildByName",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return childValue(self(o).getChildByName(arg(a, 0).toString()));
                   })
        .addMethod("getChildIndex",
                   [=](NativeObject& o, std::span<const Value> a) {
                       return Value(self(o).getChildIndex(childArg(a, 0).get()));
                   })
        .addMethod("setChildIndex",
                   [=](NativeObject& o, std::span<const Value> a) {
                       self(o).setChildIndex(childArg(a, 0).get(), arg(a, 1).toInt32());
                       return Value();
                   })
        .addMethod("contains", [=](NativeObject& o, std::span<const Value> a) {
            return Value(self(o).contains(childArg(a, 0).get()));
        });
}

// A child already here can only move to an existing place, so its top index is one lower: with
// three children, re-adding one moves it to 2, while a new one goes in at 3. A null child is left
// for addChildAt() to reject.
DisplayObjectPtr DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
    int top = numChildren();
    if (child && child->mParent == this) --top;
    return addChildAt(child, top);
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child) throw nullChild();
    if (child.get() == this)
        throw lang::ArgumentError("Error #2024: An object cannot be added as a child of itself.", 2024);
    // A cycle would make the walks up the parents endless and let the containers own each other,
    // so they would never be freed.
    for (const DisplayObject* p = mParent; p; p = p->mParent)
        if (p == child.get())
            throw lang::ArgumentError(
                "Error #2150: An object cannot be added as a child to one of it's children "
                "(or children's children, etc.).",
                2150);
    // Only reorders: no events are sent, and the index must be below the current count, not equal
    // to it.
    if (child->mParent == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    // Tested before the child leaves its old parent, so a bad index changes nothing. An index
    // equal to the count appends.
    if (index < 0 || index > numChildren()) throw outOfBounds();
    // Held here while it moves: the old parent may have been its only owner.
    // (`child` may refer to the old parent's own slot, which goes with it.)
    DisplayObjectPtr keep = child;
    if (auto* old = keep->mParent) {
        old->removeChildAt(static_cast<int>(old->indexOrThrow(keep.get())));
        // The old parent's listeners may have placed it elsewhere or changed this list.
        if (keep->mParent) keep->mParent->detach(keep.get());
        // Listeners to the removal may have shortened this list, and inserting beyond its end
        // would be undefined.
        index = std::min(index, numChildren());
    }
    // The list and the parent pointer are both set before "added" is sent, because the event finds
    // its route through the parents.
    mChildren.insert(mChildren.begin() + index, keep);
    keep->mParent = this;
    keep->dispatchEvent(std::make_shared<events::Event>(events::Event::ADDED, true));
    // An "added" listener may have moved the child away again; then this container no longer
    // speaks for it.
    if (keep->mParent == this && stage()) sendToSubtree(*keep, events::Event::ADDED_TO_STAGE);
    return keep;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) {
    if (!child) throw nullChild();
    return removeChildAt(static_cast<int>(indexOrThrow(child.get())));
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) throw outOfBounds();
    // Told while still in the list, so this container and its ancestors hear
    // "removed" and the subtree is still on the stage for "removedFromStage".
    DisplayObjectPtr child = mChildren[static_cast<size_t>(index)];
    child->dispatchEvent(std::make_shared<events::Event>(events::Event::REMOVED, true));
    if (child->mParent == this && stage()) sendToSubtree(*child, events::Event::REMOVED_FROM_STAGE);
    // A listener may already have taken it out or moved it.
    if (child->mParent == this) detach(child.get());
    return child;
}

// Sends no events and does nothing if the child is not in the list. The parent pointer is cleared
// before the erase, which may drop the last reference; a caller that still needs the child must
// hold its own.
void DisplayObjectContainer::detach(const DisplayObject* child) {
    auto it = std::find_if(mChildren.begin(), mChildren.end(), [&](auto& c) { return c.get() == child; });
    if (it == mChildren.end()) return;
    (*it)->mParent = nullptr;
    mChildren.erase(it);
}

void DisplayObjectContainer::sendToSubtree(DisplayObject& root, const char* type) {
    // The subtree is taken before anyone hears the event, parents before
    // children, so a listener that changes the tree cannot upset the walk.
    std::vector<DisplayObjectPtr> subtree;
    auto rootPtr = std::static_pointer_cast<DisplayObject>(root.shared_from_this());
    subtree.push_back(rootPtr);
    // The list grows while it is walked, so it is indexed: an insert may move the storage and
    // would invalidate iterators. A root holding A and B, with A1 inside A, gives root, A, B, A1.
    for (size_t i = 0; i < subtree.size(); ++i)
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(subtree[i].get()))
            subtree.insert(subtree.end(), container->mChildren.begin(), container->mChildren.end());
    for (auto& object : subtree)
        if (object->hasEventListener(type)) object->dispatchEvent(std::make_shared<events::Event>(type));
}

// Both ends are inclusive, and an end beyond the list is cut to the last child: with five
// children, 2 to 100 removes 4, 3 and 2. Going backwards keeps the remaining indexes valid. An
// empty list with a begin of 0 is accepted, but a begin beyond the last child throws.
void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    if (mChildren.empty() && beginIndex == 0) return;
    endIndex = std::min(endIndex, numChildren() - 1);
    if (beginIndex < 0 || endIndex < beginIndex) throw outOfBounds();
    // A "removed" listener may take other children out meanwhile.
    for (int i = endIndex; i >= beginIndex; --i)
        if (i < numChildren()) removeChildAt(i);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) throw outOfBounds();
    return mChildren[static_cast<size_t>(index)];
}

// Looks at direct children only and returns the first match in list order, or null.
DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (auto& child : mChildren)
        if (child->name() == name) return child;
    return nullptr;
}

size_t DisplayObjectContainer::indexOrThrow(const DisplayObject* child) const {
    if (!child) throw nullChild();
    auto it = std::find_if(mChildren.begin(), mChildren.end(), [&](auto& c) { return c.get() == child; });
    if (it == mChildren.end()) throw notAChild();
    return static_cast<size_t>(it - mChildren.begin());
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    return static_cast<int>(indexOrThrow(child));
}

// The rotation shifts the children in between by one place and keeps their order. In A B C D,
// moving A to 2 gives B C A D, and moving D to 1 gives A D B C.
void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    size_t from = indexOrThrow(child);
    if (index < 0 || index >= numChildren()) throw outOfBounds();
    auto to = static_cast<size_t>(index);
    if (from < to)
        std::rotate(mChildren.begin() + from, mChildren.begin() + from + 1, mChildren.begin() + to + 1);
    else if (from > to)
        std::rotate(mChildren.begin() + to, mChildren.begin() + from, mChildren.begin() + from + 1);
}

// A container contains itself, and null is contained nowhere.
bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    for (const DisplayObject* p = child; p; p = p->parent())
        if (p == this) return true;
    return false;
}

// The first child with content supplies the starting rectangle, so the default one never enters
// the union. Children spanning 5 to 15 and 20 to 30 give 5 to 30. Hidden children count too, as
// visibility is not tested.
geom::Rectangle DisplayObjectContainer::childrenBounds() const {
    geom::Rectangle out;
    bool any = false;
    for (auto& child : mChildren) {
        geom::Rectangle b = child->drawBounds();
        if (b.isEmpty()) continue;
        b = child->matrix().transformBounds(b);
        out = any ? out.unionWith(b) : b;
        any = true;
    }
    return out;
}

geom::Rectangle DisplayObjectContainer::drawBounds() const {
    return childrenBounds();
}

void DisplayObjectContainer::drawWithCairo(cairo_t* cr, const DrawOptions& options) const {
    drawChildren(cr, options);
}

// FIXME: colour transforms, filters, masks and blend modes of children are not
// drawn yet; alpha is.
void DisplayObjectContainer::drawChildren(cairo_t* cr, const DrawOptions& options) const {
    // List order is paint order, so a later child covers an earlier one.
    for (auto& child : mChildren) {
        if (!child->visible() || child->alpha() <= 0) continue;
        const geom::Matrix& m = child->matrix();
        cairo_matrix_t cm;
        cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
        // Inverting overwrites its argument, hence the copy. Passing a singular matrix to
        // cairo_transform() would put the context into an error state, and the remaining children
        // would not be drawn either.
        cairo_matrix_t probe = cm;
        if (cairo_matrix_invert(&probe) != CAIRO_STATUS_SUCCESS)
            continue; // a singular matrix squeezes the child to nothing
        cairo_save(cr);
        cairo_transform(cr, &cm);
        // The child is drawn as one picture and then faded. Fading its parts separately at alpha
        // 0.5 would let a covered part show through at 0.25.
        if (child->alpha() < 1) {
            cairo_push_group(cr);
            child->drawWithCairo(cr, options);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, child->alpha());
        } else {
            child->drawWithCairo(cr, options);
        }
        // Also drops the group set as source, along with the child's matrix, so the next child
        // starts from the parent's state.
        cairo_restore(cr);
    }
}

} // namespace platform::display

// The tab order of a DefaultFocusManager: a depth-first walk under its root in
// which each container gives its extras before, its children and its extras
// after, and a focusable object is one stop that the walk never enters.
#include "platform/events/FocusEvent.h"
#include "ui/controls/supportClasses/LayoutViewPort.h"
#include "ui/core/DefaultFocusManager.h"
#include "ui/core/IFocusDisplayObject.h"
#include "ui/core/IFocusExtras.h"

#include <algorithm>

namespace ui::core {

using scene::display::DisplayObject;
using scene::display::DisplayObjectContainer;

namespace {

constexpr uint32_t KEY_TAB = 9;

// Null stands both for a container without extras and for an empty list, so callers need a single
// test.
const std::vector<scene::display::DisplayObjectPtr>* extrasOf(DisplayObjectContainer* container,
                                                              bool before) {
    auto* extras = dynamic_cast<IFocusExtras*>(container);
    if (!extras) return nullptr;
    const auto& list = before ? extras->focusExtrasBefore() : extras->focusExtrasAfter();
    return list.empty() ? nullptr : &list;
}

// Gives -1 when the object is not in the list, which the walks read as a sign to look for it in
// the next group.
int indexIn(const std::vector<scene::display::DisplayObjectPtr>& list, const DisplayObject* object) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == object; });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A scroll container's view port is walked as the container that shows it.
DisplayObjectContainer* walkedContainer(DisplayObjectContainer* container) {
    if (dynamic_cast<controls::supportclasses::LayoutViewPort*>(container) && container->parent())
        return container->parent();
    return container;
}

} // namespace

// A focusable object ends the search on its branch: it is returned if valid and otherwise skipped
// with everything inside it. A plain container is searched from its start, and any other object
// gives null.
UIControlPtr DefaultFocusManager::findNextChildFocus(DisplayObject* child) {
    if (auto* focusable = dynamic_cast<IFocusDisplayObject*>(child)) {
        auto* control = dynamic_cast<UIControl*>(child);
        (void)focusable;
        return isValidFocus(control) ? std::static_pointer_cast<UIControl>(control->shared_from_this())
                                     : nullptr;
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(child)) return findNextFocus(container);
    return nullptr;
}

// Mirrors findNextChildFocus, except that a plain container is searched from its end.
UIControlPtr DefaultFocusManager::findPreviousChildFocus(DisplayObject* child) {
    if (dynamic_cast<IFocusDisplayObject*>(child)) {
        auto* control = dynamic_cast<UIControl*>(child);
        return isValidFocus(control) ? std::static_pointer_cast<UIControl>(control->shared_from_this())
                                     : nullptr;
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(child)) return findPreviousFocus(container);
    return nullptr;
}

// Returns the first valid stop after afterChild, or the first of all when afterChild is null. With
// children A, B and C and afterChild B, the extras before are passed over, B is found at index 1,
// the loop starts at 2 with C, and the extras after follow. If none of them is valid, the search
// goes on in the parent.
UIControlPtr DefaultFocusManager::findNextFocus(DisplayObjectContainer* container,
                                                DisplayObject* afterChild) {
    container = walkedContainer(container);
    // Tells whether the starting point has been passed. Until it is true each group is searched
    // for afterChild; afterwards the groups are walked in full.
    bool found = afterChild == nullptr;
    if (const auto* before = extrasOf(container, true)) {
        // Copied: a validity test may not, but a listener of the walk's callers may, change it.
        const auto list = *before;
        int start = 0;
        if (afterChild) {
            const int index = indexIn(list, afterChild);
            // In a list of three, index 1 gives start 2, so only the last entry is tried. An
            // absent child gives start 3, so the loop does not run and the children are searched
            // next.
            start = index < 0 ? static_cast<int>(list.size()) : index + 1;
            found = found || index >= 0;
        }
        for (int i = start; i < static_cast<int>(list.size()); ++i)
            if (UIControlPtr next = findNextChildFocus(list[i].get())) return next;
    }
    int start = 0;
    if (!found) {
        const int index = container->getChildIndex(afterChild);
        if (index >= 0) {
            found = true;
            start = index + 1;
        } else {
            // Starting at the child count skips the loop, leaving the extras after as the last
            // place where afterChild may be.
            start = container->numChildren();
        }
    }
    for (int i = start; i < container->numChildren(); ++i)
        if (UIControlPtr next = findNextChildFocus(container->getChildAt(i).get())) return next;
    if (const auto* after = extrasOf(container, false)) {
        const auto list = *after;
        int first = 0;
        if (!found) {
            const int index = indexIn(list, afterChild);
            first = index < 0 ? static_cast<int>(list.size()) : index + 1;
        }
        for (int i = first; i < static_cast<int>(list.size()); ++i)
            if (UIControlPtr next = findNextChildFocus(list[i].get())) return next;
    }
    // Only a search with a starting point climbs. A descent from findNextChildFocus passes no
    // afterChild, so it returns null to the level above, which goes on with its own next entry.
    // Climbing from there would search the same siblings again. The root is the upper limit.
    if (afterChild && container != _root.lock().get() && container->parent())
        return findNextFocus(container->parent(), container);
    return nullptr;
}

// The reverse of findNextFocus: extras after, then children, then extras before, each from last to
// first. With children A, B and C and beforeChild B, index 1 gives start 0, so only A is tried
// before the extras before.
UIControlPtr DefaultFocusManager::findPreviousFocus(DisplayObjectContainer* container,
                                                    DisplayObject* beforeChild) {
    container = walkedContainer(container);
    bool found = beforeChild == nullptr;
    if (const auto* after = extrasOf(container, false)) {
        const auto list = *after;
        int start = static_cast<int>(list.size()) - 1;
        if (beforeChild) {
            const int index = indexIn(list, beforeChild);
            // An absent child gives -1, which skips the loop; so does a child at index 0, since
            // nothing in this list comes before it.
            start = index < 0 ? -1 : index - 1;
            found = found || index >= 0;
        }
        for (int i = start; i >= 0; --i)
            if (UIControlPtr previous = findPreviousChildFocus(list[i].get())) return previous;
    }
    int start = container->numChildren() - 1;
    if (!found) {
        const int index = container->getChildIndex(beforeChild);
        if (index >= 0) {
            found = true;
            start = index - 1;
        } else {
            start = -1;
        }
    }
    for (int i = start; i >= 0; --i)
        if (UIControlPtr previous = findPreviousChildFocus(container->getChildAt(i).get())) return previous;
    if (const auto* before = extrasOf(container, true)) {
        const auto list = *before;
        int first = static_cast<int>(list.size()) - 1;
        if (!found) {
            const int index = indexIn(list, beforeChild);
            first = index < 0 ? -1 : index - 1;
        }
        for (int i = first; i >= 0; --i)
            if (UIControlPtr previous = findPreviousChildFocus(list[i].get())) return previous;
    }
    // The container itself becomes the point to search back from, so the parent goes on with what
    // precedes it. As in the forward walk, a descent without beforeChild does not climb.
    if (beforeChild && container != _root.lock().get() && container->parent())
        return findPreviousFocus(container->parent(), container);
    return nullptr;
}

void DefaultFocusManager::stage_keyFocusChangeHandler(const platform::events::EventPtr& event) {
    auto* focusEvent = dynamic_cast<platform::events::FocusEvent*>(event.get());
    // A key code of 0 is handled like Tab; other keys are left to the native stage.
    if (!focusEvent || (focusEvent->keyCode() != KEY_TAB && focusEvent->keyCode() != 0)) return;
    auto root = _root.lock();
    if (!root) return;
    UIControlPtr current = focus();
    UIControlPtr newFocus;
    // A control with an owner hands the focus back to it, whichever direction was asked for; the
    // tab order is not consulted.
    if (current && current->focusOwner()) {
        newFocus = current->focusOwner();
    } else if (focusEvent->shiftKey()) {
        if (current) {
            // A control's own choice of neighbour comes before the tree walk, which is used only
            // when there is none.
            newFocus = current->previousTabFocus();
            if (!newFocus && current->parent())
                newFocus = findPreviousFocus(current->parent(), current.get());
        }
        // Reached when nothing is focused or nothing precedes the current control. Searching the
        // root from its end makes the order wrap round, from the first stop to the last.
        if (!newFocus) newFocus = findPreviousFocus(root.get());
    } else {
        if (current) {
            newFocus = current->nextTabFocus();
            if (!newFocus && current->parent()) newFocus = findNextFocus(current->parent(), current.get());
        }
        if (!newFocus) newFocus = findNextFocus(root.get());
    }
    // The native move is stopped only when a stop was found. With none, the event runs its course
    // and setFocus(nullptr) clears the focus here.
    if (newFocus) event->preventDefault();
    setFocus(newFocus);
    // The focus is read again because setFocus may have refused newFocus. When wrapping leads back
    // to the same control, setFocus returns early but the focus is still shown.
    if (UIControlPtr now = focus()) now->showFocus();
}

} // namespace ui::core

/*
 * Keeps a list of toggles and an index in step, so that one member at most is selected. Each path
 * that alters the selection goes through setSelectedIndex, which writes the state of every member
 * and then announces a changed index. A member that changes by itself is heard in
 * item_changeHandler, which turns the event back into an index and calls the same setter. The
 * _ignoreChanges flag breaks that loop while the group is doing the writing. Insertions, removals
 * and moves edit the list first and repair the index afterwards.
 */
#include "ui/core/ToggleGroup.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/ScopeGuard.h"
#include "scene/events/Event.h"
#include "ui/core/IGroupedToggle.h"

#include <algorithm>
#include <string>

namespace ui::core {

using platform::lang::Function;
using platform::lang::NativeObject;
using platform::lang::Value;
using scene::events::Event;
using scene::events::EventDispatcher;

namespace {

std::string indexError(int32_t index, size_t count) {
    return "Index " + std::to_string(index) + " is out of range " + std::to_string(count) +
           " for ToggleGroup.";
}

} // namespace

ToggleGroup::ToggleGroup() {
    // The bound handler is kept so that later removals pass the very function object that was
    // registered.
    mItemChangeHandler = Function::bind(this, &ToggleGroup::item_changeHandler);
}

ToggleGroup::~ToggleGroup() {
    // Members may outlive the group, and their events must not reach a handler bound to a
    // destroyed object.
    for (const IToggleRef& item : _items)
        dispatcherOf(*item).removeEventListener(Event::CHANGE, mItemChangeHandler);
}

platform::lang::ClassInfo& ToggleGroup::staticClassInfo() {
    static platform::lang::ClassInfo info("ui.core::ToggleGroup", &EventDispatcher::staticClassInfo());
    return info;
}

void ToggleGroup::registerClass() {
    using G = ToggleGroup;
    staticClassInfo()
        .property<G>("isSelectionRequired", &G::isSelectionRequired, &G::setIsSelectionRequired)
        .property<G>("selectedIndex", &G::selectedIndex, &G::setSelectedIndex)
        .addProperty(
            "selectedItem",
            [](const NativeObject& o) {
                auto item = std::dynamic_pointer_cast<NativeObject>(static_cast<const G&>(o).selectedItem());
                return item ? Value(item) : Value::null();
            },
            [](NativeObject& o, const Value& v) {
                // A value that is no native object, or is one that is not a toggle, ends up as
                // null here and so clears the selection.
                auto native = v.isNative() ? v.asNative() : nullptr;
                static_cast<G&>(o).setSelectedItem(std::dynamic_pointer_cast<IToggle>(native));
            });
    staticClassInfo().setFactory([] { return std::make_shared<G>(); });
}

EventDispatcher& ToggleGroup::dispatcherOf(IToggle& item) {
    // IToggle and EventDispatcher are separate bases of the concrete toggle, so the cast goes
    // across the object and depends on its run-time type.
    auto* dispatcher = dynamic_cast<EventDispatcher*>(&item);
    if (!dispatcher) throw platform::lang::TypeError("A toggle of a ToggleGroup must dispatch events.", 1034);
    return *dispatcher;
}

void ToggleGroup::setIsSelectionRequired(bool value) {
    if (_isSelectionRequired == value) return;
    _isSelectionRequired = value;
    // With no members there is nothing to select yet; addItem then selects the first toggle that
    // arrives.
    if (_isSelectionRequired && _selectedIndex < 0 && !_items.empty()) setSelectedIndex(0);
}

ToggleGroup::IToggleRef ToggleGroup::selectedItem() const {
    if (_selectedIndex < 0) return nullptr;
    return _items[static_cast<size_t>(_selectedIndex)];
}

void ToggleGroup::setSelectedItem(const IToggleRef& value) {
    setSelectedIndex(getItemIndex(value));
}

void ToggleGroup::setSelectedIndex(int32_t value) {
    const size_t count = _items.size();
    // The count is widened to a signed type on purpose. Compared as size_t, -1 would turn into a
    // huge number and clearing the selection would be refused.
    if (value < -1 || value >= static_cast<int64_t>(count))
        throw platform::lang::RangeError(indexError(value, count));
    const int32_t oldIndex = _selectedIndex;
    _selectedIndex = value;
    // The members announce their own changes; those are the group's doing, not a
    // member's, so item_changeHandler must not react to them.
    _ignoreChanges = true;
    {
        // The guard lowers the flag even when a member's setter throws; otherwise the group would
        // ignore its members from then on.
        platform::lang::ScopeGuard lower([&] { _ignoreChanges = false; });
        // A copy: a member's listener may change the list.
        const std::vector<IToggleRef> items = _items;
        // Members are written even when the index stays the same. That is how a required selection
        // is restored after its toggle has switched itself off.
        for (size_t i = 0; i < items.size(); ++i)
            items[i]->setIsSelected(static_cast<int32_t>(i) == value);
    }
    if (value != oldIndex) dispatchEventWith(Event::CHANGE);
}

void ToggleGroup::addItem(const IToggleRef& item) {
    if (!item)
        throw platform::lang::ArgumentError("IToggle passed to ToggleGroup addItem() must not be null.");
    if (hasItem(item))
        throw platform::lang::IllegalOperationError("Cannot add an item to a ToggleGroup more than once.");
    // Looked up before the list is touched, so a toggle that cannot dispatch events throws and
    // leaves the group as it was.
    EventDispatcher& dispatcher = dispatcherOf(*item);
    _items.push_back(item);
    if (_selectedIndex < 0 && _isSelectionRequired)
        setSelectedItem(item);
    else
        item->setIsSelected(false);
    // Registered after the initial selection state is set, so that first assignment does not come
    // back through the handler.
    dispatcher.addEventListener(Event::CHANGE, mItemChangeHandler);
    // shared_from_this needs a group owned by a shared_ptr, so a grouped toggle cannot be added to
    // one living on the stack.
    if (auto* grouped = dynamic_cast<IGroupedToggle*>(item.get()))
        grouped->setToggleGroup(std::static_pointer_cast<ToggleGroup>(shared_from_this()));
}

void ToggleGroup::forget(IToggle& item) {
    dispatcherOf(item).removeEventListener(Event::CHANGE, mItemChangeHandler);
    if (auto* grouped = dynamic_cast<IGroupedToggle*>(&item)) grouped->setToggleGroup(nullptr);
}

void ToggleGroup::removeItem(const IToggleRef& item) {
    const int32_t index = getItemIndex(item);
    if (index < 0) return;
    _items.erase(_items.begin() + index);
    forget(*item);
    // The selected index must keep naming a selected member: a removal before it
    // moves it down with its member; removing the selected member itself selects
    // the one now in its place while a selection is required.
    const int32_t count = static_cast<int32_t>(_items.size());
    // With members A, B, C and C selected (2), removing A gives index 1, still C. Removing C
    // instead gives min(2, 1) = 1, which is B. Removing a sole selected member gives min(0, -1) =
    // -1, no selection.
    const int32_t selected = _selectedIndex;
    if (selected > index)
        setSelectedIndex(selected - 1);
    else if (selected == index) {
        if (!_isSelectionRequired)
            setSelectedIndex(-1);
        else
            setSelectedIndex(std::min(selected, count - 1));
    }
}

void ToggleGroup::removeAllItems() {
    const size_t count = _items.size();
    // The number of rounds is fixed at the start, so toggles added by a listener during the
    // removal cannot prolong the loop.
    for (size_t i = 0; i < count && !_items.empty(); ++i) {
        IToggleRef item = _items.front();
        _items.erase(_items.begin());
        forget(*item);
    }
    setSelectedIndex(-1);
}

int32_t ToggleGroup::getItemIndex(const IToggleRef& item) const {
    if (!item) return -1;
    auto it = std::find(_items.begin(), _items.end(), item);
    return it == _items.end() ? -1 : static_cast<int32_t>(it - _items.begin());
}

int32_t ToggleGroup::indexOfDispatcher(const EventDispatcher* dispatcher) const {
    // Both sides are compared as EventDispatcher pointers, because the IToggle part of the same
    // object may sit at another address.
    for (size_t i = 0; i < _items.size(); ++i)
        if (dynamic_cast<const EventDispatcher*>(_items[i].get()) == dispatcher)
            return static_cast<int32_t>(i);
    return -1;
}

void ToggleGroup::setItemIndex(const IToggleRef& item, int32_t index) {
    const int32_t oldIndex = getItemIndex(item);
    if (oldIndex < 0)
        throw platform::lang::ArgumentError(
            "Attempting to set index of an item that has not been added to this ToggleGroup.");
    if (index < 0 || index >= static_cast<int32_t>(_items.size()))
        throw platform::lang::RangeError(indexError(index, _items.size()));
    if (index == oldIndex) return;
    _items.erase(_items.begin() + oldIndex);
    _items.insert(_items.begin() + index, item);
    // With A, B, C, D and C selected (2), moving A to 3 gives B, C, D, A and index 1. Moving D to
    // 0 gives D, A, B, C and index 3. A move wholly on one side of the selection leaves the index
    // alone.
    const int32_t selected = _selectedIndex;
    if (selected < 0) return;
    if (selected == oldIndex)
        setSelectedIndex(index);
    else if (oldIndex < selected && selected <= index)
        setSelectedIndex(selected - 1);
    else if (index <= selected && selected < oldIndex)
        setSelectedIndex(selected + 1);
}

void ToggleGroup::item_changeHandler(const scene::events::EventPtr& event) {
    if (_ignoreChanges) return;
    const int32_t index = indexOfDispatcher(event->currentTargetPointer());
    if (index < 0) return;
    const IToggleRef item = _items[static_cast<size_t>(index)];
    // A required selection that its own toggle gave up is set again at the same index, which
    // switches the toggle back on without a group change event. Without that requirement, a toggle
    // switched off clears the selection.
    if (item->isSelected() || (_isSelectionRequired && _selectedIndex == index))
        setSelectedIndex(index);
    else if (!item->isSelected())
        setSelectedIndex(-1);
}

} // namespace ui::core

/*
 * Keeps a row of toggle buttons in step with a list collection. Setters and collection handlers
 * record what changed and set invalidation flags; draw() later rebuilds the tabs, styles them,
 * commits the selection and the enabled state, and lays out the row. The selection lives in two
 * places: the toggle group's index, and a pending index that overrides it until commitSelection()
 * hands it over. While refreshTabs() refills the group, _ignoreSelectionChanges silences the
 * group's change events. The group is made in initialize(), which therefore has to run before
 * draw().
 */
#include "ui/controls/TabBar.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/events/Event.h"
#include "ui/events/CollectionEventType.h"

#include <algorithm>
#include <array>

namespace ui::controls {

using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::NativeObject;
using platform::lang::Value;
using scene::events::Event;
using ui::events::CollectionEventType;

namespace {

// Copied by defaultTabInitializer() from an item to the tab property of the same name, so a name
// added here has to exist on the tab too. The label is left out because it needs its own handling
// of null.
constexpr std::array<std::string_view, 10> DEFAULT_TAB_FIELDS = {
    "defaultIcon",         "upIcon",         "downIcon",         "hoverIcon",         "disabledIcon",
    "defaultSelectedIcon", "selectedUpIcon", "selectedDownIcon", "selectedHoverIcon", "selectedDisabledIcon"};

// Returns whether the field changed, which lets the setters invalidate only on a real change.
// Functions are compared with Function::same(), not by pointer.
bool storeTabFunction(FunctionPtr& field, FunctionPtr value) {
    if (Function::same(field, value)) return false;
    field = std::move(value);
    return true;
}

bool storeTabText(std::string& field, std::string_view value) {
    if (field == value) return false;
    field.assign(value);
    return true;
}

} // namespace

// Made at the first call and then shared by all bars, so the header can use it as the initial
// value of _tabFactory without depending on the order of static initialization.
const FunctionPtr& TabBar::defaultTabFactory() {
    static const FunctionPtr factory =
        Function::make(0, [](auto) { return Value(std::make_shared<ToggleButton>()); });
    return factory;
}

// Each handler is bound once and kept, because the listener calls that remove it must be given the
// same function object that was added.
TabBar::TabBar() : ButtonRow(DIRECTION_HORIZONTAL, true) {
    mChildPropertiesChange = Function::bind(this, &TabBar::childProperties_onChange);
    mToggleGroupChange = Function::bind(this, &TabBar::toggleGroup_changeHandler);
    mAddItem = Function::bind(this, &TabBar::dataProvider_addItemHandler);
    mRemoveItem = Function::bind(this, &TabBar::dataProvider_removeItemHandler);
    mReset = Function::bind(this, &TabBar::dataProvider_resetHandler);
    mReplaceItem = Function::bind(this, &TabBar::dataProvider_replaceItemHandler);
    mUpdateItem = Function::bind(this, &TabBar::dataProvider_updateItemHandler);
    _tabInitializer = Function::bind(this, &TabBar::defaultTabInitializer);
}

// The handlers are bound to this object, while the collection, the proxy and the group are shared
// and may outlive it; a listener left behind would call into a destroyed bar. After dispose() the
// collection is already null and its block is skipped.
TabBar::~TabBar() {
    if (_dataProvider) {
        _dataProvider->removeEventListener(CollectionEventType::ADD_ITEM, mAddItem);
        _dataProvider->removeEventListener(CollectionEventType::REMOVE_ITEM, mRemoveItem);
        _dataProvider->removeEventListener(CollectionEventType::REPLACE_ITEM, mReplaceItem);
        _dataProvider->removeEventListener(CollectionEventType::UPDATE_ITEM, mUpdateItem);
        _dataProvider->removeEventListener(CollectionEventType::RESET, mReset);
    }
    if (_tabProperties) _tabProperties->removeOnChangeCallback(mChildPropertiesChange);
    if (_toggleGroup) _toggleGroup->removeEventListener(Event::CHANGE, mToggleGroupChange);
}

ClassInfo& TabBar::staticClassInfo() {
    static ClassInfo info("ui.controls::TabBar", &ButtonRow::staticClassInfo());
    return info;
}

void TabBar::registerClass() {
    using T = TabBar;
    auto [getName, setName] = nullableText<T>(&T::customTabName, &T::setCustomTabName);
    auto [getFirstName, setFirstName] = nullableText<T>(&T::customFirstTabName, &T::setCustomFirstTabName);
    auto [getLastName, setLastName] = nullableText<T>(&T::customLastTabName, &T::setCustomLastTabName);
    staticClassInfo()
        .property<T>("dataProvider", &T::dataProvider, &T::setDataProvider)
        .property<T>("distributeTabSizes", &T::distributeTabSizes, &T::setDistributeTabSizes)
        .property<T>("tabFactory", &T::tabFactory, &T::setTabFactory)
        .property<T>("firstTabFactory", &T::firstTabFactory, &T::setFirstTabFactory)
        .property<T>("lastTabFactory", &T::lastTabFactory, &T::setLastTabFactory)
        .property<T>("tabInitializer", &T::tabInitializer, &T::setTabInitializer)
        .property<T>("selectedIndex", &T::selectedIndex, &T::setSelectedIndex)
        .property<T>("selectedItem", &T::selectedItem, &T::setSelectedItem)
        .addProperty("customTabName", getName, setName)
        .addProperty("customFirstTabName", getFirstName, setFirstName)
        .addProperty("customLastTabName", getLastName, setLastName)
        .addProperty(
            "tabProperties",
            [](const NativeObject& o) {
                // The cast is needed because tabProperties() creates the proxy at the first read.
                // Merely reading this property can therefore change the bar.
                return Value(const_cast<T&>(static_cast<const T&>(o)).tabProperties());
            },
            [](NativeObject& o, const Value& v) { static_cast<T&>(o).setTabProperties(v); });
    staticClassInfo().setFactory([] { return std::make_shared<T>(); });
}

// Until this runs there is no group: selectedIndex() answers with the pending index or -1, and an
// index set early simply waits as pending.
void TabBar::initialize() {
    _toggleGroup = std::make_shared<core::ToggleGroup>();
    _toggleGroup->setIsSelectionRequired(true);
    _toggleGroup->addEventListener(Event::CHANGE, mToggleGroupChange);
}

void TabBar::dispose() {
    // Detaches the collection's listeners first, so that none of its events reach the handlers
    // while the base class tears down.
    setDataProvider(nullptr);
    ButtonRow::dispose();
}

// --- properties ---

void TabBar::setDataProvider(const data::ListCollectionPtr& value) {
    // Compared by pointer: setting the same collection again does nothing, even if its contents
    // differ, as those changes arrive through its events.
    if (_dataProvider == value) return;
    // Both are read before the swap, since selectedItem() looks the index up in the current
    // collection.
    const int32_t oldIndex = selectedIndex();
    const Value oldItem = selectedItem();
    if (_dataProvider) {
        _dataProvider->removeEventListener(CollectionEventType::ADD_ITEM, mAddItem);
        _dataProvider->removeEventListener(CollectionEventType::REMOVE_ITEM, mRemoveItem);
        _dataProvider->removeEventListener(CollectionEventType::REPLACE_ITEM, mReplaceItem);
        _dataProvider->removeEventListener(CollectionEventType::UPDATE_ITEM, mUpdateItem);
        _dataProvider->removeEventListener(CollectionEventType::RESET, mReset);
    }
    _dataProvider = value;
    if (_dataProvider) {
        _dataProvider->addEventListener(CollectionEventType::ADD_ITEM, mAddItem);
        _dataProvider->addEventListener(CollectionEventType::REMOVE_ITEM, mRemoveItem);
        _dataProvider->addEventListener(CollectionEventType::REPLACE_ITEM, mReplaceItem);
        _dataProvider->addEventListener(CollectionEventType::UPDATE_ITEM, mUpdateItem);
        _dataProvider->addEventListener(CollectionEventType::RESET, mReset);
    }
    // The old selection is not carried over. With index 2 selected and a new list of three items,
    // 0 becomes pending, and commitSelection() moves the group from 2 to 0 and dispatches. A null
    // or empty collection gives -1.
    setSelectedIndex(_dataProvider && _dataProvider->length() > 0 ? 0 : -1);
    // The same index on another item is a change now; a changed index is one at
    // the next validation.
    if (selectedIndex() == oldIndex && !selectedItem().strictEquals(oldItem))
        dispatchEventWith(Event::CHANGE);
    invalidate(INVALIDATION_FLAG_DATA);
}

// The factory flag, unlike the data flag alone, tells refreshTabs() that the present tabs came
// from an outdated factory.
void TabBar::setTabFactory(FunctionPtr value) {
    if (storeTabFunction(_tabFactory, std::move(value))) invalidate(INVALIDATION_FLAG_TAB_FACTORY);
}
void TabBar::setFirstTabFactory(FunctionPtr value) {
    if (storeTabFunction(_firstTabFactory, std::move(value))) invalidate(INVALIDATION_FLAG_TAB_FACTORY);
}
void TabBar::setLastTabFactory(FunctionPtr value) {
    if (storeTabFunction(_lastTabFactory, std::move(value))) invalidate(INVALIDATION_FLAG_TAB_FACTORY);
}
// The data flag is enough, because recycled tabs pass through the initializer again. Null is
// allowed and leaves tabs as their factory made them.
void TabBar::setTabInitializer(FunctionPtr value) {
    if (storeTabFunction(_tabInitializer, std::move(value))) invalidate(INVALIDATION_FLAG_DATA);
}
// A style name is given to a tab only in makeTab(), so a new name needs new tabs and raises the
// factory flag.
void TabBar::setCustomTabName(std::string_view value) {
    if (storeTabText(_customTabName, value)) invalidate(INVALIDATION_FLAG_TAB_FACTORY);
}
void TabBar::setCustomFirstTabName(std::string_view value) {
    if (storeTabText(_customFirstTabName, value)) invalidate(INVALIDATION_FLAG_TAB_FACTORY);
}
void TabBar::setCustomLastTabName(std::string_view value) {
    if (storeTabText(_customLastTabName, value)) invalidate(INVALIDATION_FLAG_TAB_FACTORY);
}

int32_t TabBar::selectedIndex() const {
    if (_pendingSelectedIndex != NOT_PENDING_INDEX) return _pendingSelectedIndex;
    return _toggleGroup ? _toggleGroup->selectedIndex() : -1;
}

void TabBar::setSelectedIndex(int32_t value) {
    if (_pendingSelectedIndex == value) return;
    // The group's index counts only while nothing is pending. With the group at 1 and 3 pending,
    // setting 1 must replace the 3; commitSelection() then finds the group already at 1 and
    // dispatches nothing.
    if (_pendingSelectedIndex == NOT_PENDING_INDEX && _toggleGroup && _toggleGroup->selectedIndex() == value)
        return;
    _pendingSelectedIndex = value;
    invalidate(INVALIDATION_FLAG_SELECTED);
}

Value TabBar::selectedItem() const {
    const int32_t index = selectedIndex();
    // The index may be out of range, since a pending one is not checked until commitSelection().
    if (!_dataProvider || index < 0 || index >= _dataProvider->length()) return Value::null();
    return _dataProvider->getItemAt(index);
}

void TabBar::setSelectedItem(const Value& value) {
    // The item is looked up now rather than at validation; later collection events then move the
    // index found.
    setSelectedIndex(_dataProvider ? _dataProvider->getItemIndex(value) : -1);
}

const core::PropertyProxyPtr& TabBar::tabProperties() {
    if (!_tabProperties) _tabProperties = std::make_shared<core::PropertyProxy>(mChildPropertiesChange);
    return _tabProperties;
}

void TabBar::setTabProperties(const Value& value) {
    auto proxy = value.asNative<core::PropertyProxy>();
    // The null test matters: a plain object yields a null proxy, and with no proxy stored yet null
    // == null would drop the new value. The same proxy returns early, keeping its callback as it
    // is.
    if (proxy && proxy == _tabProperties) return;
    if (!proxy) proxy = core::PropertyProxy::fromObject(value);
    // The old proxy may still be in use elsewhere, and its changes must no longer restyle this
    // bar.
    if (_tabProperties) _tabProperties->removeOnChangeCallback(mChildPropertiesChange);
    _tabProperties = std::move(proxy);
    _tabProperties->addOnChangeCallback(mChildPropertiesChange);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TabBar::childProperties_onChange(const core::PropertyProxyPtr&, const std::string&) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

// --- collection events ---

int32_t TabBar::currentIndexForEvents() const {
    if (_pendingSelectedIndex != NOT_PENDING_INDEX) return _pendingSelectedIndex;
    // Gives -2 before the group exists where selectedIndex() gives -1, so the handlers can tell a
    // bar that has no group yet from one with nothing selected.
    return _toggleGroup ? _toggleGroup->selectedIndex() : NOT_PENDING_INDEX;
}

void TabBar::dataProvider_addItemHandler(const scene::events::EventPtr&, int32_t index) {
    const int32_t selected = currentIndexForEvents();
    // An insertion at or before the selected index pushes that item up: with 2 selected, adding at
    // 2 gives 3, adding at 3 changes nothing. Several events before one validation add up, as each
    // starts from the pending index.
    if (selected != NOT_PENDING_INDEX && selected >= index) {
        _pendingSelectedIndex = selected + 1;
        invalidate(INVALIDATION_FLAG_SELECTED);
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabBar::dataProvider_removeItemHandler(const scene::events::EventPtr&, int32_t index) {
    const int32_t selected = currentIndexForEvents();
    // Only a removal before the selection shifts it. If the selected item itself goes, the index
    // stays and the next item takes its place; if it was the last one, refreshTabs() clamps the
    // index.
    if (selected != NOT_PENDING_INDEX && selected > index) {
        _pendingSelectedIndex = selected - 1;
        invalidate(INVALIDATION_FLAG_SELECTED);
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabBar::dataProvider_resetHandler(const scene::events::EventPtr&) {
    // An emptied collection sets no index here; refreshTabs() or commitSelection() then clamps to
    // -1, as there are no tabs.
    if (currentIndexForEvents() != NOT_PENDING_INDEX && _dataProvider && _dataProvider->length() > 0) {
        _pendingSelectedIndex = 0;
        invalidate(INVALIDATION_FLAG_SELECTED);
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

// The item's position is unchanged, so the selection stays. The data flag makes the next
// validation run the initializer for all tabs, not just this one.
void TabBar::dataProvider_replaceItemHandler(const scene::events::EventPtr&, int32_t) {
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabBar::dataProvider_updateItemHandler(const scene::events::EventPtr&, int32_t) {
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabBar::toggleGroup_changeHandler(const scene::events::EventPtr&) {
    // A pending index will replace whatever the group just chose, and commitSelection() dispatches
    // for it, so passing this event on would announce a selection about to change, or the same one
    // twice.
    if (_ignoreSelectionChanges || _pendingSelectedIndex != NOT_PENDING_INDEX) return;
    dispatchEventWith(Event::CHANGE);
}

// --- drawing ---

void TabBar::draw() {
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool selectionInvalid = isInvalid(INVALIDATION_FLAG_SELECTED);
    const bool factoryInvalid = isInvalid(INVALIDATION_FLAG_TAB_FACTORY);
    // The order matters: the later steps loop over _activeTabs or ask the group for its item
    // count, and both are settled here. Data or factory changes also trigger those steps, because
    // tabs may be new and lack styles and the enabled state.
    if (dataInvalid || factoryInvalid) refreshTabs(factoryInvalid);
    if (dataInvalid || factoryInvalid || stylesInvalid) refreshTabStyles();
    if (dataInvalid || factoryInvalid || selectionInvalid) commitSelection();
    if (dataInvalid || factoryInvalid || stateInvalid) commitEnabled();
    if (stylesInvalid) refreshLayoutStyles();
    layoutTabs();
}

void TabBar::refreshTabs(bool isFactoryInvalid) {
    // The former value is restored at the end instead of false, so a caller that already silenced
    // the events keeps them silenced.
    const bool oldIgnore = _ignoreSelectionChanges;
    _ignoreSelectionChanges = true;
    // Read before the group is emptied, as the index could not be recovered afterwards.
    const int32_t oldIndex = _toggleGroup->selectedIndex();
    _toggleGroup->removeAllItems();
    // The loop below appends to _activeTabs and _layoutItems and takes from the inactive slots, so
    // it relies on this call to have emptied the former and filled the latter with reusable tabs.
    beginRecycling(_activeTabs, _inactiveTabs, activeFirstTab, inactiveFirstTab, activeLastTab,
                   inactiveLastTab, isFactoryInvalid, [this] { clearInactiveTabs(); });
    const int32_t count = _dataProvider ? _dataProvider->length() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const Value item = _dataProvider->getItemAt(i);
        ToggleButtonPtr tab;
        // Testing for the first index before the last decides the case of a single item: it gets
        // the first tab, and no last tab is made.
        if (i == 0)
            tab = activeFirstTab = createFirstTab(item);
        else if (i == count - 1)
            tab = activeLastTab = createLastTab(item);
        else
            tab = createTab(item);
        // Tabs join the group in data order, which is what makes a group index equal to a
        // collection index.
        _toggleGroup->addItem(tab);
        _activeTabs.push_back(tab);
        _layoutItems.push_back(tab);
    }
    // Drops the tabs that found no item. Going from five items to three reuses the first, the last
    // and one middle tab, and destroys two.
    clearInactiveTabs();
    _ignoreSelectionChanges = oldIgnore;
    if (oldIndex >= 0) {
        // With 4 selected and three tabs left this gives 2; with no tabs it gives -1.
        const int32_t newIndex = std::min(oldIndex, static_cast<int32_t>(_activeTabs.size()) - 1);
        // Only a clamped index is news to the bar's listeners.
        _ignoreSelectionChanges = oldIndex == newIndex;
        _toggleGroup->setSelectedIndex(newIndex);
        _ignoreSelectionChanges = oldIgnore;
    }
}

// Runs for new tabs only, so the style name and the toggle setting are applied once and stay with
// a tab through recycling.
ToggleButtonPtr TabBar::makeTab(const FunctionPtr& factory, const std::string& styleName) {
    ToggleButtonPtr tab = madeBy<ToggleButton>(factory, "ui.controls.ToggleButton");
    tab->styleNameList()->add(styleName);
    tab->setIsToggle(true);
    addChild(tab);
    return tab;
}

void TabBar::initializeTab(const ToggleButtonPtr& tab, const Value& item) {
    if (_tabInitializer) _tabInitializer->call(std::array<Value, 2>{Value(tab), item});
}

ToggleButtonPtr TabBar::createFirstTab(const Value& item) {
    ToggleButtonPtr tab;
    if (inactiveFirstTab) {
        tab = std::move(inactiveFirstTab);
        inactiveFirstTab = nullptr;
    } else {
        // Name and factory fall back separately: a first tab can have its own name and still come
        // from the common factory. An empty string counts as not set.
        const std::string& name = !_customFirstTabName.empty() ? _customFirstTabName
                                  : !_customTabName.empty()    ? _customTabName
                                                               : firstTabName;
        tab = makeTab(_firstTabFactory ? _firstTabFactory : _tabFactory, name);
    }
    initializeTab(tab, item);
    return tab;
}

// Reached only with two or more items. Name and factory fall back to the common ones just as for
// the first tab.
ToggleButtonPtr TabBar::createLastTab(const Value& item) {
    ToggleButtonPtr tab;
    if (inactiveLastTab) {
        tab = std::move(inactiveLastTab);
        inactiveLastTab = nullptr;
    } else {
        const std::string& name = !_customLastTabName.empty() ? _customLastTabName
                                  : !_customTabName.empty()   ? _customTabName
                                                              : lastTabName;
        tab = makeTab(_lastTabFactory ? _lastTabFactory : _tabFactory, name);
    }
    initializeTab(tab, item);
    return tab;
}

ToggleButtonPtr TabBar::createTab(const Value& item) {
    ToggleButtonPtr tab;
    if (!_inactiveTabs.empty()) {
        // Taking from the front reuses tabs in the order they stand in the list.
        tab = _inactiveTabs.front();
        _inactiveTabs.erase(_inactiveTabs.begin());
    } else {
        tab = makeTab(_tabFactory, !_customTabName.empty() ? _customTabName : tabName);
    }
    initializeTab(tab, item);
    return tab;
}

void TabBar::clearInactiveTabs() {
    const size_t count = _inactiveTabs.size();
    for (size_t i = 0; i < count && !_inactiveTabs.empty(); ++i) {
        ToggleButtonPtr tab = _inactiveTabs.front();
        // Each tab leaves the list before it is destroyed, so the list never holds a destroyed
        // one; the local pointer keeps it alive for the call.
        _inactiveTabs.erase(_inactiveTabs.begin());
        destroyTab(tab);
    }
    if (inactiveFirstTab) {
        destroyTab(inactiveFirstTab);
        inactiveFirstTab = nullptr;
    }
    if (inactiveLastTab) {
        destroyTab(inactiveLastTab);
        inactiveLastTab = nullptr;
    }
}

void TabBar::destroyTab(const ToggleButtonPtr& tab) {
    // Within refreshTabs() the inactive tabs have already left the group through removeAllItems();
    // this keeps the group right when a tab is destroyed at another time.
    _toggleGroup->removeItem(tab);
    removeChild(tab.get(), true);
}

void TabBar::defaultTabInitializer(const ToggleButtonPtr& tab, const Value& item) {
    if (!tab) return;
    // An empty label clears the text a recycled tab had from its former item.
    if (item.isNullish()) {
        tab->setLabel(std::string());
        return;
    }
    // An item's own label wins, and a null label means none at all. Without that field the item
    // itself is the text: the string "Home" gives a tab labelled Home.
    if (hasOwnField(item, "label")) {
        const Value label = item.get("label");
        tab->setLabel(label.isNullish() ? std::nullopt : std::optional<std::string>(label.toString()));
    } else {
        tab->setLabel(item.toString());
    }
    for (std::string_view field : DEFAULT_TAB_FIELDS)
        if (hasOwnField(item, field)) assignByName(*tab, std::string(field), item.get(field));
}

// Runs after the initializer in a data refresh, so a property set here overrides the same one
// taken from an item. It reads the field directly, since tabProperties() would create an empty
// proxy.
void TabBar::refreshTabStyles() {
    if (!_tabProperties) return;
    for (const std::string& name : _tabProperties->names()) {
        Value value = _tabProperties->getProperty(name);
        if (value.isUndefined()) value = Value::null();
        for (const ToggleButtonPtr& tab : _activeTabs)
            assignByName(*tab, name, value);
    }
}

void TabBar::commitSelection() {
    if (_pendingSelectedIndex == NOT_PENDING_INDEX || !_toggleGroup) return;
    // A pending index may have outlived items that were removed since; it ends
    // on the nearest index the bar still has.
    _pendingSelectedIndex = std::clamp(_pendingSelectedIndex, -1, _toggleGroup->numItems() - 1);
    if (_toggleGroup->selectedIndex() == _pendingSelectedIndex) {
        _pendingSelectedIndex = NOT_PENDING_INDEX;
        return;
    }
    // The index is still pending during this call, so toggleGroup_changeHandler() ignores the
    // group's own event and only the one below goes out.
    _toggleGroup->setSelectedIndex(_pendingSelectedIndex);
    // Cleared before dispatching: listeners then read the group's index, and an index they set
    // themselves is not wiped out.
    _pendingSelectedIndex = NOT_PENDING_INDEX;
    dispatchEventWith(Event::CHANGE);
}

// The bar's state overwrites that of each tab, including one an initializer has set, as this runs
// after refreshTabs().
void TabBar::commitEnabled() {
    for (const ToggleButtonPtr& tab : _activeTabs)
        tab->setIsEnabled(_isEnabled);
}

} // namespace ui::controls

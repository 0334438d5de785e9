/*
 * Builds a line of buttons from a data collection, one button for each item, and reports a
 * triggered button as an event of the group that carries the item. Setters and change handlers do
 * no building themselves: they store a value and raise an invalidation flag, and draw() later does
 * the work in a fixed order of buttons, styles, enabled state and layout. Buttons are recycled
 * between draws where possible and run through the initializer again with their new item.
 * _activeButtons is kept in item order, and the event handlers rely on that to find the item of a
 * button by its index.
 */
#include "ui/controls/ButtonGroup.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/events/Event.h"

#include <array>

namespace ui::controls {

using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::NativeObject;
using platform::lang::Value;
using scene::events::Event;

namespace {

// Item fields copied to the button under the same name, in this order. The size is written out: 5
// icons, 5 selected icons and 2 flags make 12. A longer list would not compile, while a shorter
// one would leave empty names at the end, so change the number along with the list.
constexpr std::array<std::string_view, 12> DEFAULT_BUTTON_FIELDS = {
    "defaultIcon",         "upIcon",         "downIcon",         "hoverIcon",         "disabledIcon",
    "defaultSelectedIcon", "selectedUpIcon", "selectedDownIcon", "selectedHoverIcon", "selectedDisabledIcon",
    "isSelected",          "isToggle"};
// Each text is both the type of a button event and the name of the item field that may hold a
// function for it.
constexpr std::array<std::string_view, 2> DEFAULT_BUTTON_EVENTS = {"triggered", "change"};

} // namespace

const FunctionPtr& ButtonGroup::defaultButtonFactory() {
    // Built at the first call and shared by all callers afterwards; what it makes is a new button
    // at each call.
    static const FunctionPtr factory =
        Function::make(0, [](auto) { return Value(std::make_shared<Button>()); });
    return factory;
}

// Handlers are bound once and kept, since removal needs the same Function that was added. The
// default initializer is an ordinary starting value that setButtonInitializer may replace, even
// with null.
ButtonGroup::ButtonGroup() : ButtonRow(DIRECTION_VERTICAL, true) {
    mChildPropertiesChange = Function::bind(this, &ButtonGroup::childProperties_onChange);
    mDataProviderChange = Function::bind(this, &ButtonGroup::dataProvider_changeHandler);
    mButtonTriggered = Function::bind(this, &ButtonGroup::button_triggeredHandler);
    mButtonEventsListener = Function::bind(this, &ButtonGroup::defaultButtonEventsListener);
    _buttonInitializer = Function::bind(this, &ButtonGroup::defaultButtonInitializer);
}

// The collection and the property bag are shared and may outlive the group, so they must not keep
// callbacks bound to it. After dispose() the provider is already null and the first step does
// nothing.
ButtonGroup::~ButtonGroup() {
    if (_dataProvider) _dataProvider->removeEventListener(Event::CHANGE, mDataProviderChange);
    if (_buttonProperties) _buttonProperties->removeOnChangeCallback(mChildPropertiesChange);
}

ClassInfo& ButtonGroup::staticClassInfo() {
    // A local static is created on first use, which guarantees that the base class info exists
    // before this one refers to it, whatever the order of registration.
    static ClassInfo info("ui.controls::ButtonGroup", &ButtonRow::staticClassInfo());
    return info;
}

// The names are stored as std::string with an empty text for "not set", so they are published
// through a getter and setter pair from nullableText. buttonProperties is added by hand because
// its getter is not const and may create the bag.
void ButtonGroup::registerClass() {
    using G = ButtonGroup;
    auto [getName, setName] = nullableText<G>(&G::customButtonName, &G::setCustomButtonName);
    auto [getFirstName, setFirstName] =
        nullableText<G>(&G::customFirstButtonName, &G::setCustomFirstButtonName);
    auto [getLastName, setLastName] = nullableText<G>(&G::customLastButtonName, &G::setCustomLastButtonName);
    staticClassInfo()
        .property<G>("dataProvider", &G::dataProvider, &G::setDataProvider)
        .property<G>("distributeButtonSizes", &G::distributeButtonSizes, &G::setDistributeButtonSizes)
        .property<G>("buttonFactory", &G::buttonFactory, &G::setButtonFactory)
        .property<G>("firstButtonFactory", &G::firstButtonFactory, &G::setFirstButtonFactory)
        .property<G>("lastButtonFactory", &G::lastButtonFactory, &G::setLastButtonFactory)
        .property<G>("buttonInitializer", &G::buttonInitializer, &G::setButtonInitializer)
        .addProperty("customButtonName", getName, setName)
        .addProperty("customFirstButtonName", getFirstName, setFirstName)
        .addProperty("customLastButtonName", getLastName, setLastName)
        .addProperty(
            "buttonProperties",
            [](const NativeObject& o) {
                return Value(const_cast<G&>(static_cast<const G&>(o)).buttonProperties());
            },
            [](NativeObject& o, const Value& v) { static_cast<G&>(o).setButtonProperties(v); });
    staticClassInfo().setFactory([] { return std::make_shared<G>(); });
}

void ButtonGroup::dispose() {
    // Detaches from the collection before the base class tears down, so that a later change in the
    // data no longer reaches this group.
    setDataProvider(nullptr);
    ButtonRow::dispose();
}

// --- properties ---

void ButtonGroup::setDataProvider(const data::ListCollectionPtr& value) {
    // Assigning the same collection again is ignored. Changes inside it arrive through its change
    // event, not through this setter.
    if (_dataProvider == value) return;
    if (_dataProvider) _dataProvider->removeEventListener(Event::CHANGE, mDataProviderChange);
    _dataProvider = value;
    if (_dataProvider) _dataProvider->addEventListener(Event::CHANGE, mDataProviderChange);
    invalidate(INVALIDATION_FLAG_DATA);
}

namespace {
// Returns whether the field changed, so that a setter invalidates just on a real change. The
// comparison goes through Function::same and not through the pointers.
bool storeGroupFunction(FunctionPtr& field, FunctionPtr value) {
    if (Function::same(field, value)) return false;
    field = std::move(value);
    return true;
}
bool storeGroupText(std::string& field, std::string_view value) {
    if (field == value) return false;
    // Copies the characters, so the caller's text need not outlive the call.
    field.assign(value);
    return true;
}
} // namespace

void ButtonGroup::setButtonFactory(FunctionPtr value) {
    if (storeGroupFunction(_buttonFactory, std::move(value))) invalidate(INVALIDATION_FLAG_BUTTON_FACTORY);
}
void ButtonGroup::setFirstButtonFactory(FunctionPtr value) {
    if (storeGroupFunction(_firstButtonFactory, std::move(value)))
        invalidate(INVALIDATION_FLAG_BUTTON_FACTORY);
}
void ButtonGroup::setLastButtonFactory(FunctionPtr value) {
    if (storeGroupFunction(_lastButtonFactory, std::move(value)))
        invalidate(INVALIDATION_FLAG_BUTTON_FACTORY);
}
void ButtonGroup::setButtonInitializer(FunctionPtr value) {
    // Shares the factory flag although no factory changed, so the buttons go through the same full
    // refresh as for a new factory and meet the new initializer.
    if (storeGroupFunction(_buttonInitializer, std::move(value)))
        invalidate(INVALIDATION_FLAG_BUTTON_FACTORY);
}
void ButtonGroup::setCustomButtonName(std::string_view value) {
    // An empty name means that none is set, and makeButton then receives the built-in buttonName.
    if (storeGroupText(_customButtonName, value)) invalidate(INVALIDATION_FLAG_BUTTON_FACTORY);
}
void ButtonGroup::setCustomFirstButtonName(std::string_view value) {
    if (storeGroupText(_customFirstButtonName, value)) invalidate(INVALIDATION_FLAG_BUTTON_FACTORY);
}
void ButtonGroup::setCustomLastButtonName(std::string_view value) {
    if (storeGroupText(_customLastButtonName, value)) invalidate(INVALIDATION_FLAG_BUTTON_FACTORY);
}

const core::PropertyProxyPtr& ButtonGroup::buttonProperties() {
    // The bag gets the callback when it is made, so a property written through the returned bag
    // invalidates the styles without a call to the setter.
    if (!_buttonProperties) _buttonProperties = std::make_shared<core::PropertyProxy>(mChildPropertiesChange);
    return _buttonProperties;
}

// Accepts a property bag, which is then shared with the caller, or another object, whose
// properties are taken into a new bag.
void ButtonGroup::setButtonProperties(const Value& value) {
    auto proxy = value.asNative<core::PropertyProxy>();
    if (proxy && proxy == _buttonProperties) return;
    if (!proxy) proxy = core::PropertyProxy::fromObject(value);
    // The old bag may still be held elsewhere. Without this step, writes to it would go on
    // invalidating a group that no longer uses it.
    if (_buttonProperties) _buttonProperties->removeOnChangeCallback(mChildPropertiesChange);
    _buttonProperties = std::move(proxy);
    _buttonProperties->addOnChangeCallback(mChildPropertiesChange);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ButtonGroup::childProperties_onChange(const core::PropertyProxyPtr&, const std::string&) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ButtonGroup::dataProvider_changeHandler(const scene::events::EventPtr&) {
    invalidate(INVALIDATION_FLAG_DATA);
}

// --- drawing ---

void ButtonGroup::draw() {
    // The flags are read once, before any step runs, so that all the decisions below rest on the
    // same picture.
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool factoryInvalid = isInvalid(INVALIDATION_FLAG_BUTTON_FACTORY);
    // A change of state also reruns the initializer, because commitEnabled can only turn buttons
    // off. The initializer first restores the value each button should have in an enabled group.
    if (dataInvalid || stateInvalid || factoryInvalid) refreshButtons(factoryInvalid);
    // Comes after the buttons exist, so new ones are styled too. When both run, a value in
    // buttonProperties replaces the one the initializer took from the item.
    if (dataInvalid || factoryInvalid || stylesInvalid) refreshButtonStyles();
    if (dataInvalid || stateInvalid || factoryInvalid) commitEnabled();
    if (stylesInvalid) refreshLayoutStyles();
    layoutButtons();
}

void ButtonGroup::refreshButtons(bool isFactoryInvalid) {
    // The index in the loop below has to equal the index in _activeButtons, or itemOf would return
    // the wrong item, so that list must be empty once this call is done.
    beginRecycling(_activeButtons, _inactiveButtons, activeFirstButton, inactiveFirstButton, activeLastButton,
                   inactiveLastButton, isFactoryInvalid, [this] { clearInactiveButtons(); });
    const int32_t count = _dataProvider ? _dataProvider->length() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const Value item = _dataProvider->getItemAt(i);
        ButtonPtr button;
        // The test for the first item comes before the one for the last. With one item, i is 0 and
        // also count - 1, and the button is made as the first; with three, they are first, middle
        // and last.
        if (i == 0)
            button = activeFirstButton = createFirstButton(item);
        else if (i == count - 1)
            button = activeLastButton = createLastButton(item);
        else
            button = createButton(item);
        _activeButtons.push_back(button);
        _layoutItems.push_back(button);
    }
    // Destroys the spares the new data did not need. Going from 5 items to 3 with the factories
    // unchanged reuses the first, the last and one of three middle buttons, which leaves two to
    // destroy.
    clearInactiveButtons();
}

// Sets up a button that has no predecessor to recycle. The style name and the parent are in place
// before the initializer runs, so it can rely on both. The triggered listener is added here and
// not on the recycling paths, where the button still has it.
ButtonPtr ButtonGroup::makeButton(const FunctionPtr& factory, const std::string& styleName,
                                  const Value& item) {
    ButtonPtr button = madeBy<Button>(factory, "ui.controls.Button");
    button->styleNameList()->add(styleName);
    addChild(button);
    if (_buttonInitializer) _buttonInitializer->call(std::array<Value, 2>{Value(button), item});
    button->addEventListener(Event::TRIGGERED, mButtonTriggered);
    return button;
}

ButtonPtr ButtonGroup::createFirstButton(const Value& item) {
    if (inactiveFirstButton) {
        ButtonPtr button = std::move(inactiveFirstButton);
        // Empties the slot, so that clearInactiveButtons does not destroy a button that is in use
        // again.
        inactiveFirstButton = nullptr;
        if (_buttonInitializer) _buttonInitializer->call(std::array<Value, 2>{Value(button), item});
        return button;
    }
    // The more specific name wins. With customButtonName set to "a" and no custom first name, the
    // first button gets "a" and not the built-in firstButtonName.
    const std::string& name = !_customFirstButtonName.empty() ? _customFirstButtonName
                              : !_customButtonName.empty()    ? _customButtonName
                                                              : firstButtonName;
    return makeButton(_firstButtonFactory ? _firstButtonFactory : _buttonFactory, name, item);
}

// Mirrors createFirstButton with the slot, name and factory of the last position. It is reached
// with two or more items, since a single one counts as the first.
ButtonPtr ButtonGroup::createLastButton(const Value& item) {
    if (inactiveLastButton) {
        ButtonPtr button = std::move(inactiveLastButton);
        inactiveLastButton = nullptr;
        if (_buttonInitializer) _buttonInitializer->call(std::array<Value, 2>{Value(button), item});
        return button;
    }
    const std::string& name = !_customLastButtonName.empty() ? _customLastButtonName
                              : !_customButtonName.empty()   ? _customButtonName
                                                             : lastButtonName;
    return makeButton(_lastButtonFactory ? _lastButtonFactory : _buttonFactory, name, item);
}

ButtonPtr ButtonGroup::createButton(const Value& item) {
    if (!_inactiveButtons.empty()) {
        ButtonPtr button = _inactiveButtons.front();
        // Taken off the list before the initializer runs, so the button is no longer a spare when
        // outside code gets hold of it.
        _inactiveButtons.erase(_inactiveButtons.begin());
        if (_buttonInitializer) _buttonInitializer->call(std::array<Value, 2>{Value(button), item});
        return button;
    }
    return makeButton(_buttonFactory, !_customButtonName.empty() ? _customButtonName : buttonName, item);
}

void ButtonGroup::clearInactiveButtons() {
    // The number is fixed at the start and the list is checked again on each round, so the loop
    // ends properly even if destroying a button changes the list. Each button leaves the list
    // before it is destroyed, while the local pointer keeps it alive.
    const size_t count = _inactiveButtons.size();
    for (size_t i = 0; i < count && !_inactiveButtons.empty(); ++i) {
        ButtonPtr button = _inactiveButtons.front();
        _inactiveButtons.erase(_inactiveButtons.begin());
        destroyButton(button);
    }
    if (inactiveFirstButton) {
        destroyButton(inactiveFirstButton);
        inactiveFirstButton = nullptr;
    }
    if (inactiveLastButton) {
        destroyButton(inactiveLastButton);
        inactiveLastButton = nullptr;
    }
}

void ButtonGroup::destroyButton(const ButtonPtr& button) {
    // The listener goes first, so that nothing the button dispatches while it is being removed
    // reaches the group.
    button->removeEventListener(Event::TRIGGERED, mButtonTriggered);
    removeChild(button.get(), true);
}

// Runs for new and for recycled buttons alike, so label and enabled state are set on every path
// for a valid button; otherwise a recycled one would show those of its former item.
void ButtonGroup::defaultButtonInitializer(const ButtonPtr& button, const Value& item) {
    if (!button) return;
    if (item.isNullish()) {
        button->setLabel(std::string());
        // An item without an enabled field takes the group's state; a null item
        // has none either, or a disabled group would leave its button disabled
        // for good once enabled again.
        button->setIsEnabled(_isEnabled);
        return;
    }
    // A label field that is not a string clears the label. An item with no such field is turned
    // into text as a whole, so the plain text "Save" becomes its own label.
    if (hasOwnField(item, LABEL_FIELD)) {
        const Value label = item.get(LABEL_FIELD);
        button->setLabel(label.isString() ? std::optional<std::string>(label.asString()) : std::nullopt);
    } else {
        button->setLabel(item.toString());
    }
    if (hasOwnField(item, ENABLED_FIELD)) {
        const Value enabled = item.get(ENABLED_FIELD);
        // Nothing but a boolean true enables the button; a number such as 1 or the text "true"
        // disables it.
        button->setIsEnabled(enabled.isBoolean() && enabled.asBool());
    } else {
        button->setIsEnabled(_isEnabled);
    }
    for (std::string_view field : DEFAULT_BUTTON_FIELDS)
        if (hasOwnField(item, field)) assignByName(*button, std::string(field), item.get(field));
    // One shared listener serves all items by looking up the function when the event arrives. It
    // is taken off when the item lacks the field, because a recycled button may still carry it
    // from an earlier item. A field that is no function leaves the listener as it was, and the
    // listener itself then ignores the event.
    for (std::string_view event : DEFAULT_BUTTON_EVENTS) {
        if (!hasOwnField(item, event))
            button->removeEventListener(event, mButtonEventsListener);
        else if (item.get(event).isFunction())
            button->addEventListener(event, mButtonEventsListener);
    }
}

void ButtonGroup::refreshButtonStyles() {
    // Looks at the field and not at buttonProperties(), which would create an empty bag just to
    // find nothing in it.
    if (!_buttonProperties) return;
    for (const std::string& name : _buttonProperties->names()) {
        Value value = _buttonProperties->getProperty(name);
        if (value.isUndefined()) value = Value::null();
        for (const ButtonPtr& button : _activeButtons)
            assignByName(*button, name, value);
    }
}

void ButtonGroup::commitEnabled() {
    // Both sides must agree. An item with enabled true in a disabled group gives true && false, so
    // the button is off. Once the group is enabled, false && true would keep it off, which is why
    // draw() reruns the initializer first.
    for (const ButtonPtr& button : _activeButtons)
        button->setIsEnabled(button->isEnabled() && _isEnabled);
}

// --- events of the buttons ---

Value ButtonGroup::itemOf(const Event& event) const {
    // Finds the button by identity and uses its position as the item index. Callers must have
    // checked that _dataProvider is not null. A button that is not active yields undefined.
    const auto* button = event.currentTargetPointer();
    for (size_t i = 0; i < _activeButtons.size(); ++i)
        if (_activeButtons[i].get() == button) return _dataProvider->getItemAt(static_cast<int32_t>(i));
    return Value::undefined();
}

void ButtonGroup::button_triggeredHandler(const scene::events::EventPtr& event) {
    if (!_dataProvider) return;
    const Value item = itemOf(*event);
    // Passes the item along as data, so a listener on the group learns which entry was chosen
    // without knowing the button.
    dispatchEventWith(Event::TRIGGERED, false, item);
}

void ButtonGroup::defaultButtonEventsListener(const scene::events::EventPtr& event) {
    if (!_dataProvider) return;
    const Value item = itemOf(*event);
    // The event type is the field name: a "change" event looks for item.change. The field is
    // checked again here because the item may have changed since the listener was added.
    const std::string& field = event->type();
    if (!hasOwnField(item, field)) return;
    const Value function = item.get(field);
    if (!function.isFunction()) return;
    // By the parameters the function declares: (event, data), (event) or nothing.
    const FunctionPtr& callable = function.asFunction();
    const Value args[] = {Value(event), event->data()};
    // The span covers the first one or two entries of args. A function that declares three or more
    // parameters lands in the last branch and is called with none.
    if (callable->length() == 2)
        callable->call(std::span<const Value>(args, 2));
    else if (callable->length() == 1)
        callable->call(std::span<const Value>(args, 1));
    else
        callable->call();
}

} // namespace ui::controls

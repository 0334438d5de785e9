/*
 * Draws a bar with a title, three groups of items and a background that depends on the enabled
 * state. Setters store a value and raise an invalidation flag; draw later reads the flags and does
 * only the steps they call for. Its order matters: title, skin and items are brought up to date
 * first, then the bar is measured, then the side groups are placed, and last the title, which
 * needs their widths. While on a stage the header also follows the native stage's full-screen
 * changes, because the status bar padding depends on them. The layout helpers are shared by all
 * headers, so a result has to be read before the next group is laid out.
 */
#include "ui/controls/Header.h"

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/system/Capabilities.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/DisplayObject.h"
#include "scene/events/Event.h"
#include "ui/core/IValidating.h"
#include "ui/events/UIEventType.h"
#include "ui/system/DeviceCapabilities.h"

#include <cmath>

namespace ui::controls {

using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::NativeObject;
using platform::lang::Value;
using scene::display::DisplayObject;
using scene::display::DisplayObjectPtr;

namespace {

// Shared by every header: a pass fills them and reads them back at once.
layout::ViewPortBounds HELPER_BOUNDS;
// The pointer is constant but the result behind it is overwritten by each layoutGroup call, so
// callers copy contentWidth out straight away.
const layout::LayoutBoundsResultPtr HELPER_LAYOUT_RESULT = std::make_shared<layout::LayoutBoundsResult>();
// Filled by measureText in autoSizeIfNeeded, with the width in x and the height in y.
platform::geom::Point HEADER_POINT;

// A null group and an empty one both count as having no items, so neither earns a title gap.
bool hasItems(const Header::Items& items) {
    return items && !items->empty();
}

// Through the class table an item group is an array of display objects.
Value itemsToValue(const Header::Items& items) {
    // A null group reads as null and an empty group as an empty array, so the two stay distinct
    // for a reader of the property.
    if (!items) return Value::null();
    auto array = std::make_shared<platform::lang::Array>();
    // Null entries are kept as nulls, so the array has the same length and positions as the group.
    for (const DisplayObjectPtr& item : *items)
        array->push(item ? Value(item) : Value::null());
    return Value(array);
}

// An array equal item by item to the stored group gives the stored group back, so
// a bag copied again does not replace the items.
Header::Items itemsFromValue(const Value& value, const Header::Items& stored) {
    // Null or undefined clears the group.
    if (value.isNullish()) return nullptr;
    if (!value.isArray())
        throw platform::lang::TypeError("Type Coercion failed: cannot convert " + value.toString() +
                                            " to __AS3__.vec.Vector.<DisplayObject>.",
                                        1034);
    // The new vector is filled completely before anything is handed back. If an entry has the
    // wrong type the error leaves here and the header still has its old items.
    auto items = std::make_shared<std::vector<DisplayObjectPtr>>();
    const auto& array = *value.asArray();
    for (uint32_t i = 0; i < array.length(); ++i) {
        const Value entry = array.get(i);
        DisplayObjectPtr item = entry.asNative<DisplayObject>();
        // A null item can come from an empty entry, which is kept, or from a value of another
        // type, which is an error. Looking at the entry itself tells them apart.
        if (!item && !entry.isNullish())
            throw platform::lang::TypeError("Type Coercion failed: cannot convert " + entry.toString() +
                                                " to scene.display.DisplayObject.",
                                            1034);
        items->push_back(std::move(item));
    }
    // Compares pointers in order. With A, B stored, an array of A, B returns the stored pointer
    // and replaceItems then stops at once; B, A counts as a new group.
    if (stored && *stored == *items) return stored;
    return items;
}

} // namespace

// Binds each handler once and keeps it, because removing a listener later needs the same function
// object. The bindings hold a bare this, so whatever outlives the header must be told to drop
// them.
Header::Header() {
    mAddedToStageHandler = Function::bind(this, &Header::header_addedToStageHandler);
    mRemovedFromStageHandler = Function::bind(this, &Header::header_removedFromStageHandler);
    mFullScreenHandler = Function::bind(this, &Header::nativeStage_fullScreenHandler);
    mTitlePropertiesChangeHandler = Function::bind(this, &Header::titleProperties_onChange);
    mItemResizeHandler = Function::bind(this, &Header::item_resizeHandler);
    // Listening to its own stage events keeps the listener on the native stage limited to the time
    // the header is on a stage.
    addEventListener(scene::events::Event::ADDED_TO_STAGE, mAddedToStageHandler);
    addEventListener(scene::events::Event::REMOVED_FROM_STAGE, mRemovedFromStageHandler);
}

// The native stage and a shared property proxy can both outlive the header. Their callbacks point
// at this object and would run on freed memory if they were left in place.
Header::~Header() {
    stopListeningToNativeStage();
    if (_titleProperties) _titleProperties->removeOnChangeCallback(mTitlePropertiesChangeHandler);
}

// Built on the first call, so it does not depend on the order in which statics of different source
// files are set up.
ClassInfo& Header::staticClassInfo() {
    static ClassInfo info("ui.controls::Header", &core::UIControl::staticClassInfo());
    return info;
}

void Header::registerClass() {
    using H = Header;
    // The casts check nothing at run time, so these accessors must be given a Header or a class
    // derived from it.
    auto self = [](const NativeObject& o) -> const H& { return static_cast<const H&>(o); };
    auto mut = [](NativeObject& o) -> H& { return static_cast<H&>(o); };
    // This lambda captures by reference because it is used only during registration. The accessors
    // it registers copy self, mut and the member pointers, since they run after registerClass has
    // returned.
    auto group = [&](std::string name, const Items& (H::*get)() const, void (H::*set)(Items)) {
        staticClassInfo().addProperty(
            std::move(name), [self, get](const NativeObject& o) { return itemsToValue((self(o).*get)()); },
            [mut, get, set](NativeObject& o, const Value& v) {
                // The current group is fetched first, so that itemsFromValue can give back the
                // same pointer when nothing differs.
                H& header = mut(o);
                (header.*set)(itemsFromValue(v, (header.*get)()));
            });
    };
    staticClassInfo()
        .addProperty(
            "title", [self](const NativeObject& o) { return Value(self(o).title()); },
            [mut](NativeObject& o, const Value& v) {
                // Null or undefined is passed on as no value instead of being turned into text,
                // and setTitle makes an empty title of it.
                mut(o).setTitle(v.isNullish() ? std::nullopt : std::optional<std::string>(v.toString()));
            })
        .property<H>("titleFactory", &H::titleFactory, &H::setTitleFactory)
        .property<H>("disposeItems", &H::disposeItems, &H::setDisposeItems)
        .property<H>("padding", &H::padding, &H::setPadding)
        .property<H>("paddingTop", &H::paddingTop, &H::setPaddingTop)
        .property<H>("paddingRight", &H::paddingRight, &H::setPaddingRight)
        .property<H>("paddingBottom", &H::paddingBottom, &H::setPaddingBottom)
        .property<H>("paddingLeft", &H::paddingLeft, &H::setPaddingLeft)
        .property<H>("gap", &H::gap, &H::setGap)
        .property<H>("titleGap", &H::titleGap, &H::setTitleGap)
        .property<H>("useExtraPaddingForOSStatusBar", &H::useExtraPaddingForOSStatusBar,
                     &H::setUseExtraPaddingForOSStatusBar)
        .addProperty(
            "verticalAlign", [self](const NativeObject& o) { return Value(self(o).verticalAlign()); },
            [mut](NativeObject& o, const Value& v) { mut(o).setVerticalAlign(v.toString()); })
        .addProperty(
            "titleAlign", [self](const NativeObject& o) { return Value(self(o).titleAlign()); },
            [mut](NativeObject& o, const Value& v) { mut(o).setTitleAlign(v.toString()); })
        .property<H>("backgroundSkin", &H::backgroundSkin, &H::setBackgroundSkin)
        .property<H>("backgroundDisabledSkin", &H::backgroundDisabledSkin, &H::setBackgroundDisabledSkin)
        .addProperty(
            "titleProperties",
            [mut](const NativeObject& o) {
                // Reading this property can create the proxy, which is why the const has to be
                // cast away.
                return Value(mut(const_cast<NativeObject&>(o)).titleProperties());
            },
            [mut](NativeObject& o, const Value& v) { mut(o).setTitleProperties(v); });
    group("leftItems", &H::leftItems, &H::setLeftItems);
    group("centerItems", &H::centerItems, &H::setCenterItems);
    group("rightItems", &H::rightItems, &H::setRightItems);
    staticClassInfo().setFactory([] { return std::make_shared<H>(); });
}

// No value and an empty string are the same title, so clearing one that is already empty
// invalidates nothing.
void Header::setTitle(std::optional<std::string> value) {
    std::string text = value.value_or(std::string());
    if (_title == text) return;
    _title = std::move(text);
    invalidate(INVALIDATION_FLAG_DATA);
}

// A different factory raises the text renderer flag, on which draw builds a new title and gives it
// the text, styles and enabled state again.
void Header::setTitleFactory(FunctionPtr value) {
    if (Function::same(_titleFactory, value)) return;
    _titleFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
}

// Each group has a flag of its own, so draw adds only the items of the group that was replaced.
void Header::setLeftItems(Items value) {
    replaceItems(_leftItems, std::move(value), INVALIDATION_FLAG_LEFT_CONTENT);
}

void Header::setCenterItems(Items value) {
    replaceItems(_centerItems, std::move(value), INVALIDATION_FLAG_CENTER_CONTENT);
}

void Header::setRightItems(Items value) {
    replaceItems(_rightItems, std::move(value), INVALIDATION_FLAG_RIGHT_CONTENT);
}

// Takes the old items out at once, while the new ones become children only in the next draw. The
// early return compares the group pointers, not the items, so changing a vector in place and
// setting it again has no effect; pass a new vector instead. An item present in both groups is
// removed here and added again by addItems.
void Header::replaceItems(Items& field, Items value, std::string_view flag) {
    if (field == value) return;
    if (field) {
        const Items old = field; // a removal's listeners may replace the group
        for (const DisplayObjectPtr& item : *old) {
            if (!item) continue;
            // Only controls were given the style name and the resize listener, so only they have
            // them taken away.
            if (auto* control = dynamic_cast<core::IUIControl*>(item.get())) {
                control->styleNameList()->remove(itemName);
                item->removeEventListener(events::UIEventType::RESIZE, mItemResizeHandler);
            }
            // False means the item is not disposed: whoever supplied it can go on using it.
            item->removeFromParent(false);
        }
    }
    field = std::move(value);
    // Resize listeners go on here rather than in addItems, so a change of size before the next
    // draw is noticed too.
    if (field)
        for (const DisplayObjectPtr& item : *field)
            if (item && dynamic_cast<core::IUIControl*>(item.get()))
                item->addEventListener(events::UIEventType::RESIZE, mItemResizeHandler);
    invalidate(flag);
}

// NaN is a meaningful setting for the title gap, where it selects the ordinary gap, so it has to
// be storable like a number.
void Header::setStyleNumber(double& field, double value) {
    // NaN counts as equal to NaN, so storing NaN again changes nothing.
    if (field == value || (std::isnan(field) && std::isnan(value))) return;
    field = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Header::setPaddingTop(double value) {
    setStyleNumber(mPadding.top, value);
}

void Header::setPaddingRight(double value) {
    setStyleNumber(mPadding.right, value);
}

void Header::setPaddingBottom(double value) {
    setStyleNumber(mPadding.bottom, value);
}

void Header::setPaddingLeft(double value) {
    setStyleNumber(mPadding.left, value);
}

void Header::setGap(double value) {
    setStyleNumber(_gap, value);
}

void Header::setTitleGap(double value) {
    setStyleNumber(_titleGap, value);
}

// The styles flag is enough: on it draw refreshes the layout's top padding and places the title
// again, and both read this option.
void Header::setUseExtraPaddingForOSStatusBar(bool value) {
    if (_useExtraPaddingForOSStatusBar == value) return;
    _useExtraPaddingForOSStatusBar = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Header::setVerticalAlign(std::string_view value) {
    if (_verticalAlign == value) return;
    _verticalAlign.assign(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Header::setTitleAlign(std::string_view value) {
    if (_titleAlign == value) return;
    _titleAlign.assign(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

// One object may serve as both the normal and the disabled skin, so the old skin is removed only
// when the other slot does not use it. A skin moved to another parent in the meantime is left
// alone.
void Header::setBackgroundSkin(DisplayObjectPtr value) {
    if (_backgroundSkin == value) return;
    if (_backgroundSkin && _backgroundSkin != _backgroundDisabledSkin && _backgroundSkin->parent() == this)
        removeChild(_backgroundSkin.get(), false);
    _backgroundSkin = std::move(value);
    // Goes in hidden and at index 0, behind title and items; refreshBackground decides whether it
    // is shown. A skin that is already a child through the other slot is not added twice.
    if (_backgroundSkin && _backgroundSkin->parent() != this) {
        _backgroundSkin->setVisible(false);
        addChildAt(_backgroundSkin, 0);
    }
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Mirrors setBackgroundSkin with the slots exchanged; a change to the rule about shared skins has
// to be made in both.
void Header::setBackgroundDisabledSkin(DisplayObjectPtr value) {
    if (_backgroundDisabledSkin == value) return;
    if (_backgroundDisabledSkin && _backgroundDisabledSkin != _backgroundSkin &&
        _backgroundDisabledSkin->parent() == this)
        removeChild(_backgroundDisabledSkin.get(), false);
    _backgroundDisabledSkin = std::move(value);
    if (_backgroundDisabledSkin && _backgroundDisabledSkin->parent() != this) {
        _backgroundDisabledSkin->setVisible(false);
        addChildAt(_backgroundDisabledSkin, 0);
    }
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Created on first use with the change handler attached, so editing a property of the returned
// proxy invalidates the styles without a call to the setter.
const core::PropertyProxyPtr& Header::titleProperties() {
    if (!_titleProperties)
        _titleProperties = std::make_shared<core::PropertyProxy>(mTitlePropertiesChangeHandler);
    return _titleProperties;
}

// A proxy is taken over as it is and stays shared with its giver; any other value is converted to
// one, and null drops the properties.
void Header::setTitleProperties(const Value& value) {
    core::PropertyProxyPtr proxy;
    if (!value.isNullish()) {
        proxy = value.asNative<core::PropertyProxy>();
        if (!proxy) proxy = core::PropertyProxy::fromObject(value);
    }
    if (_titleProperties == proxy) return;
    // The old proxy may still be in use elsewhere, and without this its later changes would keep
    // invalidating this header.
    if (_titleProperties) _titleProperties->removeOnChangeCallback(mTitlePropertiesChangeHandler);
    _titleProperties = std::move(proxy);
    if (_titleProperties) _titleProperties->addOnChangeCallback(mTitlePropertiesChangeHandler);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Header::titleProperties_onChange(const core::PropertyProxyPtr&, const std::string&) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Items are disposed only when the header was told to, but they are detached in either case.
void Header::dispose() {
    if (_disposeItems) {
        for (const Items* group : {&_leftItems, &_centerItems, &_rightItems}) {
            if (!*group) continue;
            // Holding the group keeps its vector alive if a listener that runs during disposal
            // replaces the group.
            const Items items = *group;
            for (const DisplayObjectPtr& item : *items)
                if (item) item->dispose();
        }
    }
    // Clearing through the setters also removes the resize listeners and style names, which
    // matters for items that live on.
    setLeftItems(nullptr);
    setRightItems(nullptr);
    setCenterItems(nullptr);
    // Released before the base class is disposed, so a full-screen change can no longer reach this
    // header.
    stopListeningToNativeStage();
    UIControl::dispose();
}

// The guard keeps a second call from replacing the layout. It has to run before the first draw,
// because refreshLayout uses the layout without a null check; that call also overwrites the
// vertical alignment set here.
void Header::initialize() {
    if (_layout) return;
    _layout = std::make_shared<layout::HorizontalLayout>();
    _layout->setUseVirtualLayout(false);
    _layout->setVerticalAlign(layout::HorizontalLayout::VERTICAL_ALIGN_MIDDLE);
}

// The flags are copied into locals first, so each later test in this pass sees the state from its
// start.
void Header::draw() {
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool leftContentInvalid = isInvalid(INVALIDATION_FLAG_LEFT_CONTENT);
    const bool rightContentInvalid = isInvalid(INVALIDATION_FLAG_RIGHT_CONTENT);
    const bool centerContentInvalid = isInvalid(INVALIDATION_FLAG_CENTER_CONTENT);
    const bool textRendererInvalid = isInvalid(INVALIDATION_FLAG_TEXT_RENDERER);

    // Comes first because the text, style and enabled steps below all work on the title it makes.
    if (textRendererInvalid) createTitle();
    // A new renderer has not been given the text yet, so it is set even when the title string did
    // not change.
    if ((textRendererInvalid || dataInvalid) && mTitle) mTitle->setText(_title);
    if (stateInvalid || stylesInvalid) refreshBackground();
    // Size is included because a full-screen change raises only that flag, yet it can alter the
    // status bar padding that refreshLayout adds.
    if (textRendererInvalid || stylesInvalid || sizeInvalid) refreshLayout();
    if (textRendererInvalid || stylesInvalid) refreshTitleStyles();
    // Items become children with their style name before autoSizeIfNeeded validates and measures
    // them.
    if (leftContentInvalid) addItems(_leftItems);
    if (rightContentInvalid) addItems(_rightItems);
    if (centerContentInvalid) addItems(_centerItems);
    if (stateInvalid || textRendererInvalid) refreshEnabled();

    // The call stands on the left on purpose. With the operands swapped, a size flag that is
    // already set would skip the measuring.
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;

    // State too: a skin that became current by enabling or disabling must fill
    // the bar even when the size stays.
    if (sizeInvalid || stylesInvalid || stateInvalid) layoutBackground();
    if (sizeInvalid || leftContentInvalid || rightContentInvalid || centerContentInvalid || stylesInvalid) {
        // Reset first because a group that is now null is not laid out below, and its old width
        // would go on pushing the title aside.
        leftItemsWidth = 0;
        rightItemsWidth = 0;
        if (_leftItems) layoutLeftItems();
        if (_rightItems) layoutRightItems();
        if (_centerItems) layoutCenterItems();
    }
    // Runs last since it reads leftItemsWidth and rightItemsWidth. A change of text alone gets
    // here without placing the items again, unless the measured size changed.
    if (textRendererInvalid || sizeInvalid || stylesInvalid || dataInvalid || leftContentInvalid ||
        rightContentInvalid || centerContentInvalid)
        layoutTitle();
}

void Header::addItems(const Items& items) {
    if (!items) return;
    const Items held = items; // adding runs listeners, which may replace the group
    for (const DisplayObjectPtr& item : *held) {
        if (!item) continue;
        // The name is added before addChild, so it is already there when the item enters the
        // display list.
        if (auto* control = dynamic_cast<core::IUIControl*>(item.get()))
            control->styleNameList()->add(itemName);
        addChild(item);
    }
}

// Makes the title with the header's own factory or, without one, the shared default. The flag for
// it is raised by setTitleFactory.
void Header::createTitle() {
    // The factory runs before the old title goes, so a factory that makes no text
    // renderer leaves the header with the title it had.
    const FunctionPtr& factory = _titleFactory ? _titleFactory : defaultTextRendererFactory;
    if (!factory) throw platform::lang::nullObjectError();
    const Value made = factory->call();
    // One object seen in two ways: mTitle for text and measuring, mTitleControl for position, size
    // and visibility. A product that lacks either side is rejected.
    auto renderer = made.asNative<core::ITextRenderer>();
    auto control = made.asNative<core::UIControl>();
    if (!renderer || !control)
        throw platform::lang::TypeError(
            "Type Coercion failed: the titleFactory of ui.controls::Header returned " + made.toString() +
                ", which is not a ui.core.ITextRenderer.",
            1034);
    // The old title is removed and disposed, unlike items, because the header had it made. Both
    // pointers are cleared together so that they never refer to different titles.
    if (mTitleControl) {
        removeChild(mTitleControl.get(), true);
        mTitle.reset();
        mTitleControl.reset();
    }
    mTitle = std::move(renderer);
    mTitleControl = std::move(control);
    mTitleControl->styleNameList()->add(titleName);
    addChild(mTitleControl);
}

// Picks the disabled skin only when the header is disabled and has one; a disabled header without
// it keeps the normal skin.
void Header::refreshBackground() {
    currentBackgroundSkin = _backgroundSkin;
    if (!_isEnabled && _backgroundDisabledSkin) {
        if (_backgroundSkin) _backgroundSkin->setVisible(false);
        currentBackgroundSkin = _backgroundDisabledSkin;
    } else if (_backgroundDisabledSkin) {
        _backgroundDisabledSkin->setVisible(false);
    }
    if (!currentBackgroundSkin) return;
    // Showing comes after hiding. If both slots hold the same object, it was just hidden above and
    // has to become visible again.
    currentBackgroundSkin->setVisible(true);
    // Taken once, before layoutBackground stretches the skin to the bar. Read afterwards, the
    // width would be the bar's own, and autoSizeIfNeeded uses it as a lower limit.
    if (std::isnan(originalBackgroundWidth)) originalBackgroundWidth = currentBackgroundSkin->width();
    if (std::isnan(originalBackgroundHeight)) originalBackgroundHeight = currentBackgroundSkin->height();
}

// Sets only what the three groups have in common. Side padding and horizontal alignment differ by
// group and are set in layoutGroup.
void Header::refreshLayout() {
    _layout->setGap(_gap);
    _layout->setPaddingTop(mPadding.top + calculateExtraOSStatusBarPadding());
    _layout->setPaddingBottom(mPadding.bottom);
    _layout->setVerticalAlign(_verticalAlign);
}

// Also runs for a new title, which has not been told the header's state yet.
void Header::refreshEnabled() {
    if (mTitle) mTitle->setIsEnabled(_isEnabled);
}

void Header::refreshTitleStyles() {
    if (_titleProperties && mTitleControl) _titleProperties->applyTo(*mTitleControl);
}

// NaN means not set. With a gap of 10, a title gap of NaN gives 10, while a title gap of 0 really
// gives 0.
double Header::titleGapOrGap() const {
    return std::isnan(_titleGap) ? _gap : _titleGap;
}

// Returns extra top padding only when the option is on, the system name has the expected prefix
// and a high enough version digit, and the stage is in its normal display state. Every other case
// gives 0, so callers can add the result without a test.
double Header::calculateExtraOSStatusBarPadding() const {
    if (!_useExtraPaddingForOSStatusBar) return 0;
    // The system does not change while the program runs; read it once.
    static const std::string systemOs = platform::system::Capabilities::os();
    // The test value replaces the system's name when present, so the version rule can be tried
    // without that system.
    const std::string& os = osDescriptionForTests ? *osDescriptionForTests : systemOs;
    // Searching from position 0 backwards can match only at the start, so this tests for a prefix.
    if (os.rfind(IOS_NAME_PREFIX, 0) != 0) return 0;
    // One character only, as the rule has it: "10.2" reads as 1.
    if (os.size() <= IOS_NAME_PREFIX.size()) return 0;
    const char digit = os[IOS_NAME_PREFIX.size()];
    if (digit < '0' || digit > '9' || digit - '0' < STATUS_BAR_MIN_IOS_VERSION) return 0;
    // Looked up on each call, because the display state can change while the program runs, unlike
    // the system name.
    const std::shared_ptr<platform::display::Stage> stage = scene::core::CurrentDriver::nativeStage();
    if (!stage || stage->displayState() != "normal") return 0;
    return ui::system::DeviceCapabilities::dpi() < IOS_RETINA_MINIMUM_DPI ? IOS_NON_RETINA_STATUS_BAR_HEIGHT
                                                                          : IOS_RETINA_STATUS_BAR_HEIGHT;
}

// Measures only the dimensions left unset, which are marked by NaN, and returns false when both
// were given. Items and title are measured first, then padding, the status bar and the
// background's own size are applied.
bool Header::autoSizeIfNeeded() {
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;

    // Width starts with its padding because items add up. Height starts at 0 because the tallest
    // part counts, and padding is added after it is known: items of 30 and 40 with padding 5 and 5
    // give 50.
    double newWidth = needsWidth ? mPadding.left + mPadding.right : explicitWidth;
    double newHeight = needsHeight ? 0 : explicitHeight;
    double totalItemWidth = 0;
    for (const Items* group : {&_leftItems, &_centerItems, &_rightItems}) {
        if (!*group) continue;
        const auto& items = **group;
        for (size_t i = 0; i < items.size(); ++i) {
            DisplayObject* item = items[i].get();
            if (!item) continue;
            // An item with pending changes could still report an old size, so it is validated
            // before it is read.
            if (auto* validating = dynamic_cast<core::IValidating*>(item)) validating->validate();
            const double itemWidth = item->width();
            if (needsWidth && !std::isnan(itemWidth)) {
                // Gaps count only inside a group: widths 20, 30 and 40 with a gap of 5 add 100. A
                // NaN width is left out, since one NaN would turn the whole sum into NaN.
                totalItemWidth += itemWidth;
                if (i > 0) totalItemWidth += _gap;
            }
            const double itemHeight = item->height();
            if (needsHeight && !std::isnan(itemHeight) && itemHeight > newHeight) newHeight = itemHeight;
        }
    }
    newWidth += totalItemWidth;

    // A title that layoutTitle is going to hide takes up no room, so both places must keep the
    // same condition.
    if (mTitle && !_title.empty() && !(_titleAlign == TITLE_ALIGN_CENTER && _centerItems)) {
        const double titleGap = titleGapOrGap();
        newWidth += 2 * titleGap;
        // The most the title may use is the fixed or maximum width less the items and one title
        // gap for each group that has items. At 300 wide, with 120 of items left and right and a
        // title gap of 10, that leaves 160.
        double maxTitleWidth = (needsWidth ? _maxWidth : explicitWidth) - totalItemWidth;
        if (hasItems(_leftItems)) maxTitleWidth -= titleGap;
        if (hasItems(_centerItems)) maxTitleWidth -= titleGap;
        if (hasItems(_rightItems)) maxTitleWidth -= titleGap;
        // Set before measuring, so that the measured text respects the limit.
        titleControl().setMaxWidth(maxTitleWidth);
        mTitle->measureText(HEADER_POINT);
        const double measuredWidth = HEADER_POINT.x;
        const double measuredHeight = HEADER_POINT.y;
        if (needsWidth && !std::isnan(measuredWidth)) {
            newWidth += measuredWidth;
            if (hasItems(_leftItems)) newWidth += titleGap;
            if (hasItems(_rightItems)) newWidth += titleGap;
        }
        if (needsHeight && !std::isnan(measuredHeight) && measuredHeight > newHeight)
            newHeight = measuredHeight;
    }

    if (needsHeight) {
        newHeight += mPadding.top + mPadding.bottom;
        const double extra = calculateExtraOSStatusBarPadding();
        // The minimum height is applied before the status bar is added, so the bar comes on top of
        // it. With a minimum of 44, content of 30 and an extra of 20, the result is 64 and not 50.
        if (extra > 0) {
            if (newHeight < _minHeight) newHeight = _minHeight;
            newHeight += extra;
        }
    }
    // The skin's original size is a lower limit, applied after padding and status bar, so a skin
    // tall enough for both adds nothing.
    if (needsWidth && !std::isnan(originalBackgroundWidth) && originalBackgroundWidth > newWidth)
        newWidth = originalBackgroundWidth;
    if (needsHeight && !std::isnan(originalBackgroundHeight) && originalBackgroundHeight > newHeight)
        newHeight = originalBackgroundHeight;
    // draw joins the result with the size flag, so a changed size triggers the layout steps of the
    // same pass.
    return setSizeInternal(newWidth, newHeight, false);
}

void Header::layoutBackground() {
    if (!currentBackgroundSkin) return;
    currentBackgroundSkin->setWidth(actualWidth);
    currentBackgroundSkin->setHeight(actualHeight);
}

// Lays one group across the whole bar and lets the alignment decide where it ends up. The three
// groups share one layout object, so alignment and side padding are set on each call. The group
// must not be null; draw checks that first.
void Header::layoutGroup(const Items& items, std::string_view align, double paddingLeft,
                         double paddingRight) {
    // A null entry passes through the cast as null and is skipped.
    for (const DisplayObjectPtr& item : *items)
        if (auto* validating = dynamic_cast<core::IValidating*>(item.get())) validating->validate();
    // Every field is written because the bounds are shared and may still hold another header's
    // values.
    HELPER_BOUNDS.x = 0;
    HELPER_BOUNDS.y = 0;
    HELPER_BOUNDS.scrollX = 0;
    HELPER_BOUNDS.scrollY = 0;
    HELPER_BOUNDS.explicitWidth = actualWidth;
    HELPER_BOUNDS.explicitHeight = actualHeight;
    _layout->setHorizontalAlign(align);
    _layout->setPaddingLeft(paddingLeft);
    _layout->setPaddingRight(paddingRight);
    _layout->layout(*items, &HELPER_BOUNDS, HELPER_LAYOUT_RESULT);
}

void Header::layoutLeftItems() {
    // The right padding is 0 because this group is measured from the left edge only.
    layoutGroup(_leftItems, layout::HorizontalLayout::HORIZONTAL_ALIGN_LEFT, mPadding.left, 0);
    const double width = HELPER_LAYOUT_RESULT->contentWidth;
    // A NaN here would spread through layoutTitle into the title's position, so it counts as no
    // width.
    leftItemsWidth = std::isnan(width) ? 0 : width;
}

// The mirror image of the left group: only the right padding applies, and the width is kept for
// the title.
void Header::layoutRightItems() {
    layoutGroup(_rightItems, layout::HorizontalLayout::HORIZONTAL_ALIGN_RIGHT, 0, mPadding.right);
    const double width = HELPER_LAYOUT_RESULT->contentWidth;
    rightItemsWidth = std::isnan(width) ? 0 : width;
}

// No width is stored, since layoutTitle reads only those of the left and right groups.
void Header::layoutCenterItems() {
    layoutGroup(_centerItems, layout::HorizontalLayout::HORIZONTAL_ALIGN_CENTER, mPadding.left,
                mPadding.right);
}

// Places the title between the side groups, so their widths must be current. In each branch the
// maximum width is set, then the title validated, and only then its size read, because the limit
// can change that size.
void Header::layoutTitle() {
    if (!mTitle) return;
    core::UIControl& title = titleControl();
    if ((_titleAlign == TITLE_ALIGN_CENTER && _centerItems) || _title.empty()) {
        title.setVisible(false);
        return;
    }
    title.setVisible(true);
    const double titleGap = titleGapOrGap();
    // The room taken on each side, including the title gap; it is 0 for a side without items,
    // whose gap is not wanted either.
    const double leftOffset = hasItems(_leftItems) ? leftItemsWidth + titleGap : 0;
    const double rightOffset = hasItems(_rightItems) ? rightItemsWidth + titleGap : 0;
    // The preference holds only while that side is free. With items on the left, a title that
    // prefers left is handled by the last branch like a centred one.
    if (_titleAlign == TITLE_ALIGN_PREFER_LEFT && !hasItems(_leftItems)) {
        title.setMaxWidth(actualWidth - mPadding.left - rightOffset);
        title.validate();
        title.setX(mPadding.left);
    } else if (_titleAlign == TITLE_ALIGN_PREFER_RIGHT && !hasItems(_rightItems)) {
        title.setMaxWidth(actualWidth - mPadding.right - leftOffset);
        title.validate();
        // Needs the validated width, since the right edge is what has to line up.
        title.setX(actualWidth - mPadding.right - title.width());
    } else {
        const double available = actualWidth - leftOffset - rightOffset;
        title.setMaxWidth(available);
        title.validate();
        const double titleWidth = title.width();
        const double centredX =
            mPadding.left + (actualWidth - mPadding.left - mPadding.right - titleWidth) / 2;
        // The middle of the bar is used unless the title would overlap a side group there; then it
        // is centred in the free room. In a bar 400 wide without padding, with a left offset of
        // 150, a title of 200 would start at 100 and moves to 150 + (250 - 200) / 2 = 175. A title
        // of 80 fits at 160 and stays.
        if (leftOffset > centredX || centredX + titleWidth > actualWidth - rightOffset)
            title.setX(leftOffset + (available - titleWidth) / 2);
        else
            title.setX(centredX);
    }
    // The same top padding that refreshLayout gives the items, so title and items start below the
    // status bar together.
    const double top = mPadding.top + calculateExtraOSStatusBarPadding();
    const double titleHeight = title.height();
    // Any value other than top or bottom ends up in the middle. With a height of 60, top 20, no
    // bottom padding and a title of 30, y is 20 + (60 - 20 - 30) / 2 = 25.
    if (_verticalAlign == VERTICAL_ALIGN_TOP)
        title.setY(top);
    else if (_verticalAlign == VERTICAL_ALIGN_BOTTOM)
        title.setY(actualHeight - mPadding.bottom - titleHeight);
    else
        title.setY(top + (actualHeight - top - mPadding.bottom - titleHeight) / 2);
}

void Header::header_addedToStageHandler(const scene::events::EventPtr&) {
    // Without a current driver there is no native stage to follow; the display
    // state is then read again at the next validation anyway.
    std::shared_ptr<platform::display::Stage> stage = scene::core::CurrentDriver::nativeStage();
    if (!stage) return;
    // Drops an earlier registration first, so the header never listens to two stages or leaves one
    // behind.
    stopListeningToNativeStage();
    stage->addEventListener(platform::events::Event::FULLSCREEN, mFullScreenHandler);
    // Remembered so that the listener is later removed from this same stage, even if the current
    // driver has changed by then.
    mNativeStage = stage;
}

void Header::header_removedFromStageHandler(const scene::events::EventPtr&) {
    stopListeningToNativeStage();
}

// May be called repeatedly, as removal, dispose and the destructor all do. A stage that is already
// gone gives null from lock, and there is nothing left to remove.
void Header::stopListeningToNativeStage() {
    if (auto stage = mNativeStage.lock())
        stage->removeEventListener(platform::events::Event::FULLSCREEN, mFullScreenHandler);
    mNativeStage.reset();
}

// Entering or leaving full screen can switch the status bar padding. The size flag makes draw
// refresh the layout, measure again and place everything anew.
void Header::nativeStage_fullScreenHandler(const Value&) {
    invalidate(INVALIDATION_FLAG_SIZE);
}

// Only the size is marked, not the group's own flag: the items are still children and need
// measuring and placing, not adding again.
void Header::item_resizeHandler(const scene::events::EventPtr&) {
    invalidate(INVALIDATION_FLAG_SIZE);
}

} // namespace ui::controls

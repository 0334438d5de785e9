/*
 * Puts a header above and an optional footer below a scrolling container, each made by a factory
 * and added as a raw child outside the scrolled content. draw() makes the parts and applies their
 * property bags before the container's own draw, because the overrides for offsets, auto size and
 * layout work with finished parts: they reserve room in the view port offsets, fit the panel to
 * the parts and place them. Sizing a part sends a resize event, so each part has a flag that mutes
 * its handler while the panel itself is the cause.
 */
#include "ui/controls/Panel.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "scene/events/Event.h"
#include "ui/core/TokenList.h"
#include "ui/events/UIEventType.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui::controls {

using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::NativeObject;
using platform::lang::Value;

namespace {

// As a width or height, NaN means not set: the control then works out that side itself.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Sets a flag for a scope and puts the old value back on every exit.
class FlagScope {
  public:
    // Keeping the old value instead of clearing the flag lets scopes nest: an inner scope that
    // ends leaves the flag raised for the outer one.
    explicit FlagScope(bool& flag) : mFlag(flag), mOld(flag) { flag = true; }
    ~FlagScope() { mFlag = mOld; }
    // A copy would write the old value back a second time, possibly in the middle of another
    // scope.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& mFlag;
    bool mOld;
};

} // namespace

// One factory shared by all panels. The header class is looked up by name on each call, so it has
// to be registered before the first header is made. If it is not, the result is an empty value,
// which replacePart() rejects with a type error.
const FunctionPtr& Panel::defaultHeaderFactory() {
    static const FunctionPtr factory = Function::make(0, [](auto) {
        const ClassInfo* info = platform::lang::ClassRegistry::instance().find(HEADER_CLASS_NAME);
        if (!info || !info->factory()) return Value();
        return Value(info->factory()());
    });
    return factory;
}

Panel::Panel() {
    // Bound once, so that the same function objects serve to add and to remove the listeners and
    // callbacks.
    mHeaderResizeHandler = Function::bind(this, &Panel::header_resizeHandler);
    mFooterResizeHandler = Function::bind(this, &Panel::footer_resizeHandler);
    mPropertiesChange = Function::bind(this, &Panel::childProperties_onChange);
}

Panel::~Panel() {
    // The bags are shared and may outlive the panel, to which their callbacks point.
    if (_headerProperties) _headerProperties->removeOnChangeCallback(mPropertiesChange);
    if (_footerProperties) _footerProperties->removeOnChangeCallback(mPropertiesChange);
}

ClassInfo& Panel::staticClassInfo() {
    static ClassInfo info("ui.controls::Panel", &ScrollContainer::staticClassInfo());
    return info;
}

void Panel::registerClass() {
    using P = Panel;
    auto self = [](NativeObject& o) -> P& { return static_cast<P&>(o); };
    // The const is cast away because reading headerProperties or footerProperties may create the
    // bag.
    auto constSelf = [](const NativeObject& o) -> P& { return const_cast<P&>(static_cast<const P&>(o)); };
    ClassInfo& info = staticClassInfo();
    info.property<P>("headerFactory", &P::headerFactory, &P::setHeaderFactory)
        .property<P>("footerFactory", &P::footerFactory, &P::setFooterFactory)
        .property<P>("outerPadding", &P::outerPadding, &P::setOuterPadding)
        .property<P>("outerPaddingTop", &P::outerPaddingTop, &P::setOuterPaddingTop)
        .property<P>("outerPaddingRight", &P::outerPaddingRight, &P::setOuterPaddingRight)
        .property<P>("outerPaddingBottom", &P::outerPaddingBottom, &P::setOuterPaddingBottom)
        .property<P>("outerPaddingLeft", &P::outerPaddingLeft, &P::setOuterPaddingLeft)
        .addProperty(
            "customHeaderName",
            [constSelf](const NativeObject& o) {
                // Inside the panel an empty name means none; scripts see that as null, and the
                // setter turns null back into it.
                const std::string& name = constSelf(o).customHeaderName();
                return name.empty() ? Value::null() : Value(name);
            },
            [self](NativeObject& o, const Value& v) {
                self(o).setCustomHeaderName(v.isNullish() ? std::string() : v.toString());
            })
        .addProperty(
            "customFooterName",
            [constSelf](const NativeObject& o) {
                const std::string& name = constSelf(o).customFooterName();
                return name.empty() ? Value::null() : Value(name);
            },
            [self](NativeObject& o, const Value& v) {
                self(o).setCustomFooterName(v.isNullish() ? std::string() : v.toString());
            })
        .addProperty(
            "headerProperties",
            [constSelf](const NativeObject& o) { return Value(constSelf(o).headerProperties()); },
            [self](NativeObject& o, const Value& v) { self(o).setHeaderProperties(v); })
        .addProperty(
            "footerProperties",
            [constSelf](const NativeObject& o) { return Value(constSelf(o).footerProperties()); },
            [self](NativeObject& o, const Value& v) { self(o).setFooterProperties(v); });
    info.setFactory([] { return std::make_shared<P>(); });
}

// --- properties ---

void Panel::setHeaderFactory(FunctionPtr value) {
    if (Function::same(_headerFactory, value)) return;
    _headerFactory = std::move(value);
    // The first flag has the header made again; the second has the panel measured anew, since
    // another header may have another height.
    invalidate(INVALIDATION_FLAG_HEADER_FACTORY);
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Panel::setCustomHeaderName(std::string_view value) {
    if (_customHeaderName == value) return;
    _customHeaderName = value;
    // The name is given to a header only when it is made, so a new name calls for a new header.
    invalidate(INVALIDATION_FLAG_HEADER_FACTORY);
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Panel::setFooterFactory(FunctionPtr value) {
    if (Function::same(_footerFactory, value)) return;
    _footerFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_FOOTER_FACTORY);
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Panel::setCustomFooterName(std::string_view value) {
    if (_customFooterName == value) return;
    _customFooterName = value;
    invalidate(INVALIDATION_FLAG_FOOTER_FACTORY);
    invalidate(INVALIDATION_FLAG_SIZE);
}

const core::PropertyProxyPtr& Panel::headerProperties() {
    // The bag is made at the first read, with the change handler attached, so that a later write
    // into it restyles the parts.
    if (!_headerProperties) _headerProperties = std::make_shared<core::PropertyProxy>(mPropertiesChange);
    return _headerProperties;
}

const core::PropertyProxyPtr& Panel::footerProperties() {
    if (!_footerProperties) _footerProperties = std::make_shared<core::PropertyProxy>(mPropertiesChange);
    return _footerProperties;
}

// Turns a value into a bag that reports to this panel. Null gives a fresh empty bag, so after a
// set the field is never null. The conversion comes before the callbacks are touched: if it
// throws, the current bag stays connected.
core::PropertyProxyPtr Panel::proxyFrom(const Value& value, const core::PropertyProxyPtr& current) {
    core::PropertyProxyPtr proxy;
    if (value.isNullish())
        proxy = std::make_shared<core::PropertyProxy>();
    else if (!(proxy = value.asNative<core::PropertyProxy>()))
        proxy = core::PropertyProxy::fromObject(value);
    if (current) current->removeOnChangeCallback(mPropertiesChange);
    proxy->addOnChangeCallback(mPropertiesChange);
    return proxy;
}

void Panel::setHeaderProperties(const Value& value) {
    auto proxy = value.asNative<core::PropertyProxy>();
    // Only the very same bag is skipped. For null or a plain object `proxy` is null here, so the
    // call goes on and sets a bag.
    if (proxy && proxy == _headerProperties) return;
    _headerProperties = proxyFrom(value, _headerProperties);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Panel::setFooterProperties(const Value& value) {
    auto proxy = value.asNative<core::PropertyProxy>();
    if (proxy && proxy == _footerProperties) return;
    _footerProperties = proxyFrom(value, _footerProperties);
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Common path of the four sides: an unchanged side raises no flag.
void Panel::setOuterPaddingSide(double& side, double value) {
    if (side == value) return;
    side = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Panel::setOuterPadding(double value) {
    setOuterPaddingTop(value);
    setOuterPaddingRight(value);
    setOuterPaddingBottom(value);
    setOuterPaddingLeft(value);
}
void Panel::setOuterPaddingTop(double value) {
    setOuterPaddingSide(_outerPaddingTop, value);
}
void Panel::setOuterPaddingRight(double value) {
    setOuterPaddingSide(_outerPaddingRight, value);
}
void Panel::setOuterPaddingBottom(double value) {
    setOuterPaddingSide(_outerPaddingBottom, value);
}
void Panel::setOuterPaddingLeft(double value) {
    setOuterPaddingSide(_outerPaddingLeft, value);
}

// --- drawing ---

void Panel::draw() {
    const bool headerFactoryInvalid = isInvalid(INVALIDATION_FLAG_HEADER_FACTORY);
    const bool footerFactoryInvalid = isInvalid(INVALIDATION_FLAG_FOOTER_FACTORY);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    // Parts are made before styles are applied, as a new part has none of the bag's values yet.
    // Both come before the container's draw, so that measuring sees the final parts.
    if (headerFactoryInvalid) createHeader();
    if (footerFactoryInvalid) createFooter();
    if (headerFactoryInvalid || stylesInvalid) refreshHeaderStyles();
    if (footerFactoryInvalid || stylesInvalid) refreshFooterStyles();
    ScrollContainer::draw();
}

// Takes a part out and disposes it; does nothing if there is none.
void Panel::removePart(Part part) {
    if (!part.control) return;
    part.control->removeEventListener(events::UIEventType::RESIZE, part.handler);
    auto& extras = part.focusExtras;
    if (auto found = std::find(extras.begin(), extras.end(), part.control); found != extras.end())
        extras.erase(found);
    // The local pointer keeps the control alive through its removal, while the part is already
    // null for listeners that run during it.
    const core::UIControlPtr old = std::move(part.control);
    part.control = nullptr;
    removeRawChild(old.get(), true);
}

void Panel::replacePart(Part part, const FunctionPtr& factory, std::string_view factoryName,
                        const std::string& styleName) {
    // The factory runs and its result is checked before the old part is touched, so a factory that
    // fails leaves the old part in place.
    const Value made = factory->call();
    auto control = made.asNative<core::UIControl>();
    if (!control)
        throw platform::lang::TypeError("Type Coercion failed: the " + std::string(factoryName) + " made " +
                                            made.toString() + ", not a ui.core.IUIControl.",
                                        1034);
    removePart(part);
    part.control = control;
    // The style name goes on before the control joins the panel, so it is there from the start.
    control->styleNameList()->add(styleName);
    // From here on a resize of the part that the panel did not cause leads to a new measurement.
    control->addEventListener(events::UIEventType::RESIZE, part.handler);
    addRawChild(control);
    part.focusExtras.push_back(control);
}

// Without a factory of its own the panel falls back on the default one, so this call either leaves
// a header in place or throws.
void Panel::createHeader() {
    const std::string& name = !_customHeaderName.empty() ? _customHeaderName : headerName;
    if (_headerFactory)
        replacePart(headerPart(), _headerFactory, "headerFactory", name);
    else
        replacePart(headerPart(), defaultHeaderFactory(), "defaultHeaderFactory", name);
}

void Panel::createFooter() {
    // There is no default footer: clearing the factory removes the one that is shown.
    if (!_footerFactory) {
        removePart(footerPart());
        return;
    }
    replacePart(footerPart(), _footerFactory, "footerFactory",
                !_customFooterName.empty() ? _customFooterName : footerName);
}

void Panel::refreshHeaderStyles() {
    // Either may be missing: a header override may make none, and the bag exists only once it was
    // read or set.
    if (header && _headerProperties) _headerProperties->applyTo(*header);
}

void Panel::refreshFooterStyles() {
    if (footer && _footerProperties) _footerProperties->applyTo(*footer);
}

// Finds the size a part would take at a trial width. The height is left open and the part
// validated, so that it works out its height for that width. Afterwards the old width and height
// are put back, but the maximum width stays as set here. The part must exist.
void Panel::measurePart(Part part, double width, double maxWidth, double& measuredWidth,
                        double& measuredHeight) {
    // Both the trial size and the way back can send resize events; unmuted, these would invalidate
    // the panel during its own measuring.
    FlagScope ignore(part.ignoreResizing);
    core::UIControl& control = *part.control;
    const double oldWidth = control.width();
    const double oldHeight = control.height();
    control.setWidth(width);
    control.setMaxWidth(maxWidth);
    control.setHeight(NaN);
    control.validate();
    measuredWidth = control.width();
    measuredHeight = control.height();
    control.setWidth(oldWidth);
    control.setHeight(oldHeight);
}

void Panel::calculateViewPortOffsets(bool forceScrollBars, bool useActualBounds) {
    // The base sets the offsets first; the lines below only add to them, so the order matters.
    Scroller::calculateViewPortOffsets(forceScrollBars, false);
    _leftViewPortOffset += _outerPaddingLeft;
    _rightViewPortOffset += _outerPaddingRight;
    const double sides = _outerPaddingLeft + _outerPaddingRight;
    // Parts span the panel between its side paddings: an actual width of 300 with 10 on each side
    // leaves 280. If the explicit width is used and not set, the result is NaN and the part picks
    // its own width.
    const double width = (useActualBounds ? actualWidth : explicitWidth) - sides;
    double measuredWidth = 0;
    double measuredHeight = 0;
    if (header) {
        measurePart(headerPart(), width, _maxWidth - sides, measuredWidth, measuredHeight);
        // A header 40 high with a top padding of 10 moves the view port down by 50. Top and bottom
        // padding count only together with their part.
        _topViewPortOffset += measuredHeight + _outerPaddingTop;
    }
    if (footer) {
        measurePart(footerPart(), width, _maxWidth - sides, measuredWidth, measuredHeight);
        _bottomViewPortOffset += measuredHeight + _outerPaddingBottom;
    }
}

bool Panel::autoSizeIfNeeded() {
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    // Both sides are set from outside, so there is nothing to measure.
    if (!needsWidth && !needsHeight) return false;
    double headerWidth = 0, headerHeight = 0, footerWidth = 0, footerHeight = 0;
    if (header) measurePart(headerPart(), explicitWidth, _maxWidth, headerWidth, headerHeight);
    if (footer) measurePart(footerPart(), explicitWidth, _maxWidth, footerWidth, footerHeight);
    double newWidth = explicitWidth;
    double newHeight = explicitHeight;
    scene::display::DisplayObject* viewPort = viewPortDisplay();
    if (needsWidth) {
        // The widest element decides. A view port of 180 with offsets of 10 and 10 needs 200; a
        // header of 240 raises that to 240, a footer of 220 changes nothing, and a background of
        // 250 gives 250.
        newWidth = std::max(headerWidth, viewPort->width() + _rightViewPortOffset + _leftViewPortOffset);
        if (footer) newWidth = std::max(newWidth, footerWidth);
        if (!std::isnan(originalBackgroundWidth)) newWidth = std::max(newWidth, originalBackgroundWidth);
    }
    // Heights add up, since the parts are stacked: a view port of 100 with offsets of 50 above and
    // 40 below gives 190. The background is again a lower limit.
    if (needsHeight) {
        // The header's and the footer's heights are inside the offsets.
        newHeight = viewPort->height() + _bottomViewPortOffset + _topViewPortOffset;
        if (!std::isnan(originalBackgroundHeight)) newHeight = std::max(newHeight, originalBackgroundHeight);
    }
    return setSizeInternal(newWidth, newHeight, false);
}

void Panel::layoutChildren() {
    // The container lays out its own children first; the header and footer are then placed around
    // them.
    ScrollContainer::layoutChildren();
    const double width = actualWidth - _outerPaddingLeft - _outerPaddingRight;
    if (header) {
        FlagScope ignore(_ignoreHeaderResizing);
        header->setX(_outerPaddingLeft);
        header->setY(_outerPaddingTop);
        header->setWidth(width);
        // The height is opened again because measuring put a fixed one back; the part then finds
        // the right height for its final width.
        header->setHeight(NaN);
        header->validate();
    }
    if (footer) {
        FlagScope ignore(_ignoreFooterResizing);
        footer->setX(_outerPaddingLeft);
        footer->setWidth(width);
        footer->setHeight(NaN);
        footer->validate();
        // Placed last, because the footer's height is known only after its validation. A panel 400
        // high with a footer of 30 and a bottom padding of 10 puts it at 360.
        footer->setY(actualHeight - footer->height() - _outerPaddingBottom);
    }
}

void Panel::header_resizeHandler(const scene::events::EventPtr&) {
    if (_ignoreHeaderResizing) return;
    // A part that changed its size by itself changes the offsets and perhaps the panel's own size,
    // so a size pass is needed, not just new styles.
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Panel::footer_resizeHandler(const scene::events::EventPtr&) {
    // Set while the panel measures or places the footer; reacting then would ask for another pass
    // each time.
    if (_ignoreFooterResizing) return;
    invalidate(INVALIDATION_FLAG_SIZE);
}

} // namespace ui::controls

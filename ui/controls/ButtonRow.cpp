/*
 * Holds the settings of a row or column of buttons and turns them into a configured layout object.
 * A setter stores its value and, if it changed, raises the styles flag; nothing moves until a
 * later draw. In that draw refreshLayoutStyles() must come before layoutRow(), since the first
 * makes the layout object and the second runs it over _layoutItems and adopts the content size.
 * The class table built here lets the same settings be read and written by name.
 */
#include "ui/controls/ButtonRow.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"

namespace ui::controls {

using platform::lang::ClassInfo;
using platform::lang::NativeObject;
using platform::lang::Value;

// Built on the first call. Asking UIControl for its table inside the initializer makes sure the
// parent table exists first, whatever the start-up order.
ClassInfo& ButtonRow::staticClassInfo() {
    static ClassInfo info("ui.controls::ButtonRow", &UIControl::staticClassInfo());
    return info;
}

void ButtonRow::registerClass() {
    using R = ButtonRow;
    // Wraps a getter and setter pair as by-name accessors. The member pointers are captured by
    // value because the accessors outlive this call. The casts are unchecked, so the object passed
    // in must be a ButtonRow.
    auto text = [](const std::string& (R::*get)() const, void (R::*set)(std::string_view)) {
        return std::pair<ClassInfo::Getter, ClassInfo::Setter>(
            [get](const NativeObject& o) { return Value((static_cast<const R&>(o).*get)()); },
            [set](NativeObject& o, const Value& v) { (static_cast<R&>(o).*set)(v.toString()); });
    };
    auto [getDirection, setDirection] = text(&R::direction, &R::setDirection);
    auto [getHorizontal, setHorizontal] = text(&R::horizontalAlign, &R::setHorizontalAlign);
    auto [getVertical, setVertical] = text(&R::verticalAlign, &R::setVerticalAlign);
    // The distribution flag is left out because its public name differs between the controls built
    // on this class.
    staticClassInfo()
        .addProperty("direction", getDirection, setDirection)
        .addProperty("horizontalAlign", getHorizontal, setHorizontal)
        .addProperty("verticalAlign", getVertical, setVertical)
        .property<R>("gap", &R::gap, &R::setGap)
        .property<R>("firstGap", &R::firstGap, &R::setFirstGap)
        .property<R>("lastGap", &R::lastGap, &R::setLastGap)
        .property<R>("padding", &R::padding, &R::setPadding)
        .property<R>("paddingTop", &R::paddingTop, &R::setPaddingTop)
        .property<R>("paddingRight", &R::paddingRight, &R::setPaddingRight)
        .property<R>("paddingBottom", &R::paddingBottom, &R::setPaddingBottom)
        .property<R>("paddingLeft", &R::paddingLeft, &R::setPaddingLeft);
}

namespace {

// Numbers compare numerically: NaN never equals the stored value.
bool store(double& field, double value) {
    // So setGap(0) on a fresh row reports no change, while setting firstGap to NaN, its initial
    // value, still counts as one and raises the flag.
    if (field == value) return false;
    field = value;
    return true;
}

// Copies the characters, so the caller's text need not outlive the call.
bool store(std::string& field, std::string_view value) {
    if (field == value) return false;
    field.assign(value);
    return true;
}

} // namespace

void ButtonRow::setDirection(std::string_view value) {
    if (store(_direction, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void ButtonRow::setHorizontalAlign(std::string_view value) {
    if (store(_horizontalAlign, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void ButtonRow::setVerticalAlign(std::string_view value) {
    if (store(_verticalAlign, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
// Compared by hand because store() takes only numbers and text.
void ButtonRow::setDistributeSizes(bool value) {
    if (_distributeSizes == value) return;
    _distributeSizes = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}
void ButtonRow::setGap(double value) {
    if (store(_gap, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void ButtonRow::setFirstGap(double value) {
    if (store(_firstGap, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void ButtonRow::setLastGap(double value) {
    if (store(_lastGap, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
// The paddings live in mPadding and reach the layout object only when refreshLayoutStyles() copies
// them.
void ButtonRow::setPaddingTop(double value) {
    if (store(mPadding.top, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void ButtonRow::setPaddingRight(double value) {
    if (store(mPadding.right, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void ButtonRow::setPaddingBottom(double value) {
    if (store(mPadding.bottom, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void ButtonRow::setPaddingLeft(double value) {
    if (store(mPadding.left, value)) invalidate(INVALIDATION_FLAG_STYLES);
}

// A false result from setProperty means the name was not accepted, and it becomes an error here so
// that a misspelt field does not vanish silently.
void ButtonRow::assignByName(NativeObject& target, const std::string& name, const Value& value) {
    if (!target.setProperty(name, value))
        throw platform::lang::ReferenceError(
            "Error #1056: Cannot create property " + name + " on " + target.classInfo().name() + ".", 1056);
}

// A dynamic object is asked for its key, a typed one for its property. Null, text and numbers have
// no fields and give false.
bool ButtonRow::hasOwnField(const Value& item, std::string_view name) {
    if (item.isObject()) return item.asObject()->has(name);
    if (item.isNative() && item.asNative()) return item.asNative()->hasProperty(name);
    return false;
}

// Keeps just one layout object alive, which is how layoutRow() knows the direction. Any direction
// other than "vertical" is treated as a row.
void ButtonRow::refreshLayoutStyles() {
    if (_direction == DIRECTION_VERTICAL) {
        _horizontalLayout.reset();
        if (!_verticalLayout) {
            _verticalLayout = std::make_shared<layout::VerticalLayout>();
            // The layout receives real buttons for all positions, so virtual layout is turned off.
            _verticalLayout->setUseVirtualLayout(false);
        }
        layout::VerticalLayout& column = *_verticalLayout;
        column.setDistributeHeights(_distributeSizes);
        column.setHorizontalAlign(_horizontalAlign);
        // "justify" along the column is its start.
        column.setVerticalAlign(_verticalAlign == VERTICAL_ALIGN_JUSTIFY ? VERTICAL_ALIGN_TOP
                                                                         : _verticalAlign);
        column.setGap(_gap);
        column.setFirstGap(_firstGap);
        column.setLastGap(_lastGap);
        column.setPaddingTop(mPadding.top);
        column.setPaddingRight(mPadding.right);
        column.setPaddingBottom(mPadding.bottom);
        column.setPaddingLeft(mPadding.left);
        return;
    }
    _verticalLayout.reset();
    if (!_horizontalLayout) {
        _horizontalLayout = std::make_shared<layout::HorizontalLayout>();
        _horizontalLayout->setUseVirtualLayout(false);
    }
    // Mirror of the column case: "justify" now has no meaning across the width. With both
    // alignments at their default "justify", a row gets "left" and "justify", a column gets
    // "justify" and "top".
    layout::HorizontalLayout& row = *_horizontalLayout;
    row.setDistributeWidths(_distributeSizes);
    row.setHorizontalAlign(_horizontalAlign == HORIZONTAL_ALIGN_JUSTIFY ? HORIZONTAL_ALIGN_LEFT
                                                                        : _horizontalAlign);
    row.setVerticalAlign(_verticalAlign);
    row.setGap(_gap);
    row.setFirstGap(_firstGap);
    row.setLastGap(_lastGap);
    row.setPaddingTop(mPadding.top);
    row.setPaddingRight(mPadding.right);
    row.setPaddingBottom(mPadding.bottom);
    row.setPaddingLeft(mPadding.left);
}

// The explicit sizes, minimums and maximums are copied afresh on each call, so the layout sees the
// current limits.
void ButtonRow::layoutRow() {
    _viewPortBounds.x = 0;
    _viewPortBounds.y = 0;
    _viewPortBounds.scrollX = 0;
    _viewPortBounds.scrollY = 0;
    _viewPortBounds.explicitWidth = explicitWidth;
    _viewPortBounds.explicitHeight = explicitHeight;
    _viewPortBounds.minWidth = _minWidth;
    _viewPortBounds.minHeight = _minHeight;
    _viewPortBounds.maxWidth = _maxWidth;
    _viewPortBounds.maxHeight = _maxHeight;
    if (_verticalLayout)
        _verticalLayout->layout(_layoutItems, &_viewPortBounds, _layoutResult);
    else if (_horizontalLayout)
        _horizontalLayout->layout(_layoutItems, &_viewPortBounds, _layoutResult);
    // With neither layout object present nothing was placed, and this takes whatever size the last
    // result held.
    setSizeInternal(_layoutResult->contentWidth, _layoutResult->contentHeight, false);
}

} // namespace ui::controls

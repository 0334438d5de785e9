/*
 * Shows a string through a text renderer made by a factory, and sizes the label to what that
 * renderer measures. Setters store a value and raise an invalidation flag; draw() later turns the
 * flags into work in a fixed order: make the renderer, pass it text, enabled state and styles,
 * then measure and lay out. A new renderer knows nothing of the label, so making one triggers
 * every refresh step. The refresh steps use the renderer without a check, which is why draw()
 * stops when there is none.
 */
#include "ui/controls/Label.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

#include <cmath>

namespace ui::controls {

using platform::geom::Point;
using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::NativeObject;
using platform::lang::Value;

namespace {

// Scratch output for measureText(), shared by all labels. Its content holds only from that call to
// the reads right after it.
Point LABEL_HELPER_POINT;

// A missing text and an empty string count as the same here; a single space does not.
bool isEmptyLabel(const std::optional<std::string>& text) {
    return !text || text->empty();
}

} // namespace

Label::Label() {
    setIsQuickHitAreaEnabled(true);
    // Bound once and kept, because adding and removing the callback must name the same function
    // object.
    mPropertiesChangeHandler = Function::bind(this, &Label::textRendererProperties_onChange);
}

Label::~Label() {
    // The bag is shared and may outlive the label, while the handler points at this label, so it
    // has to come off here.
    if (_textRendererProperties) _textRendererProperties->removeOnChangeCallback(mPropertiesChangeHandler);
}

ClassInfo& Label::staticClassInfo() {
    static ClassInfo info("ui.controls::Label", &UIControl::staticClassInfo());
    return info;
}

void Label::registerClass() {
    auto self = [](const NativeObject& o) -> const Label& { return static_cast<const Label&>(o); };
    auto mut = [](NativeObject& o) -> Label& { return static_cast<Label&>(o); };
    staticClassInfo()
        .addProperty(
            "text",
            [self](const NativeObject& o) { return self(o).text() ? Value(*self(o).text()) : Value::null(); },
            [mut](NativeObject& o, const Value& v) {
                // Null and undefined both clear the text; any other value is stored in its string
                // form.
                mut(o).setText(v.isNullish() ? std::nullopt : std::optional<std::string>(v.toString()));
            })
        .property<Label>("wordWrap", &Label::wordWrap, &Label::setWordWrap)
        .property<Label>("baseline", &Label::baseline)
        .property<Label>("textRendererFactory", &Label::textRendererFactory, &Label::setTextRendererFactory)
        .addProperty(
            "textRendererProperties",
            [mut](const NativeObject& o) {
                // The cast is needed because reading this property may create the bag.
                return Value(mut(const_cast<NativeObject&>(o)).textRendererProperties());
            },
            [mut](NativeObject& o, const Value& v) { mut(o).setTextRendererProperties(v); });
}

void Label::setText(std::optional<std::string> value) {
    // No text and an empty string differ in this comparison, so going from one to the other still
    // raises the flag.
    if (_text == value) return;
    _text = std::move(value);
    invalidate(INVALIDATION_FLAG_DATA);
}

void Label::setWordWrap(bool value) {
    if (_wordWrap == value) return;
    _wordWrap = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

double Label::baseline() const {
    if (!mTextRenderer) return 0;
    // The renderer's own baseline is shifted by its position: y 4 and baseline 12 give 16.
    return mTextRendererControl->y() + mTextRenderer->baseline();
}

void Label::setTextRendererFactory(FunctionPtr value) {
    if (Function::same(_textRendererFactory, value)) return;
    _textRendererFactory = std::move(value);
    // The old renderer stays in use until the next draw replaces it.
    invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
}

// The new bag gets the change handler at once, so a later write into it restyles the label.
// Creating it raises no flag, as there is nothing to apply yet.
const core::PropertyProxyPtr& Label::textRendererProperties() {
    if (!_textRendererProperties)
        _textRendererProperties = std::make_shared<core::PropertyProxy>(mPropertiesChangeHandler);
    return _textRendererProperties;
}

void Label::setTextRendererProperties(const Value& value) {
    core::PropertyProxyPtr proxy;
    if (!value.isNullish()) {
        // A ready-made bag is used as it is, not copied; later writes by its other holders reach
        // this label too.
        proxy = value.asNative<core::PropertyProxy>();
        if (!proxy) proxy = core::PropertyProxy::fromObject(value);
    }
    if (_textRendererProperties == proxy) return;
    // Without this, changes in the replaced bag would go on invalidating the label.
    if (_textRendererProperties) _textRendererProperties->removeOnChangeCallback(mPropertiesChangeHandler);
    _textRendererProperties = std::move(proxy);
    if (_textRendererProperties) _textRendererProperties->addOnChangeCallback(mPropertiesChangeHandler);
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Both arguments are ignored: whichever property changed, the next draw applies the whole bag
// again.
void Label::textRendererProperties_onChange(const core::PropertyProxyPtr&, const std::string&) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Label::draw() {
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool textRendererInvalid = isInvalid(INVALIDATION_FLAG_TEXT_RENDERER);
    if (textRendererInvalid) createTextRenderer();
    if (!mTextRenderer) return;
    if (textRendererInvalid || dataInvalid || stateInvalid) refreshTextRendererData();
    if (textRendererInvalid || stateInvalid) refreshEnabled();
    if (textRendererInvalid || stylesInvalid || stateInvalid) refreshTextRendererStyles();
    autoSizeIfNeeded();
    layout();
}

void Label::createTextRenderer() {
    if (mTextRendererControl) {
        // The child is removed while the pointer still holds it, then both pointers are cleared
        // together. If the factory fails below, the label is left with no renderer rather than a
        // disposed one.
        removeChild(mTextRendererControl.get(), true);
        mTextRenderer.reset();
        mTextRendererControl.reset();
    }
    const FunctionPtr& factory = _textRendererFactory ? _textRendererFactory : defaultTextRendererFactory;
    if (!factory) throw platform::lang::nullObjectError();
    const Value made = factory->call();
    // The same object must answer to both types; the members are set only after both checks pass.
    auto renderer = made.asNative<core::ITextRenderer>();
    auto control = made.asNative<core::UIControl>();
    if (!renderer || !control)
        throw platform::lang::TypeError(
            "Type Coercion failed: cannot convert " + made.toString() + " to ui.core.ITextRenderer.", 1034);
    mTextRenderer = std::move(renderer);
    mTextRendererControl = std::move(control);
    addChild(mTextRendererControl);
}

void Label::refreshTextRendererData() {
    mTextRenderer->setText(_text);
    mTextRendererControl->setVisible(!isEmptyLabel(_text));
}

void Label::refreshEnabled() {
    mTextRenderer->setIsEnabled(_isEnabled);
}

void Label::refreshTextRendererStyles() {
    mTextRenderer->setWordWrap(_wordWrap);
    // Applied after the word wrap, so a bag entry for the same property wins over the label's own
    // value.
    if (_textRendererProperties) _textRendererProperties->applyTo(*mTextRendererControl);
}

// NaN marks a side that was not set. The limits and set sides go to the renderer before measuring,
// since they bound the result. With a set width of 200 and text measured as 180 by 18, the label
// becomes 200 by 18; with empty text, 200 by 0.
bool Label::autoSizeIfNeeded() {
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    core::UIControl& renderer = rendererControl();
    renderer.setMinWidth(_minWidth);
    renderer.setMaxWidth(_maxWidth);
    renderer.setWidth(explicitWidth);
    renderer.setMinHeight(_minHeight);
    renderer.setMaxHeight(_maxHeight);
    renderer.setHeight(explicitHeight);
    mTextRenderer->measureText(LABEL_HELPER_POINT);
    const double width = !needsWidth ? explicitWidth : (isEmptyLabel(_text) ? 0 : LABEL_HELPER_POINT.x);
    const double height = !needsHeight ? explicitHeight : (isEmptyLabel(_text) ? 0 : LABEL_HELPER_POINT.y);
    return setSizeInternal(width, height, false);
}

// Replaces the sizes used for measuring with the final ones, then validates so the renderer is up
// to date within this draw.
void Label::layout() {
    core::UIControl& renderer = rendererControl();
    renderer.setWidth(actualWidth);
    renderer.setHeight(actualHeight);
    renderer.validate();
}

core::UIControl& Label::rendererControl() const {
    return *mTextRendererControl;
}

} // namespace ui::controls

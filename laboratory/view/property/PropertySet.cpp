/*
 * Builds a panel of two pages on one sliding sheet: a stepper of ready ratings, and an editor with
 * one or two number fields. A value from either page ends in applyValues, which hands it to the
 * apparatus, refreshes the repair caption, announces the change and rewrites the fields; the
 * editor first rewrites the stepper's current entry and the apparatus's list to match. The
 * apparatus is held weakly and looked up anew by each handler that needs it, so it must be set
 * before the panel is of use. Listeners on the stage and the fields last from the panel's arrival
 * on the stage to its removal.
 */
#include "laboratory/view/property/PropertySet.h"

#include "laboratory/view/property/BubblePointer.h"
#include "laboratory/view/property/BurntRepair.h"
#include "laboratory/view/property/CaptionRow.h"
#include "laboratory/view/property/StringicStepper.h"
#include "laboratory/view/property/TouchBeganOutside.h"
#include "platform/Trace.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Object.h"
#include "platform/lang/RegExp.h"
#include "platform/lang/StringRegex.h"
#include "platform/lang/Utf16.h"
#include "platform/media/Sound.h"
#include "platform/text/TextFormat.h"
#include "platform/utils/Timing.h"
#include "scene/display/Image.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "scene/textures/Texture.h"
#include "shell/AppStr.h"
#include "shell/SoundStr.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/Notifier.h"
#include "tween/FullTween.h"
#include "ui/controls/Button.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/text/TextFieldTextEditor.h"

#include <cmath>

namespace laboratory::view::property {

using equipment::EquipmentShell;
using equipment::EquipmentShellPtr;
using platform::lang::Function;
using platform::lang::Value;

namespace {

constexpr double TEXT_BUTTON_Y = 50;
constexpr double CAPTION_SIZE = 40;
constexpr double CAPTION_MARGIN = 50;
constexpr double CAPTION_GAP = 24;
// Above the apparatus the dot row hangs below the value: the strip stands
// high enough that the dots keep clear of the bubble's lower edge.
constexpr double STEPPER_Y = 98;
constexpr double FIELD_Y = 130;
// One field runs from 466 to 716, with its unit at 726, ten further on.
constexpr double ONE_FIELD_X = 466;
// Two fields share the same stretch: the first runs from 436 to 547 with its unit at 557, the
// second from 436 + 111 + 70 = 617 to 728 with its unit at 738.
constexpr double TWO_FIELDS_X = 436;
constexpr double SECOND_FIELD_X = 617;
constexpr double WIDE_FIELD = 250;
constexpr double NARROW_FIELD = 111;

// okBtnClick looks for numbers in this form inside a label, so it must match the way the labels
// write them.
std::string numberText(double n) {
    return platform::lang::NumberFormat::toString(n);
}

// A field's text as a number: empty reads as 0 and a lone "." as not-a-number,
// and the apparatus refuses both.
double fieldNumber(const std::string& text) {
    return Value(text).toNumber();
}

// The look of a field whose value the apparatus refused.
constexpr uint32_t WRONG_FIELD_COLOR = 0x7A1F1F;

std::vector<double> numbersOf(const Value& values) {
    std::vector<double> out;
    // Anything but an array reads as no numbers, and callers take the empty list as nothing to
    // show.
    if (!values.isArray()) return out;
    for (const Value& v : values.asArray()->items())
        out.push_back(v.toNumber());
    return out;
}

// The text of a label up to (without) character `end` counted from the end, as
// one character: the units after the values ("W" of "0.75W,2.5V").
std::string unitBefore(const std::string& text, size_t position) {
    // Positions count UTF-16 units, not bytes: a unit such as "Ω" is one of them but two bytes in
    // UTF-8, and cutting by bytes would split it.
    const std::u16string units = platform::lang::Utf16::toUtf16(text);
    if (position >= units.size()) return "";
    return platform::lang::Utf16::toUtf8(units.substr(position, 1));
}

} // namespace

PropertySet::PropertySet() {
    bg = getImage("textureAtlas1", "tool_set_pop (2)");
    setPivotX(230);
    setPivotY(225);
    addChild(bg);
    pointer = std::make_unique<BubblePointer>(getImage("textureAtlas1", "tool_set_pop_pointer"), bg->width(),
                                              bg->height(), BUBBLE_EDGE_Y);
    addChild(pointer->image);
    propertyOverlay0 = std::make_shared<scene::display::Sprite>();
    // The clip sits on the outer sprite, which stands still while the sheet inside it slides. On
    // the sheet itself it would travel along and never bring the other page into view.
    const platform::geom::Rectangle window(36, 0, 380, bg->height());
    propertyOverlay0->setClipRect(&window);
    addChild(propertyOverlay0);
    propertyOverlay = std::make_shared<scene::display::Sprite>();
    propertyOverlay0->addChild(propertyOverlay);

    delBtn = textButton("delete", 0xFF0000);
    repairBtn = textButton("repair");
    repairBtn->setVisible(false);
    editBtn = textButton("editor");
    okBtn = textButton("ok");
    cancelBtn = textButton("cancel");
    layoutCaptions();
    for (const auto& label : {repairBtn, editBtn, cancelBtn})
        placeOnCreation(label);

    stepper = std::make_shared<StringicStepper>();
    stepper->setX((bg->width() - StringicStepper::WIDTH) / 2);
    stepper->setY(STEPPER_Y);
    propertyOverlay->addChild(stepper);
    auto arrow = [this](const char* region) {
        auto button = std::make_shared<ui::controls::Button>();
        button->setDefaultSkin(getImage("textureAtlas1", region));
        button->setY(STEPPER_Y);
        propertyOverlay->addChild(button);
        return button;
    };
    leftBtn = arrow("propertySetLeftArrow");
    // Set back by its own width, so the arrow ends where the stepper begins.
    leftBtn->setX(stepper->x() - getTexture("textureAtlas1", "propertySetLeftArrow")->width());
    rightBtn = arrow("propertySetRightArrow");
    rightBtn->setX(stepper->x() + StringicStepper::WIDTH);

    textInput1 = numberField();
    textInput1->setX(ONE_FIELD_X);
    textInput2 = numberField();
    textInput2->setWidth(NARROW_FIELD);
    textInput2->setX(SECOND_FIELD_X);
    // Hidden until setCurrentEquipmentShell meets a rating that is not a single number.
    textInput2->setVisible(false);
    mFieldSkin = textInput1->backgroundSkin();
    mWrongSkin = Value(std::make_shared<scene::display::Quad>(WIDE_FIELD, 50, WRONG_FIELD_COLOR));
    auto unit = [this](double x, bool visible) {
        auto label = std::make_shared<shell::base::ZvLabel>();
        label->setSize(45);
        label->setX(x);
        label->setY(FIELD_Y);
        label->setVisible(visible);
        propertyOverlay->addChild(label);
        return label;
    };
    label1 = unit(ONE_FIELD_X + WIDE_FIELD + 10, true);
    label2 = unit(738, false);
    repairSound = getSound(shell::SoundStr::XIU_FU);
    initListener();
}

PropertySet::~PropertySet() {
    if (mMarkerTimer) platform::utils::clearTimeout(mMarkerTimer);
    // Stops a slide still under way, which would otherwise go on moving the sheet.
    killTween();
}

platform::lang::ClassInfo& PropertySet::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.property::PropertySet",
                                          &shell::base::BaseSprite::staticClassInfo());
    return info;
}

void PropertySet::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<PropertySet>(); });
}

// Called through the factory in numberField, which gives each field an editor of its own.
std::shared_ptr<ui::core::ITextEditor> PropertySet::getEditor() {
    auto editor = std::make_shared<ui::controls::text::TextFieldTextEditor>();
    editor->setTextFormat(
        std::make_shared<platform::text::TextFormat>(shell::AppStr::NOTE_FONT_NAME, 30.0, FIELD_COLOR));
    editor->setMultiline(false);
    editor->setWordWrap(true);
    return editor;
}

// The label joins the sliding sheet, not the panel, so it is clipped by the window and moves with
// its page.
std::shared_ptr<shell::base::ZvLabel> PropertySet::textButton(const char* key, uint32_t color) {
    auto label = std::make_shared<shell::base::ZvLabel>();
    label->setText(getLocaleString(key));
    label->setColor(color);
    label->setSize(static_cast<uint32_t>(CAPTION_SIZE));
    label->setY(TEXT_BUTTON_Y);
    // Hit over the whole rectangle, not only where the glyphs are.
    label->setIsQuickHitAreaEnabled(true);
    propertyOverlay->addChild(label);
    return label;
}

void PropertySet::layoutCaptions() {
    const double w = bg->width();
    // Delete left, edit right, repair (while shown) between them; OK and
    // cancel the same on the editor page, which the window shows 376 further on.
    CaptionRow::layout({delBtn, repairBtn, editBtn}, CAPTION_MARGIN, w - CAPTION_MARGIN, CAPTION_SIZE,
                       CAPTION_GAP);
    // These edges are the first row's moved 380 to the right: 50 becomes 430 and w - 50 becomes w
    // + 330.
    CaptionRow::layout({okBtn, cancelBtn}, 430, w + 330, CAPTION_SIZE, CAPTION_GAP);
}

void PropertySet::setRepairShown(bool shown) {
    // An unchanged state needs no new layout, since only visible captions take room.
    if (repairBtn->visible() == shown) return;
    repairBtn->setVisible(shown);
    layoutCaptions();
}

void PropertySet::placeOnCreation(const std::shared_ptr<shell::base::ZvLabel>& label) {
    // Held weakly because the label keeps this listener: a strong pointer would make the label own
    // itself. `life` guards the bare `this` in the same callback.
    std::weak_ptr<shell::base::ZvLabel> weak = label;
    label->addEventListener("creationComplete",
                            Function::make(0, [this, weak, life = std::weak_ptr<void>(lifeToken())](auto) {
                                auto l = weak.lock();
                                if (life.expired() || !l) return Value();
                                layoutCaptions();
                                return Value();
                            }));
}

std::shared_ptr<ui::controls::TextInput> PropertySet::numberField() {
    auto field = std::make_shared<ui::controls::TextInput>();
    // A darker well with a light edge: a box of the panel's own colour would
    // not show where to type.
    auto box =
        std::make_shared<shell::base::BaseScale9Image>(getTexture("textureAtlas1", "property_field"), 1);
    box->setWidth(WIDE_FIELD);
    box->setHeight(50);
    field->setBackgroundSkin(Value(std::static_pointer_cast<scene::display::DisplayObject>(box)));
    // Neither a sign nor an exponent can be typed, so an entry is made of digits and points, at
    // most five characters: "99999" or "0.001", for example.
    field->setRestrict(std::string("0-9."));
    field->setMaxChars(5);
    field->setPaddingLeft(FIELD_PADDING);
    field->setPaddingRight(FIELD_PADDING);
    field->setTextEditorFactory(Function::make(
        0, [](auto) { return Value(std::dynamic_pointer_cast<platform::lang::NativeObject>(getEditor())); }));
    field->setWidth(textInputW);
    field->setHeight(50);
    field->setY(FIELD_Y);
    propertyOverlay->addChild(field);
    return field;
}

void PropertySet::initListener() {
    // One listener serves all five captions; thisTouch tells them apart by the event's target.
    addEventListener("touch", Function::bind(this, &PropertySet::thisTouch));
    leftBtn->addEventListener("triggered", Function::bind(this, &PropertySet::leftClickHandler));
    rightBtn->addEventListener("triggered", Function::bind(this, &PropertySet::rightClickHandler));
    stepper->addEventListener("change", Function::bind(this, &PropertySet::stepperChangeHandler));
    addEventListener("addedToStage", Function::bind(this, &PropertySet::addToStageHandler));
}

// Null both when the apparatus is gone and when it has lost its child, so callers need a single
// test.
EquipmentShellPtr PropertySet::shell() const {
    EquipmentShellPtr shell = _currentEquipmentShell.lock();
    return shell && shell->child() ? shell : nullptr;
}

Value PropertySet::currentEquipmentShell() const {
    EquipmentShellPtr s = shell();
    return s ? Value(s) : Value::null();
}

// Fills both pages for an apparatus. Null just clears the target and returns, leaving the stepper
// and the fields as they were.
void PropertySet::setCurrentEquipmentShell(const Value& value) {
    EquipmentShellPtr s = value.asNative<EquipmentShell>();
    _currentEquipmentShell = s;
    if (!s) return;
    checkIsDamage();
    // Neither pointer ordered before the other means that both share one owner, so this is the
    // apparatus shown last. The stepper then keeps its list and its chosen entry; for another
    // apparatus it loads a new list.
    const bool same = !s.owner_before(_prewEquipmentShell) && !_prewEquipmentShell.owner_before(s) &&
                      !_prewEquipmentShell.expired();
    if (!same) stepper->setDataProvide(s->numerical());
    showWrong(*textInput1, false);
    showWrong(*textInput2, false);
    const auto& item = stepper->itemZvLabel;
    if (item) {
        const std::string text = item->text().value_or("");
        const std::vector<double> values = numbersOf(item->data);
        const size_t length = platform::lang::Utf16::length(text);
        // The chosen entry decides the editor's layout: one number gives one wide field, any other
        // count two narrow ones. An empty list also takes the second branch and leaves the texts
        // of the fields alone.
        if (values.size() == 1) {
            textInputW = WIDE_FIELD;
            textInput2->setVisible(false);
            label2->setVisible(false);
            textInput1->setWidth(WIDE_FIELD);
            textInput1->setX(ONE_FIELD_X);
            textInput1->setText(numberText(values[0]));
            label1->setX(ONE_FIELD_X + WIDE_FIELD + 10);
            // The last character is the unit: for "2.5V" the length is 4 and position 3 holds "V".
            label1->setText(length ? unitBefore(text, length - 1) : "");
        } else {
            textInputW = NARROW_FIELD;
            textInput2->setVisible(true);
            label2->setVisible(true);
            textInput1->setWidth(NARROW_FIELD);
            textInput2->setWidth(NARROW_FIELD);
            textInput1->setX(TWO_FIELDS_X);
            textInput2->setX(TWO_FIELDS_X + NARROW_FIELD + 70);
            if (!values.empty()) textInput1->setText(numberText(values[0]));
            if (values.size() > 1) textInput2->setText(numberText(values[1]));
            const std::u16string units = platform::lang::Utf16::toUtf16(text);
            // In "0.75W,2.5V" the comma is at 5, so the first unit is "W" at 4 and the second "V"
            // at 9. Without a comma the last two characters serve: "2.5VA" gives "V" and "A".
            const size_t comma = units.find(u',');
            label1->setX(TWO_FIELDS_X + NARROW_FIELD + 10);
            label1->setText(comma != std::u16string::npos && comma > 0
                                ? unitBefore(text, comma - 1)
                                : (length > 1 ? unitBefore(text, length - 2) : ""));
            label2->setX(738);
            label2->setText(length ? unitBefore(text, length - 1) : "");
        }
    }
    // Stored last, since the comparison above needs the previous one.
    _prewEquipmentShell = s;
}

double PropertySet::bgW() {
    return bg->width();
}

double PropertySet::bgH() {
    return bg->height();
}

// Moves the rows of both pages, though one is in view, because sliding the sheet does not place
// anything anew. The body is flipped by a negative scale and its y set to the height, so that it
// covers the same area.
void PropertySet::direction(bool boo) {
    const double h = bg->height();
    bg->setScaleY(boo ? 1 : -1);
    bg->setY(boo ? 0 : h);
    const double buttonsY = boo ? TEXT_BUTTON_Y : h - 90;
    for (const auto& label : {delBtn, editBtn, repairBtn, okBtn, cancelBtn})
        label->setY(buttonsY);
    const double stepperY = boo ? STEPPER_Y : 70;
    stepper->setY(stepperY);
    leftBtn->setY(stepperY);
    rightBtn->setY(stepperY);
    const double fieldY = boo ? FIELD_Y : 80;
    textInput1->setY(fieldY);
    textInput2->setY(fieldY);
    label1->setY(fieldY);
    label2->setY(fieldY);
    stepper->direction(boo);
    pointer->direction(boo);
}

void PropertySet::pointAt(double x) {
    pointer->pointAt(x);
}

void PropertySet::killTween() {
    if (!tween) return;
    tween->kill();
    tween.reset();
}

// Goes by the damage flag alone; checkMarker later goes by the marker where there is one.
void PropertySet::checkIsDamage() {
    EquipmentShellPtr s = shell();
    setRepairShown(s && s->isDamage());
}

void PropertySet::stepperChangeHandler(const scene::events::EventPtr& e) {
    applyValues(e ? e->data() : Value());
}

// The one way for a new value into the apparatus. The order matters: the apparatus takes the value
// first, so that the damage read next and the listeners of the message see its new state.
void PropertySet::applyValues(const Value& values) {
    EquipmentShellPtr s = shell();
    if (!s) return;
    s->deassignData(values);
    checkIsDamage();
    shell::mvc::Notifier().sendNotification(shell::AppStr::EQUIPMENT_PROPERTY_CHANGE, Value(s));
    updateTextInput(numbersOf(values));
}

// A text written here comes from the apparatus or was accepted by it, so a mark left from an
// earlier refusal goes.
void PropertySet::updateTextInput(const std::vector<double>& values) {
    showWrong(*textInput1, false);
    showWrong(*textInput2, false);
    textInput1->setText(values.empty() ? std::string() : numberText(values[0]));
    // A visible second field without a second number is emptied, so no old value stays in it.
    if (textInput2->visible()) textInput2->setText(values.size() > 1 ? numberText(values[1]) : std::string());
}

// The arrows only move the stepper; a change it reports comes back through stepperChangeHandler.
void PropertySet::leftClickHandler(const scene::events::EventPtr&) {
    platform::trace("stepper.prev()");
    stepper->prev();
}

void PropertySet::rightClickHandler(const scene::events::EventPtr&) {
    platform::trace("stepper.next()");
    stepper->next();
}

// Slides the sheet to x = `n`: 0 shows the stepper's page, EDITOR_PAGE_X the editor's. A slide
// under way is ended first, so that two never pull the sheet at once.
void PropertySet::tweenFun(double n) {
    killTween();
    auto vars = platform::lang::Object::make({{"x", n}});
    tween = tween::FullTween::to(Value(propertyOverlay), 0.5, Value(vars));
    // The goal is recorded on the apparatus, not the x of the moment, so the record is right even
    // if the slide is cut short.
    if (EquipmentShellPtr s = shell()) s->panelState().propertyOverlayX = n;
}

void PropertySet::editBtnClick() {
    tweenFun(EDITOR_PAGE_X);
    EquipmentShellPtr s = shell();
    if (!s) return;
    // Read from the apparatus, not from the stepper's label, so the editor opens on the value in
    // force.
    const std::vector<double> values = numbersOf(s->deassignData());
    if (values.empty()) return;
    s->panelState().textInput1Text = numberText(values[0]);
    // With two numbers this empties the second field for a moment, and the call below fills it.
    updateTextInput({values[0]});
    if (values.size() > 1) {
        s->panelState().textInput2Text = numberText(values[1]);
        updateTextInput({values[0], values[1]});
    }
}

void PropertySet::textInputCHANGE(const scene::events::EventPtr& e) {
    auto* field = e ? dynamic_cast<ui::controls::TextInput*>(e->currentTarget().get()) : nullptr;
    if (!field) return;
    showWrong(*field, false);
    // Once the text holds a point, no other can be typed: "2." may become "2.5" but not "2..".
    // Deleting the point allows it again.
    field->setRestrict(std::string(field->text().find('.') != std::string::npos ? "0-9" : "0-9."));
}

// Checks the fields, then brings the label, the stepper's entry, the apparatus's list and at last
// the apparatus itself to the new value. A refused value returns before any of these is touched.
void PropertySet::okBtnClick() {
    EquipmentShellPtr s = shell();
    if (!s) return;
    const double v = fieldNumber(textInput1->text());
    // Read even while the second field is hidden, but `two` keeps it out of the values then.
    const double u = fieldNumber(textInput2->text());
    const bool two = textInput2->visible();
    auto values = platform::lang::Array::make({Value(v)});
    if (two) values->push(Value(u));
    // The apparatus's own rule, the one its restore keeps to: a rating it
    // would not read back is not taken, and the editor stays open on it.
    if (!s->acceptsRating(Value(values))) {
        // Finds which field to blame: with "0" and "2.5" the first fails and the second passes, so
        // the first alone is marked.
        auto magnitude = [](double n) { return std::isfinite(n) && n > 0; };
        const bool firstWrong = !magnitude(v);
        const bool secondWrong = two && !magnitude(u);
        // Values fine one by one but refused together mark every field.
        const bool together = !firstWrong && !secondWrong;
        showWrong(*textInput1, firstWrong || together);
        showWrong(*textInput2, two && (secondWrong || together));
        return;
    }
    tweenFun(0);
    // The old numbers are needed to find their places in the label, so they are read before
    // applyValues overwrites them.
    const std::vector<double> old = numbersOf(s->deassignData());
    const auto& item = stepper->itemZvLabel;
    if (!item) return;
    std::string text = item->text().value_or("");
    // Swaps the numbers and keeps the units. With 0.75 and 2.5 replaced by 1 and 3, "0.75W,2.5V"
    // becomes "1W,2.5V" here and "1W,3V" below.
    if (!old.empty()) text = platform::lang::replace(text, numberText(old[0]), numberText(v));
    if (two) {
        const std::string second = old.size() > 1 ? numberText(old[1]) : std::string("undefined");
        // Searched from the end, because the first number may read the same: in "2.5W,2.5V" the
        // second one starts at 5, while a search from the front would stop at 0.
        const size_t found = text.rfind(second);
        const size_t p = found == std::string::npos ? 0 : found;
        // Matches a last character that is neither a digit nor a plus sign, that is, the closing
        // unit.
        platform::lang::RegExp unitAtEnd("[^\\d+]$", "sxgim");
        // The result counts UTF-16 units while substr counts bytes, hence the conversion by
        // byteOffset.
        const int32_t s16 = platform::lang::search(text, unitAtEnd);
        const std::string rest =
            s16 < 0 ? text : text.substr(platform::lang::Utf16::byteOffset(text, static_cast<size_t>(s16)));
        text = text.substr(0, p) + numberText(u) + rest;
    }
    auto record = platform::lang::Object::make({{"label", text}, {"data", Value(values)}});
    // Kept before item->o changes: the loop below finds the stepper's entry by this old record.
    const Value old_o = item->o;
    item->showOption(text);
    item->data = Value(values);
    item->o = Value(record);
    // The apparatus's own list changes too, so a stepper that later loads it through numerical()
    // offers the edited rating.
    s->setNumericalItem(item->inArrayIndex, Value(record));
    for (auto& entry : stepper->dataProvide)
        if (entry.strictEquals(old_o)) entry = Value(record);
    // Comes last, so that whoever hears the message finds the label and both lists already
    // updated.
    applyValues(Value(values));
}

void PropertySet::showWrong(ui::controls::TextInput& field, bool wrong) {
    if (fieldShowsWrong(field) == wrong) return;
    field.setBackgroundSkin(wrong ? mWrongSkin : mFieldSkin);
}

// The skin itself is the state; there is no separate flag that could disagree with it.
bool PropertySet::fieldShowsWrong(const ui::controls::TextInput& field) const {
    return field.backgroundSkin().strictEquals(mWrongSkin);
}

// The typed text is left in the fields; editBtnClick writes the apparatus's values over it.
void PropertySet::cancelBtnClick() {
    tweenFun(0);
}

void PropertySet::repairBtnClick() {
    EquipmentShellPtr s = shell();
    if (!s) {
        // With no apparatus to mend, the tap still sounds.
        if (shell::AppStr::VOLUME == 1 && repairSound) repairSound->play(0, 0);
        return;
    }
    // The rating on the stepper is set before the repair, so the damage answered afterwards is
    // judged with it.
    if (stepper->itemZvLabel) s->deassignData(stepper->itemZvLabel->data);
    if (!BurntRepair::repair(s, repairSound)) setRepairShown(false);
}

void PropertySet::delClick() {
    if (shell::AppStr::VOLUME == 1)
        if (auto sound = getSound(shell::SoundStr::DELETE_SOUND)) sound->play(0, 0);
    // Locked directly and not through shell(), so an apparatus that has lost its child is still
    // named in the message.
    EquipmentShellPtr s = _currentEquipmentShell.lock();
    shell::mvc::Facade::getInstance()->sendNotification(shell::AppStr::DEL_ONE_EQUIPMENT,
                                                        s ? Value(s) : Value::null());
    // Cleared after the message has gone out with the apparatus.
    setCurrentEquipmentShell(Value::null());
    removeFromParent();
}

void PropertySet::thisTouch(const scene::events::EventPtr& e) {
    auto* event = dynamic_cast<scene::events::TouchEvent*>(e.get());
    if (!event || !event->getTouch(this, scene::events::TouchPhase::ENDED)) return;
    auto* target = event->target().get();
    // Matched by identity: a touch that ends elsewhere on the panel, such as on its body, fits
    // none of these and does nothing.
    if (target == delBtn.get())
        delClick();
    else if (target == editBtn.get())
        editBtnClick();
    else if (target == repairBtn.get())
        repairBtnClick();
    else if (target == okBtn.get())
        okBtnClick();
    else if (target == cancelBtn.get())
        cancelBtnClick();
}

// Each listener added here has its removal in removeStageHandler, so that showing the panel again
// does not double them. The stage is remembered for that purpose, weakly.
void PropertySet::addToStageHandler(const scene::events::EventPtr&) {
    auto stage = std::dynamic_pointer_cast<scene::display::Stage>(
        this->stage() ? this->stage()->shared_from_this() : nullptr);
    mStage = stage;
    if (stage) stage->addEventListener("touch", Function::bind(this, &PropertySet::stageTouchHandler));
    addEventListener("removedFromStage", Function::bind(this, &PropertySet::removeStageHandler));
    textInput1->addEventListener("change", Function::bind(this, &PropertySet::textInputCHANGE));
    textInput2->addEventListener("change", Function::bind(this, &PropertySet::textInputCHANGE));
    BurntRepair::checkSoon(mMarkerTimer, lifeToken(), [this] { checkMarker(); });
}

void PropertySet::checkMarker() {
    EquipmentShellPtr s = shell();
    if (!s) return;
    // No answer means no marker, and the caption stays as the damage flag set it. A marker not on
    // display hides repair even if the flag had shown it.
    if (const auto shown = BurntRepair::markerShown(*s)) setRepairShown(*shown);
}

void PropertySet::stageTouchHandler(const scene::events::EventPtr& e) {
    // Leaving the parent is all it takes to close: removeStageHandler then takes the listeners
    // off.
    if (touchBeganOutside(*this, e, mStage.lock().get())) removeFromParent();
}

// The target stays set here, unlike in MinPropertySet. A marker check still pending may therefore
// run off the stage, where it touches the repair caption and the row's layout alone.
void PropertySet::removeStageHandler(const scene::events::EventPtr&) {
    if (auto stage = mStage.lock())
        stage->removeEventListener("touch", Function::bind(this, &PropertySet::stageTouchHandler));
    removeEventListener("removedFromStage", Function::bind(this, &PropertySet::removeStageHandler));
    textInput1->removeEventListener("change", Function::bind(this, &PropertySet::textInputCHANGE));
    textInput2->removeEventListener("change", Function::bind(this, &PropertySet::textInputCHANGE));
}

} // namespace laboratory::view::property

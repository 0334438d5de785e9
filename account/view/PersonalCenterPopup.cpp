/*
 * Shows the user's profile and lets it be edited. initialize runs giveSkin, positionCoordinates,
 * addChilds and addEventListeners in that order, since the later steps use the controls and sizes
 * that giveSkin creates. UserData is the shared source that is read here: knockDoor copies it into
 * the controls, and save sends the edited values out as a notification instead of writing them
 * back. The change handlers of the two selectors record the choice and report it to analytics.
 * Leaving the stage blanks the texts until knockDoor fills them again.
 */
#include "account/view/PersonalCenterPopup.h"

#include "model/data/UserData.h"
#include "model/utils/AnalyticsEvent.h"
#include "platform/Trace.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/text/TextFormat.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/events/Event.h"
#include "scene/text/TextField.h"
#include "scene/textures/Texture.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"
#include "shell/mvc/Notifier.h"
#include "shell/view/PixelMaskDisplayObject.h"
#include "ui/controls/Button.h"
#include "ui/controls/Radio.h"
#include "ui/controls/TabBar.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/ToggleButton.h"
#include "ui/controls/text/TextFieldTextEditor.h"
#include "ui/controls/text/TextFieldTextRenderer.h"
#include "ui/core/ToggleGroup.h"
#include "ui/data/ListCollection.h"

namespace account::view {

using model::data::UserData;
using model::utils::AnalyticsEvent;
using platform::lang::Function;
using platform::lang::Object;
using platform::lang::Value;
using shell::TextureStr;

namespace {

// Needs no popup, so listeners that capture nothing, such as that of the group button, can send
// through it too.
void notify(const std::string& name, Value body = Value::null()) {
    std::make_shared<shell::mvc::Notifier>()->sendNotification(name, std::move(body));
}

// Only size and colour are set; no alignment is passed, so the format's default applies.
std::shared_ptr<platform::text::TextFormat> centreFormat(double size, uint32_t colour) {
    return std::make_shared<platform::text::TextFormat>("", size, colour);
}

// Makes a new renderer on each call, because the factories that use it serve several controls and
// a display object can sit in only one parent.
Value textRenderer(const std::shared_ptr<platform::text::TextFormat>& format) {
    auto renderer = std::make_shared<ui::controls::text::TextFieldTextRenderer>();
    renderer->setTextFormat(format);
    return Value(renderer);
}

} // namespace

platform::lang::ClassInfo& PersonalCenterPopup::staticClassInfo() {
    // Created once, on the first call; asking for the parent's info here makes sure that one is
    // built before it is linked.
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::PersonalCenterPopup",
                                          &PopupViewAbstract::staticClassInfo());
    return info;
}

void PersonalCenterPopup::initialize() {
    // Both objects exist before the base initialization starts. giveSkin then sets the button's
    // skin, and knockDoor later puts the masked picture into it.
    headButton = std::make_shared<ui::controls::Button>();
    pixelMaskDisplayObject = std::make_shared<shell::view::PixelMaskDisplayObject>(-1, true);
    PopupViewAbstract::initialize();
    setTitleTextFieldText(getLocaleString("personal_center"));
    setRightButtonLabel(getLocaleString("close"));
    // The button labelled close is the one that saves; the popup creates no separate save button.
    rightButtonTriggeredCallback = [this] { save(); };
    giveSkin();
    positionCoordinates();
    addChilds();
    addEventListeners();
    // Hidden but still created, so the layout and the child list need no special case for English.
    if (shell::Locale::TYPE == shell::Locale::EN_US) joinGroupButton->setVisible(false);
    // Requested last, when the controls exist, because knockDoor writes the user's data into them
    // without checking for null.
    notify(shell::AppStr::GET_USER_DATA_COMMAND);
}

// Falls back from the nickname to the username, and to an empty string when neither is set. An
// empty nickname counts as missing.
std::string PersonalCenterPopup::getNickName() const {
    const auto user = UserData::getInstance();
    if (user->nickname() && !user->nickname()->empty()) return *user->nickname();
    return user->username().value_or("");
}

// Joins group and rank with a space. A missing part becomes empty text, so a group without a rank
// still ends in that space.
std::string PersonalCenterPopup::levelText() const {
    const auto user = UserData::getInstance();
    if (shell::Locale::language == 2)
        return user->groupname_en().value_or("") + " " + user->rank_en().value_or("");
    return user->groupname().value_or("") + " " + user->rank().value_or("");
}

void PersonalCenterPopup::giveSkin() {
    const auto user = UserData::getInstance();
    // The mask is never added as a child here; knockDoor uses it to cut the user's picture to
    // shape and takes the picture's width from it.
    headerMask = getImage(TextureStr::TEXTURE_ATLAS1, "head_mask");
    headerMan = getImage(TextureStr::TEXTURE_ATLAS1, "header_man");
    headerLady = getImage(TextureStr::TEXTURE_ATLAS1, "header_lady");
    headButton->setDefaultSkin(user->gender() == 1 ? headerMan : headerLady);

    nicknameTextInput = createrTextInput2(getNickName());
    accountTextField = createrTextField(getLocaleString("account") + "：");
    accountContentTextField = createrTextField(user->username().value_or(""));
    levelTextField = createrTextField(getLocaleString("grade") + "：");
    levelContentTextField = createrTextField(levelText());
    genderTextField = createrTextField(getLocaleString("gender") + "：");
    genderRadioSprite = genderRadio();
    schoolTextField = createrTextField(getLocaleString("school") + "：");
    schoolTextInput = createrTextInput(user->schoolname().value_or(""));
    professionalTextField = createrTextField(getLocaleString("profession") + "：");
    professionalRadioSprite = professionalRadio();

    joinGroupButton = std::make_shared<shell::base::BaseButton>();
    joinGroupButton->setDefaultSkin(getImage(TextureStr::TEXTURE_ATLAS1, "join_the_QQ_group"));
    joinGroupButton->addEventListener(scene::events::Event::TRIGGERED, Function::make(0, [](auto) {
                                          platform::trace("加入我们吧");
                                          notify(shell::AppStr::JOIN_QQ_GROUP);
                                          return Value();
                                      }));
}

void PersonalCenterPopup::positionCoordinates() {
    const double W = bgW, H = bgH, T = titleBgHeight, w = textInputWidth, h = textInputHeight;
    // The gap between rows grows with the popup's height: a height of 978 gives about 40.
    const double g = H / 24.450048828125;
    // Left edge of the value column, which is centred in the popup: with W 900 and w 500 it is
    // 200.
    const double c = W / 2 - w / 2;
    const double s = headButton->defaultSkin()->height();
    const double sw = headButton->defaultSkin()->width();
    // Top margin that centres the block of five rows, the gaps, the head and an extra 50 below the
    // title. With H 978, T 78, h 50, g 40 and s 120 the free half is 450 and the half block 310,
    // so m is 140.
    const double m = (H - T) / 2 - (5 * h + 4 * g + s + g + 50) / 2;

    // The head ends exactly where the value column begins, directly left of the nickname input,
    // which makeInput has already placed at that x.
    headButton->setX(c - sw);
    headButton->setY(T + m - 50);
    nicknameTextInput->setY(headButton->y() + s / 2 - h / 2);

    // Puts a label and its value on one line, with the label's text ending one gap before the
    // column: c 200, text 80 wide and g 40 give x 80. The text bounds are used because the field
    // itself is wider than its text.
    auto row = [&](const std::shared_ptr<scene::text::TextField>& label,
                   const scene::display::DisplayObjectPtr& value, double y) {
        label->setX(c - label->textBounds().width - g);
        label->setY(y);
        value->setX(c);
        value->setY(y);
    };
    // Adds back the 50 by which the head was raised, so only the head moves up and not the rows.
    // With the numbers above the head is at y 168 and this row at 378.
    const double accountY = headButton->y() + s + g + 50;
    row(accountTextField, accountContentTextField, accountY);
    // Steps by the height of the text and not of its field, so the gap is measured from the
    // visible line.
    const double levelY = accountY + accountContentTextField->textBounds().height + g;
    row(levelTextField, levelContentTextField, levelY);
    const double genderY = levelY + levelContentTextField->textBounds().height + g;
    row(genderTextField, genderRadioSprite, genderY);
    const double schoolY = genderY + genderRadioSprite->height() + g;
    row(schoolTextField, schoolTextInput, schoolY);
    const double professionY = schoolY + h + g;
    row(professionalTextField, professionalRadioSprite, professionY);

    // The line on which the middle of the group button lies, not its top. The skin supplies the
    // sizes, as the button itself has not been added to the popup yet.
    const double centreLine = professionY + professionalRadioSprite->height() + g + 20;
    joinGroupButton->setX(W / 2 - joinGroupButton->defaultSkin()->width() / 2);
    joinGroupButton->setY(centreLine - joinGroupButton->defaultSkin()->height() / 2);
}

void PersonalCenterPopup::addChilds() {
    // The order is also the drawing order, later children lying on top. The list type is spelled
    // out because the members are pointers to different classes and no common type could be
    // deduced.
    for (const scene::display::DisplayObjectPtr& child :
         std::initializer_list<scene::display::DisplayObjectPtr>{
             headButton, nicknameTextInput, accountTextField, accountContentTextField, levelTextField,
             levelContentTextField, genderTextField, genderRadioSprite, schoolTextField, schoolTextInput,
             professionalTextField, professionalRadioSprite, joinGroupButton})
        addChild(child);
}

void PersonalCenterPopup::addEventListeners() {
    // Reports that the field was entered, whether or not its text is changed afterwards.
    nicknameTextInput->addEventListener("focusIn", Function::make(0, [this](auto) {
                                            sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC_USER_BY_NICKNAME);
                                            return Value();
                                        }));
    schoolTextInput->addEventListener("focusIn", Function::make(0, [this](auto) {
                                          sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC_USER_BY_SCHOOL);
                                          return Value();
                                      }));
    // Captures a plain this, because the listener belongs to the popup itself; a shared pointer in
    // it would keep the popup alive for as long as the listener is registered.
    addEventListener(scene::events::Event::REMOVED_FROM_STAGE, Function::make(0, [this](auto) {
                         removedFromStage();
                         return Value();
                     }));
}

std::shared_ptr<scene::text::TextField> PersonalCenterPopup::createrTextField(const std::string& text) {
    auto field = std::make_shared<scene::text::TextField>(static_cast<int32_t>(bgW / 2.5),
                                                          static_cast<int32_t>(textInputHeight), text, "", 30,
                                                          0x000000, false);
    // With the text starting at the top left corner, positionCoordinates can treat x and y as the
    // place of the text itself.
    field->setHAlign("left");
    field->setVAlign("top");
    return field;
}

// Shared builder for both inputs, which differ in padding, length limit and text colour.
std::shared_ptr<ui::controls::TextInput> PersonalCenterPopup::makeInput(const std::string& text,
                                                                        double padding, int32_t maxChars,
                                                                        uint32_t editorColour) {
    auto input = std::make_shared<ui::controls::TextInput>();
    input->setPaddingLeft(padding);
    input->setPaddingRight(padding);
    input->setPaddingTop(5);
    input->setMaxChars(maxChars);
    // The colour is captured by value, since the factory can be called after this method has
    // returned.
    input->setTextEditorFactory(Function::make(0, [editorColour](auto) {
        auto editor = std::make_shared<ui::controls::text::TextFieldTextEditor>();
        editor->setTextFormat(std::make_shared<platform::text::TextFormat>(std::nullopt, 30.0, editorColour));
        editor->setEmbedFonts(false);
        return Value(editor);
    }));
    input->setPromptFactory(Function::make(0, [](auto) { return textRenderer(centreFormat(25, 0x808080)); }));
    // The transparent quad gives the input its size without drawing a box; the size passed here is
    // replaced by the shared input size below.
    auto skin = std::make_shared<scene::display::Quad>(600, 1, 0x000000);
    skin->setAlpha(0);
    skin->setWidth(textInputWidth);
    skin->setHeight(textInputHeight);
    input->setBackgroundSkin(Value(std::static_pointer_cast<scene::display::DisplayObject>(skin)));
    input->setWidth(skin->width());
    input->setHeight(50);
    // Gives the same x as the value column in positionCoordinates. The nickname input depends on
    // it, because only its y is set there.
    input->setX(bgW / 2 - skin->width() / 2);
    input->setText(text);
    return input;
}

// For the nickname: black text of at most 20 characters. The school input from createrTextInput
// takes 40, in grey and with less padding.
std::shared_ptr<ui::controls::TextInput> PersonalCenterPopup::createrTextInput2(const std::string& text) {
    return makeInput(text, 20, 20, 0x000000);
}

std::shared_ptr<ui::controls::TextInput> PersonalCenterPopup::createrTextInput(const std::string& text) {
    return makeInput(text, 10, 40, 0x808080);
}

std::shared_ptr<ui::controls::Radio>
PersonalCenterPopup::getRadio(const std::string& label, const std::shared_ptr<ui::core::ToggleGroup>& group,
                              const std::string& defaultIcon, const std::string& defaultSelectedIcon) {
    auto radio = std::make_shared<ui::controls::Radio>();
    radio->setLabel(label);
    radio->setLabelFactory(Function::make(0, [](auto) {
        return textRenderer(std::make_shared<platform::text::TextFormat>(
            std::nullopt, 30.0, 0x000000, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, "left"));
    }));
    auto skin = std::make_shared<scene::display::Quad>(111, 1, 0x000000);
    skin->setAlpha(0);
    radio->setDefaultSkin(skin);
    radio->setDefaultIcon(getImage(TextureStr::TEXTURE_ATLAS1, defaultIcon));
    radio->setDefaultSelectedIcon(getImage(TextureStr::TEXTURE_ATLAS1, defaultSelectedIcon));
    radio->setIconPosition("right");
    radio->setIconOffsetX(15);
    radio->setLabelOffsetX(0);
    // The order of adding decides the index: male is added first and gets 0, female gets 1, and
    // both genderRadioChangeHandler and knockDoor count on that.
    group->addItem(radio);
    return radio;
}

std::shared_ptr<scene::display::Sprite> PersonalCenterPopup::genderRadio() {
    auto sprite = std::make_shared<scene::display::Sprite>();
    // An invisible area that gives the sprite the full height of an input row, which
    // positionCoordinates uses to place the next row.
    auto area = std::make_shared<scene::display::Quad>(textInputWidth, textInputHeight, 0xCCCCCC);
    area->setAlpha(0);
    sprite->addChild(area);
    genderGroup = std::make_shared<ui::core::ToggleGroup>();
    // Attached before the radios are added, so a selection made while adding them already reaches
    // the handler. That is why giveSkin creates the head button and both default pictures before
    // calling this method.
    genderGroup->addEventListener("change", Function::make(0, [this](auto) {
                                      genderRadioChangeHandler();
                                      return Value();
                                  }));
    auto male =
        getRadio(getLocaleString("man"), genderGroup, "radio_button_up(male)", "radio_button_down(male)");
    auto female = getRadio(getLocaleString("lady"), genderGroup, "radio_button_up(female)",
                           "radio_button_down(female)");
    male->setX(0);
    female->setX(140);
    for (const auto& radio : {male, female}) {
        // Centres by the icon's height: an area 50 high and an icon 30 high give y 10.
        radio->setY((area->height() - radio->defaultIcon()->height()) / 2);
        sprite->addChild(radio);
    }
    return sprite;
}

std::shared_ptr<scene::display::Sprite> PersonalCenterPopup::professionalRadio() {
    auto sprite = std::make_shared<scene::display::Sprite>();
    auto area = std::make_shared<scene::display::Quad>(textInputWidth, textInputHeight, 0xCCCCCC);
    area->setAlpha(0);
    sprite->addChild(area);
    tabBar = std::make_shared<ui::controls::TabBar>();
    tabBar->setGap(40);
    auto items = platform::lang::Array::make();
    // professionChangeHandler and knockDoor repeat this order and match entries by index, so the
    // three lists must change together. The label holds the translated text, and save sends it on
    // as the profession.
    for (const char* key : {"student", "teacher", "parents"})
        items->push(Value(Object::make({{"label", Value(getLocaleString(key))}})));
    tabBar->setDataProvider(std::make_shared<ui::data::ListCollection>(Value(items)));
    // The popup owns the tab bar and the bar its factory, so a shared pointer here would close a
    // cycle. If the popup is already gone, the factory returns null.
    std::weak_ptr<PersonalCenterPopup> self =
        std::static_pointer_cast<PersonalCenterPopup>(shared_from_this());
    tabBar->setTabFactory(Function::make(0, [self](auto) -> Value {
        auto popup = self.lock();
        if (!popup) return Value::null();
        auto tab = std::make_shared<ui::controls::ToggleButton>();
        tab->setDefaultSkin(popup->getImage(TextureStr::TEXTURE_ATLAS1, "personal_center_button_up"));
        tab->setDefaultSelectedSkin(
            popup->getImage(TextureStr::TEXTURE_ATLAS1, "personal_center_button_down"));
        tab->setUpLabelProperties(Value(Object::make({{"textFormat", Value(centreFormat(25, 0x000000))}})));
        tab->setDefaultSelectedLabelProperties(
            Value(Object::make({{"textFormat", Value(centreFormat(25, 0xFFFFFF))}})));
        tab->setLabelFactory(
            Function::make(0, [](auto) { return textRenderer(centreFormat(25, 0xFFFFFF)); }));
        return Value(std::static_pointer_cast<scene::display::DisplayObject>(tab));
    }));
    tabBar->addEventListener("change", Function::make(0, [this](auto) {
                                 professionChangeHandler();
                                 return Value();
                             }));
    sprite->addChild(tabBar);
    return sprite;
}

// The command is the same for all events of this popup; only the label tells them apart.
void PersonalCenterPopup::sendAnalytics(const std::string& label) {
    notify(shell::AppStr::SEND_ANALYTICS,
           Value(Object::make(
               {{"command", Value(AnalyticsEvent::BTNCLICK_ELEC_USER)}, {"label", Value(label)}})));
}

// Turns the radio index into the gender number that save sends: index 0 becomes 1, any other
// becomes 2. The default head follows the choice only while the user has no picture, so a picture
// on show is not replaced.
void PersonalCenterPopup::genderRadioChangeHandler() {
    const int32_t index = genderGroup->selectedIndex();
    const bool noPicture = !UserData::getInstance()->userIconBitmapData();
    if (index != 0) {
        genderType = 2;
        if (noPicture) headButton->setDefaultSkin(headerLady);
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC_USER_BY_WOMAN);
    } else {
        genderType = 1;
        if (noPicture) headButton->setDefaultSkin(headerMan);
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC_USER_BY_MALE);
    }
    platform::trace("group.selectedIndex:" + std::to_string(index));
}

void PersonalCenterPopup::professionChangeHandler() {
    static constexpr const char* keys[] = {"student", "teacher", "parents"};
    static constexpr const char* labels[] = {AnalyticsEvent::BTNCLICK_ELEC_USER_BY_STUDENT,
                                             AnalyticsEvent::BTNCLICK_ELEC_USER_BY_TEACHER,
                                             AnalyticsEvent::BTNCLICK_ELEC_USER_BY_PARENTS};
    const int32_t index = tabBar->selectedIndex();
    // Keeps the index within both arrays; -1, the usual value for no selection, leaves the stored
    // profession unchanged and reports nothing.
    if (index < 0 || index > 2) return;
    zhiwei = getLocaleString(keys[index]);
    sendAnalytics(labels[index]);
}

// Has to run while the popup is still on the stage: removedFromStage empties the inputs, and a
// later call would send an empty nickname and school. The values are sent whether or not they were
// edited.
void PersonalCenterPopup::save() {
    const Value selected = tabBar->selectedItem();
    // With no tab selected there is no item to read a label from, so the profession is sent as
    // null.
    const Value profession = selected.isNullish() ? Value::null() : selected.get("label");
    notify(shell::AppStr::CHANGE_EDITUSER_COMMAND,
           Value(Object::make({{"nickname", Value(nicknameTextInput->text())},
                               {"gender", Value(genderType)},
                               {"schoolname", Value(schoolTextInput->text())},
                               {"zhiwei", profession}})));
    // The gender matters to the head only while a default picture stands in for the user's own, so
    // otherwise nothing is sent.
    if (!UserData::getInstance()->userIconBitmapData()) notify(CHANGE_HEADER, Value(genderType));
}

void PersonalCenterPopup::knockDoor(const Value&) {
    const auto user = UserData::getInstance();
    if (const auto& picture = user->userIconBitmapData()) {
        auto texture = scene::textures::Texture::fromBitmapData(picture, true, false, 1, "bgra");
        if (headButtonDefaultSkin) {
            // The Image is kept and only its texture exchanged, so the old texture is disposed
            // here; after setTexture the Image would no longer lead to it.
            if (const auto& old = headButtonDefaultSkin->texture()) old->dispose();
            headButtonDefaultSkin->setTexture(texture);
        } else {
            headButtonDefaultSkin = std::make_shared<scene::display::Image>(texture);
            headButtonDefaultSkin->setWidth(headerMask->width());
            // Setting the width has changed only the horizontal scale; copying it keeps the
            // proportions. A picture of 200 by 300 under a mask 100 wide is scaled by 0.5 and
            // becomes 100 by 150.
            headButtonDefaultSkin->setScaleY(headButtonDefaultSkin->scaleX());
        }
        pixelMaskDisplayObject->addChild(headButtonDefaultSkin);
        pixelMaskDisplayObject->setMask(headerMask);
        headButton->setDefaultSkin(pixelMaskDisplayObject);
    } else {
        headButton->setDefaultSkin(user->gender() == 2 ? headerLady : headerMan);
    }
    nicknameTextInput->setText(getNickName());
    accountContentTextField->setText(user->email().value_or(""));
    levelContentTextField->setText(levelText());
    schoolTextInput->setText(user->schoolname().value_or(""));
    static constexpr const char* keys[] = {"student", "teacher", "parents"};
    // The stored profession is compared with the labels in the current language. If it is missing
    // or matches none, the selected tab stays as it is.
    for (int32_t i = 0; i < 3; ++i)
        if (user->zhiwei() && *user->zhiwei() == getLocaleString(keys[i])) {
            tabBar->setSelectedIndex(i);
            break;
        }
    // The reverse of the mapping in genderRadioChangeHandler: 1 selects the first radio, any other
    // value the second. A change of selection runs that handler, which also updates genderType.
    genderGroup->setSelectedIndex(user->gender() == 1 ? 0 : 1);
}

// Clears what the last user left in the head and the text fields, so it does not show before
// knockDoor fills them again. The gender and profession choices are left alone.
void PersonalCenterPopup::removedFromStage() {
    headButton->setDefaultSkin(headerMan);
    nicknameTextInput->setText("");
    accountContentTextField->setText("");
    levelContentTextField->setText("");
    schoolTextInput->setText("");
}

} // namespace account::view

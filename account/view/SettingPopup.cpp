/*
 * Builds the settings column, centres it in the popup's scroll container and answers taps on its
 * entries. A tap is matched by button identity, reported to analytics and then either slides a
 * page in while the column leaves to the left, or sends a notification or shows an alert. Pages
 * are made on first use and kept, and the back callback reverses the slide. knockDoor undoes
 * whatever state the last showing left, so each opening starts on the column.
 */
#include "account/view/SettingPopup.h"

#include "account/view/AboutUsView.h"
#include "account/view/ChangePasswordView.h"
#include "account/view/UserFeedbackView.h"
#include "model/data/UserData.h"
#include "model/utils/AnalyticsEvent.h"
#include "platform/Trace.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/lang/XMLList.h"
#include "popups/command/AlertViewCommand.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/events/Event.h"
#include "scene/filters/ColorMatrixFilter.h"
#include "scene/text/TextField.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BasePanelScreen.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/mvc/Facade.h"
#include "tween/FullTween.h"

namespace account::view {

using platform::lang::Object;
using platform::lang::Value;
using shell::TextureStr;

namespace {

// Both halves of a page change go through here, so the incoming page and the outgoing column move
// with the same duration.
void tweenX(const scene::display::DisplayObjectPtr& target, double x) {
    tween::FullTween::to(Value(target), 0.4, Value(Object::make({{"x", Value(x)}})));
}

} // namespace

// The buttons made here are placeholders that keep the public pointers non-null; initialize
// replaces them with finished entries. attentionUsSprite is not replaced but filled in place by
// buildFollowUsRow.
SettingPopup::SettingPopup()
    : checkUpdateButton(std::make_shared<shell::base::BaseButton>()),
      userFeedbackButton(std::make_shared<shell::base::BaseButton>()),
      changePasswordButton(std::make_shared<shell::base::BaseButton>()),
      aboutUsButton(std::make_shared<shell::base::BaseButton>()),
      attentionUsSprite(std::make_shared<scene::display::Sprite>()),
      logOutButton(std::make_shared<shell::base::BaseButton>()) {
    // An unreadable descriptor must not stop the popup from opening: mVersion then stays empty and
    // the version entry shows an empty text.
    try {
        auto descriptor = platform::desktop::NativeApplication::nativeApplication()->applicationDescriptor();
        mVersion = descriptor->child("versionNumber")->toString();
    } catch (const platform::lang::Error& e) {
        platform::trace(std::string("settings: no version to show: ") + e.message());
    }
}

SettingPopup::~SettingPopup() = default;

platform::lang::ClassInfo& SettingPopup::staticClassInfo() {
    static platform::lang::ClassInfo info("com.physics.view::SettingPopup",
                                          &popups::view::PopupViewAbstract::staticClassInfo());
    return info;
}

// The field starts at 1 by 1 and grows in both directions to fit its text, so callers measure
// textBounds() instead of relying on a given size.
std::shared_ptr<scene::text::TextField> SettingPopup::createrTextField(const std::string& str, uint32_t color,
                                                                       uint32_t size) {
    auto field = std::make_shared<scene::text::TextField>(1, 1, str, "", size, color, false);
    field->setHAlign("left");
    field->setVAlign("center");
    field->setAutoSize("bothDirections");
    return field;
}

// Scales the height with the stage: with H at 1536 an entry is BUTTON_HEIGHT tall, and a smaller H
// shrinks it in proportion. BUTTON_WIDTH is used unscaled.
double SettingPopup::entryHeight() const {
    return BUTTON_HEIGHT * shell::AppStr::H / 1536;
}

// Returns a button that is neither placed, listened to nor on the display list; initialize and
// layOut do that. The colour applies to the label only.
std::shared_ptr<shell::base::BaseButton> SettingPopup::makeEntry(const std::string& labelKey,
                                                                 const std::string& up,
                                                                 const std::string& down, uint32_t color) {
    auto button = std::make_shared<shell::base::BaseButton>();
    auto skin = std::make_shared<shell::base::BaseScale9Image>(getTexture(TextureStr::TEXTURE_ATLAS1, up), 1);
    skin->setWidth(BUTTON_WIDTH);
    skin->setHeight(entryHeight());
    button->setDefaultSkin(skin);
    button->setDownSkin(
        std::make_shared<shell::base::BaseScale9Image>(getTexture(TextureStr::TEXTURE_ATLAS1, down), 1));
    button->setLabel(getLocaleString(labelKey));
    button->textFormat->color = color;
    button->textFormat->size = 30;
    return button;
}

// The offset shifts the icon from its place at the right of the label, so it is chosen per
// language: the password entry uses 530 for EN_US and 690 for any other locale.
void SettingPopup::setEntryIcon(shell::base::BaseButton& button, double offsetEn, double offsetOther) {
    button.setIconPosition("right");
    button.setIconOffsetX(shell::Locale::TYPE == shell::Locale::EN_US ? offsetEn : offsetOther);
    button.setHorizontalAlign("left");
    button.setLabelOffsetX(50);
}

void SettingPopup::initialize() {
    PopupViewAbstract::initialize();
    setTitleTextFieldText(getLocaleString("settings"));
    setRightButtonLabel(getLocaleString("close"));

    const std::string border_up = "have_a_border_button_up";
    const std::string border_down = "have_a_border_button_down";
    // Assigning the member drops the constructor's placeholder, so a pointer taken to the old
    // button no longer matches in buttonTriggered.
    checkUpdateButton = makeEntry("current_version", border_up, border_down, 0x646465);
    // The version text takes the icon slot, so setEntryIcon can place it the way it places the
    // arrows of the other entries.
    checkUpdateButton->setDefaultIcon(createrTextField(mVersion, 0x646465, 30));
    setEntryIcon(*checkUpdateButton, 520, 620);

    // Holds the addresses of the members, not copies, because the loop stores a new button into
    // each. With copies the members would keep their placeholders. The two numbers are the icon
    // offsets for EN_US and for other locales.
    const std::pair<std::shared_ptr<shell::base::BaseButton>*, std::array<double, 2>> arrowed[] = {
        {&userFeedbackButton, {650, 690}}, {&changePasswordButton, {530, 690}}, {&aboutUsButton, {650, 690}}};
    // Runs parallel to the array above: index 1 pairs "modify_password" with changePasswordButton,
    // so both lists must be reordered together.
    const char* keys[] = {"feedback", "modify_password", "about_us"};
    for (size_t i = 0; i < 3; ++i) {
        auto& button = *arrowed[i].first;
        button = makeEntry(keys[i], border_up, border_down, 0x646465);
        auto icon = getImage(TextureStr::TEXTURE_ATLAS1, "button_icon_up");
        icon->setAlpha(0.5);
        button->setDefaultIcon(icon);
        button->setDownIcon(getImage(TextureStr::TEXTURE_ATLAS1, "button_icon_down"));
        setEntryIcon(*button, arrowed[i].second[0], arrowed[i].second[1]);
    }

    logOutButton = makeEntry("exit_the_current_account", "alert_button_up", "alert_button_down", 0xFFFFFF);
    // The disabled look is the normal picture with its colour removed. It needs an image of its
    // own, since a filter set on the shared up skin would turn the enabled button grey too.
    auto disabled = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(TextureStr::TEXTURE_ATLAS1, "alert_button_up"), 1);
    disabled->setWidth(BUTTON_WIDTH);
    disabled->setHeight(entryHeight());
    auto grey = std::make_shared<scene::filters::ColorMatrixFilter>();
    grey->adjustSaturation(-1);
    disabled->setFilter(grey);
    logOutButton->setDisabledSkin(disabled);

    // The row has to be filled before layOut, which reads its height to centre the column.
    buildFollowUsRow();
    layOut();
    for (const auto& item : std::initializer_list<scene::display::DisplayObjectPtr>{
             checkUpdateButton, userFeedbackButton, changePasswordButton, aboutUsButton, attentionUsSprite,
             logOutButton})
        bodyScrollContainer->addChild(item);

    // The popup owns the buttons and they own these listeners, so a strong pointer would form a
    // cycle. shared_from_this also needs an owning shared_ptr, which does not exist yet in the
    // constructor.
    std::weak_ptr<SettingPopup> weak = std::static_pointer_cast<SettingPopup>(shared_from_this());
    for (const auto& button :
         {checkUpdateButton, userFeedbackButton, changePasswordButton, aboutUsButton, logOutButton}) {
        // Serves only as an identity to compare with the members, so it must be taken after
        // makeEntry has replaced them.
        const shell::base::BaseButton* which = button.get();
        button->addEventListener(scene::events::Event::TRIGGERED,
                                 platform::lang::Function::fromLambda([weak, which] {
                                     if (auto self = weak.lock()) self->buttonTriggered(which);
                                 }));
    }
}

void SettingPopup::buildFollowUsRow() {
    auto row = attentionUsSprite;
    // This invisible quad gives the row its size. The height is read right after it is added, and
    // without it the row would still be empty and measure 0, which would spoil the vertical
    // centring below.
    auto surface = std::make_shared<scene::display::Quad>(BUTTON_WIDTH, FOLLOW_ROW_HEIGHT, 0xFFFFFF);
    surface->setAlpha(0);
    row->addChild(surface);
    const double rowHeight = row->height();

    auto label = createrTextField(getLocaleString("follow_us"), 0x5A5A5A, 30);
    label->setX(50);
    label->setY(rowHeight / 2 - label->textBounds().height / 2);
    row->addChild(label);

    auto weixin = getImage(TextureStr::TEXTURE_ATLAS1, "weixinerweima");
    // Each item starts from the measured end of the one before, so a longer translated label
    // pushes both codes to the right instead of running into them.
    weixin->setX(label->x() + label->textBounds().width + 80);
    weixin->setY(rowHeight / 2 - weixin->height() / 2);
    auto weibo = getImage(TextureStr::TEXTURE_ATLAS1, "weiboerweima");
    weibo->setX(weixin->x() + weixin->width() + 100);
    weibo->setY(rowHeight / 2 - weibo->height() / 2);
    row->addChild(weixin);
    row->addChild(weibo);

    weixinTextField = createrTextField(getLocaleString("wechat"), 0x5A5A5A, 30);
    weiboTextField = createrTextField(getLocaleString("blog"), 0x5A5A5A, 30);
    for (auto [caption, image] : {std::pair{weixinTextField, weixin}, std::pair{weiboTextField, weibo}}) {
        // Centres the caption under its code: with a code at x 300 that is 100 wide and a caption
        // 60 wide, x becomes 300 + 50 - 30 = 320.
        caption->setX(image->x() + image->width() / 2 - caption->textBounds().width / 2);
        caption->setY(image->y() + image->height() + 15);
        row->addChild(caption);
    }
}

void SettingPopup::layOut() {
    // The divisor is a floating-point number so that no fraction is lost: H at 1536 gives a gap of
    // 38.4, and the five gaps in the total take 192.
    const double gap = shell::AppStr::H / 40.0;
    const double h = entryHeight();
    // The two hidden entries still count, so the column sits where it would
    // with all six.
    const double total = 4 * h + 5 * gap + attentionUsSprite->height() + h;
    const double top = bodyScrollContainer->height() / 2 - total / 2;
    // Hidden entries keep their skins and listeners, and knockDoor still updates the log-out
    // button.
    changePasswordButton->setVisible(false);
    logOutButton->setVisible(false);
    const double x = bodyScrollContainer->width() / 2 - BUTTON_WIDTH / 2;
    checkUpdateButton->setX(x);
    // The later entries take their y from the one above, so this extra 80 moves the whole visible
    // column down.
    checkUpdateButton->setY(top + 80);
    userFeedbackButton->setX(x);
    userFeedbackButton->setY(checkUpdateButton->y() + h + gap);
    aboutUsButton->setX(x);
    aboutUsButton->setY(userFeedbackButton->y() + h + gap);
    attentionUsSprite->setX(x);
    attentionUsSprite->setY(aboutUsButton->y() + h + gap);
}

void SettingPopup::sendAnalytics(const char* label) {
    shell::mvc::Facade::getInstance()->sendNotification(
        shell::AppStr::SEND_ANALYTICS,
        Value(Object::make(
            {{"command", Value(model::utils::AnalyticsEvent::BTNCLICK_ELEC_SET)}, {"label", Value(label)}})));
}

// Works for any pointer, since it only compares addresses; one that matches no branch does
// nothing. The analytics event goes out before the action, so a tap on the password entry is
// counted even when nobody is signed in.
void SettingPopup::buttonTriggered(const shell::base::BaseButton* button) {
    using model::utils::AnalyticsEvent;
    if (button == userFeedbackButton.get()) {
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC_SET_BY_A_KEY_FEEDBACK);
        if (!userFeedbackView) userFeedbackView = std::make_shared<UserFeedbackView>();
        slideIn(userFeedbackView, 50, "feedback");
    } else if (button == changePasswordButton.get()) {
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC_SET_BY_SET_PASSWORD);
        // The page is made only for a signed-in user; otherwise a notification goes out and the
        // column stays in place.
        if (model::data::UserData::isLogin) {
            if (!changePasswordView) changePasswordView = std::make_shared<ChangePasswordView>();
            slideIn(changePasswordView, 40, "modify_password");
        } else {
            shell::mvc::Facade::getInstance()->sendNotification(shell::AppStr::NOT_LOGIN_NOTIFICATION);
        }
    } else if (button == aboutUsButton.get()) {
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC_SET_BY_ABOUT_US);
        // The page is told the height that remains below the title bar.
        if (!aboutUsView) aboutUsView = std::make_shared<AboutUsView>(bgH - titleBgHeight);
        slideIn(aboutUsView, 40, "about_us");
    } else if (button == logOutButton.get()) {
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC_SET_BY_EXIT_BUTTON);
        // Nothing is signed out here. The tap only puts up the alert that asks for it.
        popups::command::AlertViewCommand::show(
            popups::command::AlertViewCommand::quitAndSwitchUserAlertView(), "", getLocaleString("log_out"));
    }
    // The version entry does nothing.
}

// The page starts just outside the right edge and ends centred as if it were BUTTON_WIDTH wide,
// whatever its real width. The column ends at minus its own width, just past the left edge.
void SettingPopup::slideIn(const scene::display::DisplayObjectPtr& page, double offsetY,
                           const std::string& titleKey) {
    page->setX(bgW);
    page->setY(titleBgHeight + offsetY);
    contentDisplayObjectContainer->addChild(page);
    tweenX(page, bgW / 2 - BUTTON_WIDTH / 2);
    tweenX(bodyScrollContainer, -bodyScrollContainer->width());
    setTitleTextFieldText(getLocaleString(titleKey));
    showBackButton(true);
    std::weak_ptr<SettingPopup> weak = std::static_pointer_cast<SettingPopup>(shared_from_this());
    std::weak_ptr<scene::display::DisplayObject> weakPage = page;
    // The popup stores this callback in itself, so it holds the popup weakly to avoid a cycle.
    // Going back does not remove the page; it slides out to x = bgW and waits there for its next
    // use.
    backButtonTriggeredCallback = [weak, weakPage] {
        auto self = weak.lock();
        auto page = weakPage.lock();
        if (!self || !page) return;
        self->hideBackButton(true);
        self->setTitleTextFieldText(self->getLocaleString("settings"));
        tweenX(page, self->bgW);
        tweenX(self->bodyScrollContainer, self->bgW / 2 - self->bodyScrollContainer->width() / 2);
    };
}

// Puts everything in place without animation, whatever the popup was doing when it was last
// closed.
void SettingPopup::knockDoor(const Value&) {
    for (const scene::display::DisplayObjectPtr& page :
         {scene::display::DisplayObjectPtr(aboutUsView), scene::display::DisplayObjectPtr(changePasswordView),
          scene::display::DisplayObjectPtr(userFeedbackView)}) {
        // Pages are made on demand, so one that has not been opened yet is null.
        if (!page) continue;
        // The tween has to be stopped before x is set, or a slide still running would go on moving
        // the page away from its parked place.
        tween::FullTween::killTweensOf(Value(page));
        page->setX(bgW);
    }
    // Passes the container as the pointer type that tweenX gave to the tween.
    tween::FullTween::killTweensOf(Value(scene::display::DisplayObjectPtr(bodyScrollContainer)));
    bodyScrollContainer->setX(bgW / 2 - bodyScrollContainer->width() / 2);
    setTitleTextFieldText(getLocaleString("settings"));
    // A page left open when the popup closed must not leave its back button.
    hideBackButton(false);
    // Drops the callback of the page that was open, so it cannot run against the column now back
    // in place.
    backButtonTriggeredCallback = nullptr;
    logOutButton->setIsEnabled(model::data::UserData::isLogin);
}

} // namespace account::view

/*
 * Opens the program's popups in answer to button notifications and reports each tap as a usage
 * event. A popup is made at its first showing, kept in a member and used again later; each show
 * method prepares it only while it has no parent and then adds it to the display. The show methods
 * are also entered in the class table, so that other mediators can call them by name once
 * registerClass() has run. onRegister() fetches the proxy that lists the social platforms, so it
 * has to come before the login popup is first shown.
 */
#include "account/mediator/PopupViewMediator.h"

#include "account/view/LoginPopup.h"
#include "account/view/PersonalCenterPopup.h"
#include "account/view/SettingPopup.h"
#include "model/data/UserData.h"
#include "model/proxy/ThridPartyProxy.h"
#include "model/utils/AnalyticsEvent.h"
#include "model/vo/ThridPartyLoginButtonVO.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/text/TextFormat.h"
#include "popups/view/MyExperimentCreatePopup.h"
#include "popups/view/MyExperimentPopup.h"
#include "shell/AppStr.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/IFacade.h"
#include "shell/mvc/INotification.h"
#include "ui/controls/ButtonGroup.h"
#include "ui/data/ListCollection.h"

namespace account::mediator {

namespace {

using Show = void (PopupViewMediator::*)();

// The header mediator calls these by name.
void addShows(platform::lang::ClassInfo& info) {
    // These texts are what callers pass: HeaderMediator::notLogin() asks for "showLoginRegister",
    // and renaming the entry here alone would make that call find nothing.
    const std::pair<const char*, Show> shows[] = {
        {"showLoginRegister", &PopupViewMediator::showLoginRegister},
        {"showPersonalCenter", &PopupViewMediator::showPersonalCenter},
        {"showSetting", &PopupViewMediator::showSetting},
        {"showMyExperimentCreate", &PopupViewMediator::showMyExperimentCreate},
        {"showMyEquipment", &PopupViewMediator::showMyEquipment}};
    // Copied out of the pair: a lambda cannot capture a structured binding in every compiler we build with.
    for (const auto& entry : shows) {
        const Show show = entry.second;
        // The member pointer is captured by value because the array ends with this function. The
        // static_cast is unchecked, so an entry may be called only on a PopupViewMediator.
        // Arguments are ignored.
        info.addMethod(entry.first,
                       [show](platform::lang::NativeObject& o, std::span<const platform::lang::Value>) {
                           (static_cast<PopupViewMediator&>(o).*show)();
                           return platform::lang::Value();
                       });
    }
}

} // namespace

platform::lang::ClassInfo& PopupViewMediator::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.mediator::PopupViewMediator",
                                          &shell::mvc::Mediator::staticClassInfo());
    return info;
}

void PopupViewMediator::registerClass() {
    // staticClassInfo() alone carries no show methods; they and the factory are added here.
    auto& info = staticClassInfo();
    info.setFactory([] { return std::make_shared<PopupViewMediator>(); });
    addShows(info);
}

PopupViewMediator::PopupViewMediator() : Mediator(std::string(NAME)) {}

void PopupViewMediator::onRegister() {
    // If the proxy is not registered by now, the pointer stays null and the login popup gets an
    // empty list of platform buttons.
    thridPartyProxy =
        std::dynamic_pointer_cast<model::proxy::ThridPartyProxy>(facade->retrieveProxy("thridPartyProxy"));
}

std::vector<std::string> PopupViewMediator::listNotificationInterests() {
    return {HEAD_BUTTON, SET_BUTTON, NOTES_BUTTON, LOCAL_EXPERIMENT_FILE_BUTTON};
}

void PopupViewMediator::handleNotification(const shell::mvc::INotificationPtr& notification) {
    using model::utils::AnalyticsEvent;
    const std::string& name = notification->getName();
    if (name == HEAD_BUTTON) {
        if (model::data::UserData::isLogin)
            showPersonalCenter();
        else
            showLoginRegister();
        // The head button reports the same label whether or not the user is signed in; the
        // settings button below tells the two apart.
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC1, AnalyticsEvent::BTNCLICK_ELEC1_BY_HEAD);
    } else if (name == SET_BUTTON) {
        showSetting();
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC1, model::data::UserData::isLogin
                                                          ? AnalyticsEvent::BTNCLICK_ELEC1_BY_SET_HAS_LOGIN
                                                          : AnalyticsEvent::BTNCLICK_ELEC1_BY_SET_NO_LOGIN);
    } else if (name == NOTES_BUTTON) {
        showMyExperimentCreate();
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC2, AnalyticsEvent::BTNCLICK_ELEC2_BY_SAVE);
    } else if (name == LOCAL_EXPERIMENT_FILE_BUTTON) {
        showMyEquipment();
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC2, AnalyticsEvent::BTNCLICK_ELEC2_BY_MY_EXPERIMENT);
    }
}

void PopupViewMediator::showLoginRegister() {
    // The platform buttons are installed together with the popup, so later showings do not ask the
    // proxy for its list again.
    if (!_loginPopup) {
        _loginPopup = popups::view::PopupViewAbstract::create<view::LoginPopup>();
        installPlatformButtons(*_loginPopup);
    }
    // The parent test must come before addToDisplayList(): it tells a new appearance from a tap
    // while the popup is already shown, and only a new appearance calls knockDoor().
    if (!_loginPopup->parent()) _loginPopup->knockDoor();
    _loginPopup->addToDisplayList();
}

void PopupViewMediator::showPersonalCenter() {
    // The signed-in flag is not tested here. handleNotification() does that before the call, and a
    // caller by name has to do it too.
    if (!_personalCenter)
        _personalCenter = popups::view::PopupViewAbstract::create<view::PersonalCenterPopup>();
    if (!_personalCenter->parent()) _personalCenter->knockDoor();
    _personalCenter->addToDisplayList();
}

void PopupViewMediator::showSetting() {
    // Settings open with or without a signed-in user; the flag changes only the usage label.
    if (!_setting) _setting = popups::view::PopupViewAbstract::create<view::SettingPopup>();
    if (!_setting->parent()) _setting->knockDoor();
    _setting->addToDisplayList();
}

void PopupViewMediator::showMyExperimentCreate() {
    using popups::view::MyExperimentCreatePopup;
    if (!_myExperimentCreate)
        _myExperimentCreate = popups::view::PopupViewAbstract::create<MyExperimentCreatePopup>();
    // The picture is taken before the popup stands on the bench it shows.
    if (!_myExperimentCreate->parent()) _myExperimentCreate->cameraButtonTriggered();
    _myExperimentCreate->addToDisplayList();
}

void PopupViewMediator::showMyEquipment() {
    using popups::view::MyExperimentPopup;
    if (!_myEquipment) _myEquipment = popups::view::PopupViewAbstract::create<MyExperimentPopup>();
    // loginView() takes the place that knockDoor() has in the account popups, and runs at each new
    // appearance, not only at creation.
    if (!_myEquipment->parent()) _myEquipment->loginView();
    _myEquipment->addToDisplayList();
}

// One button per social platform the proxy lists, in its order, each named
// after its platform so the proxy's tap handler knows which one it was.
void PopupViewMediator::installPlatformButtons(view::LoginPopup& popup) {
    const auto& group = popup.buttonGroupView();
    if (!group) return;
    // Without the proxy the group gets an empty collection, not null, so it still has a provider
    // to read.
    group->setDataProvider(thridPartyProxy ? thridPartyProxy->getLoginPlatsData()
                                           : std::make_shared<ui::data::ListCollection>());
    // The group stores the factory, so a strong pointer captured in it would form a cycle and keep
    // the group alive for good.
    std::weak_ptr<ui::controls::ButtonGroup> weakGroup = group;
    // The factory gets no index, so this counter, shared between its calls, pairs call n with item
    // n: the first call reads item 0 and leaves 1. It is never set back, so the pairing holds only
    // while the group asks for one button per item, in list order.
    auto counter = std::make_shared<int32_t>(0);
    group->setButtonFactory(platform::lang::Function::make(0, [weakGroup, counter](auto) {
        auto button = std::make_shared<shell::base::BaseButton>();
        auto groupNow = weakGroup.lock();
        const auto& items = groupNow ? groupNow->dataProvider() : nullptr;
        // With three platforms a fourth call finds the counter at 3, fails the test 3 < 3 and gets
        // no item; its button has the text format but no skin or name.
        auto item = items && *counter < items->length()
                        ? items->getItemAt(*counter).template asNative<model::vo::ThridPartyLoginButtonVO>()
                        : nullptr;
        if (item) {
            auto& resources = shell::manager::RManager::getInstance();
            button->setDefaultSkin(resources.getImage(shell::TextureStr::TEXTURE_ATLAS1, item->defaultSkin));
            button->setDownSkin(resources.getImage(shell::TextureStr::TEXTURE_ATLAS1, item->downSkin));
            button->setName(item->label);
            button->setTouchable(item->touchAble);
        }
        button->textFormat->size = 25;
        button->textFormat->color = 0x5A5A5A;
        button->setLabelOffsetY(70);
        ++*counter;
        return platform::lang::Value(std::static_pointer_cast<ui::controls::Button>(button));
    }));
}

// Packs the two texts into the {command, label} body that AnalyticsMediator hands to
// onGroupEvent().
void PopupViewMediator::sendAnalytics(const char* command, const char* label) {
    sendNotification(shell::AppStr::SEND_ANALYTICS, platform::lang::Value(platform::lang::Object::make(
                                                        {{"command", platform::lang::Value(command)},
                                                         {"label", platform::lang::Value(label)}})));
}

} // namespace account::mediator

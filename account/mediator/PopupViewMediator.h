#pragma once

#include "shell/AppStr.h"
#include "shell/mvc/Mediator.h"

#include <memory>
#include <string>
#include <vector>

namespace model::proxy {
class ThridPartyProxy;
}
namespace popups::view {
class MyExperimentCreatePopup;
class MyExperimentPopup;
} // namespace popups::view
namespace account::view {
class LoginPopup;
class PersonalCenterPopup;
class SettingPopup;
} // namespace account::view

namespace account::mediator {

// Opens the modal popups for the header's and the tool bar's buttons. Each
// popup is made on first use and kept: a second press puts the same object
// back into the top layer, and prepares it only when it was not open. After
// opening it, the press is reported as a usage event.
//
// Start-up registers it last, without a view component; the header mediator
// reaches `showLoginRegister` by name through its class table.
class PopupViewMediator : public shell::mvc::Mediator {
  public:
    static constexpr const char* NAME = "PopupViewMediator";
    // The names its senders use; they live with the other notification names,
    // below the header and the tool bar that send them.
    static constexpr const char* HEAD_BUTTON = shell::AppStr::HEAD_BUTTON;
    static constexpr const char* SET_BUTTON = shell::AppStr::SET_BUTTON;
    static constexpr const char* NOTES_BUTTON = shell::AppStr::NOTES_BUTTON;
    static constexpr const char* LOCAL_EXPERIMENT_FILE_BUTTON = shell::AppStr::LOCAL_EXPERIMENT_FILE_BUTTON;

    PopupViewMediator();
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void onRegister() override;
    std::vector<std::string> listNotificationInterests() override;
    void handleNotification(const shell::mvc::INotificationPtr& notification) override;

    void showLoginRegister();
    void showPersonalCenter();
    void showSetting();
    void showMyExperimentCreate();
    void showMyEquipment();

    std::shared_ptr<model::proxy::ThridPartyProxy> thridPartyProxy;

    // The popups made so far (null until first opened).
    const std::shared_ptr<view::LoginPopup>& loginPopup() const { return _loginPopup; }
    const std::shared_ptr<view::PersonalCenterPopup>& personalCenter() const { return _personalCenter; }
    const std::shared_ptr<view::SettingPopup>& setting() const { return _setting; }
    const std::shared_ptr<popups::view::MyExperimentPopup>& myEquipment() const { return _myEquipment; }
    const std::shared_ptr<popups::view::MyExperimentCreatePopup>& myExperimentCreate() const {
        return _myExperimentCreate;
    }

  private:
    void installPlatformButtons(view::LoginPopup& popup);
    void sendAnalytics(const char* command, const char* label);

    std::shared_ptr<view::SettingPopup> _setting;
    std::shared_ptr<view::LoginPopup> _loginPopup;
    std::shared_ptr<view::PersonalCenterPopup> _personalCenter;
    std::shared_ptr<popups::view::MyExperimentPopup> _myEquipment;
    std::shared_ptr<popups::view::MyExperimentCreatePopup> _myExperimentCreate;
};

} // namespace account::mediator

#pragma once

#include "model/data/Forward.h"
#include "shell/mvc/Mediator.h"

#include <memory>
#include <string>
#include <vector>

namespace model::proxy {
class UserDataProxy;
}
namespace popups::view {
class HeaderView;
}

namespace account::mediator {

// Where the outcome of every account operation becomes the program's state:
// the signed-in flag, the user-data file and the header move together, and
// every failure ends in a prompt. Each handler that follows a waiting prompt
// ("loading", "registering") takes it down or replaces it, so no answer
// leaves the bench blocked.
//
// Mediators of later layers (the popup, share and bench mediators) are
// reached by name through their class tables, so they plug in when they come.
class HeaderMediator : public shell::mvc::Mediator {
  public:
    static constexpr const char* NAME = "HeaderMediator";

    explicit HeaderMediator(platform::lang::Value viewComponent = platform::lang::Value::null());
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    std::shared_ptr<popups::view::HeaderView> view() const;

    void onRegister() override {}
    std::vector<std::string> listNotificationInterests() override;
    void handleNotification(const shell::mvc::INotificationPtr& notification) override;

    void changePersonalViewState(const model::data::UserDataPtr& userData, bool isLogin = true);

    // The record as it stood after the last successful sign-in or registration.
    const model::data::UserDataPtr& userData() const { return mUserData; }

  private:
    void setUserData(const platform::lang::Value& data);
    void loginSuccessfully(const platform::lang::Value& body);
    void registerSuccessfully(const platform::lang::Value& body);
    void failure(const platform::lang::Value& body, const char* trace);
    void loginOut();
    void ioError(const platform::lang::Value& body);
    void notLogin();
    void sendAnalytics(const std::string& command, const std::string& label);
    // Calls a method of the mediator registered as `mediatorName`; false when
    // there is no such mediator or method.
    bool callMediator(const std::string& mediatorName, const std::string& method);

    std::shared_ptr<model::proxy::UserDataProxy> userDataProxy;
    model::data::UserDataPtr mUserData;
};

} // namespace account::mediator

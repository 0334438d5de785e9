#pragma once

// The account layer on the popups' headless stage, with the real account
// client talking to tests/account/account_server.py on 127.0.0.1, the user
// file in a temporary folder, the header bar and its mediator registered, the
// seven commands bound as the application binds them, and a recorder of the
// notifications the layer sends.
#include "popups/PopupsTestKit.h"

#include "account/mediator/HeaderMediator.h"
#include "account/view/LoginPopup.h"
#include "model/data/UserData.h"
#include "model/proxy/URLRequestProxy.h"
#include "model/proxy/UserDataProxy.h"
#include "platform/display/Stage.h"
#include "platform/filesystem/File.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/system/Settings.h"
#include "platform/text/TextField.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/view/HeaderView.h"
#include "popups/view/Loading.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "popups/view/alert/PromptsAlertView.h"
#include "scene/display/Image.h"
#include "scene/text/TextField.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "support/TempFolder.h"
#include "support/net/LoopbackServer.h"
#include "tween/core/Animation.h"

#include <string>
#include <utility>
#include <vector>

namespace accounttest {

using platform::lang::Value;

// Every notification of interest with its body, in the order heard.
class Recorder : public shell::mvc::Mediator {
  public:
    explicit Recorder(std::vector<std::string> names) : Mediator("Recorder"), mNames(std::move(names)) {}
    std::vector<std::string> listNotificationInterests() override { return mNames; }
    void handleNotification(const shell::mvc::INotificationPtr& note) override {
        heard.emplace_back(note->getName(), note->getBody());
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, body] : heard)
            out.push_back(name);
        return out;
    }
    // The body of the last notification of that name; undefined when none.
    Value last(const std::string& name) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->first == name) return it->second;
        return Value();
    }
    std::vector<std::pair<std::string, Value>> heard;

  private:
    std::vector<std::string> mNames;
};

inline const std::vector<std::string>& commandNames() {
    static const std::vector<std::string> names{shell::AppStr::LOGIN_COMMAND,
                                                shell::AppStr::REGISTER_COMMAND,
                                                shell::AppStr::AUTO_LOGIN_COMMAND,
                                                shell::AppStr::GET_USER_DATA_COMMAND,
                                                shell::AppStr::SYNCHRONOUS_DATA_COMMAND,
                                                shell::AppStr::CHANGE_PASSWORD_COMMAND,
                                                shell::AppStr::CHANGE_EDITUSER_COMMAND};
    return names;
}

// What stands on the alert overlay: "prompt:<text>" with "+face" or
// "+spinner" for its picture, "alert:<title>", or "none".
inline std::string standing() {
    using popups::command::AlertViewCommand;
    using popups::view::alert::AlertIconAssets;
    auto alert = AlertViewCommand::alertViewAbstract();
    if (!alert) return "none";
    if (alert != AlertViewCommand::promptsAlertView())
        return "alert:" + (alert->titleTextField() ? alert->titleTextField()->text() : std::string());
    std::string out = "prompt:" + alert->bodyTextField()->text();
    const auto& picture = alert->bodyDisplayObject();
    if (picture && picture->parent() == alert.get()) {
        if (picture == AlertIconAssets::failureFace())
            out += "+face";
        else if (picture ==
                 std::static_pointer_cast<scene::display::DisplayObject>(AlertIconAssets::loading()))
            out += "+spinner";
    }
    return out;
}

class AccountFixture : public popupstest::PopupsFixture {
  protected:
    explicit AccountFixture(int width = 512, int height = 384) : PopupsFixture(width, height) {
        mOldStorage = platform::filesystem::File::applicationStorageDirectory()->nativePath();
        platform::filesystem::File::setApplicationStorageDirectory(storage.path());
        mOldSettings = platform::system::Settings::current();
        // The tween engine's clock belongs to the runtime it first met; each
        // test has a runtime of its own.
        tween::core::Animation::_resetRoots();
        auto facade = shell::mvc::Facade::getInstance();
        const std::string package = "cn.com.zelvor.physics.command.url_request_command::";
        const char* classes[] = {"LoginCommand",         "RegisterCommand",        "AutoLoginCommand",
                                 "GetUserDataCommand",   "SynchronousDataCommand", "ChangePasswordCommand",
                                 "ChangeEdituserCommand"};
        for (size_t i = 0; i < commandNames().size(); ++i)
            facade->registerCommand(commandNames()[i],
                                    *platform::lang::ClassRegistry::instance().find(package + classes[i]));
        facade->registerProxy(std::make_shared<model::proxy::URLRequestProxy>());
        userDataProxy = std::make_shared<model::proxy::UserDataProxy>();
        facade->registerProxy(userDataProxy);
        header = std::make_shared<popups::view::HeaderView>();
        under->addChild(header);
        mediator = std::make_shared<account::mediator::HeaderMediator>(Value(header));
        facade->registerMediator(mediator);
        recorder = std::make_shared<Recorder>(std::vector<std::string>{
            shell::AppStr::LOGIN_SUCCESSFULLY, shell::AppStr::LOGIN_FAILURE,
            shell::AppStr::REGISTER_SUCCESSFULLY, shell::AppStr::REGISTER_FAILURE,
            shell::AppStr::GET_USER_DATA_SUCCESSFULLY, shell::AppStr::LOGIN_OUT,
            shell::AppStr::LOGIN_OUT_BY_OTHER, shell::AppStr::ADD_ALIAS, shell::AppStr::REMOVE_ALIAS,
            shell::AppStr::SEND_ANALYTICS, shell::AppStr::IOErrorEvent, shell::AppStr::LOGIN_COMMAND,
            shell::AppStr::REGISTER_COMMAND, shell::AppStr::GET_USER_DATA_COMMAND,
            shell::AppStr::CHANGE_EDITUSER_COMMAND, "CHANGE_HEADER", "CHANGE_PERSONAL_VIEW_STATE",
            shell::AppStr::JOIN_QQ_GROUP, shell::AppStr::ALERT_TOOL_OK_HANDLE});
        facade->registerMediator(recorder);
    }
    ~AccountFixture() override {
        platform::system::Settings::setCurrent(mOldSettings);
        platform::filesystem::File::setApplicationStorageDirectory(mOldStorage);
        model::data::UserData::isLogin = false;
        shell::AppStr::IS_LOGIN_BY_OTHER = false;
        shell::Locale::language = 1;
    }

    // The account server's behaviour for this test (the first segment of the
    // base address); call before anything reads the address table.
    void serve(const std::string& mode, int timeout = 20'000) {
        ASSERT_TRUE(server.ok()) << "the loopback account server did not start";
        auto s = platform::system::Settings::current();
        s.server = server.url("/" + mode);
        s.accountTimeout = timeout;
        platform::system::Settings::setCurrent(s);
    }

    static std::string standing() { return accounttest::standing(); }
    static std::string text(const char* key) { return shell::Locale::getInstance().getProperty(key); }

    // Turns the loop until the standing prompt is no longer `waiting`.
    bool answered(const std::string& waiting, int ms = 10'000) {
        return netUntil([&] { return standing() != waiting; }, ms);
    }

    // Types as the keyboard does: the runtime hands an SDL text event to the
    // focused native field of the stage this way (the test's stage has no
    // window of its own to receive the event).
    bool type(const char* utf8) {
        auto field = std::dynamic_pointer_cast<platform::text::TextField>(driver->nativeStage()->focus());
        if (!field) return false;
        field->typeText(utf8);
        return true;
    }

    // Everything the program wrote to its trace output and log.
    std::string everythingSaid() const {
        std::string all;
        for (const auto& line : traces)
            all += line + "\n";
        for (const auto& line : log->lines)
            all += line + "\n";
        return all;
    }

    test::TempFolder storage;
    // Its answers depend on the request alone, so the tests share one.
    test::LoopbackServer& server = test::LoopbackServer::shared("tests/account/account_server.py");
    std::shared_ptr<model::proxy::UserDataProxy> userDataProxy;
    std::shared_ptr<popups::view::HeaderView> header;
    std::shared_ptr<account::mediator::HeaderMediator> mediator;
    std::shared_ptr<Recorder> recorder;

  private:
    std::string mOldStorage;
    platform::system::Settings mOldSettings;
};

} // namespace accounttest

#include "account/AccountClasses.h"
#include "laboratory/LaboratoryClasses.h"

#include "account/command/url_request_command/AutoLoginCommand.h"
#include "account/command/url_request_command/ChangeEdituserCommand.h"
#include "account/command/url_request_command/ChangePasswordCommand.h"
#include "account/command/url_request_command/GetUserDataCommand.h"
#include "account/command/url_request_command/LoginCommand.h"
#include "account/command/url_request_command/RegisterCommand.h"
#include "account/command/url_request_command/SynchronousDataCommand.h"
#include "account/command/url_request_command/URLRequestResultsTheJudgmentCommand.h"
#include "account/command/url_request_command/UrlRequestCommand.h"
#include "account/mediator/HeaderMediator.h"
#include "account/mediator/PopupViewMediator.h"
#include "account/view/ChangePasswordView.h"
#include "account/view/LoginPopup.h"
#include "account/view/PersonalCenterPopup.h"
#include "account/view/RegisterView.h"
#include "account/view/alert/LoginOutAlertView.h"
#include "account/view/alert/LoginSucceedAlertView.h"
#include "account/view/alert/RegisterSucceedAlertView.h"
#include "account/view/component/ShowPasswordToggleButton.h"
#include "account/view/component/TextInputPassWord.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"

namespace account {

void registerAccountClasses() {
    // The layers below first: a program enters its top layer and has them all.
    laboratory::registerLaboratoryClasses();

    using namespace command::url_request_command;
    auto& registry = platform::lang::ClassRegistry::instance();
    registry.add(UrlRequestCommand::staticClassInfo());
    URLRequestResultsTheJudgmentCommand::registerClass();
    registry.add(URLRequestResultsTheJudgmentCommand::staticClassInfo());
    LoginCommand::registerClass();
    registry.add(LoginCommand::staticClassInfo());
    RegisterCommand::registerClass();
    registry.add(RegisterCommand::staticClassInfo());
    AutoLoginCommand::registerClass();
    registry.add(AutoLoginCommand::staticClassInfo());
    GetUserDataCommand::registerClass();
    registry.add(GetUserDataCommand::staticClassInfo());
    SynchronousDataCommand::registerClass();
    registry.add(SynchronousDataCommand::staticClassInfo());
    ChangePasswordCommand::registerClass();
    registry.add(ChangePasswordCommand::staticClassInfo());
    ChangeEdituserCommand::registerClass();
    registry.add(ChangeEdituserCommand::staticClassInfo());
    // No factories: each needs the start-up atlases, or is made in two steps.
    registry.add(view::component::ShowPasswordToggleButton::staticClassInfo());
    registry.add(view::component::TextInputPassWord::staticClassInfo());
    registry.add(view::LoginPopup::staticClassInfo());
    registry.add(view::RegisterView::staticClassInfo());
    registry.add(view::PersonalCenterPopup::staticClassInfo());
    registry.add(view::alert::LoginSucceedAlertView::staticClassInfo());
    registry.add(view::alert::RegisterSucceedAlertView::staticClassInfo());
    registry.add(view::alert::LoginOutAlertView::staticClassInfo());
    registry.add(mediator::HeaderMediator::staticClassInfo());
    registry.add(mediator::PopupViewMediator::staticClassInfo());
    registry.add(view::ChangePasswordView::staticClassInfo());
}

} // namespace account

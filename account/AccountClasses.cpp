/*
 * Fills the shared class registry with what the account layer defines: the popups layer's classes
 * first, then the request commands together with the judge of their replies, then the views and
 * mediators. The request commands set a factory on their class info in registerClass(), so that
 * the application's command table can make them by name. A command added to the layer therefore
 * needs its own line here.
 */
#include "account/AccountClasses.h"
#include "popups/PopupsClasses.h"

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
    // The layers this one stands on first (its line of the layer table).
    popups::registerPopupsClasses();

    using namespace command::url_request_command;
    auto& registry = platform::lang::ClassRegistry::instance();
    // Parent of the seven request commands below; it declares no registerClass() of its own. The
    // order of these lines does not decide parentage, since each staticClassInfo() asks for its
    // parent's info and so has it built first.
    registry.enter<UrlRequestCommand>();
    // The commands that need the judge make a fresh one directly with make_shared, not through
    // this entry.
    registry.enter<URLRequestResultsTheJudgmentCommand>();
    registry.enter<LoginCommand>();
    registry.enter<RegisterCommand>();
    registry.enter<AutoLoginCommand>();
    registry.enter<GetUserDataCommand>();
    registry.enter<SynchronousDataCommand>();
    registry.enter<ChangePasswordCommand>();
    registry.enter<ChangeEdituserCommand>();
    // No factories: each needs the start-up atlases, or is made in two steps.
    registry.enter<view::component::ShowPasswordToggleButton>();
    registry.enter<view::component::TextInputPassWord>();
    registry.enter<view::LoginPopup>();
    registry.enter<view::RegisterView>();
    registry.enter<view::PersonalCenterPopup>();
    registry.enter<view::alert::LoginSucceedAlertView>();
    registry.enter<view::alert::RegisterSucceedAlertView>();
    registry.enter<view::alert::LoginOutAlertView>();
    registry.enter<mediator::HeaderMediator>();
    registry.enter<mediator::PopupViewMediator>();
    registry.enter<view::ChangePasswordView>();
}

} // namespace account

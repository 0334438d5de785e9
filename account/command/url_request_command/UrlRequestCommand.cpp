/*
 * Gives the request commands their common tools: finding the account client, wrapping a member
 * function as a reply handler, and showing prompts. A command calls client() and handler() in
 * execute(); the handler's strong reference then carries the command across the wait for the
 * reply.
 */
#include "account/command/url_request_command/UrlRequestCommand.h"

#include "model/proxy/URLRequestProxy.h"
#include "platform/lang/ClassInfo.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "scene/display/Image.h"
#include "shell/Locale.h"
#include "shell/mvc/IFacade.h"

namespace account::command::url_request_command {

using platform::lang::Value;

platform::lang::ClassInfo& UrlRequestCommand::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.command.url_request_command::UrlRequestCommand",
        &SimpleCommand::staticClassInfo());
    return info;
}

std::shared_ptr<model::proxy::URLRequestProxy> UrlRequestCommand::client() const {
    // The cast yields null both when no proxy is registered under the name and when it is of
    // another class, so callers have one pointer to test.
    return std::dynamic_pointer_cast<model::proxy::URLRequestProxy>(
        facade->retrieveProxy(model::proxy::URLRequestProxy::NAME));
}

platform::lang::FunctionPtr
UrlRequestCommand::handler(void (UrlRequestCommand::*member)(const platform::lang::Value&)) {
    auto self = std::static_pointer_cast<UrlRequestCommand>(shared_from_this());
    // `member` may be a derived class's method cast to the base type. Calling it is valid only if
    // this object really is of that class, so a command must pass its own methods.
    return platform::lang::Function::fromLambda([self, member](Value reply) { ((*self).*member)(reply); });
}

void UrlRequestCommand::prompt(const std::string& text, bool failureFace) {
    popups::command::AlertViewCommand::popUpPrompts(
        text, 1000, failureFace ? popups::view::alert::AlertIconAssets::failureFace() : nullptr);
}

std::string UrlRequestCommand::localeText(const std::string& key) {
    return shell::Locale::getInstance().getProperty(key);
}

} // namespace account::command::url_request_command

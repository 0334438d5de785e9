/*
 * Asks a server for the newest version number and compares it with the installed one. The check
 * starts in startCheckAndroidUpdate, as the body of execute is empty; the reply passes through
 * onCompleteHandler to handleReply, which parses the JSON and compares the versions with isOlder.
 * An older installation brings up an alert on iOS. A failed request or an unreadable reply ends in
 * a trace message.
 */
#include "laboratory/command/CheckUpdateCommand.h"

#include "model/utils/UrlPathStr.h"
#include "model/utils/VersionData.h"
#include "platform/Trace.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/events/Event.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/JSON.h"
#include "platform/lang/XMLList.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLVariables.h"
#include "popups/command/AlertViewCommand.h"
#include "shell/OS.h"

#include <charconv>

namespace laboratory::command {

using platform::lang::Value;

platform::lang::ClassInfo& CheckUpdateCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("com.physics.command::CheckUpdateCommand",
                                          &shell::mvc::SimpleCommand::staticClassInfo());
    return info;
}

void CheckUpdateCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<CheckUpdateCommand>(); });
}

void CheckUpdateCommand::execute(const shell::mvc::INotificationPtr&) {}

// Reads up to three numbers separated by dots; missing ones stay 0 and whatever follows the third
// is ignored. "1.2" gives 1, 2, 0 and "1.2.3.x" gives 1, 2, 3, while "", "1." and "1..2" give
// nothing.
std::optional<CheckUpdateCommand::Version> CheckUpdateCommand::parseVersion(std::string_view text) {
    Version v{0, 0, 0};
    size_t part = 0;
    while (part < 3) {
        auto dot = text.find('.');
        auto piece = text.substr(0, dot);
        if (piece.empty()) return std::nullopt;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v[part]);
        // The whole piece has to be a number: "2b" stops before its end, an overflowing value sets
        // the error code, and "-1" parses but is refused as negative.
        if (ec != std::errc() || end != piece.data() + piece.size() || v[part] < 0) return std::nullopt;
        ++part;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return v;
}

bool CheckUpdateCommand::isOlder(std::string_view current, std::string_view newest) {
    auto a = parseVersion(current);
    auto b = parseVersion(newest);
    // Numbers are compared from the left, so 1.9.0 is older than 1.10.0, which a text comparison
    // would get wrong. If either side cannot be read the answer is false, and no update is
    // offered.
    return a && b && *a < *b;
}

std::string CheckUpdateCommand::descriptorVersion() {
    auto descriptor = platform::desktop::NativeApplication::nativeApplication()->applicationDescriptor();
    return descriptor->child("versionNumber")->toString();
}

void CheckUpdateCommand::startCheckAndroidUpdate() {
    auto request = platform::net::URLRequest::make(model::utils::UrlPathStr::getInstance().CHECK_VERSION_URL);
    request->setMethod("POST");
    auto variables = std::make_shared<platform::net::URLVariables>();
    variables->set("softid", Value(model::utils::VersionData::getInstance().cateid()));
    request->setData(Value(variables));
    mLoader = platform::net::URLLoader::make();
    mLoader->setDataFormat("text");
    // The loader keeps the command alive until its reply: nothing else holds it.
    auto self = std::static_pointer_cast<CheckUpdateCommand>(shared_from_this());
    // Command, loader and listener hold one another until mLoader is reset, which happens after
    // success and failure alike. The handler runs before the reset because it reads the reply from
    // the loader.
    mLoader->addEventListener("complete", platform::lang::Function::fromLambda([self](Value event) {
                                  self->onCompleteHandler(event);
                                  self->mLoader.reset();
                              }));
    mLoader->addEventListener("ioError", platform::lang::Function::fromLambda([self](Value event) {
                                  self->urlLoader_ioErrorHandler(event);
                                  self->mLoader.reset();
                              }));
    // Started last, when both listeners are in place.
    mLoader->load(request);
}

void CheckUpdateCommand::onCompleteHandler(const Value& event) {
    auto e = event.asNative<platform::events::Event>();
    auto* loader = e ? dynamic_cast<platform::net::URLLoader*>(e->target()) : nullptr;
    // If the event's target is no URLLoader, the text of the value itself is taken as the reply.
    handleReply(loader ? loader->data().toString() : event.toString());
}

void CheckUpdateCommand::handleReply(const std::string& text) {
    Value reply;
    try {
        reply = platform::lang::JSON::parse(text);
    } catch (const platform::lang::Error&) {
        platform::trace("version check: the reply is no JSON");
        return;
    }
    // Valid JSON that is no object, such as a bare number, counts as a reply without a version and
    // ends the check silently.
    Value newest = reply.isObject() ? reply.get("apkversion") : Value();
    if (newest.isUndefined() || newest.isNull()) return;
    if (isOlder(descriptorVersion(), newest.toString())) {
        if (shell::OS::osType() == shell::OS::IOS)
            popups::command::AlertViewCommand::show(nullptr, "软件更新", "检测到最新版本，是否更新？", [] {});
    } else {
        // Also reached when one of the two versions could not be read, since isOlder answers false
        // then.
        platform::trace("已经是最新版本，不需要更新");
    }
}

void CheckUpdateCommand::urlLoader_ioErrorHandler(const Value& event) {
    platform::trace("**********error" + event.toString());
}

} // namespace laboratory::command

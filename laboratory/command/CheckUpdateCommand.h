#pragma once

#include "platform/lang/Value.h"
#include "shell/mvc/SimpleCommand.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {
class URLLoader;
}

namespace laboratory::command {

// Compares the running version with the newest one the account server
// announces. Bound to no notification: it runs where a caller makes it.
//
// `execute` does nothing on every system of this build: the desktop way (a
// downloaded package handed to an installer) is not built, and the mobile way
// is started by `startCheckAndroidUpdate` alone.
class CheckUpdateCommand : public shell::mvc::SimpleCommand {
  public:
    using Version = std::array<long long, 3>;

    static platform::lang::ClassInfo& staticClassInfo();

    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override;

    // Posts `softid` (the product category) to the version-check address.
    void startCheckAndroidUpdate();
    // The reply: when it names a version newer than the descriptor's, iOS
    // offers the update in an alert; other systems show nothing.
    void onCompleteHandler(const platform::lang::Value& event);
    // The reply's text; one that is no JSON is traced and changes nothing.
    void handleReply(const std::string& text);
    void urlLoader_ioErrorHandler(const platform::lang::Value& event);

    // "major.minor.patch" (missing parts are 0, more than three ignored); nothing
    // for a text whose first three parts are not all whole numbers.
    static std::optional<Version> parseVersion(std::string_view text);
    // Compared part by part as numbers, so 1.9.0 < 1.10.0 < 2.0.0; false when
    // either text is no version.
    static bool isOlder(std::string_view current, std::string_view newest);
    // The running version: the descriptor's versionNumber.
    static std::string descriptorVersion();

  private:
    std::shared_ptr<platform::net::URLLoader> mLoader;
};

} // namespace laboratory::command

/*
 * Gives senders their link to the facade: it is fetched once at construction, and each
 * sendNotification is passed on to it.
 */
#include "shell/mvc/Notifier.h"

#include "platform/lang/ClassInfo.h"
#include "shell/mvc/Facade.h"

namespace shell::mvc {

Notifier::Notifier() : facade(Facade::getInstance()) {}

platform::lang::ClassInfo& Notifier::staticClassInfo() {
    // Asking for the parent's info here builds it first, whatever order the classes are first used
    // in.
    static platform::lang::ClassInfo info("patterns.observer::Notifier",
                                          &platform::lang::NativeObject::staticClassInfo());
    return info;
}

void Notifier::sendNotification(const std::string& notificationName, platform::lang::Value body,
                                std::optional<std::string> type) {
    facade->sendNotification(notificationName, std::move(body), std::move(type));
}

} // namespace shell::mvc

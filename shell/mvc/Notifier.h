#pragma once

#include "platform/lang/NativeObject.h"
#include "shell/mvc/INotifier.h"

namespace shell::mvc {

// Anything that sends: commands, mediators and proxies. It takes the facade when
// it is made, which makes a plain facade if none exists yet. Objects that are not
// notifiers send through a short-lived Notifier.
class Notifier : public platform::lang::NativeObject, public INotifier {
  public:
    Notifier();

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void sendNotification(const std::string& notificationName,
                          platform::lang::Value body = platform::lang::Value::null(),
                          std::optional<std::string> type = std::nullopt) override;

  protected:
    IFacadePtr facade;
};

} // namespace shell::mvc

#pragma once

#include "platform/lang/Value.h"
#include "shell/mvc/Forward.h"

#include <optional>
#include <string>

namespace shell::mvc {

// A named message of the notification framework. The name never changes; body
// and type are the sender's and the framework never looks inside them.
class INotification {
  public:
    virtual ~INotification() = default;

    virtual const std::optional<std::string>& getType() const = 0;
    virtual const std::string& getName() const = 0;
    virtual std::string toString() const = 0;
    virtual void setBody(platform::lang::Value body) = 0;
    virtual const platform::lang::Value& getBody() const = 0;
    virtual void setType(std::optional<std::string> type) = 0;
};

} // namespace shell::mvc

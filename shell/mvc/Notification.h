#pragma once

#include "shell/mvc/INotification.h"

namespace shell::mvc {

// Made for one delivery; receivers may keep it afterwards. An absent body is
// null, an absent type is no type at all (the empty text is a type).
class Notification : public INotification {
  public:
    explicit Notification(std::string name, platform::lang::Value body = platform::lang::Value::null(),
                          std::optional<std::string> type = std::nullopt)
        : mName(std::move(name)), mBody(std::move(body)), mType(std::move(type)) {}

    const std::optional<std::string>& getType() const override { return mType; }
    const std::string& getName() const override { return mName; }
    // Three lines: "Notification Name: " and the name, "Body:" and the body's
    // text or "null", "Type:" and the type or "null".
    std::string toString() const override;
    void setBody(platform::lang::Value body) override { mBody = std::move(body); }
    const platform::lang::Value& getBody() const override { return mBody; }
    void setType(std::optional<std::string> type) override { mType = std::move(type); }

  private:
    std::string mName;
    platform::lang::Value mBody;
    std::optional<std::string> mType;
};

} // namespace shell::mvc

#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/net/Forward.h"

#include <string>

namespace platform::net {

// One header line of a request.
class URLRequestHeader : public lang::NativeObject {
  public:
    explicit URLRequestHeader(std::string name = "", std::string value = "")
        : mName(std::move(name)), mValue(std::move(value)) {}
    static URLRequestHeaderPtr make(std::string name, std::string value) {
        return std::make_shared<URLRequestHeader>(std::move(name), std::move(value));
    }

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::string& name() const { return mName; }
    void setName(std::string v) { mName = std::move(v); }
    const std::string& value() const { return mValue; }
    void setValue(std::string v) { mValue = std::move(v); }

    // A token name and a value without line breaks or other control characters:
    // anything else could smuggle extra header lines into the request.
    bool isValid() const;

  private:
    std::string mName;
    std::string mValue;
};

} // namespace platform::net

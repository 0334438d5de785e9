#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/net/Forward.h"

#include <string>
#include <string_view>

namespace platform::net {

// Name/value pairs sent as an x-www-form-urlencoded UTF-8 form. A dynamic object:
// every member set on it (by name, or with set()) is a field, in the order first
// set. An Array member is sent as one field per element under the same name.
class URLVariables : public lang::NativeObject {
  public:
    // Decodes `source` when it is not empty (see decode()).
    explicit URLVariables(std::string_view source = "");
    static URLVariablesPtr make(std::string_view source = "") {
        return std::make_shared<URLVariables>(source);
    }

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    lang::Value get(std::string_view name) const;
    void set(std::string_view name, lang::Value value);

    // Adds the fields of "a=1&b=x+y&b=%C3%A9": "+" is a space, "%XX" a byte of
    // UTF-8; a name given twice collects its values in an Array. Throws Error
    // for a part that is not a name=value pair.
    void decode(std::string_view source);
    // The fields URL-encoded, joined by "&".
    std::string toString() const override;

    // One name or value encoded as a form does: ASCII letters, digits and "*-._"
    // stay, a space becomes "+", every other byte of the UTF-8 text is "%XX".
    static std::string encodeComponent(std::string_view text);
    static std::string decodeComponent(std::string_view text);
};

} // namespace platform::net

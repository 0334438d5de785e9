#include "shell/OS.h"

#include "platform/system/Capabilities.h"

namespace shell {

std::optional<std::string> OS::keyOf(std::string_view description) {
    // First match wins: "Windows 8" must be tried before "Windows", and "iPhone"
    // before "Mac" (an iPad reports "iPhone OS").
    static constexpr std::pair<std::string_view, const char*> kRules[] = {
        {"iPhone", IOS}, {"Windows 8", WINDOWS8}, {"Windows", WINDOWS}, {"Linux", LINUX}, {"Mac", MAC},
    };
    for (const auto& [text, key] : kRules)
        if (description.find(text) != std::string_view::npos) return std::string(key);
    return std::nullopt;
}

std::optional<std::string> OS::osType() {
    if (!type) type = keyOf(platform::system::Capabilities::os());
    return type;
}

} // namespace shell

/*
 * Exposes a header line by name and decides whether it is well formed. The constructor and the
 * setters accept any text; isValid() has to be asked before the line is sent, as URLLoader::load()
 * does for web addresses.
 */
#include "platform/net/URLRequestHeader.h"

#include "platform/lang/ClassInfo.h"

#include <algorithm>
#include <string_view>

namespace platform::net {

lang::ClassInfo& URLRequestHeader::staticClassInfo() {
    static lang::ClassInfo info("platform.net::URLRequestHeader", &lang::NativeObject::staticClassInfo());
    return info;
}

void URLRequestHeader::registerClass() {
    auto& info = staticClassInfo();
    using H = URLRequestHeader;
    info.property<H>("name", &H::name, &H::setName).property<H>("value", &H::value, &H::setValue);
    info.setFactory([] { return std::make_shared<H>(); });
}

bool URLRequestHeader::isValid() const {
    // The token characters of HTTP field names.
    static constexpr std::string_view kTokenPunctuation = "!#$%&'*+-.^_`|~";
    auto tokenChar = [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
               kTokenPunctuation.find(static_cast<char>(c)) != std::string_view::npos;
    };
    // Tab, space and bytes from 0x80 up pass, so UTF-8 text is allowed; CR and LF do not. An empty
    // value is valid, an empty name is not.
    auto valueChar = [](unsigned char c) { return c == '\t' || (c >= 0x20 && c != 0x7F); };
    return !mName.empty() && std::all_of(mName.begin(), mName.end(), tokenChar) &&
           std::all_of(mValue.begin(), mValue.end(), valueChar);
}

} // namespace platform::net

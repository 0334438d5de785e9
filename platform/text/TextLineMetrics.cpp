/*
 * Makes the six measures of a text line readable and writable by name at run time. Getters and
 * setters work straight on the C++ members, and a write changes that one member alone, so height
 * does not follow a new ascent.
 */
#include "platform/text/TextLineMetrics.h"

#include "platform/lang/ClassInfo.h"

namespace platform::text {

lang::ClassInfo& TextLineMetrics::staticClassInfo() {
    static lang::ClassInfo info("platform.text::TextLineMetrics", &NativeObject::staticClassInfo());
    return info;
}

void TextLineMetrics::registerClass() {
    auto& info = staticClassInfo();
    // The stored closures outlive this call, so they capture the member pointer by value. Their
    // casts are unchecked and need an object of this class.
    auto field = [&info](const char* name, double TextLineMetrics::*member) {
        info.addProperty(
            name,
            [member](const lang::NativeObject& o) {
                return lang::Value(static_cast<const TextLineMetrics&>(o).*member);
            },
            [member](lang::NativeObject& o, const lang::Value& v) {
                static_cast<TextLineMetrics&>(o).*member = v.toNumber();
            });
    };
    field("x", &TextLineMetrics::x);
    field("width", &TextLineMetrics::width);
    field("height", &TextLineMetrics::height);
    field("ascent", &TextLineMetrics::ascent);
    field("descent", &TextLineMetrics::descent);
    field("leading", &TextLineMetrics::leading);
}

} // namespace platform::text

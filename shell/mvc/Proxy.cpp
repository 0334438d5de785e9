/*
 * Builds the proxy base from an optional name and initial data, and supplies its class info, whose
 * parent is Notifier's.
 */
#include "shell/mvc/Proxy.h"

#include "platform/lang/ClassInfo.h"

namespace shell::mvc {

Proxy::Proxy(std::optional<std::string> name, platform::lang::Value value)
    : proxyName(name ? std::move(*name) : NAME) {
    // A nullish value is skipped, which leaves data at its null initialiser.
    if (!value.isNullish()) Proxy::setData(std::move(value));
}

platform::lang::ClassInfo& Proxy::staticClassInfo() {
    static platform::lang::ClassInfo info("patterns.proxy::Proxy", &Notifier::staticClassInfo());
    return info;
}

} // namespace shell::mvc

/*
 * Builds the mediator base from an optional name and a view component, and supplies its class
 * info, whose parent is Notifier's.
 */
#include "shell/mvc/Mediator.h"

#include "platform/lang/ClassInfo.h"

namespace shell::mvc {

Mediator::Mediator(std::optional<std::string> name, platform::lang::Value component)
    : mediatorName(name ? std::move(*name) : std::string(NAME)), viewComponent(std::move(component)) {}

platform::lang::ClassInfo& Mediator::staticClassInfo() {
    static platform::lang::ClassInfo info("patterns.mediator::Mediator", &Notifier::staticClassInfo());
    return info;
}

} // namespace shell::mvc

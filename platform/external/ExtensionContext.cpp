/*
 * Creates extension contexts through one replaceable, process-wide maker. With none installed,
 * creation yields null.
 */
#include "platform/external/ExtensionContext.h"

#include "platform/lang/ClassInfo.h"

namespace platform::external {

namespace {
// Built on first use, so it can be called during static initialisation; an empty function tests
// false in createExtensionContext().
ExtensionContext::Maker& maker() {
    static ExtensionContext::Maker m;
    return m;
}
} // namespace

ExtensionContextPtr ExtensionContext::createExtensionContext(const std::string& extensionID,
                                                             const std::string& contextType) {
    if (maker()) return maker()(extensionID, contextType);
    return nullptr;
}

// Replaces the maker for later calls only; contexts already handed out are unaffected.
void ExtensionContext::setMakerForTests(Maker m) {
    maker() = std::move(m);
}

lang::ClassInfo& ExtensionContext::staticClassInfo() {
    static lang::ClassInfo info("platform.external::ExtensionContext",
                                &events::EventDispatcher::staticClassInfo());
    return info;
}

} // namespace platform::external

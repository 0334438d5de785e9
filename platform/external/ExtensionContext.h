#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/lang/Value.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform::external {

class ExtensionContext;
using ExtensionContextPtr = std::shared_ptr<ExtensionContext>;

// The door to a native extension: synchronous calls of its functions by name,
// and "status" events (StatusEvent: code and level texts) that the extension
// sends later on the loop. This desktop build carries no native extension, so
// createExtensionContext gives null; tests install a maker of their own to put
// a scripted extension behind the door.
class ExtensionContext : public events::EventDispatcher {
  public:
    using Maker =
        std::function<ExtensionContextPtr(const std::string& extensionID, const std::string& contextType)>;

    // Null when no extension of that id exists (always, on Linux).
    static ExtensionContextPtr createExtensionContext(const std::string& extensionID,
                                                      const std::string& contextType);
    // Tests only: the maker createExtensionContext asks instead; null restores
    // the build's own (none).
    static void setMakerForTests(Maker maker);

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Calls the extension's function `functionName`; its result, undefined
    // for none.
    virtual lang::Value call(const std::string& functionName, std::span<const lang::Value> args) = 0;
    // Ends the context; later calls do nothing.
    virtual void dispose() {}

  protected:
    ExtensionContext() = default;
};

} // namespace platform::external

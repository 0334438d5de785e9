#pragma once

#include "platform/external/ExtensionContext.h"

#include <string>
#include <vector>

namespace test {

// An extension context that records every call (function name and arguments)
// and lets the test send the extension's status events.
class RecordingExtensionContext : public platform::external::ExtensionContext {
  public:
    struct Call {
        std::string function;
        std::vector<platform::lang::Value> args;
    };

    RecordingExtensionContext(std::string id, std::string type)
        : extensionID(std::move(id)), contextType(std::move(type)) {}

    platform::lang::Value call(const std::string& functionName,
                               std::span<const platform::lang::Value> args) override;
    // Dispatches a "status" event with this code and level, as the extension would.
    void sendStatus(const std::string& code, const std::string& level);

    // Installs a maker that records every context made (for any id) in `made`;
    // the destructor of the returned guard restores the build's maker.
    struct Install {
        Install();
        ~Install();
        std::vector<std::shared_ptr<RecordingExtensionContext>> made;
    };

    std::string extensionID;
    std::string contextType;
    std::vector<Call> calls;
    // What call() gives back.
    platform::lang::Value result;
};

} // namespace test

/*
 * Replaces the maker of extension contexts while an Install lives, so that calls are logged and
 * answered with a preset result.
 */
#include "support/RecordingExtensionContext.h"

#include "platform/events/StatusEvent.h"

namespace test {

platform::lang::Value RecordingExtensionContext::call(const std::string& functionName,
                                                      std::span<const platform::lang::Value> args) {
    calls.push_back({functionName, {args.begin(), args.end()}});
    return result;
}

void RecordingExtensionContext::sendStatus(const std::string& code, const std::string& level) {
    dispatchEvent(std::make_shared<platform::events::StatusEvent>(platform::events::StatusEvent::STATUS,
                                                                  false, false, code, level));
}

RecordingExtensionContext::Install::Install() {
    // The maker holds this guard's address, so the guard must stay where it was built until its
    // destructor removes the maker.
    platform::external::ExtensionContext::setMakerForTests(
        [this](const std::string& id, const std::string& type) {
            auto context = std::make_shared<RecordingExtensionContext>(id, type);
            // The list shares ownership, so a test can still inspect a context after the code that
            // asked for it lets go.
            made.push_back(context);
            return context;
        });
}

RecordingExtensionContext::Install::~Install() {
    platform::external::ExtensionContext::setMakerForTests(nullptr);
}

} // namespace test

#include "scene/utils/SystemUtil.h"

#include "platform/desktop/NativeApplication.h"
#include "platform/events/Event.h"
#include "platform/lang/Error.h"
#include "platform/system/Capabilities.h"

namespace scene::utils {

using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::Value;

namespace {

struct WaitingCall {
    FunctionPtr call;
    std::vector<Value> args;
};

struct State {
    bool initialized = false;
    bool applicationActive = true;
    bool nativeApp = false;
    std::string platform;
    std::vector<WaitingCall> waitingCalls;
    // Registered weakly, so these handles keep the registrations alive.
    FunctionPtr activateListener;
    FunctionPtr deactivateListener;
};

State& state() {
    static State s;
    return s;
}

void run(const FunctionPtr& call, std::span<const Value> args) {
    if (!call) throw platform::lang::nullObjectError();
    call->call(args);
}

} // namespace

void SystemUtil::initialize() {
    State& s = state();
    if (s.initialized) return;
    // Set first, so that a failure below never causes a second attempt.
    s.initialized = true;
    s.platform = platform::system::Capabilities::version().substr(0, 3);
    try {
        const auto& application = platform::desktop::NativeApplication::nativeApplication();
        if (!application) return;
        s.activateListener = Function::fromLambda([] { onActivate(); });
        s.deactivateListener = Function::fromLambda([] { onDeactivate(); });
        application->addEventListener(platform::events::Event::ACTIVATE, s.activateListener, false, 0, true);
        application->addEventListener(platform::events::Event::DEACTIVATE, s.deactivateListener, false, 0,
                                      true);
        s.nativeApp = true;
    } catch (const std::exception&) {
        s.nativeApp = false;
    }
}

void SystemUtil::onActivate() {
    State& s = state();
    s.applicationActive = true;
    // Taken out first: calls queued while these run (after a nested deactivation)
    // wait for the next activation instead of being dropped.
    std::vector<WaitingCall> calls = std::move(s.waitingCalls);
    s.waitingCalls.clear();
    for (size_t i = 0; i < calls.size(); ++i) {
        try {
            run(calls[i].call, calls[i].args);
        } catch (...) {
            // The calls not yet run stay queued, ahead of any queued meanwhile (a
            // catch, not a scope guard: the insertion allocates).
            s.waitingCalls.insert(s.waitingCalls.begin(), std::make_move_iterator(calls.begin() + i + 1),
                                  std::make_move_iterator(calls.end()));
            throw;
        }
    }
}

void SystemUtil::onDeactivate() {
    state().applicationActive = false;
}

void SystemUtil::executeWhenApplicationIsActive(const FunctionPtr& call, std::span<const Value> args) {
    initialize();
    State& s = state();
    if (s.applicationActive)
        run(call, args);
    else
        s.waitingCalls.push_back({call, std::vector<Value>(args.begin(), args.end())});
}

bool SystemUtil::isApplicationActive() {
    initialize();
    return state().applicationActive;
}

bool SystemUtil::isNativeApp() {
    initialize();
    return state().nativeApp;
}

bool SystemUtil::isDesktop() {
    initialize();
    const std::string& code = state().platform;
    return code.find("WIN") != std::string::npos || code.find("MAC") != std::string::npos ||
           code.find("LNX") != std::string::npos;
}

const std::string& SystemUtil::platform() {
    initialize();
    return state().platform;
}

} // namespace scene::utils

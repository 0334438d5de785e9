#pragma once

#include "platform/events/ErrorEvent.h"
#include "platform/net/TransferQueue.h"
#include "platform/net/URLLoader.h"
#include "support/ListenerSpy.h"
#include "support/ManualRuntime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace test {

// A manual runtime and a spy on loaders' events, tagged "<prefix><event type>".
class NetFixture : public testing::Test {
  protected:
    ManualRuntime runtime;
    ListenerSpy spy;

    void watch(const platform::net::URLLoaderPtr& loader, const std::string& prefix = "") {
        for (const char* type : {"httpResponseStatus", "progress", "complete", "ioError", "securityError"})
            loader->addEventListener(type, spy.listener(prefix + type));
    }

    // Whether a loader watched under `prefix` has delivered its last event.
    bool ended(const std::string& prefix = "") const {
        return spy.count(prefix + "complete") + spy.count(prefix + "ioError") +
                   spy.count(prefix + "securityError") >
               0;
    }

    // Turns the loop until `done` holds; a network test never waits longer than
    // `ms` of real time. Between turns it waits on the transfers' sockets.
    bool runUntil(const std::function<bool()>& done, int ms = 10'000) { return runtime.turnUntil(done, ms); }
    bool runUntilEnded(const std::string& prefix = "") {
        return runUntil([&] { return ended(prefix); });
    }

    // The tags in order, with repeated neighbours (progress) shown once.
    std::vector<std::string> story() const {
        std::vector<std::string> out;
        for (auto& tag : spy.tags())
            if (out.empty() || out.back() != tag) out.push_back(tag);
        return out;
    }

    // The first argument of the last call tagged `tag`, as an event class.
    template <typename E> std::shared_ptr<E> lastEvent(const std::string& tag) const {
        for (auto it = spy.calls().rbegin(); it != spy.calls().rend(); ++it)
            if (it->tag == tag) return it->args.at(0).template asNative<E>();
        return nullptr;
    }
    std::string errorText(const std::string& tag) const {
        auto e = lastEvent<platform::events::ErrorEvent>(tag);
        return e ? e->text() : "(no " + tag + ")";
    }
};

} // namespace test

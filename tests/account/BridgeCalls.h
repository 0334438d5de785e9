#pragma once

// Reads the analytics bridge's calls back from a recording extension context.
#include "platform/lang/JSON.h"
#include "support/RecordingExtensionContext.h"
#include "util/serialization/json/JSON.h"

#include <string>
#include <vector>

namespace accounttest {

// "action params-as-JSON" for every "AnalyticsUtils" call, in order.
inline std::vector<std::string> bridgeCalls(const test::RecordingExtensionContext& context) {
    std::vector<std::string> out;
    for (const auto& call : context.calls) {
        if (call.function != "AnalyticsUtils" || call.args.size() != 1) {
            out.push_back("unexpected " + call.function);
            continue;
        }
        auto v = platform::lang::JSON::parse(call.args[0].toString());
        out.push_back(v.get("action").toString() + " " +
                      util::serialization::json::JSON::encode(v.get("params")));
    }
    return out;
}

} // namespace accounttest

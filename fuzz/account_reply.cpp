// Any text as the account server's reply: the client takes a JSON object or
// nothing, never crashes, and an object it takes can carry the request's copy.
#include "model/proxy/URLRequestProxy.h"
#include "platform/lang/Object.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto reply = model::proxy::URLRequestProxy::parseReply(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (reply) reply->set("obj", platform::lang::Value(platform::lang::Object::make()));
    return 0;
}

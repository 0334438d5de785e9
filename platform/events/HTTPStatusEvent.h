#pragma once

#include "platform/events/Event.h"

#include <utility>
#include <vector>

namespace platform::events {

// The HTTP status and reply headers of a transfer, sent before its data.
class HTTPStatusEvent : public Event {
  public:
    static constexpr const char* HTTP_STATUS = "httpStatus";
    static constexpr const char* HTTP_RESPONSE_STATUS = "httpResponseStatus";
    using Header = std::pair<std::string, std::string>;

    explicit HTTPStatusEvent(std::string type, bool bubbles = false, bool cancelable = false,
                             int32_t status = 0)
        : Event(std::move(type), bubbles, cancelable), mStatus(status) {}

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    int32_t status() const { return mStatus; }
    const std::string& responseURL() const { return mResponseURL; }
    void setResponseURL(std::string v) { mResponseURL = std::move(v); }
    // Name and value, in the order received; names keep their case.
    const std::vector<Header>& responseHeaders() const { return mResponseHeaders; }
    void setResponseHeaders(std::vector<Header> v) { mResponseHeaders = std::move(v); }

    EventPtr clone() const override { return std::make_shared<HTTPStatusEvent>(*this); }
    std::string toString() const override;

  private:
    int32_t mStatus;
    std::string mResponseURL;
    std::vector<Header> mResponseHeaders;
};

} // namespace platform::events

/*
 * Carries how many bytes are loaded and how many are expected. Neither value is checked against
 * the other, so a reader working out a fraction first makes sure that bytesTotal is not 0: 512 of
 * 2048 gives 0.25, while an unknown size gives no fraction.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

class ProgressEvent : public Event {
  public:
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* SOCKET_DATA = "socketData";

    explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false,
                           double bytesLoaded = 0, double bytesTotal = 0)
        : Event(std::move(type), bubbles, cancelable), mBytesLoaded(bytesLoaded), mBytesTotal(bytesTotal) {}

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    double bytesLoaded() const { return mBytesLoaded; }
    void setBytesLoaded(double v) { mBytesLoaded = v; }
    // 0 when the size is not known.
    double bytesTotal() const { return mBytesTotal; }
    void setBytesTotal(double v) { mBytesTotal = v; }

    EventPtr clone() const override { return std::make_shared<ProgressEvent>(*this); }
    std::string toString() const override;

  private:
    // Doubles count whole bytes exactly up to 2^53, well past the 4 GiB range of a 32-bit integer.
    double mBytesLoaded;
    double mBytesTotal;
};

} // namespace platform::events

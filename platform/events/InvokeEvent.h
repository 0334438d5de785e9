#pragma once

#include "platform/events/Event.h"
#include "platform/lang/Forward.h"

namespace platform::events {

// Sent by the native application when it is started, with the command line's
// arguments.
class InvokeEvent : public Event {
  public:
    static constexpr const char* INVOKE = "invoke";

    explicit InvokeEvent(std::string type, bool bubbles = false, bool cancelable = false,
                         std::string currentDirectory = "", lang::ArrayPtr arguments = nullptr);

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Never null: an empty array when there were no arguments.
    const lang::ArrayPtr& arguments() const { return mArguments; }
    const std::string& currentDirectory() const { return mCurrentDirectory; }

    EventPtr clone() const override { return std::make_shared<InvokeEvent>(*this); }
    std::string toString() const override;

  private:
    std::string mCurrentDirectory;
    lang::ArrayPtr mArguments;
};

} // namespace platform::events

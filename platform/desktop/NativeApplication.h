#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/lang/XML.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::desktop {

// The application as a whole: "activate"/"deactivate" when its window gains or
// loses the focus, "invoke" once at start with the command line's arguments, and
// exit().
class NativeApplication : public events::EventDispatcher {
  public:
    static const std::shared_ptr<NativeApplication>& nativeApplication();

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Ends the event loop with this exit code after the current turn.
    void exit(int code = 0);

    // The bundle's application descriptor, "app:///application.xml", which the
    // build writes with the version of the version data as its `versionNumber`
    // (in the descriptor's default namespace). Read at every call; a missing
    // or malformed file is an IOError naming it.
    lang::XMLPtr applicationDescriptor() const;
    static constexpr const char* DESCRIPTOR_PATH = "app:///application.xml";

    // The loop's door: dispatches "invoke" with these arguments and the current
    // directory.
    void dispatchInvoke(const std::vector<std::string>& arguments);

  private:
    NativeApplication() = default;
};

} // namespace platform::desktop

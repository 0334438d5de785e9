#pragma once

#include "shell/mvc/SimpleCommand.h"

#include <array>
#include <string>

namespace app {

// The model half of start-up: the in-memory log, the five proxies, the sounds
// and the serialisation aliases the saved files are written under.
class PhysicsInitModelCommand : public shell::mvc::SimpleCommand {
  public:
    // In the order they are registered.
    static const std::array<const char*, 11>& soundIds();

    static platform::lang::ClassInfo& staticClassInfo();

    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override;
    void registerSounds();
    // Registers the sound "sounds/<str>.mp3" of the bundle under `str` at once;
    // its file is read and decoded in a later frame, one sound a frame, so
    // start-up never waits for audio. A file that cannot be read leaves it silent.
    void addSound(const std::string& str);
};

} // namespace app

#pragma once

#include "shell/mvc/SimpleCommand.h"

namespace app {

// The view half of start-up: the bridge mediators on the mobile systems, the
// fonts and the default text skin of the UI controls, then the screen mediator
// (which puts the header and the laboratory up) and the popup mediator.
class PhysicsInitViewCommand : public shell::mvc::SimpleCommand {
  public:
    // The embedded page image and descriptor of the "SYSTEM_FONT" bitmap font.
    static constexpr const char* SystemFontPngClass = "SystemFont_0_png";
    static constexpr const char* SystemFontFntClass = "SystemFont_fnt";
    static constexpr const char* SYSTEM_FONT = "SYSTEM_FONT";

    static platform::lang::ClassInfo& staticClassInfo();

    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override;
    void initUISkin();
    // A new renderer of white "SYSTEM_FONT" text at the font's own size, left
    // aligned, smoothed trilinearly; every call makes its own format too.
    static platform::lang::Value textRendererFactory();
};

} // namespace app

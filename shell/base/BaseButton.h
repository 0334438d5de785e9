#pragma once

#include "platform/lang/Value.h"
#include "platform/text/TextFormat.h"
#include "ui/controls/Button.h"

namespace shell::base {

// The house push button: its label is native text in white Verdana 25, through
// one text format shared with every label renderer it makes.
class BaseButton : public ui::controls::Button {
  public:
    BaseButton();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Read by the label factory each time it runs, so a change or a new format
    // made before the first label shows on it.
    platform::text::TextFormatPtr textFormat;

  private:
    // The label factory: reads `textFormat` at each call.
    platform::lang::Value makeLabel();
};

} // namespace shell::base

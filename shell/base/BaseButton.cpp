/*
 * Gives a push button a label built from a preset text format. The constructor installs makeLabel
 * as the label factory, and makeLabel passes on whatever textFormat holds at that moment;
 * registerClass opens the same field to access by name through the class table.
 */
#include "shell/base/BaseButton.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Value.h"
#include "shell/base/PresetLabelFactory.h"

namespace shell::base {

BaseButton::BaseButton() : textFormat(presetTextFormat()) {
    setLabelFactory(platform::lang::Function::bind(this, &BaseButton::makeLabel));
}

platform::lang::ClassInfo& BaseButton::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.base::BaseButton",
                                          &ui::controls::Button::staticClassInfo());
    return info;
}

void BaseButton::registerClass() {
    staticClassInfo()
        .addProperty(
            "textFormat",
            [](const platform::lang::NativeObject& o) {
                // The cast is unchecked, so the accessors are only for objects that really are a
                // BaseButton. A null format is read as a null Value.
                const auto& format = static_cast<const BaseButton&>(o).textFormat;
                return format ? platform::lang::Value(format) : platform::lang::Value::null();
            },
            [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                static_cast<BaseButton&>(o).textFormat = v.asNative<platform::text::TextFormat>();
            })
        .setFactory([] { return std::make_shared<BaseButton>(); });
}

platform::lang::Value BaseButton::makeLabel() {
    return makePresetLabel(textFormat);
}

} // namespace shell::base

/*
 * A toggle button that makes its own labels: the constructor stores the preset format and binds
 * makeLabel as the label factory, and each call of that factory builds a new renderer from
 * whatever textFormat holds then. The registered property lets the format be read and replaced by
 * name.
 */
#include "shell/base/BaseToggleButton.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Value.h"
#include "shell/base/PresetLabelFactory.h"

namespace shell::base {

BaseToggleButton::BaseToggleButton() : textFormat(presetTextFormat()) {
    setLabelFactory(platform::lang::Function::bind(this, &BaseToggleButton::makeLabel));
}

platform::lang::ClassInfo& BaseToggleButton::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.base::BaseToggleButton",
                                          &ui::controls::ToggleButton::staticClassInfo());
    return info;
}

void BaseToggleButton::registerClass() {
    staticClassInfo()
        .addProperty(
            "textFormat",
            [](const platform::lang::NativeObject& o) {
                const auto& format = static_cast<const BaseToggleButton&>(o).textFormat;
                // A missing format reads as null, not as a value wrapped round an empty pointer.
                return format ? platform::lang::Value(format) : platform::lang::Value::null();
            },
            [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                // Only labels made afterwards get the new format; nothing here rebuilds one
                // already made.
                static_cast<BaseToggleButton&>(o).textFormat = v.asNative<platform::text::TextFormat>();
            })
        .setFactory([] { return std::make_shared<BaseToggleButton>(); });
}

platform::lang::Value BaseToggleButton::makeLabel() {
    return makePresetLabel(textFormat);
}

} // namespace shell::base

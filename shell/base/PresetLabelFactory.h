#pragma once

#include "platform/lang/Value.h"
#include "platform/text/TextFormat.h"
#include "ui/controls/text/TextFieldTextRenderer.h"

#include <memory>

namespace shell::base {

// What the preset buttons share: the format they start with (white Verdana 25,
// every other member unset) and the native-text label their factory makes.
inline platform::text::TextFormatPtr presetTextFormat() {
    return std::make_shared<platform::text::TextFormat>("Verdana", 25, 0xFFFFFF);
}

inline platform::lang::Value makePresetLabel(const platform::text::TextFormatPtr& format) {
    auto renderer = std::make_shared<ui::controls::text::TextFieldTextRenderer>();
    renderer->setTextFormat(format);
    return platform::lang::Value(renderer);
}

} // namespace shell::base

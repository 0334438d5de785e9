#include "laboratory/view/component/ZVLabelToggleSwitch.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/text/TextFormat.h"
#include "scene/events/Event.h"
#include "shell/mvc/Notifier.h"
#include "ui/controls/text/TextFieldTextRenderer.h"

#include <algorithm>

namespace laboratory::view::component {

using platform::lang::Function;
using platform::lang::Value;

ZVLabelToggleSwitch::ZVLabelToggleSwitch()
    : toggleSwitch(std::make_shared<ZVToggleSwitch>()), label(std::make_shared<ui::controls::Label>()) {
    addChild(label);
    addChild(toggleSwitch);
    toggleSwitch->setX(SWITCH_X);
    toggleSwitch->setY(SWITCH_Y);
    toggleSwitch->addEventListener(scene::events::Event::CHANGE,
                                   Function::bind(this, &ZVLabelToggleSwitch::changeHandler));
    static const auto rendererFactory = Function::make(
        0, [](auto) { return Value(std::make_shared<ui::controls::text::TextFieldTextRenderer>()); });
    label->setTextRendererFactory(rendererFactory);
    // The platform's default font: the option texts come from the configuration
    // in either language.
    label->setTextRendererProperties(Value(platform::lang::Object::make(
        {{"textFormat", Value(std::make_shared<platform::text::TextFormat>("", 24, 0xFFFFFF))},
         {"embedFonts", Value(false)}})));
}

platform::lang::ClassInfo& ZVLabelToggleSwitch::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.component::ZVLabelToggleSwitch",
                                          &shell::base::BaseSprite::staticClassInfo());
    return info;
}

void ZVLabelToggleSwitch::setText(const std::string& str) {
    label->setText(str);
    // The texts come from the shared settings file, some in two languages at
    // once. Every row keeps the one size, so the options read alike; a long
    // text moves its switch rather than shrink.
    label->validate();
    toggleSwitch->validate();
    label->setY(SWITCH_Y + (toggleSwitch->height() - label->height()) / 2);
    placeSwitch(switchXForText());
}

double ZVLabelToggleSwitch::switchXForText() const {
    return std::max(SWITCH_X, label->width() + LABEL_GAP);
}

void ZVLabelToggleSwitch::placeSwitch(double x) {
    toggleSwitch->setX(x);
}

void ZVLabelToggleSwitch::changeHandler(const Value& event) {
    if (auto e = event.asNative<scene::events::Event>()) dispatchEvent(e);
    auto notifier = std::make_shared<shell::mvc::Notifier>();
    notifier->sendNotification(broadCastString, Value(toggleSwitch->isSelected()));
}

} // namespace laboratory::view::component

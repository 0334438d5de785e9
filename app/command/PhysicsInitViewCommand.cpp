/*
 * Prepares fonts and the default text renderer, then registers the mediators that build the
 * visible screen. The skin comes before the scene mediator because registering that one creates
 * the header and the laboratory view, whose controls may ask for the default renderer at once.
 * initUISkin stores the bitmap font under a key, and textRendererFactory looks it up by that key
 * whenever a control needs a renderer.
 */
#include "app/command/PhysicsInitViewCommand.h"

#include "account/mediator/PopupViewMediator.h"
#include "account/mediator/ShareMediator.h"
#include "app/mediator/SceneRootMediator.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/text/Font.h"
#include "scene/text/BitmapFont.h"
#include "scene/textures/AssetClass.h"
#include "shell/AppStr.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/IFacade.h"
#include "shell/mvc/INotification.h"
#include "ui/controls/text/BitmapFontTextRenderer.h"
#include "ui/core/UIControl.h"
#include "ui/text/BitmapFontTextFormat.h"

#include <limits>

namespace app {

using platform::lang::Value;
using shell::assets::EmbeddedAsset;

platform::lang::ClassInfo& PhysicsInitViewCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.command::PhysicsInitViewCommand",
                                          &SimpleCommand::staticClassInfo());
    return info;
}

void PhysicsInitViewCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<PhysicsInitViewCommand>(); });
}

void PhysicsInitViewCommand::execute(const shell::mvc::INotificationPtr& notification) {
    // The share and analytics bridges exist on "android" and "ISO" only.
    account::mediator::registerMobileMediators();
    initUISkin();
    // The notification's body becomes the mediator's view component, so whoever sends it must pass
    // the scene root.
    facade->registerMediator(std::make_shared<SceneRootMediator>(notification->getBody()));
    facade->registerMediator(std::make_shared<account::mediator::PopupViewMediator>());
}

void PhysicsInitViewCommand::initUISkin() {
    auto noteFont = EmbeddedAsset::get("NoteFont")->newInstance().asNative<platform::text::Font>();
    platform::text::Font::registerFont(*noteFont);
    // The name comes from the font itself, not from the asset key, so text that asks for it
    // matches the font just registered.
    shell::AppStr::NOTE_FONT_NAME = noteFont->fontName();
    shell::manager::RManager::getInstance().addBitmapFont(SYSTEM_FONT,
                                                          Value(EmbeddedAsset::get(SystemFontPngClass)),
                                                          Value(EmbeddedAsset::get(SystemFontFntClass)));
    // A plain function: the controls call it for the rest of the run, and this
    // command is gone when the notification ends.
    ui::core::UIControl::defaultTextRendererFactory =
        platform::lang::Function::make(0, [](auto) { return textRendererFactory(); });
}

Value PhysicsInitViewCommand::textRendererFactory() {
    // Looked up on each call, so the font must be under its key before the first control asks for
    // a renderer.
    auto font = shell::manager::RManager::getInstance().getBitmapFont(SYSTEM_FONT);
    auto renderer = std::make_shared<ui::controls::text::BitmapFontTextRenderer>();
    renderer->setTextFormat(std::make_shared<ui::text::BitmapFontTextFormat>(
        font, std::numeric_limits<double>::quiet_NaN(), 0xFFFFFF, "left"));
    renderer->setSmoothing("trilinear");
    return Value(renderer);
}

} // namespace app

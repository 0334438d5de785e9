/*
 * Puts a dimmed backdrop and a row of platform buttons on a stage and turns a mouse release into
 * either a dispatched pick or a close. show() builds, places and wires the picker; the handlers it
 * stores in the picker are the same objects remove() later takes off. The stage is held weakly, so
 * the picker does not keep it alive.
 */
#include "popups/share/PopupSocialShare.h"

#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "popups/share/ShareUI.h"
#include "popups/share/event/PopupSocialShareEvent.h"

namespace popups::share {

using platform::lang::Value;

PopupSocialShare::PopupSocialShare()
    : ui(std::make_shared<ShareUI>()), bg(std::make_shared<platform::display::Sprite>()) {}

PopupSocialShare::~PopupSocialShare() = default;

std::shared_ptr<PopupSocialShare>
PopupSocialShare::show(const std::shared_ptr<platform::display::Stage>& stage) {
    auto picker = std::make_shared<PopupSocialShare>();
    // Without a stage the picker comes back undrawn and without listeners.
    if (!stage) return picker;
    picker->_stage = stage;
    const double w = stage->stageWidth(), h = stage->stageHeight();
    picker->bg->graphics()->beginFill(0x000000, 0.35);
    picker->bg->graphics()->drawRect(0, 0, w, h);
    stage->addChild(picker);
    picker->addChild(picker->bg);
    picker->addChild(picker->ui);
    picker->ui->setX(w / 2);
    picker->ui->setY(h / 3);
    // The buttons are laid out for a stage 720 units high: at a height of 1080 the scale is 1.5
    // and the row's origin lies at y 360.
    picker->ui->setScaleX(h / 720);
    picker->ui->setScaleY(h / 720);

    // The picker stores these handlers, so a strong pointer in them would form a cycle and keep it
    // alive for good. Locking also holds the picker through its own removal.
    std::weak_ptr<PopupSocialShare> weak = picker;
    picker->mClick = platform::lang::Function::fromLambda([weak](Value e) {
        if (auto self = weak.lock()) self->onPlatformClick(e);
    });
    picker->mClose = platform::lang::Function::fromLambda([weak](Value) {
        if (auto self = weak.lock()) self->remove();
    });
    picker->mKey = platform::lang::Function::fromLambda([weak](Value e) {
        auto key = e.asNative<platform::events::KeyboardEvent>();
        if (!key || key->keyCode() != BACK_KEY) return;
        key->preventDefault();
        if (auto self = weak.lock()) self->remove();
    });
    picker->ui->addEventListener(platform::events::MouseEvent::MOUSE_UP, picker->mClick);
    picker->bg->addEventListener(platform::events::MouseEvent::MOUSE_UP, picker->mClose);
    stage->addEventListener(platform::events::KeyboardEvent::KEY_DOWN, picker->mKey);
    return picker;
}

void PopupSocialShare::onPlatformClick(const Value& event) {
    auto mouse = event.asNative<platform::events::Event>();
    if (!mouse) return;
    const auto* target = mouse->target();
    int id = -1;
    if (target == ui->sina.get())
        id = 1;
    else if (target == ui->tencent.get())
        id = 2;
    else if (target == ui->wechat.get())
        id = 37;
    // A release that hit none of the three clips picks nothing.
    if (id < 0) return;
    auto picked =
        std::make_shared<event::PopupSocialShareEvent>(event::PopupSocialShareEvent::CLICK_PLATFORM);
    picked->platform = id;
    dispatchEvent(picked);
}

void PopupSocialShare::remove() {
    if (auto stage = _stage.lock()) {
        stage->removeEventListener(platform::events::KeyboardEvent::KEY_DOWN, mKey);
        // Taken off only while it is still a direct child of that stage.
        if (parent() == stage.get())
            stage->removeChild(
                std::static_pointer_cast<platform::display::DisplayObject>(shared_from_this()));
    }
    ui->removeEventListener(platform::events::MouseEvent::MOUSE_UP, mClick);
    bg->removeEventListener(platform::events::MouseEvent::MOUSE_UP, mClose);
}

} // namespace popups::share

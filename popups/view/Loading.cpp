/*
 * Turns a centred picture by a fixed step on each frame event while it is on the stage. The
 * constructor ties a start and a stop handler to the stage events, and these attach and detach the
 * one stored frame handler, mTurn. Both must use that same stored function, so that a removal
 * names the handler that was added.
 */
#include "popups/view/Loading.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "scene/display/Image.h"
#include "scene/events/Event.h"
#include "shell/TextureStr.h"

namespace popups::view {

using scene::events::Event;

platform::lang::ClassInfo& Loading::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::Loading",
                                          &BaseSprite::staticClassInfo());
    return info;
}

Loading::Loading()
    : mImage(getImage(shell::TextureStr::TEXTURE_ATLAS1, "loading")),
      mTurn(platform::lang::Function::bind(this, &Loading::turn)) {
    // With the pivot at the centre, x and y place the centre: an 80 by 80 picture goes to 40, 40.
    mImage->alignPivot("center", "center");
    mImage->setX(mImage->width() / 2);
    mImage->setY(mImage->height() / 2);
    addChild(mImage);
    addEventListener(Event::REMOVED_FROM_STAGE, platform::lang::Function::bind(this, &Loading::stop));
    addEventListener(Event::ADDED_TO_STAGE, platform::lang::Function::bind(this, &Loading::start));
}

void Loading::start(const platform::lang::Value&) {
    // Added again: still one handler, one speed.
    removeEventListener(Event::ENTER_FRAME, mTurn);
    addEventListener(Event::ENTER_FRAME, mTurn);
}

void Loading::stop(const platform::lang::Value&) {
    removeEventListener(Event::ENTER_FRAME, mTurn);
    mImage->setRotation(0);
}

void Loading::turn(const platform::lang::Value&) {
    mImage->setRotation(mImage->rotation() + STEP);
}

} // namespace popups::view

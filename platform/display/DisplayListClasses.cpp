/*
 * Collects the class descriptions of the display list's types and enters them one by one in the
 * shared class registry; only the descriptions are added here, while properties and methods come
 * from a class's own registerClass(), as in DisplayObject.
 */
#include "platform/display/DisplayListClasses.h"

#include "platform/display/FrameLabel.h"
#include "platform/display/Graphics.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/lang/ClassRegistry.h"

namespace platform::display {

void registerDisplayListClasses() {
    auto& registry = lang::ClassRegistry::instance();
    for (const lang::ClassInfo* info :
         {&DisplayObject::staticClassInfo(), &InteractiveObject::staticClassInfo(),
          &DisplayObjectContainer::staticClassInfo(), &Sprite::staticClassInfo(), &Shape::staticClassInfo(),
          &Graphics::staticClassInfo(), &MovieClip::staticClassInfo(), &FrameLabel::staticClassInfo()})
        registry.add(*info);
}

} // namespace platform::display

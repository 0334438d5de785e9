#include "scene/SceneClasses.h"
#include "platform/PlatformClasses.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "scene/animation/DelayedCall.h"
#include "scene/animation/Tween.h"
#include "scene/core/SceneDriver.h"
#include "scene/core/StatsDisplay.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/display/Quad.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Shape.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/display/graphics/Fill.h"
#include "scene/display/graphics/NGon.h"
#include "scene/display/graphics/Plane.h"
#include "scene/display/graphics/RoundedRectangle.h"
#include "scene/display/graphics/Stroke.h"
#include "scene/events/EnterFrameEvent.h"
#include "scene/events/Event.h"
#include "scene/events/EventDispatcher.h"
#include "scene/events/KeyboardEvent.h"
#include "scene/events/ResizeEvent.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/extensions/DesignerParticleSystem.h"
#include "scene/extensions/ParticleSystem.h"
#include "scene/filters/BlurFilter.h"
#include "scene/filters/ColorMatrixFilter.h"
#include "scene/filters/FragmentFilter.h"
#include "scene/text/TextField.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/RenderTexture.h"
#include "scene/textures/SubTexture.h"
#include "scene/textures/Texture.h"
#include "scene/utils/AssetManager.h"
#include "scene/utils/EmbeddedAssets.h"

namespace scene {

void registerSceneClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    // The layers below first: a program enters its top layer and has them all.
    platform::registerPlatformClasses();

    events::Event::registerClass();
    events::EnterFrameEvent::registerClass();
    events::KeyboardEvent::registerClass();
    events::ResizeEvent::registerClass();
    events::TouchEvent::registerClass();
    events::Touch::registerClass();
    events::EventDispatcher::registerClass();
    display::DisplayObject::registerClass();
    display::DisplayObjectContainer::registerClass();
    display::Stage::registerClass();
    display::Quad::registerClass();
    display::Image::registerClass();
    display::MovieClip::registerClass();
    display::QuadBatch::registerClass();
    display::Sprite::registerClass();
    display::graphics::Graphic::registerClass();
    animation::Tween::registerClass();
    animation::DelayedCall::registerClass();
    text::TextField::registerClass();
    extensions::ParticleSystem::registerClass();
    core::SceneDriver::registerClass();
    textures::Texture::registerClass();
    textures::ConcreteTexture::registerClass();
    textures::SubTexture::registerClass();
    utils::AssetManager::registerClass();

    auto& registry = platform::lang::ClassRegistry::instance();
    for (const platform::lang::ClassInfo* info : {
             &events::Event::staticClassInfo(),
             &events::EnterFrameEvent::staticClassInfo(),
             &events::KeyboardEvent::staticClassInfo(),
             &events::ResizeEvent::staticClassInfo(),
             &events::TouchEvent::staticClassInfo(),
             &events::Touch::staticClassInfo(),
             &events::EventDispatcher::staticClassInfo(),
             &display::DisplayObject::staticClassInfo(),
             &display::DisplayObjectContainer::staticClassInfo(),
             &display::Stage::staticClassInfo(),
             &display::Quad::staticClassInfo(),
             &display::Image::staticClassInfo(),
             &display::MovieClip::staticClassInfo(),
             &display::QuadBatch::staticClassInfo(),
             &display::Sprite::staticClassInfo(),
             &text::TextField::staticClassInfo(),
             &core::StatsDisplay::staticClassInfo(),
             &display::Shape::staticClassInfo(),
             &display::graphics::Graphic::staticClassInfo(),
             &display::graphics::Stroke::staticClassInfo(),
             &display::graphics::Fill::staticClassInfo(),
             &display::graphics::NGon::staticClassInfo(),
             &display::graphics::Plane::staticClassInfo(),
             &display::graphics::RoundedRectangle::staticClassInfo(),
             &filters::FragmentFilter::staticClassInfo(),
             &filters::BlurFilter::staticClassInfo(),
             &extensions::ParticleSystem::staticClassInfo(),
             &extensions::DesignerParticleSystem::staticClassInfo(),
             &filters::ColorMatrixFilter::staticClassInfo(),
             &animation::Tween::staticClassInfo(),
             &animation::DelayedCall::staticClassInfo(),
             &utils::AssetManager::staticClassInfo(),
             &utils::EmbeddedAssets::staticClassInfo(),
             &core::SceneDriver::staticClassInfo(),
             &textures::Texture::staticClassInfo(),
             &textures::ConcreteTexture::staticClassInfo(),
             &textures::SubTexture::staticClassInfo(),
             &textures::AssetClass::staticClassInfo(),
             &textures::RenderTexture::staticClassInfo(),
         })
        registry.add(*info);
}

} // namespace scene

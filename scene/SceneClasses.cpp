/*
 * Enters the scene library's classes in the shared class registry, after the platform layer has
 * registered its own. The list is kept by hand: the function enters a class only if it has a line
 * here, and its definition has to come in through the includes above.
 */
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

// One call covers both layers, so a caller of this function need not register the platform classes
// separately. Nothing here remembers an earlier call: a second one runs the whole list again.
void registerSceneClasses() {
    // The layers this one stands on first (its line of the layer table).
    platform::registerPlatformClasses();

    // Bound by reference so that the entries land in the shared registry; a copy would take them
    // and be dropped on return.
    auto& registry = platform::lang::ClassRegistry::instance();
    registry.enter<events::Event>();
    registry.enter<events::EnterFrameEvent>();
    registry.enter<events::KeyboardEvent>();
    registry.enter<events::ResizeEvent>();
    registry.enter<events::TouchEvent>();
    registry.enter<events::Touch>();
    registry.enter<events::EventDispatcher>();
    registry.enter<display::DisplayObject>();
    registry.enter<display::DisplayObjectContainer>();
    registry.enter<display::Stage>();
    registry.enter<display::Quad>();
    registry.enter<display::Image>();
    registry.enter<display::MovieClip>();
    registry.enter<display::QuadBatch>();
    registry.enter<display::Sprite>();
    // Graphic has no include of its own above; its declaration arrives through another of the
    // headers. Keep that in mind when removing an include that looks unneeded, such as one of the
    // shapes'.
    registry.enter<display::graphics::Graphic>();
    registry.enter<animation::Tween>();
    registry.enter<animation::DelayedCall>();
    registry.enter<text::TextField>();
    registry.enter<extensions::ParticleSystem>();
    registry.enter<core::SceneDriver>();
    // Related classes are not all kept together: RenderTexture and AssetClass come at the very
    // end. Search the whole list before adding a class, as each one is entered once.
    registry.enter<textures::Texture>();
    registry.enter<textures::ConcreteTexture>();
    registry.enter<textures::SubTexture>();
    registry.enter<utils::AssetManager>();

    // The blank line makes no difference to the registry; these classes are entered in the same
    // way as those before it.
    registry.enter<core::StatsDisplay>();
    registry.enter<display::Shape>();
    registry.enter<display::graphics::Stroke>();
    registry.enter<display::graphics::Fill>();
    registry.enter<display::graphics::NGon>();
    registry.enter<display::graphics::Plane>();
    registry.enter<display::graphics::RoundedRectangle>();
    registry.enter<filters::FragmentFilter>();
    registry.enter<filters::BlurFilter>();
    registry.enter<extensions::DesignerParticleSystem>();
    registry.enter<filters::ColorMatrixFilter>();
    registry.enter<utils::EmbeddedAssets>();
    registry.enter<textures::AssetClass>();
    registry.enter<textures::RenderTexture>();
}

} // namespace scene

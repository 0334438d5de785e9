/*
 * Puts the runtime layer's own classes, from display objects and events to network, text and XML
 * types, into the shared class registry. One function does it as a flat list: it fetches the
 * single registry instance and calls its enter template with one class as the argument per line.
 * The only state touched is that registry, so the effect shows later, when something looks a class
 * up by name.
 */
#include "platform/PlatformClasses.h"

#include "platform/desktop/NativeApplication.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/FrameLabel.h"
#include "platform/display/Graphics.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Stage3D.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/InvokeEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/events/StatusEvent.h"
#include "platform/events/TimerEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FileReference.h"
#include "platform/filesystem/FileStream.h"
#include "platform/filters/BevelFilter.h"
#include "platform/filters/BitmapFilter.h"
#include "platform/filters/BlurFilter.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/filters/GlowFilter.h"
#include "platform/geom/ColorTransformObject.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Date.h"
#include "platform/lang/RegExp.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "platform/net/Loader.h"
#include "platform/net/LoaderContext.h"
#include "platform/net/LoaderInfo.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLRequestHeader.h"
#include "platform/net/URLVariables.h"
#include "platform/text/StyleSheet.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"
#include "platform/utils/Timer.h"

namespace platform {

// The entries are made by an ordinary call and not by static initialisers, whose order across
// source files C++ leaves open, so the caller decides the moment they exist. Nothing is caught
// here: an exception from one entry would leave the classes below it unentered.
void registerPlatformClasses() {
    // The classes with by-name members first, then those only found by name.
    auto& registry = lang::ClassRegistry::instance();
    // In this first group the lines are gathered by namespace and run alphabetically inside each,
    // so position says nothing about ancestry: Bitmap, for example, comes before DisplayObject. A
    // class left out still compiles and works through its C++ type, so the compiler will not point
    // to a forgotten line.
    registry.enter<desktop::NativeApplication>();
    // The namespace is display3d with a small d, while the include path spells the folder
    // display3D.
    registry.enter<display3d::Context3D>();
    registry.enter<display3d::Stage3D>();
    registry.enter<display::Bitmap>();
    registry.enter<display::BitmapData>();
    registry.enter<display::DisplayObject>();
    registry.enter<display::DisplayObjectContainer>();
    registry.enter<display::FrameLabel>();
    registry.enter<display::InteractiveObject>();
    registry.enter<display::MovieClip>();
    registry.enter<display::Shape>();
    registry.enter<display::Sprite>();
    registry.enter<display::Stage>();
    // Three more event classes, for I/O errors, security errors and timers, are in the second
    // group.
    registry.enter<events::ErrorEvent>();
    registry.enter<events::Event>();
    registry.enter<events::EventDispatcher>();
    registry.enter<events::FocusEvent>();
    registry.enter<events::HTTPStatusEvent>();
    registry.enter<events::InvokeEvent>();
    registry.enter<events::KeyboardEvent>();
    registry.enter<events::MouseEvent>();
    registry.enter<events::ProgressEvent>();
    registry.enter<events::StatusEvent>();
    registry.enter<events::TouchEvent>();
    registry.enter<events::UncaughtErrorEvent>();
    registry.enter<filesystem::File>();
    registry.enter<filesystem::FileReference>();
    registry.enter<filesystem::FileStream>();
    registry.enter<filters::BevelFilter>();
    registry.enter<filters::BitmapFilter>();
    registry.enter<filters::BlurFilter>();
    registry.enter<filters::ColorMatrixFilter>();
    registry.enter<filters::DropShadowFilter>();
    registry.enter<filters::GlowFilter>();
    // The only geometry class entered; geom::Rectangle, which Runtime uses for window bounds, has
    // no line here.
    registry.enter<geom::ColorTransformObject>();
    registry.enter<media::Sound>();
    registry.enter<media::SoundChannel>();
    registry.enter<media::SoundTransform>();
    registry.enter<net::Loader>();
    registry.enter<net::LoaderContext>();
    registry.enter<net::LoaderInfo>();
    registry.enter<net::URLLoader>();
    registry.enter<net::URLRequest>();
    registry.enter<net::URLRequestHeader>();
    registry.enter<net::URLVariables>();
    registry.enter<text::TextField>();
    registry.enter<text::TextFormat>();
    registry.enter<text::TextLineMetrics>();
    registry.enter<utils::Timer>();

    // A class belongs to exactly one of the two groups, so one that gains by-name members moves up
    // instead of being listed twice.
    registry.enter<events::IOErrorEvent>();
    registry.enter<events::SecurityErrorEvent>();
    registry.enter<events::TimerEvent>();
    registry.enter<lang::Date>();
    registry.enter<lang::RegExp>();
    registry.enter<lang::XML>();
    registry.enter<lang::XMLList>();
    // Graphics and StyleSheet stand apart from the display and text blocks above, so look through
    // both groups before adding a class.
    registry.enter<display::Graphics>();
    registry.enter<text::StyleSheet>();
}

} // namespace platform

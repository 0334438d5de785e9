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

void registerPlatformClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    // The by-name tables.
    desktop::NativeApplication::registerClass();
    display3d::Context3D::registerClass();
    display3d::Stage3D::registerClass();
    display::Bitmap::registerClass();
    display::BitmapData::registerClass();
    display::DisplayObject::registerClass();
    display::DisplayObjectContainer::registerClass();
    display::FrameLabel::registerClass();
    display::InteractiveObject::registerClass();
    display::MovieClip::registerClass();
    display::Shape::registerClass();
    display::Sprite::registerClass();
    display::Stage::registerClass();
    events::ErrorEvent::registerClass();
    events::Event::registerClass();
    events::EventDispatcher::registerClass();
    events::FocusEvent::registerClass();
    events::HTTPStatusEvent::registerClass();
    events::InvokeEvent::registerClass();
    events::KeyboardEvent::registerClass();
    events::MouseEvent::registerClass();
    events::ProgressEvent::registerClass();
    events::StatusEvent::registerClass();
    events::TouchEvent::registerClass();
    events::UncaughtErrorEvent::registerClass();
    filesystem::File::registerClass();
    filesystem::FileReference::registerClass();
    filesystem::FileStream::registerClass();
    filters::BevelFilter::registerClass();
    filters::BitmapFilter::registerClass();
    filters::BlurFilter::registerClass();
    filters::ColorMatrixFilter::registerClass();
    filters::DropShadowFilter::registerClass();
    filters::GlowFilter::registerClass();
    geom::ColorTransformObject::registerClass();
    media::Sound::registerClass();
    media::SoundChannel::registerClass();
    media::SoundTransform::registerClass();
    net::Loader::registerClass();
    net::LoaderContext::registerClass();
    net::LoaderInfo::registerClass();
    net::URLLoader::registerClass();
    net::URLRequest::registerClass();
    net::URLRequestHeader::registerClass();
    net::URLVariables::registerClass();
    text::TextField::registerClass();
    text::TextFormat::registerClass();
    text::TextLineMetrics::registerClass();
    utils::Timer::registerClass();

    // The classes found by name.
    auto& registry = lang::ClassRegistry::instance();
    for (const lang::ClassInfo* info : {
             &events::Event::staticClassInfo(),
             &events::EventDispatcher::staticClassInfo(),
             &events::ErrorEvent::staticClassInfo(),
             &events::FocusEvent::staticClassInfo(),
             &events::HTTPStatusEvent::staticClassInfo(),
             &events::IOErrorEvent::staticClassInfo(),
             &events::KeyboardEvent::staticClassInfo(),
             &events::MouseEvent::staticClassInfo(),
             &events::ProgressEvent::staticClassInfo(),
             &events::SecurityErrorEvent::staticClassInfo(),
             &events::StatusEvent::staticClassInfo(),
             &events::TimerEvent::staticClassInfo(),
             &events::TouchEvent::staticClassInfo(),
             &events::UncaughtErrorEvent::staticClassInfo(),
             &events::InvokeEvent::staticClassInfo(),
             &display::Stage::staticClassInfo(),
             &desktop::NativeApplication::staticClassInfo(),
             &utils::Timer::staticClassInfo(),
             &lang::Date::staticClassInfo(),
             &lang::RegExp::staticClassInfo(),
             &lang::XML::staticClassInfo(),
             &lang::XMLList::staticClassInfo(),
             &display::DisplayObject::staticClassInfo(),
             &display::InteractiveObject::staticClassInfo(),
             &display::DisplayObjectContainer::staticClassInfo(),
             &display::Sprite::staticClassInfo(),
             &display::Shape::staticClassInfo(),
             &display::Graphics::staticClassInfo(),
             &display::MovieClip::staticClassInfo(),
             &display::FrameLabel::staticClassInfo(),
             &display::BitmapData::staticClassInfo(),
             &display::Bitmap::staticClassInfo(),
             &geom::ColorTransformObject::staticClassInfo(),
             &text::TextField::staticClassInfo(),
             &text::TextFormat::staticClassInfo(),
             &text::StyleSheet::staticClassInfo(),
             &text::TextLineMetrics::staticClassInfo(),
             &filters::BitmapFilter::staticClassInfo(),
             &filters::BlurFilter::staticClassInfo(),
             &filters::GlowFilter::staticClassInfo(),
             &filters::DropShadowFilter::staticClassInfo(),
             &filters::ColorMatrixFilter::staticClassInfo(),
             &filters::BevelFilter::staticClassInfo(),
             &filesystem::FileReference::staticClassInfo(),
             &filesystem::File::staticClassInfo(),
             &filesystem::FileStream::staticClassInfo(),
             &media::Sound::staticClassInfo(),
             &media::SoundChannel::staticClassInfo(),
             &media::SoundTransform::staticClassInfo(),
             &net::URLLoader::staticClassInfo(),
             &net::URLRequest::staticClassInfo(),
             &net::URLRequestHeader::staticClassInfo(),
             &net::URLVariables::staticClassInfo(),
             &net::Loader::staticClassInfo(),
             &net::LoaderInfo::staticClassInfo(),
             &net::LoaderContext::staticClassInfo(),
         })
        registry.add(*info);
}

} // namespace platform

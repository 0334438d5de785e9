#include "platform/PlatformClasses.h"

#include "platform/RuntimeClasses.h"
#include "platform/display/BitmapClasses.h"
#include "platform/display/DisplayListClasses.h"
#include "platform/events/EventClasses.h"
#include "platform/filesystem/FilesystemClasses.h"
#include "platform/filters/FilterClasses.h"
#include "platform/geom/GeomClasses.h"
#include "platform/media/MediaClasses.h"
#include "platform/net/NetClasses.h"
#include "platform/text/TextClasses.h"

namespace platform {

void registerPlatformClasses() {
    events::registerEventClasses();
    registerRuntimeClasses();
    display::registerDisplayListClasses();
    display::registerBitmapClasses();
    geom::registerGeomClasses();
    text::registerTextClasses();
    filters::registerFilterClasses();
    filesystem::registerFilesystemClasses();
    media::registerMediaClasses();
    net::registerNetClasses();
}

} // namespace platform

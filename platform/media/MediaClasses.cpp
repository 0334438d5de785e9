/*
 * Adds the class descriptions of the three media types to the shared registry; registerClass(),
 * which fills their member tables, is not called here.
 */
#include "platform/media/MediaClasses.h"

#include "platform/lang/ClassRegistry.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {

void registerMediaClasses() {
    auto& registry = lang::ClassRegistry::instance();
    for (const lang::ClassInfo* info :
         {&Sound::staticClassInfo(), &SoundChannel::staticClassInfo(), &SoundTransform::staticClassInfo()})
        registry.add(*info);
}

} // namespace platform::media

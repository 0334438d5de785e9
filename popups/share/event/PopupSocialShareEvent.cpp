/*
 * Gives the picker's event its runtime class description, built once on the first call and chained
 * to the base Event's.
 */
#include "popups/share/event/PopupSocialShareEvent.h"

#include "platform/lang/ClassInfo.h"

namespace popups::share::event {

platform::lang::ClassInfo& PopupSocialShareEvent::staticClassInfo() {
    static platform::lang::ClassInfo info("com.morvel.share.event::PopupSocialShareEvent",
                                          &platform::events::Event::staticClassInfo());
    return info;
}

} // namespace popups::share::event

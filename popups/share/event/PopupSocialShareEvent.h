#pragma once

#include "platform/events/Event.h"

namespace popups::share::event {

// The platform picked in the share-platform picker: 1 microblog, 2 QQ, 37 chat.
class PopupSocialShareEvent : public platform::events::Event {
  public:
    static constexpr const char* CLICK_PLATFORM = "clickPlatform";

    explicit PopupSocialShareEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    int platform = -1;
};

} // namespace popups::share::event

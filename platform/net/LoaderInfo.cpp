/*
 * Gives LoaderInfo its class record and by-name access, and clears its state between loads. The
 * by-name properties have getters but no setters, since Loader fills the fields directly as a
 * friend.
 */
#include "platform/net/LoaderInfo.h"

#include "platform/display/Bitmap.h"
#include "platform/lang/ClassInfo.h"

namespace platform::net {

lang::ClassInfo& LoaderInfo::staticClassInfo() {
    static lang::ClassInfo info("platform.net::LoaderInfo", &events::EventDispatcher::staticClassInfo());
    return info;
}

void LoaderInfo::registerClass() {
    auto& info = staticClassInfo();
    using I = LoaderInfo;
    info.property<I>("content", &I::content)
        .property<I>("url", &I::url)
        .property<I>("bytesLoaded", &I::bytesLoaded)
        .property<I>("bytesTotal", &I::bytesTotal)
        .property<I>("width", &I::width)
        .property<I>("height", &I::height);
}

// Sends no event; listeners stay registered for the next load.
void LoaderInfo::reset(std::string url) {
    mContent.reset();
    mUrl = std::move(url);
    mBytesLoaded = mBytesTotal = 0;
    mWidth = mHeight = 0;
}

} // namespace platform::net

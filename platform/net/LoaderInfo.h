#pragma once

#include "platform/display/Forward.h"
#include "platform/events/EventDispatcher.h"
#include "platform/net/Forward.h"

#include <string>

namespace platform::net {

// What a Loader loaded, and where its events go: "httpResponseStatus" and
// "progress" while the bytes arrive, then "complete" with `content` set, or
// "ioError" (the bytes could not be had, or are no picture) or "securityError".
class LoaderInfo : public events::EventDispatcher {
  public:
    LoaderInfo() = default;

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The decoded picture; null until "complete".
    const display::BitmapPtr& content() const { return mContent; }
    // The address loaded; empty for loadBytes().
    const std::string& url() const { return mUrl; }
    double bytesLoaded() const { return mBytesLoaded; }
    double bytesTotal() const { return mBytesTotal; }
    // The picture's size in pixels; 0 until "complete".
    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }

  private:
    friend class Loader;

    void reset(std::string url);

    display::BitmapPtr mContent;
    std::string mUrl;
    double mBytesLoaded = 0;
    double mBytesTotal = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

} // namespace platform::net

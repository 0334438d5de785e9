#pragma once

#include "platform/display/Forward.h"
#include "platform/lang/NativeObject.h"
#include "platform/net/Forward.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Runtime;
}

namespace platform::utils {
class ByteArray;
}

namespace platform::net {

// Loads a PNG, JPEG or GIF picture (from an address, as URLLoader does, or from
// bytes) and decodes it into a Bitmap, its `content`. Its events go to
// `contentLoaderInfo`, always from the loop, never from inside load().
//
// While a load runs the loader is kept alive, so a loader nobody holds still
// delivers its "complete".
//
// FIXME: becomes a display object container of the classic display list (its
// content its child) when that list arrives.
class Loader : public lang::NativeObject {
  public:
    Loader();
    ~Loader() override;
    static LoaderPtr make() { return std::make_shared<Loader>(); }

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Drops any content and load in progress, then loads. `context` changes
    // nothing on the desktop. Throws TypeError for a null request.
    void load(const URLRequestPtr& request, const LoaderContextPtr& context = nullptr);
    // The same for bytes held already: they are copied at once and decoded
    // when the shortest timer would fire.
    void loadBytes(const utils::ByteArray& bytes, const LoaderContextPtr& context = nullptr);
    // Stops the load in progress; no more of its events arrive.
    void close();
    // Stops any load and drops the content.
    void unload();

    const display::BitmapPtr& content() const;
    const std::shared_ptr<LoaderInfo>& contentLoaderInfo() const { return mInfo; }

  private:
    void decode(const std::vector<uint8_t>& bytes);
    // A listener for the URLLoader's events that calls `handle` while this
    // loader lives, and holds the loader (when it is shared) while it is
    // registered: the URLLoader, held by its transfer, carries the loader along.
    lang::FunctionPtr listener(void (*handle)(Loader&, const lang::Value& event));

    std::shared_ptr<LoaderInfo> mInfo;
    std::weak_ptr<URLLoader> mURLLoader;
    uint32_t mTimer = 0;
    Runtime* mRuntime = nullptr;
    std::weak_ptr<void> mRuntimeLife;
};

} // namespace platform::net

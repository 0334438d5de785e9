#pragma once

#include "platform/lang/NativeObject.h"

#include <functional>
#include <string>

namespace scene::textures {

// An embedded asset: a named maker of fresh instances, a Bitmap or a ByteArray
// of ATF data, called once when a texture is made of it and again at every
// restore after a lost context.
class AssetClass : public platform::lang::NativeObject {
  public:
    using Maker = std::function<platform::lang::Value()>;

    AssetClass(std::string name, Maker maker) : mName(std::move(name)), mMaker(std::move(maker)) {}

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::string& name() const { return mName; }
    platform::lang::Value newInstance() const { return mMaker ? mMaker() : platform::lang::Value::null(); }

  private:
    std::string mName;
    Maker mMaker;
};

} // namespace scene::textures

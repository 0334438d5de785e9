#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/net/Forward.h"

#include <memory>
#include <string>

namespace platform::net {

// Options of a Loader's load. There are no policy files or code domains on the
// desktop, so the options are kept for the caller and change nothing.
class LoaderContext : public lang::NativeObject {
  public:
    explicit LoaderContext(bool checkPolicyFile = false) : mCheckPolicyFile(checkPolicyFile) {}

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    bool checkPolicyFile() const { return mCheckPolicyFile; }
    void setCheckPolicyFile(bool v) { mCheckPolicyFile = v; }
    // "onDemand" (the default) or "onLoad".
    const std::string& imageDecodingPolicy() const { return mImageDecodingPolicy; }
    void setImageDecodingPolicy(std::string v) { mImageDecodingPolicy = std::move(v); }

  private:
    bool mCheckPolicyFile;
    std::string mImageDecodingPolicy = "onDemand";
};

} // namespace platform::net

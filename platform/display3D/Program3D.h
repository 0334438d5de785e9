#pragma once

#include "platform/lang/NativeObject.h"

#include <memory>

namespace platform::utils {
class ByteArray;
}

namespace platform::display3d {

class Context3D;
struct LinkedProgram;

// A vertex and a fragment program of one context, given as AGAL byte code.
// upload decodes, checks and translates both, and throws an Error that says what
// is wrong with bad byte code; the program then has no code and cannot draw.
class Program3D : public lang::NativeObject {
  public:
    explicit Program3D(std::weak_ptr<Context3D> context) : mContext(std::move(context)) {}

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void upload(const utils::ByteArray& vertexProgram, const utils::ByteArray& fragmentProgram);
    void dispose();

    // Null until a successful upload.
    const std::shared_ptr<LinkedProgram>& linked() const { return mLinked; }

  private:
    std::weak_ptr<Context3D> mContext;
    std::shared_ptr<LinkedProgram> mLinked;
};

} // namespace platform::display3d

/*
 * Passes both byte arrays to the owning context for linking and holds the shared result. The
 * context is held weakly, so upload must first confirm it still exists.
 */
#include "platform/display3D/Program3D.h"

#include "platform/display3D/Context3D.h"
#include "platform/display3D/LinkedProgram.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

namespace platform::display3d {

lang::ClassInfo& Program3D::staticClassInfo() {
    static lang::ClassInfo info("platform.display3D::Program3D", &lang::NativeObject::staticClassInfo());
    return info;
}

void Program3D::upload(const utils::ByteArray& vertexProgram, const utils::ByteArray& fragmentProgram) {
    auto context = mContext.lock();
    if (!context) throw lang::Error("Program3D.upload: the context that made this program is gone");
    // A failed upload leaves the program without code rather than with the old one.
    mLinked.reset();
    mLinked = context->linkProgram(vertexProgram.data(), fragmentProgram.data());
}

// Gives up only this object's share; other programs with the same code keep theirs. The context
// reference stays, so a later upload can supply code again.
void Program3D::dispose() {
    mLinked.reset();
}

} // namespace platform::display3d

#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"

#include "platform/lang/ClassInfo.h"

namespace circuit::experimentalapparatus::utils {

platform::lang::ClassInfo& DynamicMovieClip::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.utils::DynamicMovieClip",
                                          &scene::display::MovieClip::staticClassInfo());
    return info;
}

} // namespace circuit::experimentalapparatus::utils

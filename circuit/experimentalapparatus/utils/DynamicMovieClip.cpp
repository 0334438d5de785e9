#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"

#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "platform/lang/ClassInfo.h"

namespace circuit::experimentalapparatus::utils {

platform::lang::ClassInfo& DynamicMovieClip::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.utils::DynamicMovieClip",
                                          &scene::display::MovieClip::staticClassInfo());
    return info;
}

bool DynamicMovieClip::bound() const {
    const auto terminal = bindinger.lock();
    return terminal && !terminal->friendPostersArr.empty();
}

} // namespace circuit::experimentalapparatus::utils

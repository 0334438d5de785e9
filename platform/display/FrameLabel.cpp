#include "platform/display/FrameLabel.h"

#include "platform/lang/ClassInfo.h"

namespace platform::display {

lang::ClassInfo& FrameLabel::staticClassInfo() {
    static lang::ClassInfo info("platform.display::FrameLabel", &NativeObject::staticClassInfo());
    static const bool filled = [] {
        info.property<FrameLabel>("name", &FrameLabel::name)
            .property<FrameLabel>("frame", &FrameLabel::frame);
        return true;
    }();
    (void)filled;
    return info;
}

} // namespace platform::display

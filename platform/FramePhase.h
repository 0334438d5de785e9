#pragma once

namespace platform {

// The phases of one turn of the loop, in order, and the "enterFrame" priorities
// that order the phases which share the frame event. Every listener that takes a
// place in the frame uses these names, never a bare number.
//
//   1. input        SDL events to the native stage (Runtime::pumpEvents)
//   2. timers       due timers in due order
//   3. network      the pumps of finished transfers
//   4. tween ticker "enterFrame" at TWEEN_TICKER: classic display objects hear the
//                   frame first, the tween engine's ticker among them
//   5. scene        "enterFrame" at SCENE_ADVANCE: each scene driver takes its
//                   queued touches, advances its juggler (a UI validation queue
//                   runs here, driven by the driver's juggler) and renders, or
//                   keeps its picture when nothing in it changed
//   6. overlay      the classic display list drawn above the GPU picture
//   7. present      nothing when no layer changed; else the kept picture again or
//                   the stage colour where nothing drew, a requested screenshot,
//                   then the swap
struct FramePhase {
    // The classic display list's per-frame broadcast (the tween ticker is a Shape).
    static constexpr int TWEEN_TICKER = 1000;
    // The scene drivers' frame and their other native-stage handlers: after the
    // tweens, so a frame draws the values its tweens set.
    static constexpr int SCENE_ADVANCE = 0;
};

} // namespace platform

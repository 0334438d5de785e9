#pragma once

#include <cstdint>

namespace platform {

// A process-wide count of changes to anything a frame's picture is made from:
// the display tree, a texture's pixels, a text's layout. Every mutator that
// alters what would be drawn bumps it; a frame whose count equals the one its
// picture was drawn at can keep that picture instead of drawing it again.
//
// Two kinds of mark: mark() is a change whose place on the screen is unknown,
// so the next picture is drawn whole; markArea() is one whose mutator has told
// the scene where it shows (see scene::display::DisplayObject::markChanged),
// so the next picture may be drawn again over that area only.
//
// NOTE: a mutator that forgets to mark leaves a stale picture on screen until
// some other change comes along, so mark wherever in doubt: a needless mark
// costs one redrawn frame, a missing one a wrong picture.
class FrameChanges {
  public:
    FrameChanges() = delete;
    static void mark() noexcept { sWholeRevision = ++sRevision; }
    static void markArea() noexcept { ++sRevision; }
    static uint64_t revision() noexcept { return sRevision; }
    // The count at the last mark() (a change that could not say its area).
    static uint64_t wholeRevision() noexcept { return sWholeRevision; }

  private:
    // Single loop thread: no atomics needed.
    static inline uint64_t sRevision = 1;
    static inline uint64_t sWholeRevision = 1;
};

} // namespace platform

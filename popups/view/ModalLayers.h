#pragma once

#include <memory>

namespace popups::view {

class TopLevelContainer;
class UnderLevelContainer;

// The scene root's two layers as every modal item reaches them. The root lives
// in the application layer, above this one, so it enters its layers here when
// it is made; the entries do not own them.
//
// The bottom layer's `touchable` is derived, never set by hand: it is false
// exactly while the top layer holds an open popup or the alert service's
// overlay holds an alert. Every open and close calls updateTouchable(); a plain
// flag set on each would let the first of two closes unblock the bench under
// the item still standing.
class ModalLayers {
  public:
    ModalLayers() = delete;

    static void attach(const std::shared_ptr<TopLevelContainer>& top,
                       const std::shared_ptr<UnderLevelContainer>& under);
    // Null while no root has entered its layers (or it is gone).
    static std::shared_ptr<TopLevelContainer> top();
    static std::shared_ptr<UnderLevelContainer> under();

    // True while a popup is open or an alert stands.
    static bool modalItemStands();
    static void updateTouchable();

  private:
    static inline std::weak_ptr<TopLevelContainer> mTop;
    static inline std::weak_ptr<UnderLevelContainer> mUnder;
};

} // namespace popups::view

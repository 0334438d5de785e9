/*
 * Holds weak links to two display layers and lets the lower one take touches only while nothing
 * modal stands on the upper one. The answer is computed afresh on each call, so closing order does
 * not matter.
 */
#include "popups/view/ModalLayers.h"

#include "popups/command/AlertViewCommand.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/UnderLevelContainer.h"

namespace popups::view {

void ModalLayers::attach(const std::shared_ptr<TopLevelContainer>& top,
                         const std::shared_ptr<UnderLevelContainer>& under) {
    mTop = top;
    mUnder = under;
}

std::shared_ptr<TopLevelContainer> ModalLayers::top() {
    return mTop.lock();
}

std::shared_ptr<UnderLevelContainer> ModalLayers::under() {
    return mUnder.lock();
}

bool ModalLayers::modalItemStands() {
    auto layer = top();
    if (!layer) return false;
    if (!layer->getPopupViewAbstractArray().empty()) return true;
    // An overlay counts only with an alert set and this very layer as its parent.
    const auto& overlay = command::AlertViewCommand::nativeOverlay();
    return command::AlertViewCommand::alertViewAbstract() && overlay && overlay->parent() == layer.get();
}

void ModalLayers::updateTouchable() {
    if (auto layer = under()) layer->setTouchable(!modalItemStands());
}

} // namespace popups::view

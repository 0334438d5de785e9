/*
 * Builds chain nodes and splices them into a doubly linked list. A node starts with its
 * recogniser, its continuous flag and its touch limit, while the arbitration flags keep their
 * defaults until the manager changes them.
 */
#include "gesture/core/PropGesture.h"

#include "gesture/gestures/GestureRecognizerPlugin.h"

namespace gesture::core {

PropGesture::PropGesture(gestures::GestureRecognizerPluginPtr target, std::string property0,
                         std::string property1, std::string property2, bool isContinuous,
                         int numTouchesRequired)
    : t(std::move(target)), c(isContinuous), p0(std::move(property0)), p1(std::move(property1)),
      p2(std::move(property2)), n(numTouchesRequired) {}

PropGesturePtr PropGesture::create(gestures::GestureRecognizerPluginPtr target, std::string property0,
                                   std::string property1, std::string property2, const PropGesturePtr& next,
                                   bool isContinuous, int priority, int numTouchesRequired) {
    auto node = std::make_shared<PropGesture>(std::move(target), std::move(property0), std::move(property1),
                                              std::move(property2), isContinuous, numTouchesRequired);
    if (next) {
        node->_next = next;
        node->_prev = next->_prev;
        // The old neighbour is reached through next's back link, so this must happen before that
        // link is overwritten. With A, C in the chain, creating B before C gives A, B, C; before
        // the head there is no neighbour, and the caller must store the result as the new head.
        if (auto before = next->_prev.lock()) before->_next = node;
        next->_prev = node;
    }
    return node;
}

} // namespace gesture::core

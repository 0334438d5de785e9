#pragma once

#include "gesture/Forward.h"

#include <memory>
#include <string>

namespace gesture::core {

// One node of a manager's gesture chain: the recogniser it drives, the
// arbitration flags, and the links of the chain and of a fail dependency.
//
// The chain owns forward (`_next`); every other link is weak, so unlinking a node
// or dropping the manager frees nodes without cycles. The three operation names
// are kept as texts for whoever inspects a node; the calls themselves are the
// recogniser's virtual functions.
class PropGesture {
  public:
    static constexpr const char* RECOGNIZED_OPERATION = "executeGesturRecognizedCallback";
    static constexpr const char* CHECK_OPERATION = "checkGesture";
    static constexpr const char* UPDATE_OPERATION = "updateValue";

    // Links the new node in front of `next` when one is given. The priority is not kept.
    static PropGesturePtr create(gestures::GestureRecognizerPluginPtr target,
                                 std::string property0 = RECOGNIZED_OPERATION,
                                 std::string property1 = CHECK_OPERATION,
                                 std::string property2 = UPDATE_OPERATION,
                                 const PropGesturePtr& next = nullptr, bool isContinuous = false,
                                 int priority = 0, int numTouchesRequired = 1);

    PropGesture(gestures::GestureRecognizerPluginPtr target, std::string property0, std::string property1,
                std::string property2, bool isContinuous, int numTouchesRequired);

    PropGesturePtr prev() const { return _prev.lock(); }
    // The waiter: the node waiting for this one to fail.
    PropGesturePtr waiter() const { return _o.lock(); }
    // The node this one waits for.
    PropGesturePtr awaited() const { return _f.lock(); }

    gestures::GestureRecognizerPluginPtr t;
    bool c;
    std::string p0;
    std::string p1;
    std::string p2;
    int n;
    PropGesturePtr _next;
    std::weak_ptr<PropGesture> _prev;
    bool p = true;
    bool r = false;
    bool f = false;
    bool h = false;
    int pr = 0;
    std::weak_ptr<PropGesture> _o;
    std::weak_ptr<PropGesture> _f;
};

} // namespace gesture::core

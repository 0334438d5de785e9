/*
 * Declares the signal types ahead of their definitions; slot lists are shared read-only through
 * SlotListPtr.
 */
#pragma once

#include <memory>

namespace shell::signals {

class IOnceSignal;
class ISignal;
class IPrioritySignal;
class INativeDispatcher;
class ISlot;
class Slot;
class SlotList;
class NativeSignal;

using ISlotPtr = std::shared_ptr<ISlot>;
using SlotListPtr = std::shared_ptr<const SlotList>;

} // namespace shell::signals

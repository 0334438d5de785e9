#pragma once

#include "platform/lang/Forward.h"
#include "shell/signals/Forward.h"

#include <cstdint>
#include <memory>
#include <string>

namespace shell::signals {

// An immutable singly linked list of slots. A list never changes once made:
// every operation that changes it builds a new list, copying only the nodes in
// front of the change and sharing the rest, so a dispatch that holds the old
// list is never disturbed. The one empty list is NIL().
class SlotList final : public std::enable_shared_from_this<SlotList> {
  public:
    // A list of `head` in front of `tail` (NIL when absent). Throws ArgumentError
    // "Parameters head and tail are null. Use the NIL element instead." when both
    // are absent, and "Parameter head cannot be null." when only the head is.
    explicit SlotList(ISlotPtr head, SlotListPtr tail = nullptr);

    static const SlotListPtr& NIL();

    // Absent only in the empty list.
    const ISlotPtr head;
    // NIL at the end; absent only in NIL itself.
    const SlotListPtr tail;
    const bool nonEmpty;

    // Walks the list: the list keeps no count.
    uint32_t length() const;
    SlotListPtr prepend(const ISlotPtr& slot) const;
    SlotListPtr append(const ISlotPtr& slot) const;
    // Keeps the list ordered by priority, highest first; among equal priorities
    // the new slot goes last.
    SlotListPtr insertWithPriority(const ISlotPtr& slot) const;
    // Without the first slot of this listener; this very list when none has it.
    SlotListPtr filterNot(const platform::lang::FunctionPtr& listener) const;
    bool contains(const platform::lang::FunctionPtr& listener) const;
    ISlotPtr find(const platform::lang::FunctionPtr& listener) const;
    // "[List " + each slot's text and " -> " + "NIL]".
    std::string toString() const;

  private:
    struct NilTag {};
    explicit SlotList(NilTag);
    SlotListPtr self() const { return shared_from_this(); }
};

} // namespace shell::signals

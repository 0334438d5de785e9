/*
 * Implements the slot list as shared immutable nodes ending in a single NIL node. Changing
 * operations collect the slots in front of the change, then rebuild fresh nodes for them onto a
 * tail that old and new lists share. Walks use raw pointers and stop on nonEmpty, which is enough
 * because the starting node keeps its whole tail alive.
 */
#include "shell/signals/SlotList.h"

#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "shell/signals/ISlot.h"

#include <vector>

namespace shell::signals {

namespace {
// A fresh copy of `heads`, in order, in front of `rest`.
SlotListPtr rebuild(const std::vector<ISlotPtr>& heads, SlotListPtr rest) {
    // Nodes cannot be altered, so the chain is built from its end: with heads a, b and rest c,
    // first b -> c is made, then a -> b -> c.
    for (auto it = heads.rbegin(); it != heads.rend(); ++it)
        rest = std::make_shared<const SlotList>(*it, rest);
    return rest;
}
} // namespace

// NIL has a null tail, so loops must test nonEmpty before they follow tail.
SlotList::SlotList(NilTag) : head(nullptr), tail(nullptr), nonEmpty(false) {}

// Members are initialised in declaration order, head before tail, so the error text can still test
// t before it is moved from.
SlotList::SlotList(ISlotPtr h, SlotListPtr t)
    : head(h ? std::move(h)
             : throw platform::lang::ArgumentError(t ? "Parameter head cannot be null."
                                                     : "Parameters head and tail are null. Use the NIL "
                                                       "element instead.")),
      tail(t ? std::move(t) : NIL()), nonEmpty(true) {}

const SlotListPtr& SlotList::NIL() {
    // The tag constructor is private, which rules out make_shared. Being held by a shared_ptr is
    // what makes self() work on NIL, and having one instance lets other code test for the end by
    // comparing pointers.
    static const SlotListPtr nil(new SlotList(NilTag{}));
    return nil;
}

uint32_t SlotList::length() const {
    if (!nonEmpty) return 0;
    if (tail == NIL()) return 1;
    uint32_t n = 0;
    for (const SlotList* p = this; p->nonEmpty; p = p->tail.get())
        ++n;
    return n;
}

// self() requires this node to be owned by a shared_ptr already; on a list made on the stack it
// would throw std::bad_weak_ptr.
SlotListPtr SlotList::prepend(const ISlotPtr& slot) const {
    return std::make_shared<const SlotList>(slot, self());
}

SlotListPtr SlotList::append(const ISlotPtr& slot) const {
    if (!slot) return self();
    if (!nonEmpty) return std::make_shared<const SlotList>(slot);
    if (tail == NIL()) return std::make_shared<const SlotList>(head, std::make_shared<const SlotList>(slot));
    // The last node's tail changes, so no node can be shared and the whole list is copied.
    std::vector<ISlotPtr> heads;
    for (const SlotList* p = this; p->nonEmpty; p = p->tail.get())
        heads.push_back(p->head);
    return rebuild(heads, std::make_shared<const SlotList>(slot));
}

// On a non-empty list the slot is dereferenced at once, so it must not be null. Inserting priority
// 3 into 5, 3, 1 passes 5 and 3, then gives 5, 3, new 3, 1, with the node of 1 shared.
SlotListPtr SlotList::insertWithPriority(const ISlotPtr& slot) const {
    if (!nonEmpty) return std::make_shared<const SlotList>(slot);
    const int32_t priority = slot->priority();
    if (priority > head->priority()) return prepend(slot);
    std::vector<ISlotPtr> heads{head};
    const SlotList* p = tail.get();
    while (p->nonEmpty && p->head->priority() >= priority) {
        heads.push_back(p->head);
        p = p->tail.get();
    }
    // The nodes from the first one of lower priority on are shared, not copied.
    SlotListPtr rest = p->nonEmpty ? p->self() : NIL();
    return rebuild(heads, std::make_shared<const SlotList>(slot, rest));
}

SlotListPtr SlotList::filterNot(const platform::lang::FunctionPtr& listener) const {
    if (!nonEmpty || !listener) return self();
    if (platform::lang::Function::same(head->listener(), listener)) return tail;
    // The walk starts at the head again so that the head is collected too. Removing b from a, b, c
    // copies a and shares c.
    std::vector<ISlotPtr> heads;
    for (const SlotList* p = this; p->nonEmpty; p = p->tail.get()) {
        if (platform::lang::Function::same(p->head->listener(), listener)) return rebuild(heads, p->tail);
        heads.push_back(p->head);
    }
    return self();
}

bool SlotList::contains(const platform::lang::FunctionPtr& listener) const {
    return find(listener) != nullptr;
}

ISlotPtr SlotList::find(const platform::lang::FunctionPtr& listener) const {
    for (const SlotList* p = this; p->nonEmpty; p = p->tail.get())
        if (platform::lang::Function::same(p->head->listener(), listener)) return p->head;
    return nullptr;
}

std::string SlotList::toString() const {
    std::string text = "[List ";
    for (const SlotList* p = this; p->nonEmpty; p = p->tail.get())
        text += p->head->toString() + " -> ";
    return text + "NIL]";
}

} // namespace shell::signals

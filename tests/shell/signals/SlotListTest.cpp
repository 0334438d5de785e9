/*
 * Tests a linked list of slots that is not changed in place: adding or removing gives back a list,
 * and the one it was called on stays as it was. The list ends in the NIL element, whose nonEmpty
 * is false, and not in a null pointer. Lists share the nodes they have in common, so the tests
 * compare node pointers as well as contents.
 */
#include "shell/signals/SlotList.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "shell/signals/NativeSignal.h"
#include "shell/signals/Slot.h"

#include <gtest/gtest.h>

using platform::lang::Function;
using platform::lang::FunctionPtr;
using shell::signals::ISlot;
using shell::signals::ISlotPtr;
using shell::signals::Slot;
using shell::signals::SlotList;
using shell::signals::SlotListPtr;

namespace {
class SlotListTest : public testing::Test {
  protected:
    // Each call makes a new function object, which gives the slot a listener of its own to be
    // found or removed by.
    ISlotPtr slot(int32_t priority = 0) {
        return std::make_shared<Slot>(Function::fromLambda([] {}), &signal, false, priority);
    }
    static std::vector<int32_t> priorities(const SlotListPtr& list) {
        std::vector<int32_t> out;
        // Stops at NIL, so the empty list gives an empty result without a null check.
        for (const SlotList* p = list.get(); p->nonEmpty; p = p->tail.get())
            out.push_back(p->head->priority());
        return out;
    }
    // Gives the slots by address, which tells apart slots of equal priority.
    static std::vector<ISlot*> nodes(const SlotListPtr& list) {
        std::vector<ISlot*> out;
        for (const SlotList* p = list.get(); p->nonEmpty; p = p->tail.get())
            out.push_back(p->head.get());
        return out;
    }
    // Gives the slots a signal to belong to; it has no target, and no event is dispatched in these
    // tests.
    shell::signals::NativeSignal signal;
};

std::string argumentErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::lang::ArgumentError& e) {
        return e.message();
    }
    return "<no error>";
}
} // namespace

TEST_F(SlotListTest, InsertWithPriorityKeepsEqualsInArrivalOrderAndSharesTheLowerRest) {
    auto list = SlotList::NIL();
    std::vector<ISlotPtr> fives;
    // The list grows as 5, then 5 5, then 10 5 5, then 10 5 5 1. The last 5 goes behind its equals
    // and ahead of the 1.
    for (int32_t p : {5, 5, 10, 1, 5}) {
        auto s = slot(p);
        if (p == 5) fives.push_back(s);
        list = list->insertWithPriority(s);
    }
    EXPECT_EQ(priorities(list), (std::vector<int32_t>{10, 5, 5, 5, 1}));
    auto order = nodes(list);
    EXPECT_EQ((std::vector<ISlot*>{order[1], order[2], order[3]}),
              (std::vector<ISlot*>{fives[0].get(), fives[1].get(), fives[2].get()}));

    // 7 belongs between 10 and the first 5, so only the node for 10 is copied; the new node then
    // points to the old list's tail.
    auto withSeven = list->insertWithPriority(slot(7));
    EXPECT_EQ(priorities(withSeven), (std::vector<int32_t>{10, 7, 5, 5, 5, 1}));
    EXPECT_EQ(withSeven->tail->tail, list->tail) << "the nodes from the first lower one on are shared";
    EXPECT_EQ(priorities(list), (std::vector<int32_t>{10, 5, 5, 5, 1})) << "the old list is untouched";
}

TEST_F(SlotListTest, ChangesCopyOnlyTheNodesInFrontAndShareTheTail) {
    auto a = slot(), b = slot(), c = slot();
    // prepend() puts a slot in front, so adding c, b and a in turn gives the order a, b, c.
    auto list = SlotList::NIL()->prepend(c)->prepend(b)->prepend(a);
    EXPECT_EQ(list->length(), 3u);
    EXPECT_EQ(list->prepend(slot())->tail, list);

    // The node for a has to be copied because its tail changes; c stays the same node in both
    // lists.
    auto withoutB = list->filterNot(b->listener());
    EXPECT_EQ(nodes(withoutB), (std::vector<ISlot*>{a.get(), c.get()}));
    EXPECT_EQ(withoutB->tail, list->tail->tail) << "the nodes behind the removed one are shared";
    // Removing the first slot needs no copy, since the rest of the list is already the answer.
    EXPECT_EQ(list->filterNot(a->listener()), list->tail);
    // Listeners are matched by identity: this function has the same empty body as those in the
    // list, yet it matches none of them.
    EXPECT_EQ(list->filterNot(Function::fromLambda([] {})), list) << "absent listener: the very same list";
    EXPECT_EQ(list->filterNot(nullptr), list);

    auto d = slot();
    // The new slot goes behind the last node, so each node in front of it has to be copied, unlike
    // with prepend().
    auto appended = list->append(d);
    EXPECT_EQ(nodes(appended), (std::vector<ISlot*>{a.get(), b.get(), c.get(), d.get()}));
    EXPECT_EQ(list->length(), 3u);
    EXPECT_EQ(list->append(nullptr), list);
    EXPECT_EQ(SlotList::NIL()->append(d)->length(), 1u);

    EXPECT_EQ(list->find(b->listener()), b);
    EXPECT_TRUE(list->contains(c->listener()));
    EXPECT_FALSE(withoutB->contains(b->listener()));
}

TEST_F(SlotListTest, ConstructionRulesAndText) {
    EXPECT_EQ(SlotList::NIL()->length(), 0u);
    EXPECT_FALSE(SlotList::NIL()->nonEmpty);
    EXPECT_EQ(SlotList::NIL()->toString(), "[List NIL]");
    // Both parameters missing has its own message, which points to NIL; a null head in front of a
    // valid tail gets the other one.
    EXPECT_EQ(argumentErrorOf([] { SlotList(nullptr, nullptr); }),
              "Parameters head and tail are null. Use the NIL element instead.");
    EXPECT_EQ(argumentErrorOf([] { SlotList(nullptr, SlotList::NIL()); }), "Parameter head cannot be null.");
    // With no tail given, the list ends at NIL and holds one slot.
    auto one = std::make_shared<const SlotList>(slot(3));
    EXPECT_EQ(one->tail, SlotList::NIL());
    EXPECT_EQ(
        one->toString(),
        "[List [Slot listener: function Function() {}, once: false, priority: 3, enabled: true] -> NIL]");
}

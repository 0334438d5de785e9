/*
 * Checks a map that holds its keys weakly and its values strongly. Entries whose key has died are
 * skipped by size, find and forEach, while purge is the call after which their values must be
 * gone.
 */
#include "platform/utils/WeakMap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

using platform::utils::WeakMap;
using testing::ElementsAre;

namespace {
struct Key {
    std::string name;
};
std::shared_ptr<Key> key(std::string name) {
    return std::make_shared<Key>(Key{std::move(name)});
}
} // namespace

TEST(WeakMap, EntryVanishesWithItsKeyAndReleasesItsValue) {
    WeakMap<Key, std::shared_ptr<int>> map;
    auto a = key("a"), b = key("b");
    auto value = std::make_shared<int>(1);
    std::weak_ptr<int> valueAlive = value;
    // Moved in, so the map is the only owner and valueAlive shows when it lets go.
    map.set(a, std::move(value));
    map.set(b, std::make_shared<int>(2));
    EXPECT_EQ(map.size(), 2u);
    // find returns a pointer to the stored value, itself a shared pointer, hence two dereferences.
    EXPECT_EQ(**map.find(a), 1);

    std::weak_ptr<Key> aAlive = a;
    a.reset();
    EXPECT_TRUE(aAlive.expired()); // the map did not keep it
    EXPECT_EQ(map.size(), 1u);
    map.purge();
    EXPECT_TRUE(valueAlive.expired());
    EXPECT_EQ(map.keys().size(), 1u);
}

TEST(WeakMap, ANewObjectAtADeadKeysAddressIsNotThatKey) {
    static Key slot{"slot"};
    WeakMap<Key, int> map;
    // The aliasing constructor points at slot but counts references on a separate int. Two keys
    // can thus share one address with separate lifetimes, without relying on the allocator to
    // reuse memory.
    std::shared_ptr<Key> first(std::make_shared<int>(0), &slot);
    map.set(first, 7);
    first.reset();
    std::shared_ptr<Key> second(std::make_shared<int>(0), &slot);
    EXPECT_EQ(map.find(second), nullptr);
    map.set(second, 8);
    EXPECT_EQ(*map.find(second), 8);
    EXPECT_EQ(map.size(), 1u);
}

TEST(WeakMap, WalksInInsertionOrderSkippingDeadKeysAndToleratesChanges) {
    WeakMap<Key, int> map;
    auto a = key("a"), b = key("b"), c = key("c"), d = key("d");
    map.set(a, 1);
    map.set(b, 2);
    map.set(c, 3);
    b.reset();
    std::vector<std::string> seen;
    map.forEach([&](const std::shared_ptr<Key>& k, int& v) {
        seen.push_back(k->name + std::to_string(v));
        if (k->name == "a") {
            map.remove(c); // removed before it is reached
            map.set(d, 4); // added: not part of this walk
        }
    });
    // b is dead, c is removed before its turn and d is added too late, which leaves only a.
    EXPECT_THAT(seen, ElementsAre("a1"));
    seen.clear();
    map.forEach([&](const std::shared_ptr<Key>& k, int& v) { seen.push_back(k->name + std::to_string(v)); });
    EXPECT_THAT(seen, ElementsAre("a1", "d4"));
}

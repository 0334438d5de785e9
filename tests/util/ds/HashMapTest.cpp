/*
 * Checks the map that keeps spare nodes in a pool and refuses a second entry for a key. Walking it
 * with an iterator goes from the newest entry to the oldest, while the key, value and record
 * listings and the dump go from oldest to newest. Absent keys are answered with null, and null or
 * undefined is not accepted as key or value. The pool tests pin how many spares remain, and how
 * far the capacity moves, as entries come and go.
 */
#include "util/ds/HashMap.h"

#include "platform/lang/Object.h"

#include <gtest/gtest.h>

#include <set>

using platform::lang::Object;
using platform::lang::Value;
using PooledHashMap = util::ds::HashMap;

namespace {

// Collects the values in iterator order, which is newest first; start() goes before the first
// hasNext().
std::vector<Value> walk(const PooledHashMap& map) {
    std::vector<Value> out;
    auto it = map.getIterator();
    it->start();
    while (it->hasNext())
        out.push_back(it->next());
    return out;
}

// Each call makes a new object, so two results are different keys even though both are empty.
Value obj() {
    return Value(Object::make());
}

} // namespace

TEST(DsHashMap, RefusesASecondEntryForAKey) {
    PooledHashMap map;
    Value k = obj(), v = obj(), w = obj();
    EXPECT_TRUE(map.insert(k, v));
    EXPECT_FALSE(map.insert(k, w));
    // put follows the same rule as insert but reports nothing: the first value stays.
    map.put(k, w);
    EXPECT_EQ(map.find(k), v);
    EXPECT_EQ(map.size(), 1);
}

TEST(DsHashMap, RefusesNullAndUndefined) {
    PooledHashMap map;
    // An undefined or null on either side is enough to refuse the pair. As find answers null for
    // an absent key, a stored null could not be told from none.
    for (auto [k, v] : {std::pair{Value::null(), Value(1)},
                        {Value(), Value(1)},
                        {Value(1), Value::null()},
                        {Value(1), Value()}})
        EXPECT_FALSE(map.insert(k, v));
    EXPECT_EQ(map.size(), 0);
}

TEST(DsHashMap, AbsentKeysGiveNull) {
    PooledHashMap map;
    map.insert(1, 2);
    EXPECT_TRUE(map.find(5).isNull());
    EXPECT_TRUE(map.remove(5).isNull());
    EXPECT_FALSE(map.containsKey(5));
    EXPECT_EQ(map.size(), 1);
    EXPECT_TRUE(map.containsKey(1.0)); // numbers are keys by value
}

TEST(DsHashMap, IteratesNewestFirst) {
    PooledHashMap map;
    Value a = obj(), b = obj(), c = obj();
    for (const Value& x : {a, b, c})
        map.insert(x, x);
    EXPECT_EQ(walk(map), (std::vector<Value>{c, b, a}));
    // Takes out the middle entry, so its two neighbours have to be joined up again.
    map.remove(b);
    EXPECT_EQ(walk(map), (std::vector<Value>{c, a}));
    map.clear();
    EXPECT_FALSE(map.getIterator()->hasNext());
    EXPECT_EQ(map.size(), 0);
}

TEST(DsHashMap, IteratorSeesThePairsOfItsMaking) {
    PooledHashMap map;
    map.insert("a", 1);
    auto it = map.getIterator();
    // Comes after the iterator was made, so the walk does not include it, not even after start().
    map.insert("b", 2);
    it->start();
    EXPECT_EQ(it->data(), Value(1));
    // Writes through to the map's own entry, as the find at the end shows. Neither data() nor
    // setData() moves the iterator on, so next() still returns this entry.
    it->setData(5);
    EXPECT_EQ(it->next(), Value(5));
    EXPECT_FALSE(it->hasNext());
    EXPECT_EQ(map.find("a"), Value(5));
}

TEST(DsHashMap, IteratorOutlivesRemovalAndMap) {
    auto map = std::make_unique<PooledHashMap>(10);
    map->insert("a", 1);
    map->insert("b", 2);
    auto it = map->getIterator();
    // "b" is the newest entry and so the one the iterator stands on. It is removed and then the
    // whole map is destroyed, so the iterator itself must keep its pairs alive.
    map->remove("b");
    map.reset();
    EXPECT_EQ(it->next(), Value(2)); // a removed pair still reads safely
}

TEST(DsHashMap, CountsKeysPerValue) {
    PooledHashMap map;
    Value v = obj();
    map.insert("k1", v);
    map.insert("k2", v);
    EXPECT_TRUE(map.contains(v));
    EXPECT_TRUE(map.containsValue(v));
    // The value is still held under "k2", so a search by value has to go on finding it until the
    // last key for it is gone.
    map.remove("k1");
    EXPECT_TRUE(map.contains(v));
    EXPECT_TRUE(map.containsValue(v));
    map.remove("k2");
    EXPECT_FALSE(map.contains(v));
    EXPECT_FALSE(map.containsValue(v));
}

TEST(DsHashMap, EmptyMapTexts) {
    PooledHashMap map;
    EXPECT_TRUE(map.getKeySet().empty());
    EXPECT_TRUE(map.toArray().empty());
    EXPECT_EQ(map.toString(), "[HashMap, size=0]");
    EXPECT_EQ(map.dump(), "HashMap:\n");
    map.insert("a", 1.5);
    map.insert(2, "x");
    EXPECT_EQ(map.toString(), "[HashMap, size=2]");
    // Insertion order, the reverse of an iterator walk.
    EXPECT_EQ(map.dump(), "HashMap:\n[key: a, val:1.5]\n[key: 2, val:x]\n");
}

TEST(DsHashMap, PoolGrowsAndShrinksInSteps) {
    // A requested size below ten is raised to ten.
    EXPECT_EQ(PooledHashMap(3).initSize(), 10);
    PooledHashMap map(10);
    // An empty map of size 10 starts with 12 spare nodes.
    EXPECT_EQ(map.poolSize(), 12);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(map.insert(i, i));
    EXPECT_EQ(map.size(), 1000);
    EXPECT_GE(map.maxSize(), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(map.remove(i), Value(i));
    EXPECT_EQ(map.size(), 0);
    // After growing and being emptied one key at a time, the map must still take new entries.
    EXPECT_TRUE(map.insert("again", 1));
    EXPECT_EQ(map.find("again"), Value(1));
}

TEST(DsHashMap, ManyEntriesInASmallMapKeepFewSpares) {
    PooledHashMap map(10);
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE(map.insert(i, i * 2));
    // However many entries there are, no more than 12 nodes may lie spare, the number a map of
    // this size starts with.
    EXPECT_LE(map.poolSize(), 12);
    // The capacity may exceed the entry count by ten at most: 20010 passes, 20011 does not.
    EXPECT_LT(map.maxSize(), 20000 + 10 + 1);
    std::vector<Value> keys = map.getKeySet();
    ASSERT_EQ(keys.size(), 20000u);
    EXPECT_EQ(keys.front(), Value(0));
    EXPECT_EQ(keys.back(), Value(19999));
    EXPECT_EQ(map.find(12345), Value(24690));
    for (int i = 0; i < 20000; i += 2)
        ASSERT_EQ(map.remove(i), Value(i * 2));
    // 10000 nodes have been freed by now, and those beyond the limit must not stay in the pool.
    EXPECT_LE(map.poolSize(), 12);
    keys = map.getKeySet();
    ASSERT_EQ(keys.size(), 10000u);
    EXPECT_EQ(keys.front(), Value(1));
    // Only odd keys are left, so index 5000 holds 2 * 5000 + 1.
    EXPECT_EQ(keys[5000], Value(10001));
}

TEST(DsHashMap, ClearedNodesReturnToThePool) {
    PooledHashMap map(10);
    for (int i = 0; i < 5; ++i)
        map.insert(i, i);
    // Five of the twelve spares are in use.
    EXPECT_EQ(map.poolSize(), 7);
    map.clear();
    EXPECT_EQ(map.poolSize(), 12);
    for (int i = 0; i < 500; ++i)
        map.insert(i, i);
    map.clear();
    EXPECT_EQ(map.poolSize(), 12);
    // Clearing undoes the growth as well: the capacity goes from at least 500 back to the initial
    // 10.
    EXPECT_EQ(map.maxSize(), 10);
}

TEST(DsHashMap, ListingsHoldEachEntryOnceInInsertionOrder) {
    PooledHashMap map;
    std::vector<Value> keys;
    for (int i = 0; i < 50; ++i) {
        keys.push_back(obj());
        map.insert(keys.back(), i);
    }
    map.remove(keys[10]);
    // Makes the same removal in the expected list, so that the order of the remaining 49 can be
    // compared.
    keys.erase(keys.begin() + 10);
    EXPECT_EQ(map.getKeySet(), keys);
    std::vector<Value> values = map.get_ValyeArray();
    ASSERT_EQ(values.size(), 49u);
    // Value 10 went with its key, so 11 has moved up into its place.
    EXPECT_EQ(values[10], Value(11));
    std::vector<Value> records = map.get_keyValyeArray();
    EXPECT_EQ(records[0].get("key"), keys[0]);
    EXPECT_EQ(records[0].get("value"), Value(0));
    EXPECT_EQ(map.clone()->size(), 0);
}

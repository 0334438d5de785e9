/*
 * Checks the map that lists its entries in the order their keys were first stored. Keys, values
 * and key-value records come out in that shared order, and put replaces the value of a key already
 * present. Null and undefined are refused as keys but accepted as values, so a null from get may
 * mean either an absent key or a stored null.
 */
#include "util/data/HashMap.h"

#include "platform/lang/Error.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::lang::Value;
using util::data::HashMap;

TEST(DataHashMap, KeepsFirstStoredOrder) {
    HashMap map;
    map.put("a", 1);
    map.put("b", 2);
    // Replaces the value but keeps the place: "a" still comes before "b", and the length stays 2.
    map.put("a", 3);
    EXPECT_EQ(*map.keyList(), (std::vector<Value>{"a", "b"}));
    EXPECT_EQ(map.get("a"), Value(3));
    EXPECT_EQ(map.get_ValyeArray(), (std::vector<Value>{3, 2}));
    EXPECT_EQ(map.length(), 2);
    std::vector<Value> records = map.get_keyValyeArray();
    EXPECT_EQ(records[1].get("key"), Value("b"));
    EXPECT_EQ(records[1].get("value"), Value(2));
}

TEST(DataHashMap, NumbersAreOneKeyByValue) {
    HashMap map;
    map.put(3, "x");
    map.put(3.0, "y");
    // NaN is not equal to itself under ==, yet the second put must find the first entry and
    // replace it.
    map.put(NAN, "n");
    map.put(NAN, "m");
    EXPECT_EQ(map.length(), 2);
    EXPECT_EQ(map.get(3), Value("y"));
    EXPECT_EQ(map.get(NAN), Value("m"));
}

TEST(DataHashMap, NullKeyThrowsAndChangesNothing) {
    HashMap map;
    map.put("a", 1);
    // Both kinds of empty key must throw, and the length check after the loop shows that neither
    // left an entry behind.
    for (const Value& key : {Value::null(), Value()}) {
        try {
            map.put(key, 2);
            FAIL() << "no error";
        } catch (const platform::lang::ArgumentError& e) {
            EXPECT_EQ(e.message(), "cannot put a value with undefined or null key!");
        }
    }
    EXPECT_EQ(map.length(), 1);
    // Unlike a key, an undefined value is allowed; it reads back as null.
    map.put("u", Value());
    EXPECT_TRUE(map.get("u").isNull());
}

TEST(DataHashMap, RemovalAndReinsertion) {
    HashMap map;
    map.put("a", 1);
    map.put("b", 2);
    map.removeAt("zz");
    EXPECT_EQ(*map.keyList(), (std::vector<Value>{"a", "b"}));
    map.removeAt("a");
    // Once removed, a key loses its old place and is added at the end.
    map.put("a", 5);
    EXPECT_EQ(*map.keyList(), (std::vector<Value>{"b", "a"}));
}

TEST(DataHashMap, RemovingFalsyValuesRemovesTheEntry) {
    // A removal that tested the stored value for truth would skip these. For null, get answers the
    // same before and after, so containsValue and the emptied table are what prove the removal.
    for (const Value& v : {Value(0), Value(false), Value(""), Value::null()}) {
        HashMap map;
        map.put("k", v);
        EXPECT_TRUE(map.containsValue(v));
        map.removeAt("k");
        EXPECT_TRUE(map.get("k").isNull());
        EXPECT_FALSE(map.containsValue(v));
        EXPECT_TRUE(map.dict().empty());
    }
}

TEST(DataHashMap, LooseAndStrictValueSearch) {
    HashMap map;
    map.put("x", 7);
    map.put("y", 1);
    // indexOf compares loosely, so "1" finds the number 1 at index 1; containsValue is strict and
    // does not.
    EXPECT_EQ(map.indexOf("1"), 1);
    EXPECT_FALSE(map.containsValue("1"));
    EXPECT_EQ(map.indexOf(99), -1);
    EXPECT_TRUE(map.get("missing").isNull());
}

TEST(DataHashMap, CloneIsIndependent) {
    HashMap empty;
    EXPECT_TRUE(empty.clone().isEmpty());
    HashMap map;
    map.put("a", 1);
    map.put("b", 2);
    HashMap copy = map.clone();
    EXPECT_EQ(*copy.keyList(), *map.keyList());
    // Replacing and removing in the copy must reach neither the values nor the key list of the
    // original.
    copy.put("a", 9);
    copy.removeAt("b");
    EXPECT_EQ(map.get("a"), Value(1));
    EXPECT_EQ(map.length(), 2);
}

TEST(DataHashMap, ClearEmptiesListsHandedOutEarlier) {
    HashMap map;
    map.put(1, "x");
    // Both are taken before the clear: a shared pointer to the key list and a reference to the
    // map's table.
    auto oldList = map.keyList();
    HashMap::Table& table = map.dict();
    map.clear();
    EXPECT_TRUE(oldList->empty());
    EXPECT_TRUE(table.empty());
    // The old list is emptied, but the map goes on with a new one, so later puts do not show up in
    // the list held here.
    EXPECT_NE(map.keyList(), oldList);
    EXPECT_TRUE(map.isEmpty());
}

TEST(DataHashMap, Listing) {
    HashMap map;
    EXPECT_EQ(map.toString(), "HashMap Content:\n");
    map.put(1, "x");
    map.put("n", Value::null());
    EXPECT_EQ(map.toString(), "HashMap Content:\n1 -> x\nn -> null\n");
}

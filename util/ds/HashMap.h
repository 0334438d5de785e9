#pragma once

#include "util/data/ValueKey.h"
#include "util/ds/Collection.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace util::ds {

struct PairNode;

// A map that refuses a second entry for a key, keeps its pairs in a list from
// the newest to the oldest, and counts how many keys map to each value. Pair
// nodes come from a pool that grows and shrinks in steps of the initial size.
//
// The listings (getKeySet, toArray, dump, ...) come in insertion order, oldest
// first, so the solver numbers the nodes of a circuit the same way every run.
// NOTE: keys and values are held strongly; the solver empties its maps after
// each solve, so no apparatus is kept alive by them.
class HashMap : public Collection {
  public:
    using Value = platform::lang::Value;

    explicit HashMap(int32_t size = 500);
    ~HashMap() override;
    HashMap(const HashMap&) = delete;
    HashMap& operator=(const HashMap&) = delete;

    bool insert(const Value& key, const Value& obj);
    Value find(const Value& key) const;
    Value remove(const Value& key);
    bool containsKey(const Value& key) const;
    std::vector<Value> getKeySet() const;
    bool contains(const Value& obj) const override;
    void clear() override;
    std::unique_ptr<Iterator> getIterator() const override;
    int32_t size() const override { return _size; }
    bool isEmpty() const override { return _size == 0; }
    std::vector<Value> toArray() const override;
    std::string toString() const;
    std::string dump() const;
    std::vector<Value> get_keyValyeArray() const;
    std::vector<Value> get_ValyeArray() const;
    bool containsValue(const Value& value) const;
    void put(const Value& key, const Value& value);
    // A new empty map of the default size: nothing needs a copy of the entries.
    std::unique_ptr<HashMap> clone() const;

    int32_t initSize() const { return _initSize; }
    int32_t maxSize() const { return _maxSize; }
    int32_t poolSize() const;

  private:
    // The entries, oldest first.
    std::vector<const PairNode*> pairsByAge() const;
    void growPool(int32_t count);
    void appendToPool(std::shared_ptr<PairNode> node);
    void dropSpares(int32_t count);
    static void release(std::shared_ptr<PairNode> chain);

    std::unordered_map<Value, std::shared_ptr<PairNode>, data::ValueKeyHash, data::ValueKeyEqual> _keyMap;
    std::unordered_map<Value, int32_t, data::ValueKeyHash, data::ValueKeyEqual> _dupMap;
    int32_t _initSize;
    int32_t _maxSize;
    int32_t _size = 0;
    std::shared_ptr<PairNode> _pair; // the newest pair
    // Spare nodes, linked through next. Iterators share nodes, so a node an
    // iterator stands on outlives its removal from the map.
    std::shared_ptr<PairNode> _head;
    PairNode* _tail = nullptr;
};

} // namespace util::ds

/*
 * Maps keys to values through nodes that two structures share: _keyMap finds a node by key, and a
 * list starting at _pair links the nodes newest first. insert takes its node from the front of the
 * spare chain at _head; remove and clear put nodes back at its end. _dupMap counts the keys per
 * value, so contains needs no walk. The listings reverse the list through pairsByAge, while
 * iterators follow it as it is, newest first.
 */
#include "util/ds/HashMap.h"

#include "platform/lang/Object.h"

#include <algorithm>

namespace util::ds {

using platform::lang::Value;

// Nodes are owned through next and _keyMap. prev is a plain pointer, since owning links in both
// directions would form a cycle and keep neighbours alive for good.
struct PairNode {
    Value key;
    Value obj;
    PairNode* prev = nullptr;       // the next newer pair
    std::shared_ptr<PairNode> next; // the next older pair, or the next spare node
};

namespace {

// Remembers the node that was newest at creation. Pairs inserted later go in front of it, so
// neither the walk nor start() reaches them.
class HashMapIterator : public Iterator {
  public:
    explicit HashMapIterator(std::shared_ptr<PairNode> pairList)
        : _pair(pairList), _walker(std::move(pairList)) {}
    Value next() override {
        if (!_walker) return Value();
        Value value = _walker->obj;
        _walker = _walker->next;
        return value;
    }
    bool hasNext() const override { return _walker != nullptr; }
    void start() override { _walker = _pair; }
    Value data() const override { return _walker ? _walker->obj : Value(); }
    void setData(const Value& value) override {
        if (_walker) _walker->obj = value;
    }

  private:
    std::shared_ptr<PairNode> _pair;
    std::shared_ptr<PairNode> _walker;
};

bool absent(const Value& v) {
    return v.isNull() || v.isUndefined();
}

} // namespace

// Sizes below 10 become 10, which gives 12 spares. _maxSize reads _initSize, so _initSize must
// stay declared before it.
HashMap::HashMap(int32_t size) : _initSize(std::max(10, size)), _maxSize(_initSize) {
    growPool(_initSize + 2);
}

// Nodes that _keyMap still holds lose their next links here, so freeing them later cannot run down
// the chain.
HashMap::~HashMap() {
    release(std::move(_pair));
    release(std::move(_head));
}

void HashMap::release(std::shared_ptr<PairNode> chain) {
    // Unlinks one node at a time: a long chain released through the
    // destructors of its links would recurse once per node.
    while (chain) {
        std::shared_ptr<PairNode> rest = std::move(chain->next);
        chain = std::move(rest);
    }
}

// The raw pointer is taken before the move empties node. The node must arrive with an empty next,
// or the chain would run on past _tail.
void HashMap::appendToPool(std::shared_ptr<PairNode> node) {
    PairNode* raw = node.get();
    if (_tail)
        _tail->next = std::move(node);
    else
        _head = std::move(node);
    _tail = raw;
}

void HashMap::growPool(int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        appendToPool(std::make_shared<PairNode>());
}

void HashMap::dropSpares(int32_t count) {
    for (int32_t i = 0; i < count && _head; ++i) {
        std::shared_ptr<PairNode> dropped = std::move(_head);
        _head = std::move(dropped->next);
    }
    // A stale _tail would make appendToPool write to a freed node.
    if (!_head) _tail = nullptr;
}

int32_t HashMap::poolSize() const {
    int32_t n = 0;
    for (const PairNode* p = _head.get(); p; p = p->next.get())
        ++n;
    return n;
}

// Returns false and changes nothing for a null or undefined key or value, or for a key already
// present.
bool HashMap::insert(const Value& key, const Value& obj) {
    if (absent(key) || absent(obj)) return false;
    if (_keyMap.find(key) != _keyMap.end()) return false;
    // The pool holds maxSize - size + 2 spares: it grows by one step of the
    // initial size, never by the whole capacity, so a small map filled with
    // many entries costs memory in proportion to its entries.
    if (_size++ == _maxSize) {
        // With an initial size of 10, the eleventh insert raises _maxSize to 20 and adds 10 spares
        // to the 2 left.
        _maxSize += _initSize;
        growPool(_initSize);
    }
    if (!_head) growPool(1); // the pool's steps never empty it, but a spare must be there
    std::shared_ptr<PairNode> node = std::move(_head);
    _head = std::move(node->next);
    if (!_head) _tail = nullptr;
    node->key = key;
    node->obj = obj;
    node->prev = nullptr;
    // The former newest pair gets its back link before _pair is moved from.
    if (_pair) _pair->prev = node.get();
    node->next = std::move(_pair);
    _pair = node;
    _keyMap.emplace(key, std::move(node));
    ++_dupMap[obj];
    return true;
}

Value HashMap::find(const Value& key) const {
    auto it = _keyMap.find(key);
    return it == _keyMap.end() ? Value::null() : it->second->obj;
}

Value HashMap::remove(const Value& key) {
    auto it = _keyMap.find(key);
    if (it == _keyMap.end()) return Value::null();
    // Keeps the node alive while the map entry and the links that own it are cut.
    std::shared_ptr<PairNode> node = std::move(it->second);
    _keyMap.erase(it);
    Value value = node->obj;

    std::shared_ptr<PairNode> older = std::move(node->next);
    if (older) older->prev = node->prev;
    if (node->prev) node->prev->next = older;
    if (_pair == node) _pair = older;
    node->prev = nullptr;
    appendToPool(std::move(node));

    auto dup = _dupMap.find(value);
    if (dup != _dupMap.end() && --dup->second <= 0) _dupMap.erase(dup);

    // Takes back one growth step: with an initial size of 10 and _maxSize at 20, going from 11
    // entries to 10 drops 10 of the 12 spares.
    if (--_size <= _maxSize - _initSize) {
        _maxSize -= _initSize;
        dropSpares(_initSize);
    }
    return value;
}

bool HashMap::containsKey(const Value& key) const {
    return _keyMap.find(key) != _keyMap.end();
}

bool HashMap::contains(const Value& obj) const {
    auto it = _dupMap.find(obj);
    return it != _dupMap.end() && it->second > 0;
}

void HashMap::clear() {
    _keyMap.clear();
    _dupMap.clear();
    std::shared_ptr<PairNode> node = std::move(_pair);
    while (node) {
        std::shared_ptr<PairNode> older = std::move(node->next);
        node->prev = nullptr;
        // Emptied before joining the pool, so clearing the map lets go of what these pairs held.
        node->key = Value::null();
        node->obj = Value::null();
        appendToPool(std::move(node));
        node = std::move(older);
    }
    // Back to the first step: a map once filled keeps no spares for its peak.
    dropSpares(_maxSize - _initSize);
    _maxSize = _initSize;
    _size = 0;
}

std::unique_ptr<Iterator> HashMap::getIterator() const {
    return std::make_unique<HashMapIterator>(_pair);
}

// Fills from the back: after inserting a, b, c the list runs c, b, a, and c goes to index 2.
std::vector<const PairNode*> HashMap::pairsByAge() const {
    std::vector<const PairNode*> pairs(static_cast<size_t>(_size));
    size_t i = pairs.size();
    for (const PairNode* p = _pair.get(); p && i > 0; p = p->next.get())
        pairs[--i] = p;
    return pairs;
}

std::vector<Value> HashMap::getKeySet() const {
    std::vector<Value> keys;
    keys.reserve(static_cast<size_t>(_size));
    for (const PairNode* p : pairsByAge())
        keys.push_back(p->key);
    return keys;
}

std::vector<Value> HashMap::toArray() const {
    return get_ValyeArray();
}

std::vector<Value> HashMap::get_ValyeArray() const {
    std::vector<Value> values;
    values.reserve(static_cast<size_t>(_size));
    for (const PairNode* p : pairsByAge())
        values.push_back(p->obj);
    return values;
}

std::vector<Value> HashMap::get_keyValyeArray() const {
    std::vector<Value> records;
    records.reserve(static_cast<size_t>(_size));
    for (const PairNode* p : pairsByAge())
        records.emplace_back(platform::lang::Object::make({{"key", p->key}, {"value", p->obj}}));
    return records;
}

std::string HashMap::toString() const {
    return "[HashMap, size=" + std::to_string(_size) + "]";
}

std::string HashMap::dump() const {
    std::string out = "HashMap:\n";
    for (const PairNode* p : pairsByAge()) {
        out += "[key: ";
        out += p->key.toString();
        out += ", val:";
        out += p->obj.toString();
        out += "]\n";
    }
    return out;
}

// Compares entry by entry with strictEquals, whereas contains looks in the counts with the key
// equality, under which NaN matches NaN.
bool HashMap::containsValue(const Value& value) const {
    for (const auto& [k, node] : _keyMap) {
        if (node->obj.strictEquals(value)) return true;
    }
    return false;
}

// Drops the result of insert, so a key already present keeps its old value.
void HashMap::put(const Value& key, const Value& value) {
    insert(key, value);
}

std::unique_ptr<HashMap> HashMap::clone() const {
    return std::make_unique<HashMap>();
}

} // namespace util::ds

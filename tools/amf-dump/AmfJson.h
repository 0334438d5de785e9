#pragma once

#include "platform/lang/Value.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <unordered_map>

// Turns a decoded value into JSON a person can read. JSON has no undefined, no
// int/Number split, no dates or bytes, so those come out as tagged objects:
// {"__undefined": true}, {"__date": "ISO time"}, {"__bytes": n, "hex": "..."},
// {"__xml": "markup"}; typed objects carry their alias under "__alias", and an
// array with named members becomes {"__array": [...], name: value, ...}.
// Members keep their order. Integers print as integers and Numbers always with
// a fraction or exponent.
//
// A value reached more than once (AMF keeps shared and circular references) is
// printed once, tagged "$id": n, and every later use is {"$ref": n}; a shared
// array is then written {"$id": n, "__array": [...]}. Numbers count from 0 in
// each document. A few bytes of AMF can still name one long string many times, so
// the printed size is counted and past a limit the value is refused.
class AmfJson {
  public:
    using json = nlohmann::ordered_json;

    struct TooLarge : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // How many leading bytes of a byte array are shown in hexadecimal.
    static constexpr size_t kBytesShown = 32;
    static constexpr size_t kDefaultOutputLimit = size_t(256) << 20;

    // Throws TooLarge when the document would print more than `outputLimit` bytes.
    static json toJson(const platform::lang::Value& value, size_t outputLimit = kDefaultOutputLimit);

  private:
    explicit AmfJson(size_t outputLimit) : mBudget(outputLimit), mLimit(outputLimit) {}
    void count(const platform::lang::Value& value);
    json convert(const platform::lang::Value& value);
    json array(const platform::lang::Value& value);
    json object(const platform::lang::Value& value);
    json native(const platform::lang::Value& value);
    json bytes(const platform::lang::Value& value);
    void addMembers(json& out, const std::vector<std::pair<std::string, platform::lang::Value>>& members);
    // Starts `out` as a shared value's first printing ({"$id": n}) or as its
    // reference ({"$ref": n}, and true: nothing more to print).
    bool startShared(const void* identity, json& out);
    void spend(size_t bytes);

    std::unordered_map<const void*, int> mUses;
    std::unordered_map<const void*, int> mIds;
    int mNextId = 0;
    size_t mBudget;
    size_t mLimit;
};

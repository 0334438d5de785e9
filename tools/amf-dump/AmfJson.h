#pragma once

#include "platform/lang/Value.h"

#include <nlohmann/json.hpp>

// Turns a decoded value into JSON a person can read. JSON has no undefined, no
// int/Number split, no dates or bytes, so those come out as tagged objects:
// {"__undefined": true}, {"__date": "ISO time"}, {"__bytes": n, "hex": "..."},
// {"__xml": "markup"}; typed objects carry their alias under "__alias", and an
// array with named members becomes {"__array": [...], name: value, ...}.
// Members keep their order. Integers print as integers and Numbers always with
// a fraction or exponent.
class AmfJson {
  public:
    static nlohmann::ordered_json toJson(const platform::lang::Value& value);
    // How many leading bytes of a byte array are shown in hexadecimal.
    static constexpr size_t kBytesShown = 32;
};

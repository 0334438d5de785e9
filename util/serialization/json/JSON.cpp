/*
 * Each call builds a temporary decoder or encoder whose constructor does all the work, and copies
 * the result out of it.
 */
#include "util/serialization/json/JSON.h"

#include "util/serialization/json/JSONDecoder.h"
#include "util/serialization/json/JSONEncoder.h"

namespace util::serialization::json {

platform::lang::Value JSON::decode(const std::string& s, bool strict) {
    return JSONDecoder(s, strict).getValue();
}

std::string JSON::encode(const platform::lang::Value& o) {
    return JSONEncoder(o).getString();
}

} // namespace util::serialization::json

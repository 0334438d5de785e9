/*
 * Names the map and its key functors without pulling in their headers.
 */
#pragma once

namespace util::data {

class HashMap;
struct ValueKeyHash;
struct ValueKeyEqual;

} // namespace util::data

/*
 * Lets headers name these JSON types by pointer or reference without including their definitions.
 */
#pragma once

namespace util::serialization::json {

class JSON;
class JSONDecoder;
class JSONEncoder;
struct JSONEscape;
class JSONParseError;
struct JSONToken;
class JSONTokenizer;

} // namespace util::serialization::json

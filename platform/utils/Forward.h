/*
 * Names the utility types for headers that need no full definitions.
 */
#pragma once

namespace platform::utils {

class Amf3Reader;
class Amf3Writer;
struct Endian;
class ByteArray;
class LoopHost;
class PercentEncoding;
class Timer;

} // namespace platform::utils

/*
 * Names the encoder's types for headers that need only pointers or references to them.
 */
#pragma once

namespace util::images {

struct BitString;
class JPGEncoder;
class PixelSource;

} // namespace util::images

#pragma once

namespace util::images {

// A Huffman code or a group of extra bits: `len` bits right-aligned in `val`,
// bit len - 1 written first.
struct BitString {
    int len = 0;
    int val = 0;
};

} // namespace util::images

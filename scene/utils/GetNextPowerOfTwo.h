#pragma once

namespace scene::utils {

// `number` itself when it is a power of two, else the next one above; 1 for
// zero and negative numbers.
int getNextPowerOfTwo(int number);

} // namespace scene::utils

#include "scene/utils/GetNextPowerOfTwo.h"

namespace scene::utils {

int getNextPowerOfTwo(int number) {
    if (number > 0 && (number & (number - 1)) == 0) return number;
    // Past the largest power of two an int holds, there is no answer: stop there
    // rather than overflow.
    int result = 1;
    while (result < number && result < (1 << 30))
        result *= 2;
    return result;
}

} // namespace scene::utils

/*
 * Ends the program on a broken invariant, after one line on standard error naming the check.
 */
#include "platform/lang/Verify.h"

#include <cstdio>
#include <cstdlib>

namespace platform::lang {

void verifyFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "VERIFY(%s) failed at %s:%d\n", condition, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace platform::lang

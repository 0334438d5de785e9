#pragma once

// VERIFY(condition) states an invariant the program relies on. It is checked in
// every build: a broken invariant stops the program at once with the place it
// was found, instead of going on with corrupt state. It is for faults of the
// program itself; failures of outside input are returned or thrown instead.
#define VERIFY(condition)                                                                                    \
    (static_cast<bool>(condition) ? static_cast<void>(0)                                                     \
                                  : ::platform::lang::verifyFailed(#condition, __FILE__, __LINE__))

namespace platform::lang {

// Prints the broken condition and where it was checked, then aborts.
[[noreturn]] void verifyFailed(const char* condition, const char* file, int line);

} // namespace platform::lang

#pragma once

#include "platform/lang/Error.h"

#include <string_view>

namespace platform::filesystem {

// The runtime's file errors, thrown as IOError with its numbered texts.
class FileError {
  public:
    static constexpr int ACCESS_DENIED = 3001;
    static constexpr int EXISTS = 3002;
    static constexpr int DOES_NOT_EXIST = 3003;
    static constexpr int NO_SPACE = 3004;
    static constexpr int NO_RESOURCES = 3005;
    static constexpr int NOT_A_FILE = 3006;
    static constexpr int NOT_A_DIRECTORY = 3007;
    static constexpr int READ_ONLY = 3008;
    static constexpr int OTHER_DEVICE = 3009;
    static constexpr int NOT_EMPTY = 3010;
    static constexpr int DESTINATION_EXISTS = 3011;
    static constexpr int CANNOT_DELETE = 3012;
    static constexpr int IN_USE = 3013;
    static constexpr int CONTAINING_DIRECTORY = 3014;
    static constexpr int IO = 2038;

    static lang::IOError make(int errorID);
    // The error for a failed system call's errno; `fallback` when none fits.
    static lang::IOError fromErrno(int err, int fallback = IO);
    [[noreturn]] static void raise(int errorID) { throw make(errorID); }
    [[noreturn]] static void raiseErrno(int err, int fallback = IO) { throw fromErrno(err, fallback); }
};

} // namespace platform::filesystem

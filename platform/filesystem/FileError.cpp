/*
 * Maps error numbers to their texts and failed system calls to error numbers. fromErrno() picks a
 * number and make() builds the IOError from it; neither throws, which is left to raise() and
 * raiseErrno().
 */
#include "platform/filesystem/FileError.h"

#include <cerrno>
#include <string>

namespace platform::filesystem {

namespace {
// Numbers without a case of their own, FileError::IO among them, get the general text, so the
// result is never null.
const char* text(int errorID) {
    switch (errorID) {
    case FileError::ACCESS_DENIED:
        return "File or directory access denied.";
    case FileError::EXISTS:
        return "File or directory exists.";
    case FileError::DOES_NOT_EXIST:
        return "File or directory does not exist.";
    case FileError::NO_SPACE:
        return "Insufficient file space.";
    case FileError::NO_RESOURCES:
        return "Out of system resources.";
    case FileError::NOT_A_FILE:
        return "Not a file.";
    case FileError::NOT_A_DIRECTORY:
        return "Not a directory.";
    case FileError::READ_ONLY:
        return "Read-only or write-protected media.";
    case FileError::OTHER_DEVICE:
        return "Cannot move file or directory to a different device.";
    case FileError::NOT_EMPTY:
        return "Directory is not empty.";
    case FileError::DESTINATION_EXISTS:
        return "Move or copy destination already exists.";
    case FileError::CANNOT_DELETE:
        return "Cannot delete file or directory.";
    case FileError::IN_USE:
        return "File or directory is in use.";
    case FileError::CONTAINING_DIRECTORY:
        return "Cannot copy or move a file or directory to overwrite a containing directory.";
    default:
        return "File I/O Error.";
    }
}
} // namespace

// make(DOES_NOT_EXIST) reads "Error #3003: File or directory does not exist." and carries 3003 as
// its number too.
lang::IOError FileError::make(int errorID) {
    return lang::IOError("Error #" + std::to_string(errorID) + ": " + text(errorID), errorID);
}

// A listed errno wins over `fallback`: EACCES with CANNOT_DELETE still gives ACCESS_DENIED.
lang::IOError FileError::fromErrno(int err, int fallback) {
    switch (err) {
    case EACCES:
    case EPERM:
        return make(ACCESS_DENIED);
    case EEXIST:
        return make(EXISTS);
    case ENOENT:
        return make(DOES_NOT_EXIST);
    case ENOSPC:
    // An exhausted quota or a file grown past its size limit is reported like a full disk.
    case EDQUOT:
    case EFBIG:
        return make(NO_SPACE);
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return make(NO_RESOURCES);
    case EISDIR:
        return make(NOT_A_FILE);
    case ENOTDIR:
        return make(NOT_A_DIRECTORY);
    case EROFS:
        return make(READ_ONLY);
    case EXDEV:
        return make(OTHER_DEVICE);
    case ENOTEMPTY:
        return make(NOT_EMPTY);
    case EBUSY:
    case ETXTBSY:
        return make(IN_USE);
    default:
        // EIO, for example, becomes CANNOT_DELETE when a deletion passes that fallback, and the
        // general IO error by default.
        return make(fallback);
    }
}

} // namespace platform::filesystem

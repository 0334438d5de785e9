// The operations of File that change the disk.
#include "platform/filesystem/File.h"

#include "platform/filesystem/FileError.h"
#include "platform/filesystem/FilePath.h"
#include "platform/lang/Error.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::filesystem {

namespace fs = std::filesystem;

namespace {
bool lstatOk(const std::string& path, struct stat& st) {
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool isRealDirectory(const std::string& path) {
    struct stat st;
    return lstatOk(path, st) && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return lstatOk(path, st) && S_ISREG(st.st_mode);
}

std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

// Where the directory entry `path` really is: its folder with every link
// resolved, and its own name as it is (a link is not followed).
std::string entryPath(const std::string& path) {
    if (path == "/") return path;
    std::string folder = FilePath::parent(path);
    std::string real = realPath(folder);
    return FilePath::join(real.empty() ? entryPath(folder) : real, FilePath::name(path));
}

void makeFolders(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) FileError::raiseErrno(error.value());
}

std::string unusedSibling(const std::string& path, std::string_view tag) {
    struct stat st;
    for (;;) {
        std::string candidate = FilePath::scratchSibling(path, tag);
        if (!lstatOk(candidate, st)) return candidate;
    }
}

// Flushes `path` to the disk: the file, or the folder and everything in it.
// Links are not followed. Returns 0 or the errno of the failure.
int flushTree(const std::string& path) {
    auto flushOne = [](const fs::path& p, bool folder) {
        int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
        // A file the owner may not read is written through a write-only descriptor.
        if (fd < 0 && !folder) fd = ::open(p.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return errno == EACCES ? 0 : errno;
        int err = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        return err;
    };
    if (!isRealDirectory(path)) return isRegularFile(path) ? flushOne(path, false) : 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        fs::file_status st = it->symlink_status(error);
        if (error) break;
        if (fs::is_regular_file(st) || fs::is_directory(st))
            if (int err = flushOne(it->path(), fs::is_directory(st))) return err;
    }
    if (error) return error.value();
    return flushOne(path, true);
}

// Makes a rename in `folder` durable: its entry is written to the disk too.
void flushFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Copies `source` to the new path `scratch` without following links inside it,
// and flushes the copy, so that renaming it over a target can never put an
// unwritten file in the target's place. On failure nothing is left at `scratch`.
void copyAside(const std::string& source, const std::string& scratch) {
    std::error_code error;
    fs::copy(source, scratch, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    int err = error ? error.value() : flushTree(scratch);
    if (err) {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
        FileError::raiseErrno(err);
    }
}

// Renames `from` to `target`. An existing target is replaced in one step: by a
// rename when neither is a folder, otherwise by swapping the two names, so a
// reader always finds the old or the new one under the target's name. Where the
// file system cannot swap, the target is moved aside first and put back if the
// rename fails. Returns 0 or the errno of the failure.
int renameIntoPlace(const std::string& from, const std::string& target) {
    struct stat st;
    if (!lstatOk(target, st) || (!S_ISDIR(st.st_mode) && !isRealDirectory(from)))
        return ::rename(from.c_str(), target.c_str()) == 0 ? 0 : errno;
    std::error_code ignored;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(from, ignored);
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    std::string aside = unusedSibling(target, "old");
    if (::rename(target.c_str(), aside.c_str()) != 0) return errno;
    if (::rename(from.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::rename(aside.c_str(), target.c_str());
        return err;
    }
    fs::remove_all(aside, ignored);
    return 0;
}

// Puts the finished `scratch` in the place of `target`; on failure it is removed.
void install(const std::string& scratch, const std::string& target) {
    if (int err = renameIntoPlace(scratch, target)) {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
        FileError::raiseErrno(err);
    }
    flushFolder(FilePath::parent(target));
}

// The checks that copy and move share. `source` and `target` are resolved
// entries.
void checkDestination(const std::string& source, const std::string& target, bool overwrite) {
    struct stat st;
    bool exists = lstatOk(target, st);
    if (exists && !overwrite) FileError::raise(FileError::DESTINATION_EXISTS);
    // Replacing the source itself, a folder that holds it, or putting it inside
    // itself would destroy it.
    if (FilePath::isWithin(source, target) || FilePath::isWithin(target, source))
        FileError::raise(FileError::CONTAINING_DIRECTORY);
}
} // namespace

void File::createDirectory() const {
    if (mPath.empty()) FileError::raise(FileError::DOES_NOT_EXIST);
    makeFolders(mPath);
}

void File::deleteFile() const {
    struct stat st;
    if (!lstatOk(mPath, st)) FileError::raiseErrno(mPath.empty() ? ENOENT : errno, FileError::DOES_NOT_EXIST);
    if (S_ISDIR(st.st_mode)) FileError::raise(FileError::NOT_A_FILE);
    if (::unlink(mPath.c_str()) != 0) FileError::raiseErrno(errno, FileError::CANNOT_DELETE);
}

void File::deleteDirectory(bool deleteContents) const {
    struct stat st;
    if (!lstatOk(mPath, st)) FileError::raiseErrno(mPath.empty() ? ENOENT : errno, FileError::DOES_NOT_EXIST);
    if (S_ISLNK(st.st_mode)) {
        // A link to a folder goes, what it points to stays.
        if (!isDirectory()) FileError::raise(FileError::NOT_A_DIRECTORY);
        if (::unlink(mPath.c_str()) != 0) FileError::raiseErrno(errno, FileError::CANNOT_DELETE);
        return;
    }
    if (!S_ISDIR(st.st_mode)) FileError::raise(FileError::NOT_A_DIRECTORY);
    if (!deleteContents) {
        if (::rmdir(mPath.c_str()) != 0)
            FileError::raiseErrno(errno == EEXIST ? ENOTEMPTY : errno, FileError::CANNOT_DELETE);
        return;
    }
    // remove_all removes links themselves and never descends through them.
    std::error_code error;
    fs::remove_all(mPath, error);
    if (error) FileError::raiseErrno(error.value(), FileError::CANNOT_DELETE);
}

void File::copyTo(const File& destination, bool overwrite) const {
    struct stat st;
    if (mPath.empty() || ::stat(mPath.c_str(), &st) != 0)
        FileError::raiseErrno(mPath.empty() ? ENOENT : errno, FileError::DOES_NOT_EXIST);
    if (destination.mPath.empty()) FileError::raise(FileError::DOES_NOT_EXIST);
    // A link given as the source is followed: its content is what gets copied.
    std::string source = realPath(mPath);
    std::string target = entryPath(destination.mPath);
    checkDestination(source, target, overwrite);
    makeFolders(FilePath::parent(target));
    std::string scratch = unusedSibling(target, "copy");
    copyAside(source, scratch);
    install(scratch, target);
}

void File::moveTo(const File& destination, bool overwrite) const {
    struct stat st;
    if (!lstatOk(mPath, st)) FileError::raiseErrno(mPath.empty() ? ENOENT : errno, FileError::DOES_NOT_EXIST);
    if (destination.mPath.empty()) FileError::raise(FileError::DOES_NOT_EXIST);
    std::string source = entryPath(mPath);
    std::string target = entryPath(destination.mPath);
    checkDestination(source, target, overwrite);
    makeFolders(FilePath::parent(target));
    int err = renameIntoPlace(source, target);
    if (err == 0) return;
    if (err != EXDEV) FileError::raiseErrno(err);
    // Another file system: copy, and remove the source only once the copy is in place.
    std::string scratch = unusedSibling(target, "move");
    copyAside(source, scratch);
    install(scratch, target);
    std::error_code ignored;
    fs::remove_all(source, ignored);
}

} // namespace platform::filesystem

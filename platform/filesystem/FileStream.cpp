#include "platform/filesystem/FileStream.h"

#include "platform/filesystem/File.h"
#include "platform/filesystem/FileError.h"
#include "platform/filesystem/FilePath.h"
#include "platform/filesystem/RegularFile.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/ScopeGuard.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::filesystem {

namespace {
[[noreturn]] void notOpen(const char* purpose) {
    throw lang::IOError(std::string("The file stream is not open") + purpose + ".");
}

void makeParentFolders(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(FilePath::parent(path), error);
    if (error) FileError::raiseErrno(error.value());
}

// The file a "write" replaces: a link is followed, so the link stays and its
// target gets the new content.
std::string replacementTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char buffer[PATH_MAX];
        if (::realpath(path.c_str(), buffer)) return buffer;
    }
    return path;
}

constexpr std::string_view kScratchTag = "write";

// The scratch file is locked for as long as its stream lives: a lock that can be
// taken marks the file of a save that died, which a later save may remove.
int openScratch(const std::string& target, std::string& scratchPath) {
    for (;;) {
        scratchPath = FilePath::scratchSibling(target, kScratchTag);
        // 0666 less the umask, as a new file gets.
        int fd = ::open(scratchPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fd;
        }
        // A save cleaning up may have taken the new file for a dead one between
        // its making and the lock; then it is gone, and another name is tried.
        struct stat st;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
}

bool isHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Whether `name` is a scratch file's: ".NAME.write-" and eight hex digits;
// with `prefix`, one of the file that prefix names.
bool isScratchName(std::string_view name, std::string_view prefix) {
    const std::string tail = "." + std::string(kScratchTag) + "-";
    if (!prefix.empty()) {
        return name.starts_with(prefix) && name.size() == prefix.size() + 8 &&
               isHex(name.substr(prefix.size()));
    }
    return name.size() > 1 + tail.size() + 8 && name.front() == '.' &&
           name.substr(name.size() - 8 - tail.size(), tail.size()) == tail &&
           isHex(name.substr(name.size() - 8));
}

// Removes from `folder` the scratch files that killed saves left (of the file
// `prefix` names, or of any file). Those of saves still running are locked and
// stay; with `olderThan`, so do files changed since then.
void removeDeadScratchFiles(const std::string& folder, std::string_view prefix, time_t olderThan) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isScratchName(entry->d_name, prefix)) continue;
        int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        bool old = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < olderThan;
        if (old && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

void removeDeadScratchFiles(const std::string& target) {
    const std::string prefix =
        "." + std::string(FilePath::name(target).substr(0, 200)) + "." + std::string(kScratchTag) + "-";
    removeDeadScratchFiles(FilePath::parent(target), prefix, std::numeric_limits<time_t>::max());
}

void writeFully(int fd, const uint8_t* bytes, size_t n, off_t at, bool append) {
    while (n > 0) {
        ssize_t done = append ? ::write(fd, bytes, n) : ::pwrite(fd, bytes, n, at);
        if (done < 0) {
            if (errno == EINTR) continue;
            FileError::raiseErrno(errno);
        }
        bytes += done;
        n -= static_cast<size_t>(done);
        at += done;
    }
}
} // namespace

FileStream::FileStream() = default;

FileStream::~FileStream() {
    discard();
}

lang::ClassInfo& FileStream::staticClassInfo() {
    static lang::ClassInfo info("platform.filesystem::FileStream", &NativeObject::staticClassInfo());
    return info;
}

void FileStream::registerClass() {
    auto& info = staticClassInfo();
    info.setFactory([] { return std::make_shared<FileStream>(); });
    info.property<FileStream>("bytesAvailable", &FileStream::bytesAvailable)
        .property<FileStream>("position", &FileStream::position, &FileStream::setPosition)
        .addProperty(
            "endian",
            [](const lang::NativeObject& o) {
                return lang::Value(static_cast<const FileStream&>(o).endian());
            },
            [](lang::NativeObject& o, const lang::Value& v) {
                static_cast<FileStream&>(o).setEndian(v.toString());
            });
    info.addMethod("open",
                   [](lang::NativeObject& o, std::span<const lang::Value> args) {
                       auto file = args.empty() ? nullptr : args[0].asNative<File>();
                       if (!file) throw lang::nullObjectError();
                       static_cast<FileStream&>(o).open(*file, args.size() > 1 ? args[1].toString() : "");
                       return lang::Value();
                   })
        .addMethod("close", [](lang::NativeObject& o, std::span<const lang::Value>) {
            static_cast<FileStream&>(o).close();
            return lang::Value();
        });
}

void FileStream::open(const File& file, std::string_view fileMode) {
    Mode mode = fileMode == FileMode::READ     ? Mode::Read
                : fileMode == FileMode::WRITE  ? Mode::Write
                : fileMode == FileMode::APPEND ? Mode::Append
                : fileMode == FileMode::UPDATE ? Mode::Update
                                               : Mode::Closed;
    if (mode == Mode::Closed)
        throw lang::ArgumentError("Error #2008: Parameter fileMode must be one of the accepted values.",
                                  2008);
    if (isOpen()) close();
    const std::string& path = file.nativePath();
    if (path.empty()) FileError::raise(FileError::DOES_NOT_EXIST);
    struct stat st;
    bool exists = ::stat(path.c_str(), &st) == 0;
    // A folder, FIFO, socket or device is no file to keep data in: reading one
    // could wait for ever, and a save would put a file in its place.
    if (exists && !S_ISREG(st.st_mode)) FileError::raise(FileError::NOT_A_FILE);
    int fd;
    if (mode == Mode::Read) {
        fd = RegularFile::open(path, O_RDONLY);
        if (fd == RegularFile::kNotRegular) FileError::raise(FileError::NOT_A_FILE);
        if (fd < 0) FileError::raiseErrno(errno, FileError::DOES_NOT_EXIST);
    } else {
        makeParentFolders(path);
        if (mode == Mode::Write) {
            std::string target = replacementTarget(path);
            fd = openScratch(target, mScratchPath);
            if (fd < 0) FileError::raiseErrno(errno);
            // The new file keeps the permissions of the one it replaces.
            if (exists) ::fchmod(fd, st.st_mode & 07777);
            mTarget = std::move(target);
        } else {
            // The entry may have changed since it was looked at.
            fd = RegularFile::open(path, O_RDWR | O_CREAT | (mode == Mode::Append ? O_APPEND : 0), 0666);
            if (fd == RegularFile::kNotRegular) FileError::raise(FileError::NOT_A_FILE);
            if (fd < 0) FileError::raiseErrno(errno);
        }
    }
    mFd = fd;
    mMode = mode;
    mFailed = false;
    mPosition = mode == Mode::Append ? fileSize() : 0;
}

void FileStream::close() {
    if (!isOpen()) return;
    if (mMode != Mode::Write) {
        ::close(mFd);
        mFd = -1;
        mMode = Mode::Closed;
        return;
    }
    if (mFailed) {
        // Bytes were lost on the way: putting the file in place would replace the
        // old one with a damaged one.
        discard();
        FileError::raise(FileError::IO);
    }
    int fd = mFd;
    mFd = -1;
    mMode = Mode::Closed;
    // The file is renamed while its lock is still held: once unlocked, another
    // save's clean-up would take it for the leftover of a killed one.
    int err = 0;
    if (::fsync(fd) != 0) err = errno;
    if (!err && ::rename(mScratchPath.c_str(), mTarget.c_str()) != 0) err = errno;
    if (err) ::unlink(mScratchPath.c_str());
    // The flush already reported any write error the close could.
    ::close(fd);
    if (err) FileError::raiseErrno(err);
    // The rename is durable once the folder's entry is on the disk too.
    int dir = ::open(FilePath::parent(mTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    removeDeadScratchFiles(mTarget);
}

void FileStream::removeLeftoverScratchFiles(const std::string& folder, time_t olderThan) {
    removeDeadScratchFiles(folder, "", olderThan);
}

void FileStream::discard() {
    if (!isOpen()) return;
    ::close(mFd);
    mFd = -1;
    if (mMode == Mode::Write) ::unlink(mScratchPath.c_str());
    mMode = Mode::Closed;
}

uint64_t FileStream::fileSize() const {
    struct stat st;
    if (::fstat(mFd, &st) != 0) FileError::raiseErrno(errno);
    return static_cast<uint64_t>(st.st_size);
}

uint32_t FileStream::bytesAvailable() const {
    if (mMode != Mode::Read && mMode != Mode::Update) return 0;
    uint64_t size = fileSize();
    return size > mPosition ? static_cast<uint32_t>(std::min<uint64_t>(size - mPosition, UINT32_MAX)) : 0;
}

void FileStream::setPosition(double position) {
    if (!isOpen()) notOpen("");
    // Appending always writes at the end.
    if (mMode == Mode::Append) return;
    mPosition = position > 0 && std::isfinite(position) ? static_cast<uint64_t>(position) : 0;
}

void FileStream::truncate() {
    requireWritable();
    if (mMode == Mode::Append) return;
    if (::ftruncate(mFd, static_cast<off_t>(mPosition)) != 0) FileError::raiseErrno(errno);
}

void FileStream::requireReadable() const {
    if (mMode != Mode::Read && mMode != Mode::Update) notOpen(" for reading");
}

void FileStream::requireWritable() const {
    if (mMode != Mode::Write && mMode != Mode::Append && mMode != Mode::Update) notOpen(" for writing");
}

template <typename F> auto FileStream::readWith(uint64_t most, F decode) {
    requireReadable();
    uint64_t size = fileSize();
    uint64_t n = std::min<uint64_t>(most, size > mPosition ? size - mPosition : 0);
    auto& bytes = mScratch.data();
    bytes.resize(n);
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(mFd, bytes.data() + got, n - got, static_cast<off_t>(mPosition + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) FileError::raiseErrno(errno);
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    bytes.resize(got);
    mScratch.setPosition(0);
    if constexpr (std::is_void_v<decltype(decode(mScratch))>) {
        decode(mScratch);
        mPosition += mScratch.position();
    } else {
        auto value = decode(mScratch);
        mPosition += mScratch.position();
        return value;
    }
}

template <typename F> void FileStream::writeWith(F encode) {
    requireWritable();
    mScratch.data().clear();
    mScratch.setPosition(0);
    encode(mScratch);
    writeRaw(mScratch.data().data(), mScratch.data().size());
}

void FileStream::writeRaw(const uint8_t* bytes, size_t n) {
    bool append = mMode == Mode::Append;
    {
        platform::lang::ScopeGuard markFailed([&] { mFailed = true; });
        writeFully(mFd, bytes, n, static_cast<off_t>(mPosition), append);
        markFailed.dismiss();
    }
    mPosition = append ? fileSize() : mPosition + n;
}

bool FileStream::readBoolean() {
    return readWith(1, [](utils::ByteArray& b) { return b.readBoolean(); });
}
int8_t FileStream::readByte() {
    return readWith(1, [](utils::ByteArray& b) { return b.readByte(); });
}
uint8_t FileStream::readUnsignedByte() {
    return readWith(1, [](utils::ByteArray& b) { return b.readUnsignedByte(); });
}
int16_t FileStream::readShort() {
    return readWith(2, [](utils::ByteArray& b) { return b.readShort(); });
}
uint16_t FileStream::readUnsignedShort() {
    return readWith(2, [](utils::ByteArray& b) { return b.readUnsignedShort(); });
}
int32_t FileStream::readInt() {
    return readWith(4, [](utils::ByteArray& b) { return b.readInt(); });
}
uint32_t FileStream::readUnsignedInt() {
    return readWith(4, [](utils::ByteArray& b) { return b.readUnsignedInt(); });
}
float FileStream::readFloat() {
    return readWith(4, [](utils::ByteArray& b) { return b.readFloat(); });
}
double FileStream::readDouble() {
    return readWith(8, [](utils::ByteArray& b) { return b.readDouble(); });
}

void FileStream::readBytes(utils::ByteArray& dest, uint32_t offset, uint32_t length) {
    // Straight into the destination: through the scratch buffer every byte was
    // zero-filled and copied twice, which made a large picture page slow to read.
    requireReadable();
    const uint64_t size = fileSize();
    const uint64_t available = size > mPosition ? size - mPosition : 0;
    const uint64_t n = length ? length : std::min<uint64_t>(available, UINT32_MAX);
    if (n > available) throw lang::EOFError("Error #2030: End of file was encountered.", 2030);
    auto& bytes = dest.data();
    const size_t before = bytes.size();
    if (static_cast<size_t>(offset) + n > before) bytes.resize(static_cast<size_t>(offset) + n);
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(mFd, bytes.data() + offset + got, n - got, static_cast<off_t>(mPosition + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            // The file shrank under us: nothing is kept, as a short read of a buffer keeps nothing.
            bytes.resize(before);
            if (r < 0) FileError::raiseErrno(errno);
            throw lang::EOFError("Error #2030: End of file was encountered.", 2030);
        }
        got += static_cast<size_t>(r);
    }
    mPosition += n;
}

std::string FileStream::readUTF() {
    return readWith(2 + 0xFFFF, [](utils::ByteArray& b) { return b.readUTF(); });
}

std::string FileStream::readUTFBytes(uint32_t length) {
    return readWith(length, [length](utils::ByteArray& b) { return b.readUTFBytes(length); });
}

std::string FileStream::readMultiByte(uint32_t length, std::string_view charSet) {
    return readWith(length, [&](utils::ByteArray& b) { return b.readMultiByte(length, charSet); });
}

lang::Value FileStream::readObject() {
    // NOTE: the encoded length is known only once decoded, so the rest of the file
    // is loaded for each object; files hold one object or a few.
    return readWith(UINT32_MAX, [](utils::ByteArray& b) { return b.readObject(); });
}

void FileStream::writeBoolean(bool v) {
    writeWith([v](utils::ByteArray& b) { b.writeBoolean(v); });
}
void FileStream::writeByte(int32_t v) {
    writeWith([v](utils::ByteArray& b) { b.writeByte(v); });
}
void FileStream::writeShort(int32_t v) {
    writeWith([v](utils::ByteArray& b) { b.writeShort(v); });
}
void FileStream::writeInt(int32_t v) {
    writeWith([v](utils::ByteArray& b) { b.writeInt(v); });
}
void FileStream::writeUnsignedInt(uint32_t v) {
    writeWith([v](utils::ByteArray& b) { b.writeUnsignedInt(v); });
}
void FileStream::writeFloat(float v) {
    writeWith([v](utils::ByteArray& b) { b.writeFloat(v); });
}
void FileStream::writeDouble(double v) {
    writeWith([v](utils::ByteArray& b) { b.writeDouble(v); });
}
void FileStream::writeBytes(const utils::ByteArray& src, uint32_t offset, uint32_t length) {
    writeWith([&](utils::ByteArray& b) { b.writeBytes(src, offset, length); });
}
void FileStream::writeUTF(std::string_view text) {
    writeWith([text](utils::ByteArray& b) { b.writeUTF(text); });
}
void FileStream::writeUTFBytes(std::string_view text) {
    writeWith([text](utils::ByteArray& b) { b.writeUTFBytes(text); });
}
void FileStream::writeMultiByte(std::string_view text, std::string_view charSet) {
    writeWith([&](utils::ByteArray& b) { b.writeMultiByte(text, charSet); });
}
void FileStream::writeObject(const lang::Value& value) {
    writeWith([&](utils::ByteArray& b) { b.writeObject(value); });
}

} // namespace platform::filesystem

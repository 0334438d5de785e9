/*
 * Reads, writes, moves and deletes files by path, and takes path strings apart. Small reads and
 * writes go through readWhole() and writeWhole(), while folders are moved and copied by
 * transferTree(), which first plans each target and then copies. The plan comes from
 * getAllFilePathArr(), which fills one static array through the recursive GetFiles() and returns a
 * copy of it. Many methods answer a missing path with a special result instead of an error.
 */
#include "util/FileUtil.h"

#include "platform/filesystem/File.h"
#include "platform/filesystem/FileError.h"
#include "platform/filesystem/FilePath.h"
#include "platform/filesystem/FileStream.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/NumberFormat.h"
#include "platform/utils/ByteArray.h"
#include "util/ArrayUtil.h"

#include <cmath>
#include <utility>
#include <vector>

namespace util {

using platform::filesystem::File;
using platform::filesystem::FileError;
using platform::filesystem::FileMode;
using platform::filesystem::FilePath;
using platform::filesystem::FileStream;
using platform::lang::ArrayPtr;
using platform::lang::Value;
using platform::utils::ByteArray;

namespace {
// Accepts both slash styles and returns npos when there is none, which the callers must test
// before slicing.
size_t lastSeparator(std::string_view s) {
    return s.find_last_of("/\\");
}

std::shared_ptr<ByteArray> readWhole(const File& file) {
    FileStream stream;
    stream.open(file, FileMode::READ);
    auto bytes = ByteArray::make();
    stream.readBytes(*bytes);
    stream.close();
    return bytes;
}

void writeWhole(std::string_view path, const ByteArray& bytes) {
    FileStream stream;
    stream.open(File(path), FileMode::WRITE);
    stream.writeBytes(bytes);
    stream.close();
}
} // namespace

bool FileUtil::exists(std::string_view path_) {
    // The empty path is answered here, without building a File from it.
    return !path_.empty() && File(path_).exists();
}

double FileUtil::size(std::string_view path_) {
    return File(path_).size();
}

// Compares locations, not contents; a missing file equals nothing, not even itself.
bool FileUtil::equals(std::string_view path1_, std::string_view path2_) {
    if (!exists(path1_) || !exists(path2_)) return false;
    return File(path1_).nativePath() == File(path2_).nativePath();
}

// Keeps the separator: "a/b/c.txt" gives "a/b/", and a bare name gives an empty string.
std::string FileUtil::getLastXieGang(std::string_view strN) {
    size_t at = lastSeparator(strN);
    return at == std::string_view::npos ? std::string() : std::string(strN.substr(0, at + 1));
}

// A path that ends in a separator gives an empty name.
std::string FileUtil::getLastFileName(std::string_view strN) {
    size_t at = lastSeparator(strN);
    return std::string(at == std::string_view::npos ? strN : strN.substr(at + 1));
}

// Keeps the last two parts: in "a/b/c.txt" the last separator is at 3 and the one before it at 1,
// which gives "b/c.txt". With fewer than two separators the whole string comes back.
std::string FileUtil::get2LastFileName(std::string_view strN) {
    size_t last = lastSeparator(strN);
    if (last == std::string_view::npos) return std::string(strN);
    size_t before = lastSeparator(strN.substr(0, last));
    return std::string(before == std::string_view::npos ? strN : strN.substr(before + 1));
}

std::string FileUtil::buLastXieGang(std::string_view str_) {
    if (!str_.empty() && (str_.back() == '/' || str_.back() == '\\')) return std::string(str_);
    return std::string(str_) + "/";
}

// Missing files and folders both give "-1". A file of 1536 bytes with one decimal place is divided
// once to 1.5 and gives "1.5KB".
std::string FileUtil::getFormatSize(std::string_view path_, int32_t dot_) {
    if (!exists(path_)) return "-1";
    File file(path_);
    if (file.isDirectory()) return "-1";
    static constexpr const char* units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = file.size();
    size_t unit = 0;
    // Exactly 1024 is not divided and stays "1024B"; the second test stops at the last unit, so
    // larger sizes remain in TB.
    while (value > 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    double f = std::pow(10.0, dot_);
    double rounded = std::floor(value * f + 0.5) / f;
    return platform::lang::NumberFormat::toString(rounded) + units[unit];
}

void FileUtil::removeAll(std::string_view path_) {
    if (!exists(path_)) return;
    File file(path_);
    // A link to a folder is deleted as a file, so that the folder it points to is not emptied.
    if (file.isDirectory() && !file.isSymbolicLink())
        file.deleteDirectory(true);
    else
        file.deleteFile();
}

void FileUtil::createFile(std::string_view path_) {
    // An existing file is left as it is, which protects its contents from being opened for
    // writing.
    if (exists(path_)) return;
    FileStream stream;
    stream.open(File(path_), FileMode::WRITE);
    stream.close();
}

// Returns 1 when moved, -1 when the source is missing and -2 when the new path is taken.
int32_t FileUtil::rename(std::string_view path_, std::string_view newPath_) {
    if (!exists(path_)) return -1;
    if (exists(newPath_)) return -2;
    File(path_).moveTo(File(newPath_), false);
    return 1;
}

// Counts bytes in GB2312, not characters: an ASCII letter takes one and a Chinese character two,
// so one of each gives 3.
int32_t FileUtil::getCharLength(std::string_view txt) {
    ByteArray bytes;
    bytes.writeMultiByte(txt, "gb2312");
    return static_cast<int32_t>(bytes.length());
}

// The file does not record whether it was compressed, so readObj() must be given the same isPress.
void FileUtil::writeObj(std::string_view path_, const Value& obj_, bool isPress) {
    ByteArray bytes;
    bytes.writeObject(obj_);
    if (isPress) bytes.compress();
    writeWhole(path_, bytes);
}

Value FileUtil::readObj(std::string_view path_, bool isPress) {
    if (!exists(path_)) return Value::null();
    auto bytes = readWhole(File(path_));
    if (isPress) bytes->uncompress();
    // Decoding starts at the current position, so it is put back to the start after the read and
    // any decompression.
    bytes->setPosition(0);
    Value result = bytes->readObject();
    // A stored undefined is returned as null, the same answer as for a missing file.
    return result.isUndefined() ? Value::null() : result;
}

// Returns nullptr for a missing file; otherwise the bytes are positioned at the start, ready to
// read.
std::shared_ptr<ByteArray> FileUtil::loadFileBytes(std::string_view path_) {
    if (!exists(path_)) return nullptr;
    auto bytes = readWhole(File(path_));
    bytes->setPosition(0);
    return bytes;
}

void FileUtil::writeMultiByte(std::string_view path_, std::string_view str_, std::string_view charSet) {
    FileStream stream;
    stream.open(File(path_), FileMode::WRITE);
    stream.writeMultiByte(str_, charSet);
    stream.close();
}

void FileUtil::writeBytes(std::string_view path_, const std::shared_ptr<ByteArray>& bytes_) {
    if (!bytes_) throw platform::lang::nullObjectError();
    writeWhole(path_, *bytes_);
}

void FileUtil::moveFile(std::string_view path1_, std::string_view path2_, bool overwrite_) {
    if (File(path1_).isDirectory())
        transferTree(path1_, path2_, overwrite_, true);
    else
        File(path1_).moveTo(File(buLastXieGang(path2_)), overwrite_);
}

void FileUtil::copyFile(std::string_view path1_, std::string_view path2_, bool overwrite_) {
    if (File(path1_).isDirectory())
        transferTree(path1_, path2_, overwrite_, false);
    else
        File(path1_).copyTo(File(path2_), overwrite_);
}

// NOTE: files are copied, and a move deletes the source only at the end, so a
// link inside a moved folder arrives as a copy of what it points to.
void FileUtil::transferTree(std::string_view source, std::string_view destination, bool overwrite,
                            bool move) {
    File from(source);
    File to(buLastXieGang(destination));
    // Refused before anything is listed or written: a move into its own source would delete the
    // new copies along with it.
    if (FilePath::isWithin(to.nativePath(), from.nativePath()))
        FileError::raise(FileError::CONTAINING_DIRECTORY);

    std::string base = from.nativePath();
    // The root already ends in its separator. For base "/a/b" the prefix is "/a/b/", so
    // "/a/b/c/d.txt" leaves "c/d.txt" to append to the destination.
    std::string prefix = base == "/" ? base : base + "/";
    std::vector<std::pair<File, File>> plan;
    ArrayPtr files = getAllFilePathArr(base);
    for (const Value& path : files->items()) {
        const std::string& file = path.asString();
        plan.emplace_back(File(file), File(buLastXieGang(destination) + file.substr(prefix.size())));
    }
    // All targets are tested before the first copy, so a clash found here leaves the destination
    // untouched.
    if (!overwrite)
        for (auto& [file, target] : plan)
            if (target.exists()) FileError::raise(FileError::DESTINATION_EXISTS);

    // Points into `plan`, which must not grow or be reordered from here on.
    std::vector<const File*> made;
    try {
        for (auto& [file, target] : plan) {
            // Asked before copying, since afterwards the target exists either way. Only files that
            // were new are removed on failure; one that was overwritten is not restored.
            bool existed = target.exists();
            file.copyTo(target, overwrite);
            if (!existed) made.push_back(&target);
        }
    } catch (...) {
        // A catch, not a scope guard: deleting a file may fail with more than an Error.
        for (const File* target : made) {
            try {
                target->deleteFile();
            } catch (const platform::lang::Error&) {
                // Best effort: the error being reported is the first one.
            }
        }
        throw;
    }
    // Reached only when every copy has succeeded, so a failed transfer leaves the source in place.
    if (move) from.deleteDirectory(true);
}

// Returns the same array on each call, created on first use, so anything written to it is seen by
// every user.
const ArrayPtr& FileUtil::FilrUrlArr() {
    static const ArrayPtr buffer = platform::lang::Array::make();
    return buffer;
}

ArrayPtr FileUtil::getAllFilePathArr(std::string_view path_) {
    ArrayUtil::clear(FilrUrlArr());
    GetFiles(path_);
    // Copied before the clear below, which empties the shared array in place and would empty the
    // result too.
    ArrayPtr copy = ArrayUtil::copyArray(FilrUrlArr());
    // The buffer is only meaningful during the call; emptied, it holds no paths.
    ArrayUtil::clear(FilrUrlArr());
    return copy;
}

// Appends to the shared buffer without clearing it, because it calls itself for subfolders;
// getAllFilePathArr() does the clearing.
void FileUtil::GetFiles(std::string_view strPath) {
    for (const auto& entry : File(strPath).getDirectoryListing()) {
        // A linked folder is recorded as an entry and not entered, so a link back to a parent
        // cannot cause endless recursion.
        if (entry->isDirectory() && !entry->isSymbolicLink())
            GetFiles(entry->nativePath());
        else
            FilrUrlArr()->push(Value(entry->nativePath()));
    }
}

} // namespace util

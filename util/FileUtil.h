#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace util {

// Files and folders by native path: tests and sizes, text operations on paths,
// creating, renaming, deleting, moving and copying files and whole trees,
// listing every file below a folder, and whole files as bytes, as text in a
// character set, or as one serialised object ("object file": AMF 3, zlib
// compressed when asked, with nothing to say which).
//
// The path texts of the text functions may separate their parts with "/" or
// "\" freely; the paths given to the file functions are the runtime's native
// paths (absolute; a relative one throws ArgumentError). Failures of the file
// system throw the runtime's IOError.
class FileUtil {
  public:
    FileUtil() = delete;

    // False for the empty path without looking at the disk.
    static bool exists(std::string_view path_);
    static double size(std::string_view path_);
    // Both exist and are the same native path.
    static bool equals(std::string_view path1_, std::string_view path2_);

    // Up to and including the last separator; empty without one.
    static std::string getLastXieGang(std::string_view strN);
    // After the last separator; the whole text without one.
    static std::string getLastFileName(std::string_view strN);
    // The last two parts ("b\c.txt" of "a/b\c.txt"); the whole text with fewer
    // than two separators.
    static std::string get2LastFileName(std::string_view strN);
    // The text with a "/" at its end unless it ends with a separator already.
    static std::string buLastXieGang(std::string_view str_);

    // The file's size with a unit, rounded to `dot_` places ("1.5KB"): B, KB,
    // MB, GB or TB, the largest that leaves more than 1024 of the one below;
    // "-1" for a folder or a path where nothing exists.
    static std::string getFormatSize(std::string_view path_, int32_t dot_);

    // Deletes a file, or a folder with everything below it; nothing there, nothing done.
    static void removeAll(std::string_view path_);
    // An empty file where nothing exists; an existing file is left alone.
    static void createFile(std::string_view path_);
    // 1 when moved; -1 when nothing is at `path_`, -2 when something is at `newPath_`.
    static int32_t rename(std::string_view path_, std::string_view newPath_);
    // Bytes of the text in the "gb2312" character set.
    static int32_t getCharLength(std::string_view txt);

    static void writeObj(std::string_view path_, const platform::lang::Value& obj_, bool isPress = false);
    // Null when nothing is at the path (and for a file holding undefined).
    static platform::lang::Value readObj(std::string_view path_, bool isPress = false);
    // Null when nothing is at the path.
    static std::shared_ptr<platform::utils::ByteArray> loadFileBytes(std::string_view path_);
    // "ANSI" is the Chinese code page, as the byte arrays read it.
    static void writeMultiByte(std::string_view path_, std::string_view str_,
                               std::string_view charSet = "ANSI");
    // The whole array, wherever its position stands.
    static void writeBytes(std::string_view path_, const std::shared_ptr<platform::utils::ByteArray>& bytes_);

    // A file to the destination, or every file of a folder to the same places
    // below the destination folder. All or nothing: conflicts (without
    // `overwrite_`) are found before anything changes, a copy that fails takes
    // back the files it had made, and a moved folder is deleted only once all
    // its files are in place, so a failure leaves the source as it was. A
    // destination inside the source folder is refused (IOError #3014).
    static void moveFile(std::string_view path1_, std::string_view path2_, bool overwrite_ = true);
    static void copyFile(std::string_view path1_, std::string_view path2_, bool overwrite_ = true);

    // The native paths of every file below the folder, depth first in listing
    // order; folders themselves are not listed and links are not followed.
    // Each call returns a new array.
    static platform::lang::ArrayPtr getAllFilePathArr(std::string_view path_);
    // Appends the files below `strPath` to FilrUrlArr.
    static void GetFiles(std::string_view strPath);
    // The collection buffer of GetFiles, meaningful only during getAllFilePathArr.
    static const platform::lang::ArrayPtr& FilrUrlArr();

  private:
    static void transferTree(std::string_view source, std::string_view destination, bool overwrite,
                             bool move);
};

} // namespace util

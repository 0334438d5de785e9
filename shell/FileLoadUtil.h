#pragma once

#include "platform/filesystem/Forward.h"
#include "platform/utils/ByteArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class FileLoadUtilTest;

namespace shell {

// Whole-file reads and writes over the runtime's synchronous file API, for the
// language table, the start-up load, the experiment store, the catalogue and the
// configuration. `url` is anything a File is made from: an absolute native path
// or an address such as "app:///conf/conf-elec.xml".
//
// Failures of the file system come out as the runtime's errors; only a missing
// file on load is an expected outcome (null).
class FileLoadUtil {
  public:
    FileLoadUtil() = delete;

    // The whole file, read position 0; null when there is no such file. A file
    // larger than `maxBytes`, or one that is not a regular file, is refused
    // with IOError before anything is read.
    static std::shared_ptr<platform::utils::ByteArray> load(std::string_view url,
                                                            uint64_t maxBytes = UINT64_MAX);
    // Every byte of `by` (whatever its position) as the file's whole content;
    // missing folders are made. A hidden file (a name starting with ".") is
    // refused with IOError naming the path: nothing is written.
    static void write(const platform::utils::ByteArray& by, std::string_view url);

    static std::string readMultiByte(const platform::filesystem::File& file, std::string_view charSet);
    // The runtime's length-prefixed form; over 65535 bytes is a RangeError.
    static void writeUTF(std::string_view str, std::string_view url);
    static void writeMultiByte(std::string_view str, std::string_view url, std::string_view charSet = "utf-8",
                               std::string_view mode = "write");
    static void copy(std::string_view fileSrc, std::string_view fileDes, bool overwrite = false);
    // Merges a file or folder into another: files of the source replace those of
    // the destination, files only the destination has stay.
    static void copyAndOverrideFile(const platform::filesystem::File& srcFile,
                                    const platform::filesystem::File& desFile);

    // NOTE: despite their names these only compress (raw deflate, then zlib), and
    // only files whose first byte is "C" or second is "W". Nothing may rely on
    // them to protect data.
    static void encrypt(std::string_view url);
    // The reverse of encrypt; null for a missing file and for data that starts
    // with an uncompressed "CWS"/"CWF" signature.
    static std::shared_ptr<platform::utils::ByteArray> decrypt(std::string_view url);

  private:
    friend class ::FileLoadUtilTest;

    // Base64 (RFC 4648, standard alphabet, "=" filling).
    static std::string encodeByteArray(platform::utils::ByteArray& data);
    // With `rh` the decoded bytes are a wrapped payload: two big-endian ints a
    // and b, a·4 bytes, the payload, b·4 bytes.
    static std::shared_ptr<platform::utils::ByteArray> decodeToByteArray(std::string_view data,
                                                                         bool rh = false);
};

} // namespace shell

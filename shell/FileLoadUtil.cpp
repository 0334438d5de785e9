/*
 * Opens, transfers and closes a file within each call, so no stream outlives the function that
 * made it. The compressing pair is built on the plain load and write: the bytes come in whole, the
 * first three decide whether anything is done, and two compression layers are added or taken off.
 * Compressing puts the result back at the same address, while the reverse hands the bytes to the
 * caller and leaves the file as it was. The Base64 functions at the end work on memory alone. No
 * state is kept between calls.
 */
#include "shell/FileLoadUtil.h"

#include "platform/filesystem/File.h"
#include "platform/filesystem/FileError.h"
#include "platform/filesystem/FileStream.h"
#include "platform/lang/Error.h"
#include "platform/lang/Utf16.h"
#include "util/crypto/Base64.h"

#include <array>

namespace shell {

using platform::filesystem::File;
using platform::filesystem::FileMode;
using platform::filesystem::FileStream;
using platform::utils::ByteArray;

namespace {
// Place of a character in the Base64 alphabet, or -1. A character of 128 and up is searched for as
// a zero byte and then rejected by the second test, so narrowing it to char cannot turn it into a
// letter.
int base64Index(char16_t c) {
    auto at = util::crypto::Base64::BASE64_CHARS.find(c < 128 ? static_cast<char>(c) : '\0');
    return c < 128 && at != std::string_view::npos ? static_cast<int>(at) : -1;
}

// The first three bytes as characters; fewer than three is the runtime's EOFError.
std::array<char, 3> signature(ByteArray& bytes) {
    // Reads from the front wherever the position stood, and leaves it at 3.
    bytes.setPosition(0);
    std::array<char, 3> s{};
    for (char& c : s)
        c = static_cast<char>(bytes.readUnsignedByte());
    return s;
}
} // namespace

std::shared_ptr<ByteArray> FileLoadUtil::load(std::string_view url, uint64_t maxBytes) {
    File file(url);
    if (!file.exists()) return nullptr;
    FileStream stream;
    stream.open(file, FileMode::READ);
    // Right after opening, the available count is the whole file's size, so the limit acts before
    // any memory is filled. The message shifts the limit down to whole MiB: 5242880 >> 20 gives 5,
    // and a limit under 1 MiB shows as 0.
    if (stream.bytesAvailable() > maxBytes)
        throw platform::lang::IOError("Error #" + std::to_string(platform::filesystem::FileError::IO) +
                                          ": The file is larger than " + std::to_string(maxBytes >> 20) +
                                          " MiB: " + std::string(url),
                                      platform::filesystem::FileError::IO);
    auto bytes = ByteArray::make();
    stream.readBytes(*bytes);
    stream.close();
    bytes->setPosition(0);
    return bytes;
}

void FileLoadUtil::write(const ByteArray& by, std::string_view url) {
    File file(url);
    // Reporting success for a write that never happened would lose the data
    // silently; the caller hears of it instead.
    if (file.isHidden())
        throw platform::lang::IOError("Error #" +
                                          std::to_string(platform::filesystem::FileError::ACCESS_DENIED) +
                                          ": A hidden file is never written: " + std::string(url),
                                      platform::filesystem::FileError::ACCESS_DENIED);
    FileStream stream;
    stream.open(file, FileMode::WRITE);
    // Opening for WRITE has already emptied the file, so with no bytes to write the result is an
    // empty file rather than the old content.
    if (by.length() > 0) stream.writeBytes(by, 0, by.length());
    stream.close();
}

std::string FileLoadUtil::readMultiByte(const File& file, std::string_view charSet) {
    FileStream stream;
    stream.open(file, FileMode::READ);
    std::string text = stream.readMultiByte(stream.bytesAvailable(), charSet);
    stream.close();
    return text;
}

void FileLoadUtil::writeUTF(std::string_view str, std::string_view url) {
    FileStream stream;
    stream.open(File(url), FileMode::WRITE);
    stream.writeUTF(str);
    stream.close();
}

void FileLoadUtil::writeMultiByte(std::string_view str, std::string_view url, std::string_view charSet,
                                  std::string_view mode) {
    FileStream stream;
    stream.open(File(url), mode);
    stream.writeMultiByte(str, charSet);
    stream.close();
}

void FileLoadUtil::copy(std::string_view fileSrc, std::string_view fileDes, bool overwrite) {
    File(fileSrc).copyTo(File(fileDes), overwrite);
}

void FileLoadUtil::copyAndOverrideFile(const File& srcFile, const File& desFile) {
    if (!srcFile.exists()) return;
    if (!srcFile.isDirectory()) {
        srcFile.copyTo(desFile, true);
        return;
    }
    for (const auto& entry : srcFile.getDirectoryListing()) {
        File destination(desFile.nativePath() + "/" + entry->name());
        // An existing destination is merged by recursion, which is what keeps the files only it
        // has. A missing one has nothing to preserve, so the entry is copied in one go, without
        // overwriting.
        if (destination.exists())
            copyAndOverrideFile(*entry, destination);
        else
            entry->copyTo(destination, false);
    }
}

void FileLoadUtil::encrypt(std::string_view url) {
    auto bytes = load(url);
    if (!bytes) return;
    // A file shorter than three bytes ends here with EOFError, before write is reached, so its
    // content stays untouched.
    auto s = signature(*bytes);
    if (s[0] != 'C' && s[1] != 'W') return;
    bytes->compress("deflate");
    bytes->compress("zlib");
    write(*bytes, url);
}

std::shared_ptr<ByteArray> FileLoadUtil::decrypt(std::string_view url) {
    auto bytes = load(url);
    if (!bytes) return nullptr;
    auto s = signature(*bytes);
    if (s[0] == 'C' && s[1] == 'W' && (s[2] == 'S' || s[2] == 'F')) return nullptr;
    // zlib comes off first because encrypt put it on last; swapping these two calls would hand
    // each one the wrong format.
    bytes->uncompress("zlib");
    bytes->uncompress("deflate");
    bytes->setPosition(0);
    return bytes;
}

std::string FileLoadUtil::encodeByteArray(ByteArray& data) {
    return util::crypto::Base64::encodeByteArray(data);
}

std::shared_ptr<ByteArray> FileLoadUtil::decodeToByteArray(std::string_view data, bool rh) {
    auto out = ByteArray::make();
    // Characters as the runtime counts them; one outside the alphabet is -1.
    const std::u16string units = platform::lang::Utf16::toUtf16(data);
    // A short last group keeps the indexes of the group before it where it has none.
    std::array<int, 4> d{};
    for (size_t i = 0; i < units.size(); i += 4) {
        for (size_t j = 0; j < 4 && i + j < units.size(); ++j)
            d[j] = base64Index(units[i + j]);
        // Four indexes of six bits become three bytes. "TWFu" has the indexes 19, 22, 5, 46: (19
        // << 2) + 1 is 77, (6 << 4) | 1 is 97 and (1 << 6) + 46 is 110, which spells "Man".
        const std::array<int, 3> bytes{(d[0] << 2) + ((d[1] >> 4) & 3),
                                       ((d[1] & 15) << 4) | ((d[2] >> 2) & 15), ((d[2] & 3) << 6) + d[3]};
        for (size_t k = 0; k < 3; ++k) {
            // Index 64 is the "=" filling. "TQ==" gives 19, 16, 64, 64: the first byte, 77, is
            // written, then d[2] stops the group. The break leaves only this inner loop, so a
            // group after the filling is still decoded.
            if (d[k + 1] == 64) break;
            out->writeByte(bytes[k] & 0xFF);
        }
    }
    out->setPosition(0);
    if (!rh) return out;
    const int64_t a = out->readInt();
    const int64_t b = out->readInt();
    // a and b count groups of four bytes, and the 2 stands for the two ints themselves. With a =
    // 1, b = 2 and 40 decoded bytes the payload starts at 12 and is 40 - 20 = 20 bytes long,
    // leaving 8 for the tail. The 64-bit type keeps large values of a and b from overflowing
    // before the range check.
    const int64_t start = (a + 2) * 4;
    const int64_t length = static_cast<int64_t>(out->length()) - (a + b + 2) * 4;
    if (start < 0 || length < 0 || start + length > static_cast<int64_t>(out->length()))
        throw platform::lang::EOFError("Error #2030: End of file was encountered.", 2030);
    auto payload = ByteArray::make();
    if (length > 0) payload->writeBytes(*out, static_cast<uint32_t>(start), static_cast<uint32_t>(length));
    payload->setPosition(0);
    return payload;
}

} // namespace shell

/*
 * Implements a growable byte buffer with one position shared by reading and writing. The
 * sequential reads get their bytes from take, which checks the bounds before it moves the
 * position; the sequential writes get room from reserve, which grows the buffer first. Numbers
 * pass through readScalar and writeScalar, which apply the chosen byte order, and text in other
 * character sets passes through iconv. compress and uncompress work on the whole buffer regardless
 * of the position, and replace it only once the result is complete.
 */
#include "platform/utils/ByteArray.h"

#include "platform/lang/Error.h"
#include "platform/lang/Utf16.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <string>
#include <zlib.h>

namespace platform::utils {

using lang::EOFError;
using lang::IOError;
using lang::RangeError;

namespace {
// Raised by take and readUTF before any byte past the end is touched.
[[noreturn]] void eof() {
    throw EOFError("Error #2030: End of file was encountered.", 2030);
}

// The converter's name for a character-set name. The Chinese code pages, and
// "ANSI" (the Chinese code page on the desktops this program came from), go
// through GB18030, which holds each of them; any other name is the converter's
// own, and one it does not know reads and writes UTF-8.
std::string iconvName(std::string_view charSet) {
    std::string lower;
    // tolower is undefined for negative values, which a plain char can have, hence the cast to
    // unsigned char.
    for (char c : charSet)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "gb2312" || lower == "gbk" || lower == "cn-gb" || lower == "ansi" || lower == "gb18030")
        return "GB18030";
    // All spellings of UTF-8 become one, so that convert sees equal names and returns the text
    // without opening a converter.
    if (lower.empty() || lower == "utf-8" || lower == "utf8") return "UTF-8";
    return lower;
}

// Converts through a fixed chunk, appending what each iconv call produced until the input is used
// up and the shift state is flushed. Characters the target set lacks are approximated where iconv
// can (//TRANSLIT).
std::string convert(std::string_view in, const std::string& from, const std::string& to) {
    if (from == to) return std::string(in);
    iconv_t cd = iconv_open((to + "//TRANSLIT").c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in); // one side is always UTF-8: the text stays as it is
    std::string out;
    char chunk[4096];
    // iconv's interface wants a non-const pointer, though it does not change the input.
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    // Once the input is used up, a last call with no input ends any shift state.
    bool flushing = false;
    for (;;) {
        char* dst = chunk;
        size_t dstLeft = sizeof chunk;
        size_t rc = flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft)
                             : iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Saved at once, because the append below may allocate and change errno.
        int error = errno;
        // Output is kept even when the call reports an error, as iconv may have converted part of
        // the input before it stopped.
        out.append(chunk, static_cast<size_t>(dst - chunk));
        if (rc != static_cast<size_t>(-1)) {
            if (flushing) break;
            // A successful call normally leaves no input, so the next round makes the flushing
            // call.
            flushing = srcLeft == 0;
        } else if (error == E2BIG) {
            continue; // the chunk is full: go on with an empty one
        } else if (flushing) {
            break;
        } else {
            // Skip a byte that does not convert rather than lose the rest of the text.
            ++src;
            --srcLeft;
        }
    }
    iconv_close(cd);
    return out;
}
} // namespace

// A position inside the remaining bytes stays where it is: shrinking 10 bytes to 4 moves position
// 7 to 4 and leaves position 2 alone.
void ByteArray::setLength(uint32_t n) {
    mData.resize(n);
    if (mPosition > n) mPosition = n;
}

// An unknown name throws before anything changes, so the old byte order stays in force. The
// setting affects later numeric reads and writes, not bytes already stored.
void ByteArray::setEndian(std::string_view e) {
    if (e == Endian::LITTLE)
        mLittle = true;
    else if (e == Endian::BIG)
        mLittle = false;
    else
        throw lang::ArgumentError("Error #2008: Parameter type must be one of the accepted values.", 2008);
}

// Asks for the memory to be given back as well. The byte order is kept.
void ByteArray::clear() {
    mData.clear();
    mData.shrink_to_fit();
    mPosition = 0;
}

void ByteArray::setByteAt(uint32_t i, uint8_t v) {
    // Widened before adding 1, as the highest 32-bit index would otherwise wrap to a size of 0.
    // The gap up to the index is filled with zeros, and the position does not move.
    if (i >= mData.size()) mData.resize(static_cast<size_t>(i) + 1);
    mData[i] = v;
}

// Returns a pointer into the buffer itself, valid only until the buffer next grows or is replaced,
// so callers copy from it straight away. A position past the end counts as no bytes available.
const uint8_t* ByteArray::take(uint32_t n) {
    if (bytesAvailable() < n) eof();
    const uint8_t* p = mData.data() + mPosition;
    mPosition += n;
    return p;
}

// Makes room for n bytes at the position, moves past them and returns where they start. Existing
// bytes there are overwritten, not pushed along; with 10 bytes and position 8, reserving 4 grows
// the buffer to 12. A position beyond the end first leaves a gap of zeros.
uint8_t* ByteArray::reserve(uint32_t n) {
    size_t end = static_cast<size_t>(mPosition) + n;
    if (end > mData.size()) mData.resize(end);
    uint8_t* p = mData.data() + mPosition;
    mPosition = static_cast<uint32_t>(end);
    return p;
}

template <typename T> T ByteArray::readScalar() {
    const uint8_t* p = take(sizeof(T));
    uint8_t tmp[sizeof(T)];
    // Copied out because the bytes may not be aligned for T, and so that a reversal does not touch
    // the buffer.
    std::memcpy(tmp, p, sizeof(T));
    // Swaps exactly when the host's order differs from the buffer's. On a little-endian host the
    // bytes 01 02 read as 258 in big-endian mode and as 513 in little-endian mode.
    bool swap = (std::endian::native == std::endian::little) != mLittle;
    if (swap) std::reverse(tmp, tmp + sizeof(T));
    T v;
    std::memcpy(&v, tmp, sizeof(T));
    return v;
}

template <typename T> void ByteArray::writeScalar(T v) {
    uint8_t tmp[sizeof(T)];
    std::memcpy(tmp, &v, sizeof(T));
    bool swap = (std::endian::native == std::endian::little) != mLittle;
    if (swap) std::reverse(tmp, tmp + sizeof(T));
    // The value is already in its final order here, so reserve is the only step that changes the
    // buffer.
    std::memcpy(reserve(sizeof(T)), tmp, sizeof(T));
}

bool ByteArray::readBoolean() {
    return *take(1) != 0;
}
int8_t ByteArray::readByte() {
    return static_cast<int8_t>(*take(1));
}
uint8_t ByteArray::readUnsignedByte() {
    return *take(1);
}
int16_t ByteArray::readShort() {
    return readScalar<int16_t>();
}
uint16_t ByteArray::readUnsignedShort() {
    return readScalar<uint16_t>();
}
int32_t ByteArray::readInt() {
    return readScalar<int32_t>();
}
uint32_t ByteArray::readUnsignedInt() {
    return readScalar<uint32_t>();
}
float ByteArray::readFloat() {
    return readScalar<float>();
}
double ByteArray::readDouble() {
    return readScalar<double>();
}

// The position of this buffer advances; that of dest does not. A dest that is too short grows to
// offset + length, with zeros in any gap.
void ByteArray::readBytes(ByteArray& dest, uint32_t offset, uint32_t length) {
    if (length == 0) length = bytesAvailable();
    const uint8_t* p = take(length);
    if (&dest == this) {
        // Reading into itself needs a copy: growing may move the storage that p points into, and
        // source and target may overlap.
        std::vector<uint8_t> copy(p, p + length);
        if (static_cast<size_t>(offset) + length > mData.size())
            mData.resize(static_cast<size_t>(offset) + length);
        std::memcpy(mData.data() + offset, copy.data(), length);
        return;
    }
    if (static_cast<size_t>(offset) + length > dest.mData.size())
        dest.mData.resize(static_cast<size_t>(offset) + length);
    std::memcpy(dest.mData.data() + offset, p, length);
}

// Reads a 16-bit byte count, in the current byte order, and then that many bytes of text.
std::string ByteArray::readUTF() {
    uint32_t start = mPosition;
    uint16_t n = readUnsignedShort();
    // Checked here because take would restore only its own step: with a count of 5 and 2 bytes
    // left, the position must go back to before the count.
    if (bytesAvailable() < n) {
        mPosition = start;
        eof();
    }
    return readUTFBytes(n);
}

// The position moves by the full length even when the returned text is shorter, so a fixed-size
// field is always passed as a whole.
std::string ByteArray::readUTFBytes(uint32_t length) {
    const uint8_t* p = take(length);
    std::string s(reinterpret_cast<const char*>(p), length);
    // A UTF-8 byte-order mark at the start is not part of the text.
    if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
    // The runtime stops at a NUL byte.
    if (auto z = s.find('\0'); z != std::string::npos) s.resize(z);
    return s;
}

// Here length counts encoded bytes, not characters, and a NUL does not end the text as it does in
// readUTFBytes.
std::string ByteArray::readMultiByte(uint32_t length, std::string_view charSet) {
    const uint8_t* p = take(length);
    return convert(std::string_view(reinterpret_cast<const char*>(p), length), iconvName(charSet), "UTF-8");
}

void ByteArray::writeBoolean(bool v) {
    *reserve(1) = v ? 1 : 0;
}
void ByteArray::writeByte(int32_t v) {
    *reserve(1) = static_cast<uint8_t>(v & 0xFF);
}
void ByteArray::writeShort(int32_t v) {
    // Only the low 16 bits are kept, so -1 is stored as FF FF and one method serves signed and
    // unsigned values.
    writeScalar<uint16_t>(static_cast<uint16_t>(v & 0xFFFF));
}
void ByteArray::writeInt(int32_t v) {
    writeScalar<int32_t>(v);
}
void ByteArray::writeUnsignedInt(uint32_t v) {
    writeScalar<uint32_t>(v);
}
void ByteArray::writeFloat(float v) {
    writeScalar<float>(v);
}
void ByteArray::writeDouble(double v) {
    writeScalar<double>(v);
}

void ByteArray::writeBytes(const ByteArray& src, uint32_t offset, uint32_t length) {
    // Checked before the subtraction below, which would wrap for an offset past the end. An offset
    // equal to the length is allowed and writes nothing.
    if (offset > src.length()) throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    if (length == 0) length = src.length() - offset;
    // Added in 64 bits, so a large offset and length cannot wrap round and pass the check.
    if (static_cast<uint64_t>(offset) + length > src.length())
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    // src may be this same buffer, whose storage can move when writeRaw grows it; the copy stays
    // valid.
    std::vector<uint8_t> copy(src.mData.begin() + offset, src.mData.begin() + offset + length);
    writeRaw(copy.data(), copy.size());
}

void ByteArray::writeRaw(const void* bytes, size_t n) {
    // Zero bytes are skipped entirely: the pointer may then be null, and a position past the end
    // adds no padding.
    if (n) std::memcpy(reserve(static_cast<uint32_t>(n)), bytes, n);
}

void ByteArray::writeUTF(std::string_view text) {
    // The count in front has 16 bits, and it counts bytes, so text with multi-byte characters
    // reaches the limit with fewer characters.
    if (text.size() > 65535) throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    writeShort(static_cast<int32_t>(text.size()));
    writeUTFBytes(text);
}

void ByteArray::writeUTFBytes(std::string_view text) {
    writeRaw(text.data(), text.size());
}

void ByteArray::writeMultiByte(std::string_view text, std::string_view charSet) {
    // Converted in full before anything is written, as the encoded size can differ from the size
    // of the text.
    std::string encoded = convert(text, "UTF-8", iconvName(charSet));
    writeRaw(encoded.data(), encoded.size());
}

// Leaves the position at the end of the compressed bytes, whereas uncompress leaves it at the
// start.
void ByteArray::compress(std::string_view algorithm) {
    bool raw = algorithm == "deflate";
    z_stream zs{};
    // zlib reads a negative window size as a raw deflate stream without header or checksum; 15
    // gives the zlib wrapping.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, raw ? -15 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw IOError("Error #2058: There was an error decompressing the data.", 2058);
    // deflateBound gives the worst-case size, so one call with Z_FINISH can complete the stream
    // and no loop is needed.
    std::vector<uint8_t> out(deflateBound(&zs, mData.size()));
    zs.next_in = mData.data();
    zs.avail_in = static_cast<uInt>(mData.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = ::deflate(&zs, Z_FINISH);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw IOError("Error #2058: There was an error decompressing the data.", 2058);
    out.resize(zs.total_out);
    mData = std::move(out);
    mPosition = length();
}

// Inflates chunk by chunk into a separate vector, since the final size is not known beforehand and
// a failure must leave mData untouched. The algorithm must match the one used to compress. Empty
// input fails too, because inflate can make no progress on it.
void ByteArray::uncompress(std::string_view algorithm, size_t maxLength) {
    bool raw = algorithm == "deflate";
    z_stream zs{};
    if (inflateInit2(&zs, raw ? -15 : 15) != Z_OK)
        throw IOError("Error #2058: There was an error decompressing the data.", 2058);
    // zlib's state is not freed by a destructor, so each failure inside the loop releases it
    // before throwing.
    auto fail = [&](const std::string& message) {
        inflateEnd(&zs);
        throw IOError(message, 2058);
    };
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    const uint8_t* next = mData.data();
    size_t left = mData.size();
    int rc = Z_OK;
    // Ends at the stream's own end mark; bytes that follow it are not read and are dropped when
    // mData is replaced.
    while (rc != Z_STREAM_END) {
        // zlib counts input in 32-bit amounts; larger arrays are fed in slices.
        if (zs.avail_in == 0 && left > 0) {
            zs.next_in = const_cast<uint8_t*>(next);
            zs.avail_in = static_cast<uInt>(std::min<size_t>(left, UINT32_MAX));
            next += zs.avail_in;
            left -= zs.avail_in;
        }
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = ::inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) fail("Error #2058: There was an error decompressing the data.");
        const size_t produced = sizeof chunk - zs.avail_out;
        // out never exceeds maxLength, so the subtraction cannot wrap; adding produced to the size
        // instead could, for a very large limit.
        if (produced > maxLength - out.size())
            fail("Error #2058: There was an error decompressing the data: it expands past " +
                 std::to_string(maxLength) + " bytes.");
        // Growth by doubling, but never past the limit, so a refused stream has
        // cost at most the limit.
        if (out.size() + produced > out.capacity())
            out.reserve(std::min(maxLength, std::max(out.size() + produced, out.capacity() * 2)));
        out.insert(out.end(), chunk, chunk + produced);
        // A full chunk may mean that zlib still holds output, so only a chunk with room left
        // proves that the missing input is the cause.
        if (rc == Z_OK && zs.avail_in == 0 && left == 0 && zs.avail_out != 0) {
            // Input ended before the stream did: the data is truncated.
            fail("Error #2058: There was an error decompressing the data.");
        }
    }
    inflateEnd(&zs);
    mData = std::move(out);
    mPosition = 0;
}

// Reads the whole buffer without using or moving the position. Unlike readUTFBytes it does not
// stop at a NUL.
std::string ByteArray::toString() const {
    const auto startsWith = [&](std::initializer_list<uint8_t> mark) {
        return mData.size() >= mark.size() && std::equal(mark.begin(), mark.end(), mData.begin());
    };
    // UTF-32 marks first: the little-endian one begins like UTF-16's.
    if (startsWith({0x00, 0x00, 0xFE, 0xFF}) || startsWith({0xFF, 0xFE, 0x00, 0x00})) {
        const bool big = mData[0] == 0x00;
        std::string s;
        // Starts after the 4-byte mark and takes whole units only, so one to three leftover bytes
        // at the end are ignored.
        for (size_t i = 4; i + 4 <= mData.size(); i += 4) {
            const uint8_t* b = &mData[i];
            lang::Utf16::appendUtf8(
                s, big ? char32_t(b[0]) << 24 | char32_t(b[1]) << 16 | char32_t(b[2]) << 8 | b[3]
                       : char32_t(b[3]) << 24 | char32_t(b[2]) << 16 | char32_t(b[1]) << 8 | b[0]);
        }
        return s;
    }
    if (startsWith({0xFE, 0xFF}) || startsWith({0xFF, 0xFE})) {
        const bool big = mData[0] == 0xFE;
        std::u16string units;
        // A single leftover byte is ignored. With the mark FF FE, the bytes 41 00 give 0x0041, the
        // letter A.
        for (size_t i = 2; i + 2 <= mData.size(); i += 2)
            units.push_back(big ? char16_t(mData[i] << 8 | mData[i + 1])
                                : char16_t(mData[i + 1] << 8 | mData[i]));
        // The units are collected first and converted together, because a character outside the
        // basic plane takes two of them.
        return lang::Utf16::toUtf8(units);
    }
    // Without a mark the bytes are returned unchanged, with no check that they are valid UTF-8.
    const size_t skip = startsWith({0xEF, 0xBB, 0xBF}) ? 3 : 0;
    return std::string(mData.begin() + static_cast<std::ptrdiff_t>(skip), mData.end());
}

} // namespace platform::utils

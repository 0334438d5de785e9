#pragma once

#include "platform/lang/Forward.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::utils {

// The runtime's endian names. (Not BIG_ENDIAN/LITTLE_ENDIAN: the C library
// defines those as macros.)
struct Endian {
    static constexpr const char* BIG = "bigEndian";
    static constexpr const char* LITTLE = "littleEndian";
};

// NOTE: the value type holds byte arrays, so this header knows the value type
// only by its forward declaration; that keeps the language core and this
// buffer free of an include cycle.
//
// The runtime's growable byte buffer with a read/write position. Every read
// checks the bounds first: a read past the end throws EOFError and leaves the
// position where it was, so nothing is ever half read.
class ByteArray {
  public:
    ByteArray() = default;
    explicit ByteArray(std::vector<uint8_t> bytes) : mData(std::move(bytes)) {}
    static std::shared_ptr<ByteArray> make() { return std::make_shared<ByteArray>(); }

    uint32_t length() const { return static_cast<uint32_t>(mData.size()); }
    // Growing pads with zeros; shrinking below the position moves the position to the end.
    void setLength(uint32_t n);
    uint32_t position() const { return mPosition; }
    void setPosition(uint32_t p) { mPosition = p; }
    uint32_t bytesAvailable() const { return mPosition < length() ? length() - mPosition : 0; }
    // "bigEndian" (the default) or "littleEndian".
    std::string endian() const { return mLittle ? Endian::LITTLE : Endian::BIG; }
    void setEndian(std::string_view e);
    bool littleEndian() const { return mLittle; }
    void clear();

    uint8_t operator[](uint32_t i) const { return i < mData.size() ? mData[i] : 0; }
    // Index assignment grows the array like the runtime's does.
    void setByteAt(uint32_t i, uint8_t v);
    const std::vector<uint8_t>& data() const { return mData; }
    std::vector<uint8_t>& data() { return mData; }

    bool readBoolean();
    int8_t readByte();
    uint8_t readUnsignedByte();
    int16_t readShort();
    uint16_t readUnsignedShort();
    int32_t readInt();
    uint32_t readUnsignedInt();
    float readFloat();
    double readDouble();
    // Copies `length` bytes (0: all available) into `dest` at `offset`.
    void readBytes(ByteArray& dest, uint32_t offset = 0, uint32_t length = 0);
    std::string readUTF();
    std::string readUTFBytes(uint32_t length);
    // Any character set iconv knows by that name ("iso-8859-1", "big5", ...); the
    // Chinese code pages ("gb2312", "gbk", "cn-gb", and "ANSI" as the Chinese code
    // page) as GB18030; a name iconv does not know as UTF-8.
    std::string readMultiByte(uint32_t length, std::string_view charSet);

    void writeBoolean(bool v);
    void writeByte(int32_t v);
    void writeShort(int32_t v);
    void writeInt(int32_t v);
    void writeUnsignedInt(uint32_t v);
    void writeFloat(float v);
    void writeDouble(double v);
    void writeBytes(const ByteArray& src, uint32_t offset = 0, uint32_t length = 0);
    void writeRaw(const void* bytes, size_t n);
    // Throws RangeError when the text is longer than 65535 bytes.
    void writeUTF(std::string_view text);
    void writeUTFBytes(std::string_view text);
    void writeMultiByte(std::string_view text, std::string_view charSet);

    // "zlib" (default) or "deflate"; uncompress of damaged data throws IOError and
    // leaves the bytes as they were. Compressed data is outside input: a few
    // megabytes can claim gigabytes, so uncompress refuses (IOError, bytes left as
    // they were) data that would grow past `maxLength`, allocating nothing beyond it.
    // The default is far above any experiment or picture (a full-size bitmap's
    // pixels are 64 MiB).
    static constexpr size_t UNCOMPRESS_LIMIT = size_t(256) << 20;
    void compress(std::string_view algorithm = "zlib");
    void uncompress(std::string_view algorithm = "zlib", size_t maxLength = UNCOMPRESS_LIMIT);
    void deflate() { compress("deflate"); }
    void inflate() { uncompress("deflate"); }

    // AMF 3 (Amf3Writer, Amf3Reader). A read that fails throws and leaves the
    // position where it was.
    void writeObject(const lang::Value& value);
    lang::Value readObject();

    // The bytes as text: UTF-8, or UTF-16 or UTF-32 when a byte-order mark says
    // so (the mark itself is skipped).
    std::string toString() const;

  private:
    const uint8_t* take(uint32_t n);
    uint8_t* reserve(uint32_t n);
    template <typename T> T readScalar();
    template <typename T> void writeScalar(T v);

    std::vector<uint8_t> mData;
    uint32_t mPosition = 0;
    bool mLittle = false;
};

} // namespace platform::utils

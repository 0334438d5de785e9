#pragma once

#include "platform/filesystem/Forward.h"
#include "platform/lang/NativeObject.h"
#include "platform/utils/ByteArray.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace platform::filesystem {

// The modes of FileStream::open.
struct FileMode {
    static constexpr const char* READ = "read";
    static constexpr const char* WRITE = "write";
    static constexpr const char* APPEND = "append";
    static constexpr const char* UPDATE = "update";
};

// The runtime's synchronous file stream. Values are encoded and decoded exactly
// as ByteArray does (same endian rules, texts, AMF objects), one value at a time
// at the stream's position.
//
// "write" replaces the file atomically: the bytes go to a hidden file beside it,
// which close() flushes to the disk and renames over the old one. Until then the
// old file is whole; a stream dropped without close() leaves it as it was. A
// process killed mid-write leaves its hidden file behind; the next close() that
// puts the same file in place removes those of writers no longer running.
// "append" and "update" write in place. The writing modes make missing folders.
class FileStream : public lang::NativeObject {
  public:
    FileStream();
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // A stream that is open is closed first. Reading a missing file throws
    // IOError "Error #3003: File or directory does not exist.".
    void open(const File& file, std::string_view fileMode);
    // For "write", puts the new file in place. When that fails, or when a write
    // failed before, it throws IOError and the old file stays. Closing a closed
    // stream does nothing.
    void close();
    bool isOpen() const { return mFd >= 0; }

    // Removes the hidden files of killed saves of any file in `folder` that
    // were last changed before `olderThan`: a program calls it at start with
    // its start time, as new files get new names that no later save cleans.
    static void removeLeftoverScratchFiles(const std::string& folder, time_t olderThan);

    uint32_t bytesAvailable() const;
    double position() const { return static_cast<double>(mPosition); }
    void setPosition(double position);
    std::string endian() const { return mScratch.endian(); }
    void setEndian(std::string_view endian) { mScratch.setEndian(endian); }
    // Cuts the file at the position.
    void truncate();

    bool readBoolean();
    int8_t readByte();
    uint8_t readUnsignedByte();
    int16_t readShort();
    uint16_t readUnsignedShort();
    int32_t readInt();
    uint32_t readUnsignedInt();
    float readFloat();
    double readDouble();
    // As ByteArray::readBytes: `length` 0 reads everything available.
    void readBytes(utils::ByteArray& dest, uint32_t offset = 0, uint32_t length = 0);
    std::string readUTF();
    std::string readUTFBytes(uint32_t length);
    std::string readMultiByte(uint32_t length, std::string_view charSet);
    lang::Value readObject();

    void writeBoolean(bool v);
    void writeByte(int32_t v);
    void writeShort(int32_t v);
    void writeInt(int32_t v);
    void writeUnsignedInt(uint32_t v);
    void writeFloat(float v);
    void writeDouble(double v);
    void writeBytes(const utils::ByteArray& src, uint32_t offset = 0, uint32_t length = 0);
    void writeUTF(std::string_view text);
    void writeUTFBytes(std::string_view text);
    void writeMultiByte(std::string_view text, std::string_view charSet);
    void writeObject(const lang::Value& value);

  private:
    enum class Mode { Closed, Read, Write, Append, Update };

    uint64_t fileSize() const;
    void requireReadable() const;
    void requireWritable() const;
    // Loads up to `most` bytes at the position into the scratch buffer, lets
    // `decode` read from it, and moves the position past what it read. When
    // `decode` throws, the position stays.
    template <typename F> auto readWith(uint64_t most, F decode);
    // Lets `encode` fill the scratch buffer and writes the result at the position.
    template <typename F> void writeWith(F encode);
    void writeRaw(const uint8_t* bytes, size_t n);
    void discard();

    int mFd = -1;
    Mode mMode = Mode::Closed;
    uint64_t mPosition = 0;
    // A write failed part way: a "write" stream is then discarded, never put in place.
    bool mFailed = false;
    // "write": the file to replace at close, and the hidden file written meanwhile.
    std::string mTarget;
    std::string mScratchPath;
    utils::ByteArray mScratch;
};

} // namespace platform::filesystem

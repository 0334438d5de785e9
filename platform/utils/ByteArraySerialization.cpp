/*
 * Writes a value into the byte array as AMF3 and reads one back, with a fresh writer or reader for
 * each call.
 */
#include "platform/utils/Amf3Reader.h"
#include "platform/utils/Amf3Writer.h"
#include "platform/utils/ByteArray.h"

#include <algorithm>

namespace platform::utils {

void ByteArray::writeObject(const lang::Value& value) {
    Amf3Writer writer;
    writer.write(value);
    writeRaw(writer.bytes().data(), writer.bytes().size());
}

// The clamp keeps the span's start within the data when the position lies past the end.
lang::Value ByteArray::readObject() {
    // The position moves only when a whole value was read.
    Amf3Reader reader(
        std::span<const uint8_t>(mData.data() + std::min(mPosition, length()), bytesAvailable()));
    lang::Value value = reader.read();
    mPosition += static_cast<uint32_t>(reader.position());
    return value;
}

} // namespace platform::utils

/*
 * Parses an ATF header in the constructor, throwing on the first bad field, so an object that
 * exists holds checked values. The bytes stay shared with the caller, and their position moves
 * only once every check has passed.
 */
#include "scene/textures/AtfData.h"

#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <algorithm>

namespace scene::textures {

namespace {
constexpr int MAX_LOG2_SIZE = 14;
static_assert((1 << MAX_LOG2_SIZE) == AtfData::MAX_SIZE);

platform::lang::ArgumentError invalid() {
    return platform::lang::ArgumentError("Invalid ATF data");
}
} // namespace

bool AtfData::isAtfData(const platform::utils::ByteArray& data) {
    const std::vector<uint8_t>& bytes = data.data();
    return bytes.size() >= 3 && bytes[0] == 'A' && bytes[1] == 'T' && bytes[2] == 'F';
}

AtfData::AtfData(std::shared_ptr<platform::utils::ByteArray> data) : mData(std::move(data)) {
    if (!mData) throw platform::lang::nullObjectError();
    if (!isAtfData(*mData)) throw invalid();
    const std::vector<uint8_t>& bytes = mData->data();
    // Every byte is checked before it is read: the data is outside input.
    const auto byteAt = [&](size_t index) -> int {
        if (index >= bytes.size()) throw invalid();
        return bytes[index];
    };

    // 255 at byte 6 marks the longer header, which puts the format byte at 12 instead of 6.
    const bool longHeader = byteAt(6) == 255;
    const size_t p = longHeader ? 12 : 6;
    const int formatByte = byteAt(p);
    if (formatByte > 5) throw platform::lang::Error("Invalid ATF format");
    mFormat = formatByte < 2 ? "bgra" : formatByte < 4 ? "compressed" : "compressedAlpha";

    const int log2Width = byteAt(p + 1);
    const int log2Height = byteAt(p + 2);
    // Checked before the shifts below, since shifting an int by up to 255 bits would be undefined.
    if (log2Width > MAX_LOG2_SIZE || log2Height > MAX_LOG2_SIZE) throw invalid();
    mWidth = 1 << log2Width;
    mHeight = 1 << log2Height;
    mNumTextures = byteAt(p + 3);
    // A nonzero byte 5 overrides the count: odd means one level, otherwise half its value, so 8
    // gives 4. The read of byte 6 above already proved byte 5 exists.
    if (longHeader && bytes[5] != 0) mNumTextures = (bytes[5] & 1) ? 1 : (bytes[5] >> 1) & 0x7F;

    // A texture has at most one level per halving of its longer side.
    const int maxLevels = std::max(log2Width, log2Height) + 1;
    if (mNumTextures < 1 || mNumTextures > maxLevels) throw invalid();
    mData->setPosition(static_cast<uint32_t>(p + 4));
}

} // namespace scene::textures

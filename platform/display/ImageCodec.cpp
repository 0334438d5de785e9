/*
 * Picks a decoder by the leading bytes of the data, and turns bitmaps into PNG files in memory or
 * on disk. The decoders report through a local text that reaches the caller only on failure.
 * Encoding unpacks the bitmap's ARGB words into the byte order PNG uses, and writing to disk
 * builds on that same path.
 */
#include "platform/display/ImageCodec.h"

#include "platform/display/BitmapData.h"
#include "platform/display/GifDecoder.h"
#include "platform/display/JpegDecoder.h"
#include "platform/display/PngCodec.h"
#include "platform/utils/ByteArray.h"

#include <cstring>
#include <fstream>

namespace platform::display {

BitmapDataPtr ImageCodec::decode(const utils::ByteArray& bytes, std::string* error) {
    return decode(bytes.data().data(), bytes.data().size(), error);
}

BitmapDataPtr ImageCodec::decode(const uint8_t* bytes, size_t length, std::string* error) {
    std::string why;
    BitmapDataPtr bitmap;
    // The format is told by the file's signature, never by a name or a type a
    // server claims.
    auto startsWith = [&](const char* signature, size_t n) {
        // The length is tested before the comparison, so data shorter than a signature is not read
        // past its end.
        return bytes && length >= n && std::memcmp(bytes, signature, n) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8))
        bitmap = PngCodec::decode(bytes, length, why);
    else if (startsWith("\xff\xd8\xff", 3))
        bitmap = JpegDecoder::decode(bytes, length, why);
    else if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        bitmap = GifDecoder::decode(bytes, length, why);
    else
        why = "not a PNG, JPEG or GIF picture";
    // On success the caller's string is left as it was, so the returned pointer tells the outcome,
    // not the text.
    if (!bitmap && error) *error = why.empty() ? "the picture cannot be read" : why;
    return bitmap;
}

std::vector<uint8_t> ImageCodec::encodePngRgba(const uint8_t* rgba, int width, int height, int stride) {
    return PngCodec::encode(rgba, width, height, 4, stride);
}

std::shared_ptr<utils::ByteArray> ImageCodec::encodePng(const BitmapData& bitmap) {
    // An opaque bitmap is written without an alpha channel, so it reads back opaque.
    int w = bitmap.width(), h = bitmap.height(), channels = bitmap.transparent() ? 4 : 3;
    // The width is widened first so that the whole product is computed in size_t, not int.
    std::vector<uint8_t> pixels(size_t(w) * h * channels);
    const uint32_t* px = bitmap.data();
    for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
        // Shifts take the channels by value, independent of byte order: 0x80FF4000 is written as
        // FF 40 00, then 80 when alpha is kept.
        uint8_t* out = pixels.data() + i * channels;
        out[0] = uint8_t(px[i] >> 16);
        out[1] = uint8_t(px[i] >> 8);
        out[2] = uint8_t(px[i]);
        if (channels == 4) out[3] = uint8_t(px[i] >> 24);
    }
    return std::make_shared<utils::ByteArray>(PngCodec::encode(pixels.data(), w, h, channels, w * channels));
}

bool ImageCodec::writePng(const BitmapData& bitmap, const std::string& path) {
    auto png = encodePng(bitmap);
    // Checked before the file is opened, since opening empties an existing file at that path.
    if (png->length() == 0) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png->data().data()), png->length());
    return bool(file);
}

} // namespace platform::display

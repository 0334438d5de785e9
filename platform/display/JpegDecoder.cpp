#include "platform/display/JpegDecoder.h"

#include "platform/display/BitmapData.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace platform::display {

namespace {

// libjpeg reports faults by calling back; the callbacks jump back to decode()
// with the message, so no C++ object is ever unwound through the C library.
struct ErrorTrap {
    jpeg_error_mgr manager; // first, so the library's pointer to it is a pointer to the trap
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void fail(j_common_ptr info) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    info->err->format_message(info, trap->message);
    std::longjmp(trap->jump, 1);
}

// Level -1 is a warning about corrupt or missing data: a fault here. Other levels
// are traces, which go nowhere.
void message(j_common_ptr info, int level) {
    if (level < 0) fail(info);
}

void watchScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number <= JpegDecoder::MAX_SCANS) return;
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    std::snprintf(trap->message, sizeof trap->message, "more than %d scans", JpegDecoder::MAX_SCANS);
    std::longjmp(trap->jump, 1);
}

int bigEndian16(const uint8_t* p) {
    return p[0] << 8 | p[1];
}

// A scan must decode with Huffman tables the file defined before it. libjpeg-turbo
// quietly substitutes the standard tables for missing ones (for video frames that
// leave them out); in a picture file the gap is a fault. The walk follows the
// markers as the decoder will and leaves every other check to the library.
const char* scanWithoutItsTables(const uint8_t* bytes, size_t length) {
    bool defined[2][4] = {}; // [DC, AC][table]
    int frame = 0;
    size_t at = 2;
    while (at + 4 <= length) {
        if (bytes[at] != 0xFF) return nullptr;
        const int marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9) return nullptr;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const size_t size = size_t(bigEndian16(bytes + at + 2));
        if (size < 2 || at + 2 + size > length) return nullptr;
        const uint8_t* segment = bytes + at + 4;
        const size_t segmentSize = size - 2;
        if (marker == 0xC4) {
            for (size_t p = 0; p + 17 <= segmentSize;) {
                const int kind = segment[p] >> 4, table = segment[p] & 0x0F;
                if (kind > 1 || table > 3) return nullptr;
                defined[kind][table] = true;
                size_t symbols = 0;
                for (int i = 1; i <= 16; ++i)
                    symbols += segment[p + i];
                p += 17 + symbols;
            }
        } else if (marker == 0xDA) {
            const size_t components = segmentSize > 0 ? segment[0] : 0;
            if (1 + 2 * components + 3 > segmentSize) return nullptr;
            const int spectralStart = segment[1 + 2 * components];
            const int approximationHigh = segment[3 + 2 * components] >> 4;
            const bool sequential = frame == 0xC0 || frame == 0xC1;
            const bool progressive = frame == 0xC2;
            const bool needDc =
                sequential || frame == 0xC3 || (progressive && spectralStart == 0 && approximationHigh == 0);
            const bool needAc = sequential || (progressive && spectralStart > 0);
            for (size_t c = 0; c < components; ++c) {
                const int dc = segment[2 + 2 * c] >> 4, ac = segment[2 + 2 * c] & 0x0F;
                if ((needDc && (dc > 3 || !defined[0][dc])) || (needAc && (ac > 3 || !defined[1][ac])))
                    return "damaged JPEG: a scan uses a Huffman table the file does not define";
            }
            // Past the entropy-coded data: stuffed zeros and restart markers belong to it.
            at += 2 + size;
            while (at + 1 < length) {
                if (bytes[at] == 0xFF && bytes[at + 1] != 0x00 && bytes[at + 1] != 0xFF &&
                    (bytes[at + 1] < 0xD0 || bytes[at + 1] > 0xD7))
                    break;
                ++at;
            }
            continue;
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC8 && marker != 0xCC) {
            frame = marker;
        }
        at += 2 + size;
    }
    return nullptr;
}

// Four-channel JPEG files store CMYK inverted (an APP14 marker says so): 255 is no ink.
void cmykRowToArgb(const uint8_t* cmyk, uint32_t* out, int width) {
    for (int x = 0; x < width; ++x, cmyk += 4) {
        const uint32_t k = cmyk[3];
        out[x] = 0xFF000000u | (cmyk[0] * k / 255) << 16 | (cmyk[1] * k / 255) << 8 | (cmyk[2] * k / 255);
    }
}

} // namespace

BitmapDataPtr JpegDecoder::decode(const uint8_t* bytes, size_t length, std::string& error) {
    if (const char* fault = scanWithoutItsTables(bytes, length)) {
        error = fault;
        return nullptr;
    }
    // Everything that outlives a jump back is made before setjmp, and nothing with
    // a destructor is made between setjmp and a library call that may jump.
    BitmapDataPtr bitmap;
    std::vector<uint8_t> cmykRow;
    jpeg_decompress_struct info;
    ErrorTrap trap;
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = fail;
    trap.manager.emit_message = message;
    progress.progress_monitor = watchScans;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        error = std::string("damaged JPEG: ") + trap.message;
        return nullptr;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    // The header alone first: refuse sizes a bitmap cannot have before decoding.
    if (!BitmapData::fits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        error = "JPEG of " + std::to_string(info.image_width) + "x" + std::to_string(info.image_height) +
                " pixels is larger than a bitmap may be";
        return nullptr;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // B, G, R, A bytes (alpha set to 255 by the library) are the bitmap's ARGB
    // words on this little-endian machine, so rows are decoded in place.
    static_assert(std::endian::native == std::endian::little);
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    bitmap = BitmapData::make(int(info.image_width), int(info.image_height), false, 0);
    if (cmyk) cmykRow.resize(size_t(info.image_width) * 4);
    jpeg_start_decompress(&info);
    uint32_t* pixels = bitmap->data();
    while (info.output_scanline < info.output_height) {
        uint32_t* row = pixels + size_t(info.output_scanline) * info.output_width;
        JSAMPROW target = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(row);
        if (jpeg_read_scanlines(&info, &target, 1) != 1) {
            jpeg_destroy_decompress(&info);
            error = "damaged JPEG: the picture data stops early";
            return nullptr;
        }
        if (cmyk) cmykRowToArgb(cmykRow.data(), row, int(info.output_width));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return bitmap;
}

} // namespace platform::display

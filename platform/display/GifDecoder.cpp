/*
 * Turns a GIF held in memory into an ARGB bitmap of the file's screen size. giflib pulls its input
 * through a callback that advances a cursor over the caller's bytes. Records are walked in file
 * order: an extension ahead of the picture may set the transparent index, and the first image
 * record ends the walk. Rows are then read in stored order and their colour indexes looked up. A
 * failure fills the error text and returns null.
 */
#include "platform/display/GifDecoder.h"

#include "platform/display/BitmapData.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::display {

namespace {

struct Source {
    const uint8_t* bytes;
    size_t length;
    size_t at;
};

// Hands giflib at most what is left, so the cursor cannot pass the end. With 10 bytes left and 16
// wanted it returns 10, and giflib takes the short count as a read fault.
int readBytes(GifFileType* gif, GifByteType* out, int wanted) {
    auto* source = static_cast<Source*>(gif->UserData);
    const size_t n = std::min(size_t(std::max(wanted, 0)), source->length - source->at);
    std::memcpy(out, source->bytes + source->at, n);
    source->at += n;
    return int(n);
}

struct CloseGif {
    void operator()(GifFileType* gif) const {
        // The close call's own fault code is dropped: by then the picture or an earlier error has
        // already decided the result.
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

std::string giflibFault(int code) {
    const char* text = GifErrorString(code);
    return std::string("damaged GIF: ") + (text ? text : "unknown error");
}

} // namespace

BitmapDataPtr GifDecoder::decode(const uint8_t* bytes, size_t length, std::string& error) {
    Source source{bytes, length, 0};
    int code = 0;
    std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&source, readBytes, &code));
    if (!gif) {
        error = giflibFault(code);
        return nullptr;
    }
    // The screen size first: refuse sizes a bitmap cannot have before decoding.
    if (!BitmapData::fits(gif->SWidth, gif->SHeight)) {
        error = "GIF of " + std::to_string(gif->SWidth) + "x" + std::to_string(gif->SHeight) +
                " pixels is larger than a bitmap may be";
        return nullptr;
    }
    // This value is -1, which no pixel index equals, so without a control extension every pixel is
    // painted.
    int transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            error = giflibFault(gif->Error);
            return nullptr;
        }
        if (type == TERMINATE_RECORD_TYPE) {
            error = "damaged GIF: the file holds no picture";
            return nullptr;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int kind = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &kind, &block) == GIF_ERROR) {
                error = giflibFault(gif->Error);
                return nullptr;
            }
            GraphicsControlBlock control;
            // The block's first byte is its length and the data follows it. An extension without
            // the transparency flag sets the index back to none.
            if (kind == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 &&
                DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                transparentIndex = control.TransparentColor;
            // The remaining sub-blocks must be read until giflib gives null, or the next record
            // would be looked for inside the extension's data.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) {
                    error = giflibFault(gif->Error);
                    return nullptr;
                }
            }
            continue;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) break;
    }
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
        error = giflibFault(gif->Error);
        return nullptr;
    }
    const GifImageDesc& frame = gif->Image;
    // The picture's own colour table takes precedence over the file's shared one.
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours) {
        error = "damaged GIF: the picture has no colour table";
        return nullptr;
    }
    if (!BitmapData::fits(frame.Width, frame.Height)) {
        error = "damaged GIF: the picture's size does not fit a bitmap";
        return nullptr;
    }

    auto bitmap = BitmapData::make(gif->SWidth, gif->SHeight, true, 0);
    uint32_t* pixels = bitmap->data();
    std::vector<GifPixelType> line(size_t(frame.Width));
    // An interlaced picture sends every 8th row from 0, every 8th from 4, every
    // 4th from 2, then every 2nd from 1.
    static constexpr int kFirst[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int first = frame.Interlace ? kFirst[pass] : 0, step = frame.Interlace ? kStep[pass] : 1;
        // For 10 interlaced rows the passes give 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7
        // and 9.
        for (int y = first; y < frame.Height; y += step) {
            if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) {
                error = giflibFault(gif->Error);
                return nullptr;
            }
            // The row is skipped only after its line has been read, because the compressed data is
            // sequential and the next line follows from it.
            const int row = frame.Top + y;
            if (row < 0 || row >= gif->SHeight) continue;
            for (int x = 0; x < frame.Width; ++x) {
                const int column = frame.Left + x;
                const int index = line[size_t(x)];
                // Tested before the table's range, so a transparent index beyond the table is
                // accepted. The canvas pixel stays clear.
                if (index == transparentIndex) continue;
                if (index >= colours->ColorCount) {
                    error = "damaged GIF: a pixel lies outside the colour table";
                    return nullptr;
                }
                if (column < 0 || column >= gif->SWidth) continue;
                const GifColorType& c = colours->Colors[index];
                pixels[size_t(row) * size_t(gif->SWidth) + size_t(column)] =
                    0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
            }
        }
    }
    return bitmap;
}

} // namespace platform::display

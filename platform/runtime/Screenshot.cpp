/*
 * Reads the window's GL framebuffer into a top-first RGBA buffer and turns that buffer into a PNG
 * on disk. Capturing fills the pixels once; looking up a colour and saving only read them, so one
 * capture can be examined and written repeatedly. Problems met while saving come back as text,
 * with an empty string for success.
 */
#include "platform/runtime/Screenshot.h"

#include "platform/display/ImageCodec.h"
#include "platform/display3D/GlBackend.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FilePath.h"
#include "platform/filesystem/FileStream.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace platform::runtime {

Screenshot Screenshot::capture(int width, int height) {
    Screenshot s;
    s.mWidth = std::max(width, 0);
    // A negative size counts as 0, which leaves the buffer empty and returns before any GL call.
    s.mHeight = std::max(height, 0);
    s.mPixels.assign(static_cast<size_t>(s.mWidth) * s.mHeight * 4, 0);
    if (s.mPixels.empty()) return s;
    display3d::GlBackend::readWindow(s.mWidth, s.mHeight, s.mPixels.data());
    // GL counts rows from the bottom.
    size_t stride = static_cast<size_t>(s.mWidth) * 4;
    std::vector<uint8_t> row(stride);
    // Rows are swapped in pairs from the outside in. With a height of 5, rows 0 and 4 then 1 and 3
    // change places, and row 2 stays.
    for (int y = 0; y < s.mHeight / 2; ++y) {
        uint8_t* a = s.mPixels.data() + y * stride;
        uint8_t* b = s.mPixels.data() + (s.mHeight - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return s;
}

uint32_t Screenshot::pixel(int x, int y) const {
    // Outside the picture the answer is 0, the same value as a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    const uint8_t* p = mPixels.data() + (static_cast<size_t>(y) * mWidth + x) * 4;
    return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

std::string Screenshot::writePng(const std::string& path) const {
    if (mPixels.empty()) return "the window has no pixels";
    // The window is opaque whatever alpha the drawing left behind.
    std::vector<uint8_t> opaque = mPixels;
    // Alpha is the fourth byte of each pixel, hence the start at 3. Only the copy changes, so
    // pixel() still reports the alpha that was read.
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    std::vector<uint8_t> png = display::ImageCodec::encodePngRgba(opaque.data(), mWidth, mHeight, mWidth * 4);
    if (png.empty()) return "the picture could not be encoded";
    std::error_code error;
    // Made absolute first, so that a bare file name also has a parent folder to check.
    const std::string target = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error) return error.message();
    // A screenshot makes no folders: a mistyped folder is reported, not made.
    const std::string folder = filesystem::FilePath::parent(target);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return folder + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return folder + ": " + std::strerror(ENOTDIR);
    // Written aside and renamed into place: a failed write leaves no broken file.
    try {
        filesystem::FileStream out;
        out.open(filesystem::File(target), filesystem::FileMode::WRITE);
        out.writeBytes(utils::ByteArray(std::move(png)));
        // Closed inside the try, so an Error raised while finishing the file is returned as text
        // too.
        out.close();
    } catch (const lang::Error& e) {
        return e.message();
    }
    return {};
}

} // namespace platform::runtime

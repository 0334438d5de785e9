#pragma once

#include <memory>
#include <string>

namespace platform::utils {
class ByteArray;
}

namespace scene::textures {

// The header of ATF texture data: format, size of the top level and number of
// levels, with the data itself. The body is the GPU layer's to read (see
// docs/ATF.md).
class AtfData {
  public:
    // The largest side accepted: the GPU's texture size limit.
    static constexpr int MAX_SIZE = 16384;

    // ArgumentError "Invalid ATF data" for data that is not ATF, whose header is
    // cut short, or whose sizes or level count are impossible; Error "Invalid ATF
    // format" for an unknown format byte. Leaves the position of `data` just
    // after the header's level count.
    explicit AtfData(std::shared_ptr<platform::utils::ByteArray> data);

    // At least 3 bytes, the first three "ATF".
    static bool isAtfData(const platform::utils::ByteArray& data);

    const std::string& format() const { return mFormat; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    int numTextures() const { return mNumTextures; }
    const std::shared_ptr<platform::utils::ByteArray>& data() const { return mData; }

  private:
    std::string mFormat;
    int mWidth = 0;
    int mHeight = 0;
    int mNumTextures = 0;
    std::shared_ptr<platform::utils::ByteArray> mData;
};

} // namespace scene::textures

#pragma once

#include "platform/utils/ByteArray.h"
#include "scene/textures/AssetClass.h"

#include <memory>
#include <string>
#include <string_view>

namespace shell::assets {

// The classes of the assets built into the program: one table from class name
// (the file name with its dot made "_", as "ElecLamp_atf") to a file of the
// bundle. Each class is an AssetClass whose every new instance holds the file
// afresh: a ByteArray of its bytes, a Bitmap of its decoded picture, or a
// platform Font of an outline font.
//
// The content is read when an instance is made, not when the class is taken,
// so a class can be handed around (to the resource manager, say) before the
// bundle is in place; a missing or undecodable file is then an IOError naming
// both the class and the file.
class EmbeddedAsset {
  public:
    EmbeddedAsset() = delete;

    enum class Kind { Bytes, Picture, Font };

    // The one class of that name, made on first use; ArgumentError for a name
    // the table does not hold.
    static std::shared_ptr<scene::textures::AssetClass> get(std::string_view className);
    // The bundle file behind a class ("fonts/SystemFont.fnt"); empty when unknown.
    static std::string fileOf(std::string_view className);
    // A new instance of a byte-array class.
    static std::shared_ptr<platform::utils::ByteArray> bytesOf(std::string_view className);

    // Every class of the table, for checks over the whole set.
    static std::vector<std::string> classNames();
};

} // namespace shell::assets

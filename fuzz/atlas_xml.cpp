// Any text as atlas XML: the atlas reads what regions it can, or the XML parser
// reports an Error; handing out every region never crashes.
#include "platform/lang/Error.h"
#include "platform/lang/XML.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/TextureAtlas.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace scene::textures;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto xml = platform::lang::XML::parse(std::string_view(reinterpret_cast<const char*>(data), size));
        auto texture = std::make_shared<ConcreteTexture>(nullptr, "bgra", 64, 64, false, true, false, 2);
        TextureAtlas atlas(texture, xml);
        for (const TexturePtr& region : atlas.getTextures()) {
            std::vector<double> uv = {0, 0, 1, 1};
            region->adjustTexCoords(uv);
        }
    } catch (const platform::lang::Error&) {
    }
    return 0;
}

// Any text as bitmap-font XML: the font reads what glyphs and kerning pairs it
// can, or the XML parser reports an Error; laying text out with it, at the
// font's size and shrinking to fit, never crashes or hangs.
#include "platform/Trace.h"
#include "platform/lang/Error.h"
#include "platform/lang/XML.h"
#include "scene/text/BitmapFont.h"
#include "scene/textures/ConcreteTexture.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Missing characters are many; their trace lines only slow the search.
    static const bool quiet = (platform::setTraceOutput([](std::string_view) {}), true);
    (void)quiet;
    try {
        auto xml = platform::lang::XML::parse(std::string_view(reinterpret_cast<const char*>(data), size));
        auto texture = std::make_shared<scene::textures::ConcreteTexture>(nullptr, "bgra", 64, 64, false,
                                                                          true, false, 2);
        scene::text::BitmapFont font(texture, xml);
        for (bool autoScale : {false, true})
            font.arrangeChars(60, 30, "Ohm's law: U = R \xC3\x97 I\nAV\r\nwrap these words", -1, "center",
                              "bottom", autoScale, true);
    } catch (const platform::lang::Error&) {
    }
    return 0;
}

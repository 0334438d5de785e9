#pragma once

#include "platform/Trace.h"
#include "platform/lang/XML.h"
#include "scene/RenderTestKit.h"
#include "scene/text/BitmapFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace text_test {

// Equal rectangles, shown as x, y, width, height when not.
inline ::testing::AssertionResult sameRect(const platform::geom::Rectangle& a,
                                           const platform::geom::Rectangle& b) {
    if (a.equals(b)) return ::testing::AssertionSuccess();
    auto text = [](const platform::geom::Rectangle& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
               ", " + std::to_string(r.height) + ")";
    };
    return ::testing::AssertionFailure() << text(a) << " is not " << text(b);
}

// Captures the trace output while alive.
class TraceCapture {
  public:
    TraceCapture() {
        mPrevious = platform::setTraceOutput([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~TraceCapture() { platform::setTraceOutput(std::move(mPrevious)); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<std::string> lines;

  private:
    platform::TraceOutput mPrevious;
};

// The XML of "Block", a font made for the tests: native size 10, line height
// 10; a to z 4 x 6 pixels drawn 2 below the line top with an advance of 5; A
// and V 5 x 8, 1 below the top, advance 6, with the pair A V kerned by -2; a
// space without image advancing 3. `size` replaces the native size.
inline std::string blockFontXml(const std::string& size = "10") {
    std::string xml = "<font><info face=\"Block\" size=\"" + size +
                      "\" smooth=\"1\"/><common lineHeight=\"10\" base=\"8\"/><chars count=\"29\">";
    for (int id = 'a'; id <= 'z'; ++id)
        xml += "<char id=\"" + std::to_string(id) + "\" x=\"" + std::to_string((id - 'a') * 5 % 60) +
               "\" y=\"0\" width=\"4\" height=\"6\" xoffset=\"0\" yoffset=\"2\" xadvance=\"5\"/>";
    xml += "<char id=\"65\" x=\"0\" y=\"8\" width=\"5\" height=\"8\" xoffset=\"0\" yoffset=\"1\" "
           "xadvance=\"6\"/>"
           "<char id=\"86\" x=\"6\" y=\"8\" width=\"5\" height=\"8\" xoffset=\"0\" yoffset=\"1\" "
           "xadvance=\"6\"/>"
           "<char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xoffset=\"0\" yoffset=\"0\" "
           "xadvance=\"3\"/>"
           "</chars><kernings><kerning first=\"65\" second=\"86\" amount=\"-2\"/></kernings></font>";
    return xml;
}

// "Block" on a white 64 x 32 texture of the given scale (pixels per point).
inline scene::text::BitmapFontPtr blockFont(double scale = 1, const std::string& size = "10") {
    auto bitmap =
        std::make_shared<platform::display::BitmapData>(int(64 * scale), int(32 * scale), true, 0xFFFFFFFF);
    auto texture = scene::textures::Texture::fromBitmapData(bitmap, false, false, scale);
    return std::make_shared<scene::text::BitmapFont>(texture, platform::lang::XML::parse(blockFontXml(size)));
}

} // namespace text_test

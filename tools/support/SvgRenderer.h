#pragma once

#include "tools/support/RgbaImage.h"

#include <optional>
#include <string>

namespace tools::support {

// Turns SVG drawings into pixels at their own size (one SVG unit a pixel)
// through the SVG rasteriser program installed with the build tools.
class SvgRenderer {
  public:
    explicit SvgRenderer(std::string program = "rsvg-convert") : mProgram(std::move(program)) {}

    // Null, after the program's own message on standard error, when the drawing
    // cannot be rendered.
    std::optional<RgbaImage> render(const std::string& svgPath) const;

  private:
    std::string mProgram;
};

} // namespace tools::support

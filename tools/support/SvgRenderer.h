#pragma once

#include "tools/support/RgbaImage.h"

#include <optional>
#include <string>

namespace tools::support {

// Turns SVG drawings into pixels at their own size (one SVG unit a pixel): with
// the SVG rasteriser library inside this process, or through a rasteriser
// program that writes PNG, when one is named.
class SvgRenderer {
  public:
    // No program: the library, when the build found it, else "rsvg-convert".
    explicit SvgRenderer(std::string program = {}) : mProgram(std::move(program)) {}

    // Null, after a message on standard error, when the drawing cannot be rendered.
    std::optional<RgbaImage> render(const std::string& svgPath) const;

  private:
    std::optional<RgbaImage> renderInProcess(const std::string& svgPath) const;

    std::string mProgram;
};

} // namespace tools::support

#include "tools/support/SvgRenderer.h"

#include "tools/support/ChildProcess.h"
#include "tools/support/PngFile.h"

namespace tools::support {

std::optional<RgbaImage> SvgRenderer::render(const std::string& svgPath) const {
    // "--" ends the options, so a drawing whose name starts with "-" is still a file.
    const auto run = ChildProcess::run({mProgram, "--format", "png", "--", svgPath}, true);
    if (!run.ok()) return std::nullopt;
    return PngFile::decode(run.output);
}

} // namespace tools::support

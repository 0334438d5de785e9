/*
 * Declares TriangleUtil by name for code that needs no definition.
 */
#pragma once

namespace scene::display::graphics::util {

class TriangleUtil;

} // namespace scene::display::graphics::util

/*
 * Lets headers name these classes without including their definitions.
 */
#pragma once

namespace scene::utils {

class Color;
class HAlign;
class MatrixUtil;
class RectangleUtil;
class ScaleMode;
class SystemUtil;
class VAlign;
class VertexData;

} // namespace scene::utils

/*
 * Declares the shape classes and their shared pointer aliases, so that headers can name them
 * without full definitions.
 */
#pragma once

#include <memory>

namespace scene::display::graphics {

class Graphic;
class Stroke;
class StrokeVertex;
class Fill;
class VertexList;
class NGon;
class Plane;
class RoundedRectangle;

using GraphicPtr = std::shared_ptr<Graphic>;
using StrokePtr = std::shared_ptr<Stroke>;
using FillPtr = std::shared_ptr<Fill>;

} // namespace scene::display::graphics

#pragma once

namespace scene::display::util {

class CurveUtil;

} // namespace scene::display::util

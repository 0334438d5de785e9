/*
 * Declares the filter types by name, for headers needing only pointers or references.
 */
#pragma once

#include <memory>

namespace scene::filters {

class BlurFilter;
class ColorMatrixFilter;
class FragmentFilter;
class FragmentFilterMode;

using FragmentFilterPtr = std::shared_ptr<FragmentFilter>;

} // namespace scene::filters

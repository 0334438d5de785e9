#pragma once

#include <memory>

namespace scene::filters {

class FragmentFilter;

using FragmentFilterPtr = std::shared_ptr<FragmentFilter>;

} // namespace scene::filters

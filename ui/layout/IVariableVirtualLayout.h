#pragma once

#include "scene/display/DisplayObject.h"

#include <cstdint>

namespace ui::layout {

// A virtual layout whose items may differ in size: it remembers each measured
// size by index and keeps the memory in step with insertions and removals.
// Implemented only by IVirtualLayout classes (see ITrimmedVirtualLayout).
class IVariableVirtualLayout {
  public:
    virtual ~IVariableVirtualLayout() = default;
    virtual bool hasVariableItemDimensions() const = 0;
    virtual void setHasVariableItemDimensions(bool value) = 0;
    virtual void resetVariableVirtualCache() = 0;
    virtual void resetVariableVirtualCacheAtIndex(int32_t index,
                                                  scene::display::DisplayObject* item = nullptr) = 0;
    virtual void addToVariableVirtualCacheAtIndex(int32_t index,
                                                  scene::display::DisplayObject* item = nullptr) = 0;
    virtual void removeFromVariableVirtualCacheAtIndex(int32_t index) = 0;
};

} // namespace ui::layout

#pragma once

#include <cstdint>

namespace ui::layout {

// A virtual layout told how many uncreated items lie before and after the
// created ones it is handed. Implemented only by IVirtualLayout classes; kept
// apart from that base so that one class can take both this and
// IVariableVirtualLayout without a diamond.
class ITrimmedVirtualLayout {
  public:
    virtual ~ITrimmedVirtualLayout() = default;
    virtual int32_t beforeVirtualizedItemCount() const = 0;
    virtual void setBeforeVirtualizedItemCount(int32_t value) = 0;
    virtual int32_t afterVirtualizedItemCount() const = 0;
    virtual void setAfterVirtualizedItemCount(int32_t value) = 0;
};

} // namespace ui::layout

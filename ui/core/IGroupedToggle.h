#pragma once

#include "ui/core/IToggle.h"

#include <memory>

namespace ui::core {

class ToggleGroup;

// A toggle that knows the group it belongs to; the group writes it when the item
// joins (the group) and when it leaves (null).
class IGroupedToggle : public virtual IToggle {
  public:
    virtual std::shared_ptr<ToggleGroup> toggleGroup() const = 0;
    virtual void setToggleGroup(const std::shared_ptr<ToggleGroup>& value) = 0;
};

} // namespace ui::core

#pragma once

#include "ui/layout/ILayoutData.h"

#include <limits>
#include <memory>

namespace ui::layout {

// Percent sizes of one item, read only by the vertical layout. NaN means none.
class VerticalLayoutData : public ILayoutData {
  public:
    // Stored without an event: nobody can be listening yet.
    explicit VerticalLayoutData(double percentWidth = std::numeric_limits<double>::quiet_NaN(),
                                double percentHeight = std::numeric_limits<double>::quiet_NaN())
        : _percentWidth(percentWidth), _percentHeight(percentHeight) {}

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    double percentWidth() const { return _percentWidth; }
    void setPercentWidth(double value);
    double percentHeight() const { return _percentHeight; }
    void setPercentHeight(double value);

  protected:
    double _percentWidth;
    double _percentHeight;
};

using VerticalLayoutDataPtr = std::shared_ptr<VerticalLayoutData>;

} // namespace ui::layout

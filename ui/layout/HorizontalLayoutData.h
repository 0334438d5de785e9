#pragma once

#include "ui/layout/ILayoutData.h"

#include <limits>
#include <memory>

namespace ui::layout {

// Percent sizes of one item, read only by the horizontal layout. NaN means none.
class HorizontalLayoutData : public ILayoutData {
  public:
    // Stored without an event: nobody can be listening yet.
    explicit HorizontalLayoutData(double percentWidth = std::numeric_limits<double>::quiet_NaN(),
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

using HorizontalLayoutDataPtr = std::shared_ptr<HorizontalLayoutData>;

} // namespace ui::layout

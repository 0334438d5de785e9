#pragma once

#include "ui/layout/LinearLayout.h"

#include <string_view>

namespace ui::layout {

// Items side by side in one row, left to right, with gaps and padding; the row is
// aligned in the view port and each item vertically in it.
class HorizontalLayout : public LinearLayout {
  public:
    static constexpr std::string_view VERTICAL_ALIGN_TOP = "top";
    static constexpr std::string_view VERTICAL_ALIGN_MIDDLE = "middle";
    static constexpr std::string_view VERTICAL_ALIGN_BOTTOM = "bottom";
    static constexpr std::string_view VERTICAL_ALIGN_JUSTIFY = "justify";
    static constexpr std::string_view HORIZONTAL_ALIGN_LEFT = "left";
    static constexpr std::string_view HORIZONTAL_ALIGN_CENTER = "center";
    static constexpr std::string_view HORIZONTAL_ALIGN_RIGHT = "right";

    HorizontalLayout() : LinearLayout(false, "center") {}

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    bool distributeWidths() const { return _distribute; }
    void setDistributeWidths(bool value) { setDistribute(value); }
    // Only stored: where getScrollPositionForIndex puts the item.
    const std::string& scrollPositionHorizontalAlign() const { return _scrollPositionAlign; }
    void setScrollPositionHorizontalAlign(std::string_view value) { _scrollPositionAlign.assign(value); }

    // The remembered width at `index`, NaN for an empty slot.
    double widthCacheAt(int32_t index) const { return cachedSizeAt(index); }

  protected:
    void applyPercentWidths(const LayoutItems& items, double explicitWidth, double minWidth,
                            double maxWidth) {
        applyPercentSizes(items, explicitWidth, minWidth, maxWidth);
    }
    double calculateDistributedWidth(const LayoutItems& items, double explicitWidth, double minWidth,
                                     double maxWidth) {
        return calculateDistributedSize(items, explicitWidth, minWidth, maxWidth);
    }
};

using HorizontalLayoutPtr = std::shared_ptr<HorizontalLayout>;

} // namespace ui::layout

#pragma once

#include "ui/layout/LinearLayout.h"

#include <string_view>

namespace ui::layout {

// Items one below the other in one column, top to bottom, with gaps and padding;
// the column is aligned in the view port and each item horizontally in it.
class VerticalLayout : public LinearLayout {
  public:
    static constexpr std::string_view VERTICAL_ALIGN_TOP = "top";
    static constexpr std::string_view VERTICAL_ALIGN_MIDDLE = "middle";
    static constexpr std::string_view VERTICAL_ALIGN_BOTTOM = "bottom";
    static constexpr std::string_view HORIZONTAL_ALIGN_LEFT = "left";
    static constexpr std::string_view HORIZONTAL_ALIGN_CENTER = "center";
    static constexpr std::string_view HORIZONTAL_ALIGN_RIGHT = "right";
    static constexpr std::string_view HORIZONTAL_ALIGN_JUSTIFY = "justify";

    VerticalLayout() : LinearLayout(true, "middle") {}

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    bool distributeHeights() const { return _distribute; }
    void setDistributeHeights(bool value) { setDistribute(value); }
    // Only stored: where getScrollPositionForIndex puts the item.
    const std::string& scrollPositionVerticalAlign() const { return _scrollPositionAlign; }
    void setScrollPositionVerticalAlign(std::string_view value) { _scrollPositionAlign.assign(value); }

    // The remembered height at `index`, NaN for an empty slot.
    double heightCacheAt(int32_t index) const { return cachedSizeAt(index); }

  protected:
    void applyPercentHeights(const LayoutItems& items, double explicitHeight, double minHeight,
                             double maxHeight) {
        applyPercentSizes(items, explicitHeight, minHeight, maxHeight);
    }
    double calculateDistributedHeight(const LayoutItems& items, double explicitHeight, double minHeight,
                                      double maxHeight) {
        return calculateDistributedSize(items, explicitHeight, minHeight, maxHeight);
    }
};

using VerticalLayoutPtr = std::shared_ptr<VerticalLayout>;

} // namespace ui::layout

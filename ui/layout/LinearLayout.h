/*
 * Declares a single layout class that serves both a row and a column of items, with the direction
 * fixed by a flag at construction. Private helpers turn axis terms into physical sides by testing
 * that flag, so code built on them need not name top or left. Settings sit in plain fields with an
 * inline getter and an out-of-line setter. A cache of sizes by item index, with NaN for an empty
 * slot, goes with the virtual mode for items of differing size.
 */
#pragma once

#include "ui/core/Padded.h"
#include "ui/layout/ITrimmedVirtualLayout.h"
#include "ui/layout/IVariableVirtualLayout.h"
#include "ui/layout/IVirtualLayout.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace ui::core {
// A forward declaration is enough here because the class only takes references to controls. Code
// that calls methods on one needs the full header.
class IUIControl;
}

namespace ui::layout {

// The one pass behind HorizontalLayout and VerticalLayout, written once along an
// axis: "along" is the direction the items follow each other, "across" the other.
// Where the two layouts are not exact mirrors, the code tests `mVertical` and
// says so: each writes the physical width before the height, and only the
// vertical one counts the uncreated leading items into the absolute index of a
// pass that is not fixed-size virtual.
class LinearLayout : public IVirtualLayout,
                     public IVariableVirtualLayout,
                     public ITrimmedVirtualLayout,
                     public ui::core::Padded<LinearLayout> {
  public:
    // NaN compares unequal to everything, itself included, so a field holding it has to be tested
    // with isnan and never with ==.
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    double gap() const { return _gap; }
    void setGap(double value);
    double firstGap() const { return _firstGap; }
    void setFirstGap(double value);
    double lastGap() const { return _lastGap; }
    void setLastGap(double value);
    void setPaddingTop(double value);
    void setPaddingRight(double value);
    void setPaddingBottom(double value);
    void setPaddingLeft(double value);
    // Returns a reference to the field, so a caller that keeps it sees later changes and must not
    // outlive the layout.
    const std::string& verticalAlign() const { return _verticalAlign; }
    void setVerticalAlign(std::string_view value);
    const std::string& horizontalAlign() const { return _horizontalAlign; }
    void setHorizontalAlign(std::string_view value);
    bool useVirtualLayout() const override { return _useVirtualLayout; }
    void setUseVirtualLayout(bool value) override;
    bool hasVariableItemDimensions() const override { return _hasVariableItemDimensions; }
    void setHasVariableItemDimensions(bool value) override;
    bool manageVisibility() const { return _manageVisibility; }
    void setManageVisibility(bool value);
    int32_t beforeVirtualizedItemCount() const override { return _beforeVirtualizedItemCount; }
    void setBeforeVirtualizedItemCount(int32_t value) override;
    int32_t afterVirtualizedItemCount() const override { return _afterVirtualizedItemCount; }
    void setAfterVirtualizedItemCount(int32_t value) override;
    const scene::display::DisplayObjectPtr& typicalItem() const override { return _typicalItem; }
    void setTypicalItem(scene::display::DisplayObjectPtr value) override;
    bool resetTypicalItemDimensionsOnMeasure() const { return _resetTypicalItemDimensionsOnMeasure; }
    void setResetTypicalItemDimensionsOnMeasure(bool value);
    double typicalItemWidth() const { return _typicalItemWidth; }
    void setTypicalItemWidth(double value);
    double typicalItemHeight() const { return _typicalItemHeight; }
    void setTypicalItemHeight(double value);
    // Both modes depend on the scroll position: one for which items are shown, the other for which
    // items are needed at all. Because _useVirtualLayout starts as true, a fresh layout answers
    // true until that is switched off.
    bool requiresLayoutOnScroll() const override { return manageVisibility() || _useVirtualLayout; }

    // Bounds and result may both be left out. Default arguments of a virtual method come from the
    // static type of the caller's pointer, so an override should repeat the same defaults.
    LayoutBoundsResultPtr layout(LayoutItems& items, const ViewPortBounds* viewPortBounds = nullptr,
                                 LayoutBoundsResultPtr result = nullptr) override;
    platform::geom::Point& measureViewPort(int32_t itemCount, const ViewPortBounds* viewPortBounds,
                                           platform::geom::Point& result) override;
    std::vector<int32_t>& getVisibleIndicesAtScrollPosition(double scrollX, double scrollY, double width,
                                                            double height, int32_t itemCount,
                                                            std::vector<int32_t>& result) override;
    platform::geom::Point& getScrollPositionForIndex(int32_t index, const LayoutItems& items, double x,
                                                     double y, double width, double height,
                                                     platform::geom::Point& result) override;
    void resetVariableVirtualCache() override;
    void resetVariableVirtualCacheAtIndex(int32_t index,
                                          scene::display::DisplayObject* item = nullptr) override;
    void addToVariableVirtualCacheAtIndex(int32_t index,
                                          scene::display::DisplayObject* item = nullptr) override;
    void removeFromVariableVirtualCacheAtIndex(int32_t index) override;

    // The remembered size at `index`; NaN for an empty slot.
    double cachedSizeAt(int32_t index) const;
    // Counts slots, including those still holding NaN, so it can be larger than the number of
    // sizes actually known.
    size_t cacheLength() const { return _sizeCache.size(); }

  protected:
    // Protected, so only a derived class can pick the direction and the initial scroll alignment.
    explicit LinearLayout(bool vertical, std::string scrollPositionAlign)
        : mVertical(vertical), _scrollPositionAlign(std::move(scrollPositionAlign)) {}

    // Unlike the other setters this one is protected, so a derived class has to expose it before
    // outside code can use it.
    void setDistribute(bool value);
    void validateItems(const LayoutItems& items, double justifyAcross, double distributedAlong);
    void prepareTypicalItem(double justifyAcross);
    void applyPercentSizes(const LayoutItems& items, double explicitAlong, double minAlong, double maxAlong);
    double calculateDistributedSize(const LayoutItems& items, double explicitAlong, double minAlong,
                                    double maxAlong);

    // The remembered item sizes along the axis (widths or heights), NaN where a
    // slot is empty.
    std::vector<double> _sizeCache;
    LayoutItems _discoveredItemsCache;
    double _gap = 0;
    // Starts as NaN where _gap starts as 0, so an explicit first gap of 0 stays distinct from none
    // having been set. Adding it to a position without testing it first would turn the position
    // into NaN.
    double _firstGap = NaN;
    double _lastGap = NaN;
    std::string _verticalAlign = "top";
    std::string _horizontalAlign = "left";
    bool _useVirtualLayout = true;
    bool _hasVariableItemDimensions = false;
    bool _distribute = false;
    bool _manageVisibility = false;
    int32_t _beforeVirtualizedItemCount = 0;
    int32_t _afterVirtualizedItemCount = 0;
    scene::display::DisplayObjectPtr _typicalItem;
    bool _resetTypicalItemDimensionsOnMeasure = false;
    double _typicalItemWidth = NaN;
    double _typicalItemHeight = NaN;

    // Being const, it cannot change after construction, so sizes remembered along one axis are
    // never read as sizes along the other. It also rules out assigning one layout to another.
    const bool mVertical;
    std::string _scrollPositionAlign;

  private:
    void changed();
    void storeCached(int32_t index, double size);

    double along(const scene::display::DisplayObject& item) const;
    double across(const scene::display::DisplayObject& item) const;
    void setAlong(scene::display::DisplayObject& item, double value) const;
    void setAcross(scene::display::DisplayObject& item, double value) const;
    double pivotAlong(const scene::display::DisplayObject& item) const;
    double pivotAcross(const scene::display::DisplayObject& item) const;
    double positionAlong(const scene::display::DisplayObject& item) const;
    void setPositionAlong(scene::display::DisplayObject& item, double value) const;
    void setPositionAcross(scene::display::DisplayObject& item, double value) const;
    // The limits are asked of a control and not of a display object, so a caller must already hold
    // the item as an IUIControl.
    double minAlong(const core::IUIControl& control) const;
    double maxAlong(const core::IUIControl& control) const;
    double minAcross(const core::IUIControl& control) const;
    double maxAcross(const core::IUIControl& control) const;
    // The item's percentages along and across from layout data of this layout's
    // own kind; false without such data.
    bool percents(const scene::display::DisplayObject& item, double& along, double& across) const;
    // Start and end follow the axis. With a top padding of 10 and a left padding of 4, a vertical
    // layout gets 10 here and 4 from padAcrossStart(); a horizontal one gets 4 here and 10 there.
    double padStart() const { return mVertical ? mPadding.top : mPadding.left; }
    double padEnd() const { return mVertical ? mPadding.bottom : mPadding.right; }
    double padAcrossStart() const { return mVertical ? mPadding.left : mPadding.top; }
    double padAcrossEnd() const { return mVertical ? mPadding.right : mPadding.bottom; }
    // How the line sits in the view port, and each item across it.
    const std::string& lineAlign() const { return mVertical ? _verticalAlign : _horizontalAlign; }
    // The counterpart of lineAlign(), with the two strings swapped. With the defaults, a vertical
    // layout has "top" for the line and "left" for its items, while a horizontal one has "left"
    // for the line and "top" for its items.
    const std::string& itemAlign() const { return mVertical ? _horizontalAlign : _verticalAlign; }
    double typicalAlong() const;
    double typicalAcross() const;
    // Takes 64-bit values although public indices are 32-bit, so sums such as index + 1 cannot
    // overflow at the top of the 32-bit range.
    double gapAfter(int64_t index, int64_t totalCount) const;
};

} // namespace ui::layout

/*
 * Declares a virtual-capable grid layout: callers set gaps, alignment, paging and tile options,
 * then ask it to place items, measure a view port, list visible indices or find a scroll position.
 * These four operations read the same stored settings, so a setting changed between two of them
 * can make their answers disagree. The inline setters store a new value before announcing
 * "change", so a listener already reads the new state, and each setter announces on its own. The
 * protected helpers work on index ranges or split the visible-index query by paging mode, and the
 * private ones supply the tile size and column count.
 */
#pragma once

#include "ui/core/Padded.h"
#include "ui/layout/IVirtualLayout.h"
#include "ui/layout/assignAndAnnounce.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace ui::layout {

// Items in a grid of equal tiles, row by row, left to right. A tile is as large as
// the largest item (in a virtual layout, the typical item), square unless told
// otherwise; the columns follow from the available width. Items can be grouped
// into pages of columns x rows, side by side or one below the other.
class TiledRowsLayout : public IVirtualLayout, public ui::core::Padded<TiledRowsLayout> {
  public:
    // Stands for "no value" in a size. It compares unequal even to itself, so test for it with
    // std::isnan, not with ==.
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // These two groups are for the grid as a whole. They have no "justify"; only the tile groups
    // below offer it.
    static constexpr std::string_view VERTICAL_ALIGN_TOP = "top";
    static constexpr std::string_view VERTICAL_ALIGN_MIDDLE = "middle";
    static constexpr std::string_view VERTICAL_ALIGN_BOTTOM = "bottom";
    static constexpr std::string_view HORIZONTAL_ALIGN_LEFT = "left";
    static constexpr std::string_view HORIZONTAL_ALIGN_CENTER = "center";
    static constexpr std::string_view HORIZONTAL_ALIGN_RIGHT = "right";
    // These two groups are for an item inside its own tile, independent of how the grid is
    // aligned.
    static constexpr std::string_view TILE_VERTICAL_ALIGN_TOP = "top";
    static constexpr std::string_view TILE_VERTICAL_ALIGN_MIDDLE = "middle";
    static constexpr std::string_view TILE_VERTICAL_ALIGN_BOTTOM = "bottom";
    static constexpr std::string_view TILE_VERTICAL_ALIGN_JUSTIFY = "justify";
    static constexpr std::string_view TILE_HORIZONTAL_ALIGN_LEFT = "left";
    static constexpr std::string_view TILE_HORIZONTAL_ALIGN_CENTER = "center";
    static constexpr std::string_view TILE_HORIZONTAL_ALIGN_RIGHT = "right";
    static constexpr std::string_view TILE_HORIZONTAL_ALIGN_JUSTIFY = "justify";
    // Values for paging(). The default is "none".
    static constexpr std::string_view PAGING_HORIZONTAL = "horizontal";
    static constexpr std::string_view PAGING_VERTICAL = "vertical";
    static constexpr std::string_view PAGING_NONE = "none";

    TiledRowsLayout() = default;

    // Gives the run-time class through a base reference; staticClassInfo() yields the same record
    // without an instance.
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Reports the horizontal gap alone. After setHorizontalGap(4) and setVerticalGap(8) it returns
    // 4, so read verticalGap() as well when the two may differ.
    double gap() const { return _horizontalGap; }
    void setGap(double value);
    double horizontalGap() const { return _horizontalGap; }
    void setHorizontalGap(double value);
    double verticalGap() const { return _verticalGap; }
    void setVerticalGap(double value);
    void setPaddingTop(double value);
    void setPaddingRight(double value);
    void setPaddingBottom(double value);
    void setPaddingLeft(double value);
    int32_t requestedColumnCount() const { return _requestedColumnCount; }
    // RangeError below 0, before anything changes.
    void setRequestedColumnCount(int32_t value);
    int32_t requestedRowCount() const { return _requestedRowCount; }
    void setRequestedRowCount(int32_t value);
    // The returned reference is to the member itself, so a held one shows the new text after a
    // later set. Copy the string to keep the old value.
    const std::string& verticalAlign() const { return _verticalAlign; }
    // The text is not checked against the constants: whatever differs from the current value is
    // stored and announced. It is copied into the member, so the caller's buffer need not outlive
    // the call.
    void setVerticalAlign(std::string_view value) { assignAndAnnounce(*this, _verticalAlign, value); }
    const std::string& horizontalAlign() const { return _horizontalAlign; }
    void setHorizontalAlign(std::string_view value) { assignAndAnnounce(*this, _horizontalAlign, value); }
    const std::string& tileVerticalAlign() const { return _tileVerticalAlign; }
    void setTileVerticalAlign(std::string_view value) { assignAndAnnounce(*this, _tileVerticalAlign, value); }
    const std::string& tileHorizontalAlign() const { return _tileHorizontalAlign; }
    void setTileHorizontalAlign(std::string_view value) {
        assignAndAnnounce(*this, _tileHorizontalAlign, value);
    }
    const std::string& paging() const { return _paging; }
    // Switching between paging modes changes where pages lie, so scroll positions worked out under
    // the old mode should be asked for again.
    void setPaging(std::string_view value) { assignAndAnnounce(*this, _paging, value); }
    bool useSquareTiles() const { return _useSquareTiles; }
    void setUseSquareTiles(bool value) { assignAndAnnounce(*this, _useSquareTiles, value); }
    bool manageVisibility() const { return _manageVisibility; }
    void setManageVisibility(bool value) { assignAndAnnounce(*this, _manageVisibility, value); }
    bool useVirtualLayout() const override { return _useVirtualLayout; }
    // Also affects requiresLayoutOnScroll(), so an owner that remembers that answer has to ask
    // again after a change.
    void setUseVirtualLayout(bool value) override { assignAndAnnounce(*this, _useVirtualLayout, value); }
    // Refers to the held pointer, which is empty until an item is set. Copy it if it must survive
    // a later setTypicalItem.
    const scene::display::DisplayObjectPtr& typicalItem() const override { return _typicalItem; }
    void setTypicalItem(scene::display::DisplayObjectPtr value) override;
    bool resetTypicalItemDimensionsOnMeasure() const { return _resetTypicalItemDimensionsOnMeasure; }
    void setResetTypicalItemDimensionsOnMeasure(bool value) {
        assignAndAnnounce(*this, _resetTypicalItemDimensionsOnMeasure, value);
    }
    double typicalItemWidth() const { return _typicalItemWidth; }
    // Setting 50 twice announces once, but setting NaN twice announces twice, because NaN differs
    // from itself. A listener that answers "change" by setting NaN again would therefore trigger
    // itself.
    void setTypicalItemWidth(double value) { assignAndAnnounce(*this, _typicalItemWidth, value); }
    double typicalItemHeight() const { return _typicalItemHeight; }
    void setTypicalItemHeight(double value) { assignAndAnnounce(*this, _typicalItemHeight, value); }
    // True with the default settings, since the layout starts virtual. Both flags must be off
    // before scrolling can go without a new layout pass.
    bool requiresLayoutOnScroll() const override { return _manageVisibility || _useVirtualLayout; }

    LayoutBoundsResultPtr layout(LayoutItems& items, const ViewPortBounds* viewPortBounds = nullptr,
                                 LayoutBoundsResultPtr result = nullptr) override;
    // Receives a count but no items, so the tile size has to come from the typical item, the route
    // tileSize takes when it has no items.
    platform::geom::Point& measureViewPort(int32_t itemCount, const ViewPortBounds* viewPortBounds,
                                           platform::geom::Point& result) override;
    // The three protected variants below take the same arguments, one for each paging mode.
    std::vector<int32_t>& getVisibleIndicesAtScrollPosition(double scrollX, double scrollY, double width,
                                                            double height, int32_t itemCount,
                                                            std::vector<int32_t>& result) override;
    platform::geom::Point& getScrollPositionForIndex(int32_t index, const LayoutItems& items, double x,
                                                     double y, double width, double height,
                                                     platform::geom::Point& result) override;

  protected:
    // Index ranges include both ends.
    void applyVisible(const LayoutItems& items, int64_t startIndex, int64_t endIndex, double startX,
                      double endX, double startY, double endY);
    // With both ends included, startIndex 4 and endIndex 7 mean four items, so a caller holding a
    // count must pass start + count - 1. Indices are 64-bit here, while item counts are 32-bit:
    // 50,000 columns times 50,000 rows is 2,500,000,000, which does not fit in int32_t.
    void applyHorizontalAlign(const LayoutItems& items, int64_t startIndex, int64_t endIndex,
                              double totalItemWidth, double availableWidth);
    // Uses the same inclusive range as applyHorizontalAlign, with heights in place of widths.
    void applyVerticalAlign(const LayoutItems& items, int64_t startIndex, int64_t endIndex,
                            double totalItemHeight, double availableHeight);
    void getVisibleIndicesAtScrollPositionWithHorizontalPaging(double scrollX, double scrollY, double width,
                                                               double height, int32_t itemCount,
                                                               std::vector<int32_t>& result);
    void getVisibleIndicesAtScrollPositionWithVerticalPaging(double scrollX, double scrollY, double width,
                                                             double height, int32_t itemCount,
                                                             std::vector<int32_t>& result);
    void getVisibleIndicesAtScrollPositionWithoutPaging(double scrollX, double scrollY, double width,
                                                        double height, int32_t itemCount,
                                                        std::vector<int32_t>& result);
    void validateItems(const LayoutItems& items);
    void prepareTypicalItem();

    LayoutItems _discoveredItemsCache;
    double _horizontalGap = 0;
    double _verticalGap = 0;
    // Zero, the default, is also the lowest value that setRequestedColumnCount accepts.
    int32_t _requestedColumnCount = 0;
    int32_t _requestedRowCount = 0;
    // The defaults here repeat the text of the constants instead of using them, so a change to a
    // constant's spelling has to be made here too.
    std::string _verticalAlign = "top";
    std::string _horizontalAlign = "center";
    std::string _tileVerticalAlign = "middle";
    std::string _tileHorizontalAlign = "center";
    std::string _paging = "none";
    bool _useSquareTiles = true;
    bool _manageVisibility = false;
    // On by default, so unless this is turned off tiles are sized from the typical item, not from
    // the largest item present.
    bool _useVirtualLayout = true;
    scene::display::DisplayObjectPtr _typicalItem;
    bool _resetTypicalItemDimensionsOnMeasure = false;
    // NaN means that no explicit typical size has been given. A plain 0 would be a real size, so
    // it can't serve as the marker.
    double _typicalItemWidth = NaN;
    double _typicalItemHeight = NaN;

  private:
    // From the typical item (prepared first) in a virtual layout or without items, else
    // the largest measured entry; never negative; squared when asked.
    void tileSize(const LayoutItems* items, double& tileWidth, double& tileHeight);
    void typicalTileSize(double& tileWidth, double& tileHeight);
    // tileSize rules out negative sizes but not 0, so tileWidth can be 0 here, for instance when
    // the typical item has no width. The method is const and leaves the settings as they are.
    int64_t visibleColumns(double width, double tileWidth) const;
};

using TiledRowsLayoutPtr = std::shared_ptr<TiledRowsLayout>;

} // namespace ui::layout

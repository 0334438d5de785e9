/*
 * Places items in a grid of equal tiles, filled row by row and optionally split into pages that
 * follow each other sideways or downwards. A pass first settles the tile size, from the typical
 * item in virtual mode or else from the largest item, then derives columns and rows from the
 * bounds, sets positions, and finally shifts whole pages to align them. Measuring repeats the same
 * arithmetic without items, and the index and scroll queries work back from a scroll offset or an
 * index to tiles. These paths have to agree on gaps, paddings and page size, so a change to one
 * usually needs the same change in the others. The typical item must be validated before its size
 * is read.
 */
#include "ui/layout/TiledRowsLayout.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "ui/core/IValidating.h"
#include "ui/layout/ILayoutDisplayObject.h"
#include "ui/layout/LayoutMath.h"

#include <algorithm>
#include <cmath>

namespace ui::layout {

using scene::display::DisplayObject;

namespace {

// Guards the code that touches an item. A null entry is a slot whose item has not been created: it
// fails this test, yet layout() still reserves a tile for it, whereas an excluded item gets no
// tile.
bool isPlaced(const scene::display::DisplayObjectPtr& entry) {
    return entry && !isExcludedFromLayout(*entry);
}

// Marks a maximum that sets no limit; gridFor() treats only a maximum below this as real space.
constexpr double INF = std::numeric_limits<double>::infinity();

// Available sizes include the paddings and stay NaN while nothing limits that direction, which
// later code tests with isnan. Columns and rows leave gridFor() as at least 1, so they can be used
// as divisors.
struct Grid {
    int64_t columns = 1;
    int64_t rows = 1;
    double availableWidth = TiledRowsLayout::NaN;
    double availableHeight = TiledRowsLayout::NaN;
};

} // namespace

// The local static is built on the first call and shared from then on, which also makes sure that
// the parent's info exists before it is passed in.
platform::lang::ClassInfo& TiledRowsLayout::staticClassInfo() {
    static platform::lang::ClassInfo info("ui.layout::TiledRowsLayout",
                                          &scene::events::EventDispatcher::staticClassInfo());
    return info;
}

void TiledRowsLayout::registerClass() {
    using L = TiledRowsLayout;
    using platform::lang::NativeObject;
    using platform::lang::Value;
    auto& info = staticClassInfo();
    info.property<L>("gap", &L::gap, &L::setGap)
        .property<L>("horizontalGap", &L::horizontalGap, &L::setHorizontalGap)
        .property<L>("verticalGap", &L::verticalGap, &L::setVerticalGap)
        .property<L>("padding", &L::padding, &L::setPadding)
        .property<L>("paddingTop", &L::paddingTop, &L::setPaddingTop)
        .property<L>("paddingRight", &L::paddingRight, &L::setPaddingRight)
        .property<L>("paddingBottom", &L::paddingBottom, &L::setPaddingBottom)
        .property<L>("paddingLeft", &L::paddingLeft, &L::setPaddingLeft)
        .property<L>("requestedColumnCount", &L::requestedColumnCount, &L::setRequestedColumnCount)
        .property<L>("requestedRowCount", &L::requestedRowCount, &L::setRequestedRowCount);
    using Get = const std::string& (L::*)() const;
    using Set = void (L::*)(std::string_view);
    // The text settings share one getter and one setter signature, so a table of member pointers
    // can register them in a loop.
    const std::pair<const char*, std::pair<Get, Set>> strings[] = {
        {"verticalAlign", {&L::verticalAlign, &L::setVerticalAlign}},
        {"horizontalAlign", {&L::horizontalAlign, &L::setHorizontalAlign}},
        {"tileVerticalAlign", {&L::tileVerticalAlign, &L::setTileVerticalAlign}},
        {"tileHorizontalAlign", {&L::tileHorizontalAlign, &L::setTileHorizontalAlign}},
        {"paging", {&L::paging, &L::setPaging}},
    };
    for (const auto& [name, access] : strings) {
        // Copied into locals so that the lambdas can capture them by value. The table is gone when
        // this function returns, while the lambdas live on in the class info.
        const Get get = access.first;
        const Set set = access.second;
        // The casts are unchecked, so these accessors may only be run on an object that really is
        // of this class.
        info.addProperty(
            name, [get](const NativeObject& o) { return Value((static_cast<const L&>(o).*get)()); },
            [set](NativeObject& o, const Value& v) { (static_cast<L&>(o).*set)(v.toString()); });
    }
    // The last entry of this chain, requiresLayoutOnScroll, is given a getter only, since it
    // follows from other settings.
    info.property<L>("useSquareTiles", &L::useSquareTiles, &L::setUseSquareTiles)
        .property<L>("manageVisibility", &L::manageVisibility, &L::setManageVisibility)
        .property<L>("useVirtualLayout", &L::useVirtualLayout, &L::setUseVirtualLayout)
        .property<L>("typicalItem", &L::typicalItem, &L::setTypicalItem)
        .property<L>("resetTypicalItemDimensionsOnMeasure", &L::resetTypicalItemDimensionsOnMeasure,
                     &L::setResetTypicalItemDimensionsOnMeasure)
        .property<L>("typicalItemWidth", &L::typicalItemWidth, &L::setTypicalItemWidth)
        .property<L>("typicalItemHeight", &L::typicalItemHeight, &L::setTypicalItemHeight)
        .property<L>("requiresLayoutOnScroll", &L::requiresLayoutOnScroll);
    info.setFactory([] { return std::make_shared<L>(); });
}

// Sets both directions, so a later call to setHorizontalGap() or setVerticalGap() overrides just
// its own half.
void TiledRowsLayout::setGap(double value) {
    setHorizontalGap(value);
    setVerticalGap(value);
}
void TiledRowsLayout::setHorizontalGap(double value) {
    assignAndAnnounce(*this, _horizontalGap, value);
}
void TiledRowsLayout::setVerticalGap(double value) {
    assignAndAnnounce(*this, _verticalGap, value);
}
void TiledRowsLayout::setPaddingTop(double value) {
    assignAndAnnounce(*this, mPadding.top, value);
}
void TiledRowsLayout::setPaddingRight(double value) {
    assignAndAnnounce(*this, mPadding.right, value);
}
void TiledRowsLayout::setPaddingBottom(double value) {
    assignAndAnnounce(*this, mPadding.bottom, value);
}
void TiledRowsLayout::setPaddingLeft(double value) {
    assignAndAnnounce(*this, mPadding.left, value);
}

// Zero means that no count is requested, as the readers act only on values above 0. A negative
// value throws before the assignment, so the old count survives.
void TiledRowsLayout::setRequestedColumnCount(int32_t value) {
    if (value < 0) throw platform::lang::RangeError("requestedColumnCount requires a value >= 0");
    assignAndAnnounce(*this, _requestedColumnCount, value);
}

void TiledRowsLayout::setRequestedRowCount(int32_t value) {
    if (value < 0) throw platform::lang::RangeError("requestedRowCount requires a value >= 0");
    assignAndAnnounce(*this, _requestedRowCount, value);
}

void TiledRowsLayout::setTypicalItem(scene::display::DisplayObjectPtr value) {
    assignAndAnnounce(*this, _typicalItem, std::move(value));
}

// Has to run before tileSize() in a pass, because an item that still has pending changes could
// report an outdated width or height and so give every tile the wrong size.
void TiledRowsLayout::validateItems(const LayoutItems& items) {
    for (const auto& entry : items) {
        if (!isPlaced(entry)) continue;
        core::validateIfValidating(entry.get());
    }
}

void TiledRowsLayout::prepareTypicalItem() {
    if (!_typicalItem) return;
    // The reset comes before the validation, so that the item is measured from the configured
    // dimensions and not from a size left on it by an earlier pass.
    if (_resetTypicalItemDimensionsOnMeasure) {
        _typicalItem->setWidth(_typicalItemWidth);
        _typicalItem->setHeight(_typicalItemHeight);
    }
    core::validateIfValidating(_typicalItem.get());
}

// Takes the largest width and the largest height separately, so they may come from different
// items: 30x20 and 25x40 give a tile of 30x40. With square tiles the smaller side grows to match,
// giving 40x40.
void TiledRowsLayout::tileSize(const LayoutItems* items, double& tileWidth, double& tileHeight) {
    tileWidth = 0;
    tileHeight = 0;
    // A null list also selects the typical item, which is how typicalTileSize() asks for it.
    // Without a typical item the tile stays 0x0.
    if (_useVirtualLayout || !items) {
        if (_typicalItem) {
            tileWidth = _typicalItem->width();
            tileHeight = _typicalItem->height();
        }
    } else {
        for (const auto& entry : *items) {
            if (!isPlaced(entry)) continue;
            // A NaN size never wins.
            if (entry->width() > tileWidth) tileWidth = entry->width();
            if (entry->height() > tileHeight) tileHeight = entry->height();
        }
    }
    // Only the typical item can bring in a negative size, as the search over items starts from 0
    // and keeps larger values only.
    if (tileWidth < 0) tileWidth = 0;
    if (tileHeight < 0) tileHeight = 0;
    if (_useSquareTiles) {
        if (tileWidth > tileHeight)
            tileHeight = tileWidth;
        else if (tileHeight > tileWidth)
            tileWidth = tileHeight;
    }
}

// Used by the queries that have no created items to measure. It is not a pure read: preparing the
// typical item may resize and validate it.
void TiledRowsLayout::typicalTileSize(double& tileWidth, double& tileHeight) {
    prepareTypicalItem();
    tileSize(nullptr, tileWidth, tileHeight); // no items: the typical item stands for every tile
}

// One gap is added to the width because a row of tiles has one gap fewer than it has tiles. With a
// width of 340, side paddings of 10, tiles of 100 and a gap of 10, (340 - 20 + 10) / 110 gives 3
// columns.
int64_t TiledRowsLayout::visibleColumns(double width, double tileWidth) const {
    int64_t columns =
        toInt32((width - mPadding.left - mPadding.right + _horizontalGap) / (tileWidth + _horizontalGap));
    // At least one column is kept even if the tile is wider than the space, since callers divide
    // by this number. A requested count can lower the result but not raise it.
    if (columns < 1)
        columns = 1;
    else if (_requestedColumnCount > 0 && _requestedColumnCount < columns)
        columns = _requestedColumnCount;
    return columns;
}

namespace {

// The columns and rows of a page and the space they have, from the bounds.
Grid gridFor(const TiledRowsLayout& layout, const ViewPortBounds& bounds, int64_t entryCount,
             double tileWidth, double tileHeight) {
    Grid grid;
    const double hGap = layout.horizontalGap(), vGap = layout.verticalGap();
    // An explicit width wins over a maximum, and a maximum counts only when finite. The quotient
    // adds one gap for the same reason as in visibleColumns().
    if (!std::isnan(bounds.explicitWidth)) {
        grid.availableWidth = bounds.explicitWidth;
        grid.columns = toInt32((bounds.explicitWidth - layout.paddingLeft() - layout.paddingRight() + hGap) /
                               (tileWidth + hGap));
    } else if (bounds.maxWidth < INF) {
        grid.availableWidth = bounds.maxWidth;
        grid.columns = toInt32((bounds.maxWidth - layout.paddingLeft() - layout.paddingRight() + hGap) /
                               (tileWidth + hGap));
    } else {
        // With no width limit everything fits in one row, so there is one column for each entry.
        grid.columns = entryCount;
    }
    if (grid.columns < 1) {
        grid.columns = 1;
    } else if (layout.requestedColumnCount() > 0) {
        // Nothing limits the width here, so the requested count is taken as it is, even above the
        // number of entries: 2 entries with 4 requested give 4 columns. Filling in availableWidth
        // also makes later isnan tests treat the width as limited.
        if (std::isnan(grid.availableWidth)) {
            grid.columns = layout.requestedColumnCount();
            // The paddings are subtracted, as view ports pass no padding here.
            grid.availableWidth = layout.requestedColumnCount() * (tileWidth + hGap) - hGap -
                                  layout.paddingLeft() - layout.paddingRight();
        } else {
            // The space still rules: with room for 3 columns, a request for 5 gives 3 and a
            // request for 2 gives 2.
            grid.columns = std::min<int64_t>(layout.requestedColumnCount(), grid.columns);
        }
    }
    // Rows come after columns because the case without a height limit divides by the final column
    // count, which is at least 1 by now.
    if (!std::isnan(bounds.explicitHeight)) {
        grid.availableHeight = bounds.explicitHeight;
        grid.rows = toInt32((bounds.explicitHeight - layout.paddingTop() - layout.paddingBottom() + vGap) /
                            (tileHeight + vGap));
    } else if (bounds.maxHeight < INF) {
        grid.availableHeight = bounds.maxHeight;
        grid.rows = toInt32((bounds.maxHeight - layout.paddingTop() - layout.paddingBottom() + vGap) /
                            (tileHeight + vGap));
    } else {
        // The casts keep the division from dropping its fraction before ceil sees it: 7 entries in
        // 3 columns need 3 rows, where an integer division would give 2.
        grid.rows = toInt32(std::ceil(double(entryCount) / double(grid.columns)));
    }
    if (grid.rows < 1) {
        grid.rows = 1;
    } else if (layout.requestedRowCount() > 0) {
        // As with the columns, a request fixes the rows when the height is open. The page size
        // then follows from the request and not from the number of entries, so further entries
        // start new pages.
        if (std::isnan(grid.availableHeight)) {
            grid.rows = layout.requestedRowCount();
            grid.availableHeight = layout.requestedRowCount() * (tileHeight + vGap) - vGap -
                                   layout.paddingTop() - layout.paddingBottom();
        } else {
            grid.rows = std::min<int64_t>(layout.requestedRowCount(), grid.rows);
        }
    }
    return grid;
}

} // namespace

LayoutBoundsResultPtr TiledRowsLayout::layout(LayoutItems& items, const ViewPortBounds* viewPortBounds,
                                              LayoutBoundsResultPtr result) {
    // A result passed in is overwritten and returned, which lets a caller reuse one object over
    // many passes.
    if (!result) result = std::make_shared<LayoutBoundsResult>();
    // An empty list ends the pass before the typical item is touched, and all sizes are 0,
    // whatever minimum the bounds ask for.
    if (items.empty()) {
        *result = LayoutBoundsResult{0, 0, 0, 0, 0, 0};
        return result;
    }
    static const ViewPortBounds freshBounds;
    const ViewPortBounds& bounds = viewPortBounds ? *viewPortBounds : freshBounds;
    const double x = bounds.x, y = bounds.y;

    // Only virtual mode reads the tile size from the typical item, so only then must it be brought
    // up to date before tileSize().
    if (_useVirtualLayout) prepareTypicalItem();
    validateItems(items);
    // Must be empty at the start, because in virtual mode the page ranges count from the first
    // entry of this list.
    _discoveredItemsCache.clear();

    double tileWidth = 0, tileHeight = 0;
    tileSize(&items, tileWidth, tileHeight);
    // Null entries are counted too, since each of them takes up a tile.
    const int64_t entryCount = static_cast<int64_t>(items.size());
    const Grid grid = gridFor(*this, bounds, entryCount, tileWidth, tileHeight);
    const int64_t columns = grid.columns, rows = grid.rows;
    const double availableWidth = grid.availableWidth, availableHeight = grid.availableHeight;

    // Not const, unlike startY: horizontal paging moves it to the left edge of each new page, and
    // every row break returns to it.
    double startX = x + mPadding.left;
    const double startY = y + mPadding.top;
    double positionX = startX, positionY = startY;
    // Each column brings one gap and the last one is taken off again: 3 columns of 100 with a gap
    // of 10 and side paddings of 10 make 3 * 110 - 10 + 20 = 340.
    const double totalPageContentWidth =
        columns * (tileWidth + _horizontalGap) - _horizontalGap + mPadding.left + mPadding.right;
    // Without a limit the page is as wide as its content, which leaves no spare space for the
    // alignment to hand out.
    const double availablePageContentWidth =
        std::isnan(availableWidth) ? totalPageContentWidth : availableWidth;
    const double totalPageContentHeight =
        rows * (tileHeight + _verticalGap) - _verticalGap + mPadding.top + mPadding.bottom;
    const double availablePageContentHeight =
        std::isnan(availableHeight) ? totalPageContentHeight : availableHeight;
    const int64_t perPage = columns * rows;
    int64_t nextPageStartIndex = perPage;
    int64_t pageIndex = 0;
    int64_t n = 0;
    const bool paged = _paging != PAGING_NONE;

    // Finishes one page. The alignment adds an offset to the current positions, so each page must
    // pass through here once only, after all its items are placed.
    auto flushPage = [&](int64_t first, int64_t last) {
        // In virtual mode the range refers to the collected items of this page, otherwise to the
        // full list. The callers choose their indices to match.
        const LayoutItems& pageItems = _useVirtualLayout ? _discoveredItemsCache : items;
        applyHorizontalAlign(pageItems, first, last, totalPageContentWidth, availablePageContentWidth);
        applyVerticalAlign(pageItems, first, last, totalPageContentHeight, availablePageContentHeight);
        if (_manageVisibility)
            applyVisible(pageItems, first, last, x + bounds.scrollX, bounds.scrollX + availableWidth,
                         y + bounds.scrollY, bounds.scrollY + availableHeight);
        // Without this the next page would begin with the items of this one and shift them a
        // second time.
        _discoveredItemsCache.clear();
    };

    for (const auto& entry : items) {
        // Skipped before n is raised, so an excluded item leaves no hole in the grid. A null entry
        // goes on and uses its tile.
        if (entry && isExcludedFromLayout(*entry)) continue;
        // Starts a new row at every multiple of the column count. The test for n > 0 keeps the
        // first row from being pushed down by one tile.
        if (n > 0 && n % columns == 0) {
            positionX = startX;
            positionY += tileHeight + _verticalGap;
        }
        // Has to follow the row break. A page holds whole rows, so a page start is also a row
        // start, and the row step just added to positionY is replaced when paging is on. In the
        // reverse order the first row of a new page would sit one tile too low. Without paging
        // only the counters move on and the rows simply continue.
        if (n == nextPageStartIndex) {
            if (paged) {
                if (_useVirtualLayout)
                    flushPage(0, int64_t(_discoveredItemsCache.size()) - 1);
                else
                    flushPage(n - perPage, n - 1);
            }
            ++pageIndex;
            nextPageStartIndex += perPage;
            if (_paging == PAGING_HORIZONTAL) {
                // startX changes along with positionX, so the later rows of this page return to
                // the page's own left edge. With x at 0, a left padding of 10 and pages 300 wide,
                // the second page starts at 310.
                startX = positionX = x + mPadding.left + availableWidth * pageIndex;
                positionY = startY;
            } else if (_paging == PAGING_VERTICAL) {
                // Only the vertical position changes, as the row break has already put positionX
                // back to startX.
                positionY = startY + availableHeight * pageIndex;
            }
        }
        if (entry) {
            DisplayObject& item = *entry;
            // An item's x is where its pivot lies, so pivotX is added to put the left edge on the
            // tile: with a pivot of 5 and a tile at 110, x becomes 115.
            if (_tileHorizontalAlign == TILE_HORIZONTAL_ALIGN_JUSTIFY) {
                item.setX(item.pivotX() + positionX);
                item.setWidth(tileWidth);
            } else if (_tileHorizontalAlign == TILE_HORIZONTAL_ALIGN_LEFT) {
                item.setX(item.pivotX() + positionX);
            } else if (_tileHorizontalAlign == TILE_HORIZONTAL_ALIGN_RIGHT) {
                // Moves the item by the unused width: an item of 60 in a tile of 100 at 110 starts
                // at 150. In virtual mode an item may be wider than the typical tile, and then it
                // sticks out to the left.
                item.setX(item.pivotX() + positionX + tileWidth - item.width());
            } else {
                // Any other value centres the item: 60 in a tile of 100 leaves 40, so it moves by
                // 20. The half is rounded to keep the added offset whole.
                item.setX(item.pivotX() + positionX + roundHalfUp((tileWidth - item.width()) / 2));
            }
            // The same choice as for the width, made separately, so an item can be stretched in
            // one direction and merely aligned in the other.
            if (_tileVerticalAlign == TILE_VERTICAL_ALIGN_JUSTIFY) {
                item.setY(item.pivotY() + positionY);
                item.setHeight(tileHeight);
            } else if (_tileVerticalAlign == TILE_VERTICAL_ALIGN_TOP) {
                item.setY(item.pivotY() + positionY);
            } else if (_tileVerticalAlign == TILE_VERTICAL_ALIGN_BOTTOM) {
                item.setY(item.pivotY() + positionY + tileHeight - item.height());
            } else {
                item.setY(item.pivotY() + positionY + roundHalfUp((tileHeight - item.height()) / 2));
            }
            // Keeps the created items only, which spares the later alignment a walk over the empty
            // slots of a long virtual list.
            if (_useVirtualLayout) _discoveredItemsCache.push_back(entry);
        }
        // Runs for null entries as well, so that created items land on the tile that belongs to
        // their place in the list.
        ++n;
        positionX += tileWidth + _horizontalGap;
    }
    // The loop finishes a page only on meeting the first item of the next, so the last page is
    // still open here. With 10 items and 6 per page, the loop has handled 0 to 5,
    // nextPageStartIndex is 12, and this covers 6 to 9.
    if (paged) {
        if (_useVirtualLayout)
            flushPage(0, int64_t(_discoveredItemsCache.size()) - 1);
        else
            flushPage(nextPageStartIndex - perPage, entryCount - 1);
    }

    // Sideways pages count at full width even if the last one is partly filled: 10 entries with 6
    // per page and a width of 300 make 2 pages and 600.
    double totalWidth = totalPageContentWidth;
    if (!std::isnan(availableWidth) && _paging == PAGING_HORIZONTAL)
        totalWidth = std::ceil(double(entryCount) / double(perPage)) * availableWidth;
    // positionY is the top of the last row reached, so adding a tile and the bottom padding gives
    // the lower end. With paging and a known height that only describes the last page, so the
    // value is replaced below.
    double totalHeight = positionY + tileHeight + mPadding.bottom;
    if (!std::isnan(availableHeight)) {
        if (_paging == PAGING_HORIZONTAL)
            totalHeight = availableHeight;
        else if (_paging == PAGING_VERTICAL)
            totalHeight = std::ceil(double(entryCount) / double(perPage)) * availableHeight;
    }
    // The limited space, if there is any, becomes the view port; otherwise the content decides.
    // The minimum is applied last and so also raises an explicit size.
    double viewPortWidth = std::isnan(availableWidth) ? totalWidth : availableWidth;
    if (viewPortWidth < bounds.minWidth) viewPortWidth = bounds.minWidth;
    double viewPortHeight = std::isnan(availableHeight) ? totalHeight : availableHeight;
    if (viewPortHeight < bounds.minHeight) viewPortHeight = bounds.minHeight;

    // Without paging the whole grid is aligned as one block, which has to wait until the total
    // height and the view port are known. In virtual mode the collected items are still needed
    // here, so they are cleared only afterwards.
    if (!paged) {
        const LayoutItems& pageItems = _useVirtualLayout ? _discoveredItemsCache : items;
        const int64_t last = int64_t(pageItems.size()) - 1;
        applyHorizontalAlign(pageItems, 0, last, totalWidth, viewPortWidth);
        applyVerticalAlign(pageItems, 0, last, totalHeight, viewPortHeight);
        if (_manageVisibility)
            applyVisible(pageItems, 0, last, x + bounds.scrollX, bounds.scrollX + viewPortWidth,
                         y + bounds.scrollY, bounds.scrollY + viewPortHeight);
    }
    // Leaves no item pointers behind in the layout between passes.
    _discoveredItemsCache.clear();
    result->contentX = 0;
    result->contentY = 0;
    result->viewPortWidth = viewPortWidth;
    result->viewPortHeight = viewPortHeight;
    result->contentWidth = totalWidth;
    result->contentHeight = totalHeight;
    return result;
}

void TiledRowsLayout::applyHorizontalAlign(const LayoutItems& items, int64_t startIndex, int64_t endIndex,
                                           double totalItemWidth, double availableWidth) {
    // Content that fills or exceeds the space stays at the start edge; otherwise right or centre
    // alignment would push its beginning out of reach.
    if (totalItemWidth >= availableWidth) return;
    double offset = 0;
    // For content of 340 in a space of 400, right alignment moves the items by 60 and left by
    // nothing. Any other value centres them, here by 30.
    if (_horizontalAlign == HORIZONTAL_ALIGN_RIGHT)
        offset = availableWidth - totalItemWidth;
    else if (_horizontalAlign == HORIZONTAL_ALIGN_LEFT)
        return;
    else
        offset = roundHalfUp((availableWidth - totalItemWidth) / 2);
    if (offset == 0) return;
    // The range may reach past the list, so it is cut to the last valid index. An empty list gives
    // -1 and the loop does not run.
    endIndex = std::min<int64_t>(endIndex, int64_t(items.size()) - 1);
    for (int64_t i = std::max<int64_t>(0, startIndex); i <= endIndex; ++i) {
        const auto& entry = items[size_t(i)];
        // The offset is added to the present position, which already includes the pivot, so it
        // needs no correction here. A second call would move the item again.
        if (isPlaced(entry)) entry->setX(entry->x() + offset);
    }
}

void TiledRowsLayout::applyVerticalAlign(const LayoutItems& items, int64_t startIndex, int64_t endIndex,
                                         double totalItemHeight, double availableHeight) {
    if (totalItemHeight >= availableHeight) return;
    // Zero covers top and any unknown value, unlike the horizontal case, where an unknown value
    // centres. Content of 220 in 300 moves by 80 for bottom and by 40 for middle.
    double offset = 0;
    if (_verticalAlign == VERTICAL_ALIGN_BOTTOM)
        offset = availableHeight - totalItemHeight;
    else if (_verticalAlign == VERTICAL_ALIGN_MIDDLE)
        offset = roundHalfUp((availableHeight - totalItemHeight) / 2);
    if (offset == 0) return;
    endIndex = std::min<int64_t>(endIndex, int64_t(items.size()) - 1);
    for (int64_t i = std::max<int64_t>(0, startIndex); i <= endIndex; ++i) {
        const auto& entry = items[size_t(i)];
        if (isPlaced(entry)) entry->setY(entry->y() + offset);
    }
}

// Touching the start edge keeps an item visible; starting at the end edge hides it.
void TiledRowsLayout::applyVisible(const LayoutItems& items, int64_t startIndex, int64_t endIndex,
                                   double startX, double endX, double startY, double endY) {
    endIndex = std::min<int64_t>(endIndex, int64_t(items.size()) - 1);
    for (int64_t i = std::max<int64_t>(0, startIndex); i <= endIndex; ++i) {
        const auto& entry = items[size_t(i)];
        if (!isPlaced(entry)) continue;
        // Takes the pivot off again to get from the stored position back to the item's edge, the
        // reverse of what layout() does when placing.
        const double left = entry->x() - entry->pivotX();
        const double top = entry->y() - entry->pivotY();
        // With a range of 100 to 400 sideways, an item from 0 to 100 stays visible and one
        // starting at 400 does not. The flag is written both ways, so a visibility set elsewhere
        // is replaced on each pass.
        entry->setVisible(startX <= left + entry->width() && left < endX && startY <= top + entry->height() &&
                          top < endY);
    }
}

platform::geom::Point& TiledRowsLayout::measureViewPort(int32_t itemCount,
                                                        const ViewPortBounds* viewPortBounds,
                                                        platform::geom::Point& result) {
    // Outside virtual mode the tile size depends on the real items, which are not passed in here.
    if (!_useVirtualLayout)
        throw platform::lang::IllegalOperationError(
            "measureViewPort() may be called only if useVirtualLayout is true.");
    static const ViewPortBounds freshBounds;
    const ViewPortBounds& bounds = viewPortBounds ? *viewPortBounds : freshBounds;
    // With both sides fixed there is nothing to compute, and the typical item is left untouched.
    if (!std::isnan(bounds.explicitWidth) && !std::isnan(bounds.explicitHeight)) {
        result.x = bounds.explicitWidth;
        result.y = bounds.explicitHeight;
        return result;
    }
    double tileWidth = 0, tileHeight = 0;
    typicalTileSize(tileWidth, tileHeight);
    const Grid grid = gridFor(*this, bounds, itemCount, tileWidth, tileHeight);
    double totalWidth =
        grid.columns * (tileWidth + _horizontalGap) - _horizontalGap + mPadding.left + mPadding.right;
    const double startY = bounds.y + mPadding.top;
    const int64_t perPage = grid.columns * grid.rows;
    int64_t nextPageStart = perPage;
    int64_t pageIndex = 0;
    double positionY = startY;
    // Replays the row and page steps of layout() without items, so that positionY ends at the top
    // of the last row. For 0 items it stays at startY, and the height then includes one row of
    // tiles.
    for (int64_t i = 0; i < itemCount; ++i) {
        // Keeps the order used in layout(): the row step first, then the page start, which
        // replaces it when paging is on.
        if (i > 0 && i % grid.columns == 0) positionY += tileHeight + _verticalGap;
        if (i == nextPageStart) {
            ++pageIndex;
            nextPageStart += perPage;
            if (_paging == PAGING_HORIZONTAL)
                positionY = startY;
            else if (_paging == PAGING_VERTICAL)
                positionY = startY + grid.availableHeight * pageIndex;
        }
    }
    // Counts whole pages, as layout() does, so that the measured width matches the width of a real
    // pass.
    if (!std::isnan(grid.availableWidth) && _paging == PAGING_HORIZONTAL)
        totalWidth = std::ceil(double(itemCount) / double(perPage)) * grid.availableWidth;
    double totalHeight = positionY + tileHeight + mPadding.bottom;
    if (!std::isnan(grid.availableHeight)) {
        if (_paging == PAGING_HORIZONTAL)
            totalHeight = grid.availableHeight;
        else if (_paging == PAGING_VERTICAL)
            totalHeight = std::ceil(double(itemCount) / double(perPage)) * grid.availableHeight;
    }
    // The two sides are settled separately: a fixed one is returned as given, while the other
    // takes the measured size held between its minimum and maximum.
    result.x = std::isnan(bounds.explicitWidth) ? clampLoFirst(totalWidth, bounds.minWidth, bounds.maxWidth)
                                                : bounds.explicitWidth;
    result.y = std::isnan(bounds.explicitHeight)
                   ? clampLoFirst(totalHeight, bounds.minHeight, bounds.maxHeight)
                   : bounds.explicitHeight;
    return result;
}

std::vector<int32_t>& TiledRowsLayout::getVisibleIndicesAtScrollPosition(double scrollX, double scrollY,
                                                                         double width, double height,
                                                                         int32_t itemCount,
                                                                         std::vector<int32_t>& result) {
    // Cleared before the mode check, so the caller's list ends up empty even when this throws. The
    // indices found replace old content and are not added to it.
    result.clear();
    if (!_useVirtualLayout)
        throw platform::lang::IllegalOperationError(
            "getVisibleIndicesAtScrollPosition() may be called only if useVirtualLayout is true.");
    if (_paging == PAGING_HORIZONTAL)
        getVisibleIndicesAtScrollPositionWithHorizontalPaging(scrollX, scrollY, width, height, itemCount,
                                                              result);
    else if (_paging == PAGING_VERTICAL)
        getVisibleIndicesAtScrollPositionWithVerticalPaging(scrollX, scrollY, width, height, itemCount,
                                                            result);
    else
        getVisibleIndicesAtScrollPositionWithoutPaging(scrollX, scrollY, width, height, itemCount, result);
    return result;
}

namespace {

// The window [start, end) of `count` indices slid back to keep its size near the end.
void appendWindow(int64_t start, int64_t count, int64_t itemCount, std::vector<int32_t>& result) {
    // With 20 items and a count of 8, a start of 15 gives an end of 20 and moves the start back to
    // 12, so 12 to 19 are returned. With only 5 items the result is 0 to 4.
    if (start < 0) start = 0;
    const int64_t end = std::min(itemCount, start + count);
    start = std::max<int64_t>(0, end - count);
    for (int64_t i = start; i < end; ++i)
        result.push_back(static_cast<int32_t>(i));
}

} // namespace

void TiledRowsLayout::getVisibleIndicesAtScrollPositionWithoutPaging(double, double scrollY, double width,
                                                                     double height, int32_t itemCount,
                                                                     std::vector<int32_t>& result) {
    double tileWidth = 0, tileHeight = 0;
    typicalTileSize(tileWidth, tileHeight);
    // The column count has to match the one layout() reaches for the same width, or the indices
    // would belong to other rows than those on screen.
    const int64_t columns = visibleColumns(width, tileWidth);
    // One row more than fits is requested, because a scroll between two rows shows part of one at
    // the top and part of another at the bottom. A height of 320 with tiles of 100 and a gap of 10
    // gives 3 rows, so 4 are asked for.
    const int64_t rowsVisible = toInt32(std::ceil((height + _verticalGap) / (tileHeight + _verticalGap)));
    const int64_t count = columns * (rowsVisible + 1);
    const double totalRowHeight =
        std::ceil(double(itemCount) / double(columns)) * (tileHeight + _verticalGap) - _verticalGap;
    // Short content is moved down by the alignment, so the rows on screen have lower numbers than
    // the scroll position suggests. For 2 rows, 210 high, in a height of 500, 290 / 110 rounds up
    // to 3 rows for bottom, and half of it rounds up to 2 for middle.
    int64_t rowOffset = 0;
    if (totalRowHeight < height) {
        if (_verticalAlign == VERTICAL_ALIGN_BOTTOM)
            rowOffset = toInt32(std::ceil((height - totalRowHeight) / (tileHeight + _verticalGap)));
        else if (_verticalAlign == VERTICAL_ALIGN_MIDDLE)
            rowOffset = toInt32(std::ceil((height - totalRowHeight) / (tileHeight + _verticalGap) / 2));
    }
    // The gap is added so that a row counts as passed once its tile has left, not its gap. With no
    // padding, tiles of 100 and a gap of 10, row 1 ends at 210, and a scroll of 215 gives 225 /
    // 110, so row 2 comes first. A negative row is raised to the start by appendWindow().
    const int64_t firstRow =
        toInt32(std::floor((scrollY - mPadding.top + _verticalGap) / (tileHeight + _verticalGap)) -
                double(rowOffset));
    appendWindow(columns * firstRow, count, itemCount, result);
}

void TiledRowsLayout::getVisibleIndicesAtScrollPositionWithHorizontalPaging(double scrollX, double,
                                                                            double width, double height,
                                                                            int32_t itemCount,
                                                                            std::vector<int32_t>& result) {
    double tileWidth = 0, tileHeight = 0;
    typicalTileSize(tileWidth, tileHeight);
    const int64_t columns = visibleColumns(width, tileWidth);
    int64_t rows =
        toInt32((height - mPadding.top - mPadding.bottom + _verticalGap) / (tileHeight + _verticalGap));
    // Keeps the page size above zero, as it is used as a divisor further down.
    if (rows < 1) rows = 1;
    const int64_t perPage = columns * rows;
    // One extra column on each side of a page covers the tiles that are cut off while scrolling
    // between pages.
    const int64_t count = perPage + 2 * rows;
    const int64_t shown = std::min<int64_t>(count, itemCount);
    // Picks the nearest page, so `partial` tells how far the scroll is before it (negative) or
    // past it (positive). With a width of 300, a scroll of 180 gives page 1 and -120.
    const int64_t pageIndex = toInt32(roundHalfUp(scrollX / width));
    const double partial = scrollX - double(pageIndex) * width;

    const double totalRowWidth = columns * (tileWidth + _horizontalGap) - _horizontalGap;
    // The empty strips that the alignment leaves beside the columns. They have to scroll by before
    // a column enters or leaves, so they are subtracted from the distance below.
    double leftSide = 0, rightSide = 0;
    if (totalRowWidth < width) {
        const double spare = width - mPadding.left - mPadding.right - totalRowWidth;
        if (_horizontalAlign == HORIZONTAL_ALIGN_RIGHT)
            leftSide = spare;
        else if (_horizontalAlign == HORIZONTAL_ALIGN_CENTER)
            leftSide = rightSide = roundHalfUp(spare / 2);
        else if (_horizontalAlign == HORIZONTAL_ALIGN_LEFT)
            rightSide = spare;
    }
    int64_t start = pageIndex * perPage;
    int64_t firstColumn = 0;
    // The end of the previous page is in view. `hidden` counts the columns that show there in
    // addition to its last one. With 3 columns, 2 rows, tiles of 90, a gap of 10, left alignment
    // and no padding, -120 gives floor(110 / 100) = 1, so the start is 6 - 6 + 3 - 1 - 1 = 1, the
    // second column of page 0.
    if (partial < 0) {
        const int64_t hidden = toInt32(
            std::floor(std::max(0.0, -partial - mPadding.right - rightSide) / (tileWidth + _horizontalGap)));
        start = start - perPage + columns - 1 - hidden;
        // firstColumn is the column of `start` within its page; the walk below needs both values
        // to agree.
        firstColumn = columns - 1 - hidden;
    } else if (partial > 0) {
        // Counts the columns of this page that have left on the left side. With the same tiles, a
        // partial of 120 skips one column, so page 1 starts at index 7 instead of 6.
        const int64_t skipped = toInt32(
            std::floor(std::max(0.0, partial - mPadding.left - leftSide) / (tileWidth + _horizontalGap)));
        start += skipped;
        firstColumn = skipped;
    }
    firstColumn %= columns;
    // A scroll before the first page gives a negative start, so the walk begins at the very first
    // tile.
    if (start < 0) {
        firstColumn = 0;
        start = 0;
    }
    // Near the end the last `shown` indices are returned in plain order, so the number of items
    // stays the same. With 14 items, a start of 7 and 10 to show, that is 4 to 13.
    if (itemCount <= start + shown) {
        for (int64_t i = itemCount - shown; i < itemCount; ++i)
            result.push_back(static_cast<int32_t>(i));
        return;
    }
    // Column by column from the top of the first visible column, into the next page.
    int64_t column = firstColumn;
    // The integer division rounds down to the first index of the page: 7 with 6 per page gives 6.
    int64_t pageStart = (start / perPage) * perPage;
    int64_t index = start;
    int64_t row = 0;
    // Goes down a column by adding the column count, then to the top of the next one. From index 1
    // with 3 columns and 2 rows the order is 1, 4, 2, 5, then 6, 9, 7, 10, 8, 11, so the result is
    // not ascending. The test on pageStart ends the loop when the pages run out first.
    while (int64_t(result.size()) < shown && pageStart < itemCount) {
        // A partly filled last page has tiles without an item; they are stepped over and do not
        // count towards `shown`.
        if (index < itemCount) result.push_back(static_cast<int32_t>(index));
        if (row + 1 == rows) {
            ++column;
            if (column == columns) {
                column = 0;
                pageStart += perPage;
            }
            index = pageStart + column;
            row = 0;
        } else {
            ++row;
            index += columns;
        }
    }
}

void TiledRowsLayout::getVisibleIndicesAtScrollPositionWithVerticalPaging(double, double scrollY,
                                                                          double width, double height,
                                                                          int32_t itemCount,
                                                                          std::vector<int32_t>& result) {
    double tileWidth = 0, tileHeight = 0;
    typicalTileSize(tileWidth, tileHeight);
    const int64_t columns = visibleColumns(width, tileWidth);
    int64_t rows =
        toInt32((height - mPadding.top - mPadding.bottom + _verticalGap) / (tileHeight + _verticalGap));
    if (rows < 1) rows = 1;
    const int64_t perPage = columns * rows;
    // One extra row above and below the page. Pages stacked downwards keep the index order of
    // their rows, so a plain run of indices is enough and no walk by columns is needed.
    const int64_t count = perPage + 2 * columns;
    const int64_t pageIndex = toInt32(roundHalfUp(scrollY / height));
    const double partial = scrollY - double(pageIndex) * height;

    const double totalColumnHeight = rows * (tileHeight + _verticalGap) - _verticalGap;
    double topSide = 0, bottomSide = 0;
    if (totalColumnHeight < height) {
        const double spare = height - mPadding.top - mPadding.bottom - totalColumnHeight;
        if (_verticalAlign == VERTICAL_ALIGN_BOTTOM)
            topSide = spare;
        else if (_verticalAlign == VERTICAL_ALIGN_MIDDLE)
            topSide = bottomSide = roundHalfUp(spare / 2);
        else if (_verticalAlign == VERTICAL_ALIGN_TOP)
            bottomSide = spare;
    }
    // The same scheme as for sideways pages, in whole rows. With a height of 200, 3 columns, 2
    // rows of 90, a gap of 10, top alignment and no padding, a scroll of 180 gives page 1 and -20.
    // floor(10 / 100) is 0, so the start goes back one row from 6 to 3.
    int64_t start = perPage * pageIndex;
    if (partial < 0) {
        const int64_t hidden = toInt32(
            std::floor(std::max(0.0, -partial - mPadding.bottom - bottomSide) / (tileHeight + _verticalGap)));
        start -= columns * (hidden + 1);
    } else if (partial > 0) {
        const int64_t skipped = toInt32(
            std::floor(std::max(0.0, partial - mPadding.top - topSide) / (tileHeight + _verticalGap)));
        start += columns * skipped;
    }
    appendWindow(start, count, itemCount, result);
}

platform::geom::Point& TiledRowsLayout::getScrollPositionForIndex(int32_t index, const LayoutItems& items,
                                                                  double, double, double width, double height,
                                                                  platform::geom::Point& result) {
    double tileWidth = 0, tileHeight = 0;
    // The item list is used for nothing but the tile size, and in virtual mode it is not read at
    // all.
    if (_useVirtualLayout) {
        typicalTileSize(tileWidth, tileHeight);
    } else {
        tileSize(&items, tileWidth, tileHeight);
    }
    const int64_t columns = visibleColumns(width, tileWidth);
    if (_paging == PAGING_NONE) {
        // Aims to put the row in the middle of the view port. For index 7 with 3 columns, a top
        // padding of 10, tiles of 100, a gap of 10 and a height of 300, y is 10 + 2 * 110 - 100 =
        // 130. For the first rows it can be negative, as nothing is limited here.
        result.x = 0;
        result.y = mPadding.top + toInt32(double(index) / double(columns)) * (tileHeight + _verticalGap) -
                   roundHalfUp((height - tileHeight) / 2);
        return result;
    }
    const int64_t rows =
        toInt32((height - mPadding.top - mPadding.bottom + _verticalGap) / (tileHeight + _verticalGap));
    // The row count may be 0 when the height is less than one tile, so it is raised to 1 to avoid
    // dividing by zero.
    const int64_t pageIndex = toInt32(double(index) / double(columns * std::max<int64_t>(1, rows)));
    // With paging the target is the start of the page holding the index, not the item itself:
    // index 13 with 6 per page lies on page 2, which is 600 for a width of 300.
    if (_paging == PAGING_HORIZONTAL) {
        result.x = double(pageIndex) * width;
        result.y = 0;
    } else {
        result.x = 0;
        result.y = double(pageIndex) * height;
    }
    return result;
}

} // namespace ui::layout

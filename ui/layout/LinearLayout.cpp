/*
 * Lines items up one after another along a main axis and aligns or stretches them on the other;
 * mVertical decides which physical axis is which. A layout pass sizes the typical item, validates
 * the created items, shares out percent or distributed sizes, places the items, then aligns them
 * and reports the bounds. With virtual layout, uncreated items are stood in for by the typical
 * item's size or by a size remembered in _sizeCache. layout() and getScrollPositionForIndex() fill
 * that cache, while measureViewPort() and getVisibleIndicesAtScrollPosition() read it, so their
 * answers grow more exact as items are measured. _discoveredItemsCache is scratch space that is
 * emptied between uses.
 */
#include "ui/layout/LinearLayout.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Vector.h"
#include "scene/events/Event.h"
#include "ui/core/IUIControl.h"
#include "ui/layout/HorizontalLayoutData.h"
#include "ui/layout/ILayoutDisplayObject.h"
#include "ui/layout/LayoutMath.h"
#include "ui/layout/VerticalLayoutData.h"
#include "ui/layout/assignAndAnnounce.h"

#include <cmath>
#include <string>

namespace ui::layout {

using scene::display::DisplayObject;

namespace {} // namespace

// The function-local static is built on the first call, so the class info exists whenever
// registerClass() or other code asks for it, whatever the start-up order.
platform::lang::ClassInfo& LinearLayout::staticClassInfo() {
    static platform::lang::ClassInfo info("ui.layout::LinearLayout",
                                          &scene::events::EventDispatcher::staticClassInfo());
    return info;
}

// The two align properties are wired by hand because their setters take a string_view rather than
// a value type. requiresLayoutOnScroll is given a getter alone, which leaves it without a setter
// here.
void LinearLayout::registerClass() {
    using L = LinearLayout;
    staticClassInfo()
        .property<L>("gap", &L::gap, &L::setGap)
        .property<L>("firstGap", &L::firstGap, &L::setFirstGap)
        .property<L>("lastGap", &L::lastGap, &L::setLastGap)
        .property<L>("padding", &L::padding, &L::setPadding)
        .property<L>("paddingTop", &L::paddingTop, &L::setPaddingTop)
        .property<L>("paddingRight", &L::paddingRight, &L::setPaddingRight)
        .property<L>("paddingBottom", &L::paddingBottom, &L::setPaddingBottom)
        .property<L>("paddingLeft", &L::paddingLeft, &L::setPaddingLeft)
        .addProperty(
            "verticalAlign",
            [](const platform::lang::NativeObject& o) { return static_cast<const L&>(o).verticalAlign(); },
            [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                // The text made by toString() lives until this statement ends, so the view handed
                // to the setter is valid during the call but must not be kept beyond it.
                static_cast<L&>(o).setVerticalAlign(v.toString());
            })
        .addProperty(
            "horizontalAlign",
            [](const platform::lang::NativeObject& o) { return static_cast<const L&>(o).horizontalAlign(); },
            [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                static_cast<L&>(o).setHorizontalAlign(v.toString());
            })
        .property<L>("useVirtualLayout", &L::useVirtualLayout, &L::setUseVirtualLayout)
        .property<L>("hasVariableItemDimensions", &L::hasVariableItemDimensions,
                     &L::setHasVariableItemDimensions)
        .property<L>("manageVisibility", &L::manageVisibility, &L::setManageVisibility)
        .property<L>("beforeVirtualizedItemCount", &L::beforeVirtualizedItemCount,
                     &L::setBeforeVirtualizedItemCount)
        .property<L>("afterVirtualizedItemCount", &L::afterVirtualizedItemCount,
                     &L::setAfterVirtualizedItemCount)
        .property<L>("typicalItem", &L::typicalItem, &L::setTypicalItem)
        .property<L>("resetTypicalItemDimensionsOnMeasure", &L::resetTypicalItemDimensionsOnMeasure,
                     &L::setResetTypicalItemDimensionsOnMeasure)
        .property<L>("typicalItemWidth", &L::typicalItemWidth, &L::setTypicalItemWidth)
        .property<L>("typicalItemHeight", &L::typicalItemHeight, &L::setTypicalItemHeight)
        .property<L>("requiresLayoutOnScroll", &L::requiresLayoutOnScroll);
}

// Also called in the middle of layout() and getScrollPositionForIndex() when a measured size
// differs from the remembered one, so listeners can run while a pass is still under way.
void LinearLayout::changed() {
    dispatchEventWith(scene::events::Event::CHANGE);
}

void LinearLayout::setGap(double value) {
    assignAndAnnounce(*this, _gap, value);
}
// NaN switches this gap off and the plain gap is used instead; the same holds for the last gap.
// See gapAfter() for which item each one follows.
void LinearLayout::setFirstGap(double value) {
    assignAndAnnounce(*this, _firstGap, value);
}
void LinearLayout::setLastGap(double value) {
    assignAndAnnounce(*this, _lastGap, value);
}
void LinearLayout::setPaddingTop(double value) {
    assignAndAnnounce(*this, mPadding.top, value);
}
void LinearLayout::setPaddingRight(double value) {
    assignAndAnnounce(*this, mPadding.right, value);
}
void LinearLayout::setPaddingBottom(double value) {
    assignAndAnnounce(*this, mPadding.bottom, value);
}
void LinearLayout::setPaddingLeft(double value) {
    assignAndAnnounce(*this, mPadding.left, value);
}
void LinearLayout::setVerticalAlign(std::string_view value) {
    assignAndAnnounce(*this, _verticalAlign, value);
}
void LinearLayout::setHorizontalAlign(std::string_view value) {
    assignAndAnnounce(*this, _horizontalAlign, value);
}
void LinearLayout::setUseVirtualLayout(bool value) {
    assignAndAnnounce(*this, _useVirtualLayout, value);
}
void LinearLayout::setHasVariableItemDimensions(bool value) {
    assignAndAnnounce(*this, _hasVariableItemDimensions, value);
}
void LinearLayout::setDistribute(bool value) {
    assignAndAnnounce(*this, _distribute, value);
}
void LinearLayout::setManageVisibility(bool value) {
    assignAndAnnounce(*this, _manageVisibility, value);
}
// In a fixed-size virtual pass these counts stand for uncreated items of typical size. With
// variable sizes, layout() takes the space of uncreated items from null entries in the item vector
// instead.
void LinearLayout::setBeforeVirtualizedItemCount(int32_t value) {
    assignAndAnnounce(*this, _beforeVirtualizedItemCount, value);
}
void LinearLayout::setAfterVirtualizedItemCount(int32_t value) {
    assignAndAnnounce(*this, _afterVirtualizedItemCount, value);
}
void LinearLayout::setTypicalItem(scene::display::DisplayObjectPtr value) {
    assignAndAnnounce(*this, _typicalItem, std::move(value));
}
void LinearLayout::setResetTypicalItemDimensionsOnMeasure(bool value) {
    assignAndAnnounce(*this, _resetTypicalItemDimensionsOnMeasure, value);
}
// The two typical sizes reach the typical item in prepareTypicalItem() while the reset flag is on;
// a justified cross size takes precedence over the matching one.
void LinearLayout::setTypicalItemWidth(double value) {
    assignAndAnnounce(*this, _typicalItemWidth, value);
}
void LinearLayout::setTypicalItemHeight(double value) {
    assignAndAnnounce(*this, _typicalItemHeight, value);
}

// The helpers from here to maxAcross() turn main and cross axis into physical width and height, so
// the algorithms below are written once. In a vertical layout a 30 by 80 item has along 80 and
// across 30; in a horizontal one the two swap.
double LinearLayout::along(const DisplayObject& item) const {
    return mVertical ? item.height() : item.width();
}
double LinearLayout::across(const DisplayObject& item) const {
    return mVertical ? item.width() : item.height();
}
void LinearLayout::setAlong(DisplayObject& item, double value) const {
    if (mVertical)
        item.setHeight(value);
    else
        item.setWidth(value);
}
void LinearLayout::setAcross(DisplayObject& item, double value) const {
    if (mVertical)
        item.setWidth(value);
    else
        item.setHeight(value);
}
// An item's position refers to its pivot, so the leading edge is the position minus the pivot.
// Placing code adds the pivot to the wanted edge, and the visibility test takes it off again.
double LinearLayout::pivotAlong(const DisplayObject& item) const {
    return mVertical ? item.pivotY() : item.pivotX();
}
double LinearLayout::pivotAcross(const DisplayObject& item) const {
    return mVertical ? item.pivotX() : item.pivotY();
}
double LinearLayout::positionAlong(const DisplayObject& item) const {
    return mVertical ? item.y() : item.x();
}
void LinearLayout::setPositionAlong(DisplayObject& item, double value) const {
    if (mVertical)
        item.setY(value);
    else
        item.setX(value);
}
void LinearLayout::setPositionAcross(DisplayObject& item, double value) const {
    if (mVertical)
        item.setX(value);
    else
        item.setY(value);
}
double LinearLayout::minAlong(const core::IUIControl& c) const {
    return mVertical ? c.minHeight() : c.minWidth();
}
double LinearLayout::maxAlong(const core::IUIControl& c) const {
    return mVertical ? c.maxHeight() : c.maxWidth();
}
double LinearLayout::minAcross(const core::IUIControl& c) const {
    return mVertical ? c.minWidth() : c.minHeight();
}
double LinearLayout::maxAcross(const core::IUIControl& c) const {
    return mVertical ? c.maxWidth() : c.maxHeight();
}

// Fetches the percent sizes in axis terms. False means that the item has no usable percent data:
// it is no layout item, is left out of the layout, or carries data for the other direction. The
// outputs are written just when it returns true, and either may then still be NaN, so callers
// preset NaN and test the value they need.
bool LinearLayout::percents(const DisplayObject& item, double& alongPercent, double& acrossPercent) const {
    const auto* layoutItem = core::interfaceOf<const ILayoutDisplayObject>(&item);
    if (!layoutItem || !layoutItem->includeInLayout()) return false;
    const ILayoutData* data = layoutItem->layoutData().get();
    if (mVertical) {
        const auto* vertical = dynamic_cast<const VerticalLayoutData*>(data);
        if (!vertical) return false;
        alongPercent = vertical->percentHeight();
        acrossPercent = vertical->percentWidth();
    } else {
        const auto* horizontal = dynamic_cast<const HorizontalLayoutData*>(data);
        if (!horizontal) return false;
        alongPercent = horizontal->percentWidth();
        acrossPercent = horizontal->percentHeight();
    }
    return true;
}

// Without a typical item the size counts as 0, so uncreated items take up nothing but their gaps.
double LinearLayout::typicalAlong() const {
    return _typicalItem ? along(*_typicalItem) : 0;
}
double LinearLayout::typicalAcross() const {
    return _typicalItem ? across(*_typicalItem) : 0;
}

// Takes an index into the whole list, not into the created items. The first gap follows item 0 and
// the last gap follows the last item but one: with totalCount 5, index 3 gets it. The index > 0
// test means that a list of two never uses the last gap, which matches the "more than 2 items"
// tests in the length sums.
double LinearLayout::gapAfter(int64_t index, int64_t totalCount) const {
    if (!std::isnan(_firstGap) && index == 0) return _firstGap;
    if (!std::isnan(_lastGap) && index > 0 && index == totalCount - 2) return _lastGap;
    return _gap;
}

// NaN means "not measured yet", both for an empty slot and for an index outside the cache; callers
// then fall back to the typical size.
double LinearLayout::cachedSizeAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _sizeCache.size()) return NaN;
    return _sizeCache[static_cast<size_t>(index)];
}

// New slots between the old end and the index are filled with NaN, so they read as unmeasured and
// not as size 0. A negative index is ignored.
void LinearLayout::storeCached(int32_t index, double size) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= _sizeCache.size())
        _sizeCache.resize(static_cast<size_t>(index) + 1, NaN);
    _sizeCache[static_cast<size_t>(index)] = size;
}

// Both layouts write the physical width before the height.
void LinearLayout::prepareTypicalItem(double justifyAcross) {
    if (!_typicalItem) return;
    DisplayObject& item = *_typicalItem;
    // The cross size is NaN when the owner gave no explicit one, since NaN minus paddings stays
    // NaN. There is then nothing to stretch to, and the typical item falls back to the reset
    // sizes, if that flag is on.
    const bool justify = itemAlign() == "justify" && !std::isnan(justifyAcross);
    if (mVertical) {
        if (justify)
            item.setWidth(justifyAcross);
        else if (_resetTypicalItemDimensionsOnMeasure)
            item.setWidth(_typicalItemWidth);
        if (_resetTypicalItemDimensionsOnMeasure) item.setHeight(_typicalItemHeight);
    } else {
        if (_resetTypicalItemDimensionsOnMeasure) item.setWidth(_typicalItemWidth);
        if (justify)
            item.setHeight(justifyAcross);
        else if (_resetTypicalItemDimensionsOnMeasure)
            item.setHeight(_typicalItemHeight);
    }
    // Comes after the size writes because callers read the typical item's size straight
    // afterwards.
    core::validateIfValidating(&item);
}

// Gives the created items their stretched or distributed sizes and validates them before their
// sizes are read. layout() passes the whole explicit length as distributedAlong; the equal share
// is worked out later and set during placing.
void LinearLayout::validateItems(const LayoutItems& items, double justifyAcross, double distributedAlong) {
    const bool justify = itemAlign() == "justify" && !std::isnan(justifyAcross);
    for (const auto& entry : items) {
        if (!entry || isExcludedFromLayout(*entry)) continue;
        // A NaN size lets a control measure itself, but would wipe out the size
        // of a plain display object for good: those keep theirs.
        const bool distribute =
            _distribute && (!std::isnan(distributedAlong) ||
                            core::interfaceOf<const core::IUIControl>(entry.get()) != nullptr);
        // The branches differ in order alone: in both, the physical width is written before the
        // height.
        if (mVertical) {
            if (justify) setAcross(*entry, justifyAcross);
            if (distribute) setAlong(*entry, distributedAlong);
        } else {
            if (distribute) setAlong(*entry, distributedAlong);
            if (justify) setAcross(*entry, justifyAcross);
        }
        core::validateIfValidating(entry.get());
    }
}

// Sizes the items that have a main-axis percentage from the space left by the other items, gaps
// and paddings. The other items must already be validated, as their current sizes are summed here.
// Example with length 300, gap 10, a fixed item of 90 and two items at 50%: 300 - 110 leaves 190,
// so each gets 95.
void LinearLayout::applyPercentSizes(const LayoutItems& items, double explicitAlong, double minimumAlong,
                                     double maximumAlong) {
    // Here the scratch list collects the percent items. Clearing it first also drops whatever a
    // pass that ended in an exception left behind.
    _discoveredItemsCache.clear();
    double fixedTotal = 0;
    double minimumTotal = 0;
    double percentTotal = 0;
    for (const auto& entry : items) {
        if (!entry) throw platform::lang::nullObjectError();
        if (isExcludedFromLayout(*entry)) continue;
        double alongPercent = NaN, acrossPercent = NaN;
        if (percents(*entry, alongPercent, acrossPercent) && !std::isnan(alongPercent)) {
            if (const auto* control = core::interfaceOf<const core::IUIControl>(entry.get()))
                minimumTotal += minAlong(*control);
            percentTotal += alongPercent;
            _discoveredItemsCache.push_back(entry);
        } else {
            fixedTotal += along(*entry);
        }
    }
    const double count = static_cast<double>(items.size());
    fixedTotal += _gap * (count - 1);
    // The plain gap was counted for each space above, so the difference is added. These size tests
    // match gapAfter(): a first gap needs two items, a last gap three.
    if (!std::isnan(_firstGap) && items.size() > 1) fixedTotal += _firstGap - _gap;
    if (!std::isnan(_lastGap) && items.size() > 2) fixedTotal += _lastGap - _gap;
    fixedTotal += padStart() + padEnd();
    // Percentages below 100 in total are taken literally, so a lone 50% item gets half of the
    // space. Above 100 they become weights: two items at 100% get half each.
    if (percentTotal < 100) percentTotal = 100;

    // Without an explicit length the percent items get their summed minimums, moved into the
    // allowed range. With a fixed total of 110 and minimums of 60 the length is 170 and 60
    // remains; a lower bound of 200 would leave 90.
    double remaining = explicitAlong;
    if (std::isnan(remaining))
        remaining = clampLoFirst(fixedTotal + minimumTotal, minimumAlong, maximumAlong);
    remaining -= fixedTotal;
    if (remaining < 0) remaining = 0;

    // An item held to its minimum or maximum leaves the share; the others are
    // sized again from what is left until no item is held.
    bool again = true;
    while (again) {
        again = false;
        // Computed once per round, so an item held in this round changes the share from the next
        // round on. In the example above, if the first percent item has a maximum of 40, 150
        // remains for 50%, and round two gives the other item 150. Each repeat removes at least
        // one item, so the loop ends.
        const double perPercent = remaining / percentTotal;
        for (auto& entry : _discoveredItemsCache) {
            // A null entry is an item already held at its limit in an earlier round; its size is
            // final.
            if (!entry) continue;
            double alongPercent = NaN, acrossPercent = NaN;
            // The result needs no test, since items enter the list after passing the same check.
            percents(*entry, alongPercent, acrossPercent);
            double size = perPercent * alongPercent;
            if (const auto* control = core::interfaceOf<const core::IUIControl>(entry.get())) {
                bool held = false;
                if (size < minAlong(*control)) {
                    size = minAlong(*control);
                    held = true;
                } else if (size > maxAlong(*control)) {
                    size = maxAlong(*control);
                    held = true;
                }
                if (held) {
                    remaining -= size;
                    percentTotal -= alongPercent;
                    setAlong(*entry, size);
                    entry = nullptr;
                    again = true;
                    continue;
                }
            }
            setAlong(*entry, size);
        }
    }
    _discoveredItemsCache.clear();
}

// Returns the one main-axis size that items share. With an explicit length it divides what
// paddings and gaps leave. Otherwise the largest item sets the size, unless the resulting length
// breaks the bounds. Three items, largest 50, gap 10 and no padding need 170: a maximum of 140
// gives (140 - 20) / 3 = 40, a minimum of 200 gives 60.
double LinearLayout::calculateDistributedSize(const LayoutItems& items, double explicitAlong,
                                              double minimumAlong, double maximumAlong) {
    const double count = static_cast<double>(items.size());
    double share = explicitAlong;
    if (std::isnan(explicitAlong)) {
        double largest = 0;
        for (const auto& entry : items) {
            // This search needs created items, so a null entry throws here even in a virtual pass.
            if (!entry) throw platform::lang::nullObjectError();
            const double size = along(*entry);
            if (size > largest) largest = size;
        }
        const double natural = count * largest + padStart() + padEnd() + _gap * (count - 1);
        if (maximumAlong < natural)
            share = maximumAlong;
        else if (minimumAlong > natural)
            share = minimumAlong;
        else
            return largest;
    }
    share -= padStart() + padEnd() + _gap * (count - 1);
    // The plain gap was taken off for each space, so a special gap corrects the share by the
    // difference: first gap 20 with gap 10 lowers it by 10.
    if (items.size() > 1 && !std::isnan(_firstGap)) share += _gap - _firstGap;
    if (items.size() > 2 && !std::isnan(_lastGap)) share += _gap - _lastGap;
    return share / count;
}

// Runs the whole pass and returns the given result, or a new one if it is null. Null items are
// accepted in virtual passes, where they mark uncreated items; otherwise they throw.
LayoutBoundsResultPtr LinearLayout::layout(LayoutItems& items, const ViewPortBounds* viewPortBounds,
                                           LayoutBoundsResultPtr result) {
    static const ViewPortBounds freshBounds;
    const ViewPortBounds& bounds = viewPortBounds ? *viewPortBounds : freshBounds;
    const double originAlong = mVertical ? bounds.y : bounds.x;
    const double originAcross = mVertical ? bounds.x : bounds.y;
    const double scrollAlong = mVertical ? bounds.scrollY : bounds.scrollX;
    const double explicitAlong = mVertical ? bounds.explicitHeight : bounds.explicitWidth;
    const double explicitAcross = mVertical ? bounds.explicitWidth : bounds.explicitHeight;
    const double minimumAlong = mVertical ? bounds.minHeight : bounds.minWidth;
    const double minimumAcross = mVertical ? bounds.minWidth : bounds.minHeight;
    const double maximumAlong = mVertical ? bounds.maxHeight : bounds.maxWidth;
    const double maximumAcross = mVertical ? bounds.maxWidth : bounds.maxHeight;
    const double padsAcross = padAcrossStart() + padAcrossEnd();
    const bool justify = itemAlign() == "justify";

    const bool virtualPass = _useVirtualLayout;
    double typAlong = NaN, typAcross = NaN;
    if (virtualPass) {
        // Must come before the two reads below, which take the typical item's size after it has
        // been reset and validated.
        prepareTypicalItem(explicitAcross - padsAcross);
        typAlong = typicalAlong();
        typAcross = typicalAcross();
    }
    // Validation is skipped when no measured size matters: in a fixed-size virtual pass with
    // justify and a known cross size, the typical item gives the length and the bounds give the
    // cross size.
    if (!virtualPass || _hasVariableItemDimensions || _distribute || !justify || std::isnan(explicitAcross))
        validateItems(items, explicitAcross - padsAcross, explicitAlong);
    // Runs after validation because it sums the real sizes of the items without a percentage. It
    // needs all items created, hence not in a virtual pass.
    if (!virtualPass) applyPercentSizes(items, explicitAlong, minimumAlong, maximumAlong);
    const double distributed =
        _distribute ? calculateDistributedSize(items, explicitAlong, minimumAlong, maximumAlong) : NaN;

    _discoveredItemsCache.clear();
    double position = originAlong + padStart();
    // A virtual pass starts from the typical item's cross size, so the content does not become
    // narrower than the typical item while just smaller items are created.
    double largestAcross = virtualPass ? typAcross : 0;
    const bool fixedVirtual = virtualPass && !_hasVariableItemDimensions;
    const bool variableVirtual = virtualPass && _hasVariableItemDimensions;
    const int64_t itemCount = static_cast<int64_t>(items.size());
    int64_t totalCount = itemCount;
    if (fixedVirtual) {
        totalCount += int64_t(_beforeVirtualizedItemCount) + _afterVirtualizedItemCount;
        // Jumps over the leading uncreated items. With 10 of them, typical size 50 and gap 5 this
        // adds 550; a first gap of 8 then adds 3 more, because item 0 is among those skipped.
        position += _beforeVirtualizedItemCount * (typAlong + _gap);
        if (!std::isnan(_firstGap) && _beforeVirtualizedItemCount > 0) position += _firstGap - _gap;
    }
    // Only the vertical layout leaves the leading uncreated items out of the
    // index of a pass that is not fixed-size virtual.
    const int64_t indexOffset = (!mVertical || fixedVirtual) ? _beforeVirtualizedItemCount : 0;

    for (int64_t i = 0; i < itemCount; ++i) {
        DisplayObject* item = items[static_cast<size_t>(i)].get();
        const int64_t index = i + indexOffset;
        const double gapAfterItem = gapAfter(index, totalCount);
        const double remembered = variableVirtual ? cachedSizeAt(static_cast<int32_t>(index)) : NaN;
        if (!item) {
            if (!virtualPass) throw platform::lang::nullObjectError();
            // An uncreated item still takes up space: its remembered size if there is one,
            // otherwise the typical size.
            const double size = variableVirtual && !std::isnan(remembered) ? remembered : typAlong;
            position += size + gapAfterItem;
            continue;
        }
        // An excluded item is passed over before the position moves, so it takes neither size nor
        // gap.
        if (isExcludedFromLayout(*item)) continue;
        setPositionAlong(*item, pivotAlong(*item) + position);
        double itemAlong = 0, itemAcross = 0;
        auto sizeAlong = [&] {
            if (!std::isnan(distributed)) {
                setAlong(*item, distributed);
                itemAlong = distributed;
            } else {
                itemAlong = along(*item);
            }
        };
        // Both branches deal with the physical width before the height. In the horizontal one
        // sizeAlong() may write the width, so the height is read after that write.
        if (mVertical) {
            itemAcross = across(*item);
            sizeAlong();
        } else {
            sizeAlong();
            itemAcross = across(*item);
        }
        if (variableVirtual) {
            // An unmeasured slot is NaN, which differs from any number, so a first measurement is
            // stored and announced as well. The store comes before the event, so a pass started by
            // a listener finds the new size and does not announce it again.
            if (itemAlong != remembered) {
                storeCached(static_cast<int32_t>(index), itemAlong);
                changed(); // NOTE: listeners may change this layout's settings.
            }
        } else if (fixedVirtual && typAlong >= 0) {
            // Forces the typical size on created items, so that their positions agree with those
            // computed by multiplication for uncreated ones.
            setAlong(*item, typAlong);
            itemAlong = typAlong;
        }
        if (itemAcross > largestAcross) largestAcross = itemAcross;
        position += itemAlong + gapAfterItem;
        // Later loops then visit the placed items alone and not the null entries.
        if (virtualPass) _discoveredItemsCache.push_back(items[static_cast<size_t>(i)]);
    }
    if (fixedVirtual) {
        position += _afterVirtualizedItemCount * (typAlong + _gap);
        if (!std::isnan(_lastGap) && _afterVirtualizedItemCount > 0) position += _lastGap - _gap;
    }

    const LayoutItems& finish = virtualPass ? _discoveredItemsCache : items;
    const double totalAcross = largestAcross + padsAcross;
    // An explicit size is used as it is; otherwise the content size is moved into the bounds,
    // where the minimum wins over a smaller maximum.
    const double availableAcross =
        std::isnan(explicitAcross) ? clampLoFirst(totalAcross, minimumAcross, maximumAcross) : explicitAcross;
    // The loop adds a gap after the last item too, so one comes off here. Three items of 50 with
    // gap 10 reach 180, which makes a length of 170.
    const double totalAlong = position - _gap + padEnd() - originAlong;
    const double availableAlong =
        std::isnan(explicitAlong) ? clampLoFirst(totalAlong, minimumAlong, maximumAlong) : explicitAlong;

    // Moves the items as a block when they do not fill the view port. With 300 available and 171
    // used, bottom or right shifts by 129, and middle or center by 64.5 rounded up to 65. Longer
    // content stays at the start.
    if (totalAlong < availableAlong) {
        const std::string& align = lineAlign();
        double offset = 0;
        if (align == (mVertical ? "bottom" : "right"))
            offset = availableAlong - totalAlong;
        else if (align == (mVertical ? "middle" : "center"))
            offset = roundHalfUp((availableAlong - totalAlong) / 2);
        if (offset != 0) {
            for (const auto& entry : finish) {
                if (!entry || isExcludedFromLayout(*entry)) continue;
                setPositionAlong(*entry, positionAlong(*entry) + offset);
            }
        }
    }

    const std::string& align = itemAlign();
    const double innerAcross = availableAcross - padsAcross;
    for (const auto& entry : finish) {
        if (!entry || isExcludedFromLayout(*entry)) continue;
        DisplayObject& item = *entry;
        if (justify) {
            setPositionAcross(item, pivotAcross(item) + originAcross + padAcrossStart());
            setAcross(item, innerAcross);
        } else {
            double alongPercent = NaN, acrossPercent = NaN;
            if (percents(item, alongPercent, acrossPercent) && !std::isnan(acrossPercent)) {
                // The percentage is limited to 0 to 100 first and the control's own limits apply
                // after it, so a minimum can exceed the inner size. Half of 200 is 100, but a
                // minimum of 120 gives 120.
                acrossPercent = clampLoFirst(acrossPercent, 0, 100);
                double size = acrossPercent * innerAcross / 100;
                if (const auto* control = core::interfaceOf<const core::IUIControl>(&item)) {
                    if (size < minAcross(*control))
                        size = minAcross(*control);
                    else if (size > maxAcross(*control))
                        size = maxAcross(*control);
                }
                setAcross(item, size);
            }
            // Worked out after the percent size was written, because the aligned places depend on
            // the final cross size. An item of 55 centered in 200 is moved by 72.5, rounded up to
            // 73.
            double place = pivotAcross(item) + originAcross + padAcrossStart();
            if (align == (mVertical ? "right" : "bottom"))
                place = pivotAcross(item) + originAcross + availableAcross - padAcrossEnd() - across(item);
            else if (align == (mVertical ? "center" : "middle"))
                place += roundHalfUp((innerAcross - across(item)) / 2);
            setPositionAcross(item, place);
        }
        if (manageVisibility()) {
            // The far edge leaves out the bounds' origin, as owners pass 0 there.
            const double start = positionAlong(item) - pivotAlong(item);
            const double end = start + along(item);
            // Items that end exactly at the scroll position stay visible, while those that start
            // at the far edge do not. With origin 0, scroll 100 and 200 available, an item from 0
            // to 100 is shown and one starting at 300 is hidden.
            item.setVisible(end >= originAlong + scrollAlong && start < scrollAlong + availableAlong);
        }
    }
    // Drops the shared pointers, so the layout does not keep items alive between passes.
    _discoveredItemsCache.clear();

    if (!result) result = std::make_shared<LayoutBoundsResult>();
    // Justified items were stretched to the available size, so that is the content size too;
    // otherwise it is the largest item plus paddings.
    const double contentAcross = justify ? availableAcross : totalAcross;
    if (mVertical) {
        result->contentHeight = totalAlong;
        result->contentWidth = contentAcross;
        result->viewPortHeight = availableAlong;
        result->viewPortWidth = availableAcross;
    } else {
        result->contentWidth = totalAlong;
        result->contentHeight = contentAcross;
        result->viewPortWidth = availableAlong;
        result->viewPortHeight = availableAcross;
    }
    return result;
}

// Estimates the view port from the item count, the typical item and remembered sizes, without
// needing the items themselves.
platform::geom::Point& LinearLayout::measureViewPort(int32_t itemCount, const ViewPortBounds* viewPortBounds,
                                                     platform::geom::Point& result) {
    if (!_useVirtualLayout)
        throw platform::lang::IllegalOperationError(
            "measureViewPort() may be called only if useVirtualLayout is true.");
    static const ViewPortBounds freshBounds;
    const ViewPortBounds& bounds = viewPortBounds ? *viewPortBounds : freshBounds;
    // With both sizes given there is nothing to estimate, and the typical item is left untouched.
    if (!std::isnan(bounds.explicitWidth) && !std::isnan(bounds.explicitHeight)) {
        result.x = bounds.explicitWidth;
        result.y = bounds.explicitHeight;
        return result;
    }
    const double explicitAlong = mVertical ? bounds.explicitHeight : bounds.explicitWidth;
    const double explicitAcross = mVertical ? bounds.explicitWidth : bounds.explicitHeight;
    prepareTypicalItem(explicitAcross - padAcrossStart() - padAcrossEnd());
    const double typAlong = typicalAlong();
    const double typAcross = typicalAcross();

    double length = 0;
    if (_distribute || !_hasVariableItemDimensions) {
        // Equal items need no walk through the cache: 10 items of 50 with gap 5 give 550, and 545
        // once the trailing gap is taken off below.
        length = itemCount * (typAlong + _gap);
    } else {
        for (int32_t i = 0; i < itemCount; ++i) {
            const double remembered = cachedSizeAt(i);
            length += (std::isnan(remembered) ? typAlong : remembered) + _gap;
        }
    }
    length -= _gap;
    if (!std::isnan(_firstGap) && itemCount > 1) length += _firstGap - _gap;
    if (!std::isnan(_lastGap) && itemCount > 2) length += _lastGap - _gap;

    const double resultAlong =
        std::isnan(explicitAlong)
            ? clampLoFirst(length + padStart() + padEnd(), mVertical ? bounds.minHeight : bounds.minWidth,
                           mVertical ? bounds.maxHeight : bounds.maxWidth)
            : explicitAlong;
    const double resultAcross = std::isnan(explicitAcross)
                                    ? clampLoFirst(typAcross + padAcrossStart() + padAcrossEnd(),
                                                   mVertical ? bounds.minWidth : bounds.minHeight,
                                                   mVertical ? bounds.maxWidth : bounds.maxHeight)
                                    : explicitAcross;
    result.x = mVertical ? resultAcross : resultAlong;
    result.y = mVertical ? resultAlong : resultAcross;
    return result;
}

// Answers which items the owner should create for a scroll position, as ascending indices.
// Variable sizes need a walk from the first item; fixed sizes are computed directly.
std::vector<int32_t>& LinearLayout::getVisibleIndicesAtScrollPosition(double scrollX, double scrollY,
                                                                      double width, double height,
                                                                      int32_t itemCount,
                                                                      std::vector<int32_t>& result) {
    result.clear();
    if (!_useVirtualLayout)
        throw platform::lang::IllegalOperationError(
            "getVisibleIndicesAtScrollPosition() may be called only if useVirtualLayout is true.");
    const double scroll = mVertical ? scrollY : scrollX;
    const double size = mVertical ? height : width;
    prepareTypicalItem((mVertical ? width : height) - padAcrossStart() - padAcrossEnd());
    const double typAlong = typicalAlong();
    // Counts how many typical items fill the view, rounded up: 300 / (50 + 10) gives 5. If typical
    // size and gap are both 0, the division gives infinity or NaN, which toInt32() turns into 0.
    const int64_t visibleCount = toInt32(std::ceil(size / (typAlong + _gap)));

    if (_hasVariableItemDimensions) {
        double position = padStart();
        for (int32_t j = 0; j < itemCount; ++j) {
            const double remembered = cachedSizeAt(j);
            const double next =
                position + (std::isnan(remembered) ? typAlong : remembered) + gapAfter(j, itemCount);
            // Both tests are strict, so an item that merely touches an edge of the view is not
            // listed. The walk stops at the first item that reaches the far edge.
            if (next > scroll && position < scroll + size) result.push_back(j);
            if (next >= scroll + size) break;
            position = next;
        }
        // Large items can leave fewer than visibleCount indices, so the list is topped up, first
        // with those before the view. With 2 missing and 7 in front, 6 and then 5 are inserted at
        // the head, which keeps the order ascending.
        int64_t missing = visibleCount - static_cast<int64_t>(result.size());
        if (missing > 0 && !result.empty()) {
            const int64_t first = result.front();
            const int64_t lowest = std::max<int64_t>(0, first - missing);
            for (int64_t k = first - 1; k >= lowest; --k)
                result.insert(result.begin(), static_cast<int32_t>(k));
        }
        missing = visibleCount - static_cast<int64_t>(result.size());
        if (missing > 0) {
            // What is still missing comes from after the last index found, or from index 0 if
            // nothing was in view, and stops at the end of the list.
            const int64_t start = result.empty() ? 0 : int64_t(result.back()) + 1;
            for (int64_t k = start; k < itemCount && k < start + missing; ++k)
                result.push_back(static_cast<int32_t>(k));
        }
        return result;
    }

    double length = itemCount * (typAlong + _gap) - _gap;
    if (!std::isnan(_firstGap) && itemCount > 1) length += _firstGap - _gap;
    if (!std::isnan(_lastGap) && itemCount > 2) length += _lastGap - _gap;
    int64_t indexOffset = 0;
    // A short list aligned away from the start has empty slots in front of it, which are taken off
    // the end index. Three items of 50 with gap 10 are 170 long; in a view of 300 aligned to the
    // bottom that is ceil(130 / 60) = 3 slots, so end is 5 - 3 = 2.
    if (length < size) {
        const std::string& align = lineAlign();
        if (align == (mVertical ? "bottom" : "right"))
            indexOffset = toInt32(std::ceil((size - length) / (typAlong + _gap)));
        else if (align == (mVertical ? "middle" : "center"))
            indexOffset = toInt32(std::ceil((size - length) / (typAlong + _gap) / 2));
    }
    int64_t start = toInt32((scroll - padStart()) / (typAlong + _gap));
    // Scrolling to before the first item gives a negative index, which counts as the first item.
    if (start < 0) start = 0;
    int64_t end = start + visibleCount - indexOffset;
    if (end >= itemCount) end = int64_t(itemCount) - 1;
    // Counting back from the end gives visibleCount + 1 indices where the list is long enough,
    // covering items cut off at both edges. Scroll 130 with steps of 60 and a count of 5 gives 2
    // to 7. In a list of 7, end is held at 6 and the range becomes 1 to 6. For an empty list end
    // is -1 and nothing is added.
    int64_t first = end - visibleCount;
    if (first < 0) first = 0;
    for (int64_t k = first; k <= end; ++k)
        result.push_back(static_cast<int32_t>(k));
    return result;
}

// Adds up sizes and gaps through the wanted item, then takes that item's own size and gap off
// again to get its start, and finally applies the scroll alignment. The coordinate on the cross
// axis is 0.
platform::geom::Point& LinearLayout::getScrollPositionForIndex(int32_t index, const LayoutItems& items,
                                                               double x, double y, double width,
                                                               double height, platform::geom::Point& result) {
    const double viewSize = mVertical ? height : width;
    double typAlong = NaN;
    if (_useVirtualLayout) {
        prepareTypicalItem((mVertical ? width : height) - padAcrossStart() - padAcrossEnd());
        typAlong = typicalAlong();
    }
    double position = (mVertical ? y : x) + padStart();
    int64_t startOffset = 0, endOffset = 0;
    double lastSize = 0, lastGapUsed = _gap;
    const bool fixedVirtual = _useVirtualLayout && !_hasVariableItemDimensions;
    const bool variableVirtual = _useVirtualLayout && _hasVariableItemDimensions;
    const int64_t itemCount = static_cast<int64_t>(items.size());
    int64_t totalCount = itemCount;
    if (fixedVirtual) {
        totalCount += int64_t(_beforeVirtualizedItemCount) + _afterVirtualizedItemCount;
        if (index < _beforeVirtualizedItemCount) {
            // The item lies before the created ones, so endIndex becomes -1 and the loop is
            // skipped. Index 3 with size 50 and gap 10 gives 4 * 60 = 240, and taking off 60 at
            // the end leaves 180.
            startOffset = int64_t(index) + 1;
            lastSize = typAlong;
        } else {
            startOffset = _beforeVirtualizedItemCount;
            // Counts the steps past the last created item. With 10 items before, 5 created and
            // index 20 this is 6, so endIndex is 20 - 16 = 4: the five created items are walked
            // and the other 16 steps are multiplied.
            endOffset = std::max<int64_t>(0, int64_t(index) - itemCount - _beforeVirtualizedItemCount + 1);
            position += endOffset * (typAlong + _gap);
        }
        position += startOffset * (typAlong + _gap);
    }
    const int64_t endIndex = toInt32(double(index) - double(startOffset + endOffset));
    for (int64_t i = 0; i <= endIndex; ++i) {
        // An index past the created items is the runtime's range error, never a
        // read past the end.
        if (i >= itemCount) platform::lang::throwVectorIndexError(i, static_cast<uint32_t>(items.size()));
        DisplayObject* item = items[static_cast<size_t>(i)].get();
        const int64_t n = startOffset + i;
        const double gapAfterItem = gapAfter(n, totalCount);
        const double remembered = variableVirtual ? cachedSizeAt(static_cast<int32_t>(n)) : NaN;
        double size = 0;
        if (_useVirtualLayout && !item) {
            size = variableVirtual && !std::isnan(remembered) ? remembered : typAlong;
        } else {
            if (!item) throw platform::lang::nullObjectError();
            size = along(*item);
            if (variableVirtual) {
                // Measuring here feeds the same cache as layout(), so asking for a scroll position
                // can also raise a change event.
                if (size != remembered) {
                    storeCached(static_cast<int32_t>(n), size);
                    changed();
                }
            } else if (fixedVirtual && typAlong >= 0) {
                setAlong(*item, typAlong);
                size = typAlong;
            }
        }
        position += size + gapAfterItem;
        lastSize = size;
        lastGapUsed = gapAfterItem;
    }
    // The sum runs to the start of the next item, so the last size and the gap that followed it
    // come off.
    position -= lastSize + lastGapUsed;
    // Moves the view back so that the item sits in its middle or at its far end: for a view of 300
    // and an item of 50 by 125 or 250. The result is not limited to the scroll range.
    if (_scrollPositionAlign == (mVertical ? "middle" : "center"))
        position -= roundHalfUp((viewSize - lastSize) / 2);
    else if (_scrollPositionAlign == (mVertical ? "bottom" : "right"))
        position -= viewSize - lastSize;
    result.x = mVertical ? 0 : position;
    result.y = mVertical ? position : 0;
    return result;
}

// Forgets the measured sizes, so the typical size stands in again until items are measured anew.
// No change event is sent from here.
void LinearLayout::resetVariableVirtualCache() {
    _sizeCache.clear();
}

// Forgets one size, or replaces it at once if the item is given. The change event is sent just in
// the second case.
void LinearLayout::resetVariableVirtualCacheAtIndex(int32_t index, DisplayObject* item) {
    if (index >= 0 && static_cast<size_t>(index) < _sizeCache.size())
        _sizeCache[static_cast<size_t>(index)] = NaN;
    if (!item) return;
    storeCached(index, along(*item));
    changed();
}

// Slots past the end are padded with empty ones, so the size lands at `index`.
void LinearLayout::addToVariableVirtualCacheAtIndex(int32_t index, DisplayObject* item) {
    // Inserting moves the later sizes up by one, in step with the item list. With 2 sizes stored
    // and index 4, the cache is first padded to 4 slots and then grows to 5. Without an item the
    // new slot is unmeasured.
    if (index < 0) return;
    if (static_cast<size_t>(index) > _sizeCache.size()) _sizeCache.resize(static_cast<size_t>(index), NaN);
    _sizeCache.insert(_sizeCache.begin() + index, item ? along(*item) : NaN);
}

void LinearLayout::removeFromVariableVirtualCacheAtIndex(int32_t index) {
    // An index past the stored sizes has nothing to forget; otherwise the later sizes move down by
    // one so that they stay with their items.
    if (index < 0 || static_cast<size_t>(index) >= _sizeCache.size()) return;
    _sizeCache.erase(_sizeCache.begin() + index);
}

} // namespace ui::layout

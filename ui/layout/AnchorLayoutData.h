/*
 * Holds the eight numbers and six object references that describe an anchored child, with inline
 * getters for reading and setters that store and announce. Each of the six offsets has a reference
 * beside it, but nothing here ties the two together, so whoever reads them must combine them. The
 * object is itself an event dispatcher through ILayoutData: a listener for "change" learns that
 * something was written and calls the getters for the current values.
 */
#pragma once

#include "scene/display/DisplayObject.h"
#include "ui/layout/ILayoutData.h"

#include <limits>
#include <memory>

namespace ui::layout {

// Offsets from the four edges and the two centre lines, each optionally measured
// from another display object, and percent sizes. It only stores and announces:
// no layout here reads it. NaN means unset; nothing is checked.
class AnchorLayoutData : public ILayoutData {
  public:
    // Test for it with std::isnan: a comparison such as top() == NaN is false even when the offset
    // is unset.
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    // With all six arguments defaulted this is the default constructor too; explicit keeps a bare
    // number from turning into layout data.
    explicit AnchorLayoutData(double top = NaN, double right = NaN, double bottom = NaN, double left = NaN,
                              double horizontalCenter = NaN, double verticalCenter = NaN);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();
    double percentWidth() const { return _percentWidth; }
    void setPercentWidth(double value);
    double percentHeight() const { return _percentHeight; }
    void setPercentHeight(double value);
    // Returns a reference to the field, so it shows a later setter's value and ends with this
    // object; copy the pointer to keep the anchor itself.
    const scene::display::DisplayObjectPtr& topAnchorDisplayObject() const { return _topAnchorDisplayObject; }
    void setTopAnchorDisplayObject(scene::display::DisplayObjectPtr value);
    double top() const { return _top; }
    void setTop(double value);
    const scene::display::DisplayObjectPtr& rightAnchorDisplayObject() const {
        return _rightAnchorDisplayObject;
    }
    void setRightAnchorDisplayObject(scene::display::DisplayObjectPtr value);
    double right() const { return _right; }
    void setRight(double value);
    const scene::display::DisplayObjectPtr& bottomAnchorDisplayObject() const {
        return _bottomAnchorDisplayObject;
    }
    void setBottomAnchorDisplayObject(scene::display::DisplayObjectPtr value);
    double bottom() const { return _bottom; }
    void setBottom(double value);
    const scene::display::DisplayObjectPtr& leftAnchorDisplayObject() const {
        return _leftAnchorDisplayObject;
    }
    void setLeftAnchorDisplayObject(scene::display::DisplayObjectPtr value);
    double left() const { return _left; }
    void setLeft(double value);
    const scene::display::DisplayObjectPtr& horizontalCenterAnchorDisplayObject() const {
        return _horizontalCenterAnchorDisplayObject;
    }
    void setHorizontalCenterAnchorDisplayObject(scene::display::DisplayObjectPtr value);
    double horizontalCenter() const { return _horizontalCenter; }
    void setHorizontalCenter(double value);
    const scene::display::DisplayObjectPtr& verticalCenterAnchorDisplayObject() const {
        return _verticalCenterAnchorDisplayObject;
    }
    void setVerticalCenterAnchorDisplayObject(scene::display::DisplayObjectPtr value);
    double verticalCenter() const { return _verticalCenter; }
    void setVerticalCenter(double value);

  protected:
    double _percentWidth = NaN;
    double _percentHeight = NaN;
    // A strong reference: the anchor object stays alive while this data points to it, even after
    // it has left its parent. The other five anchor fields hold theirs the same way.
    scene::display::DisplayObjectPtr _topAnchorDisplayObject;
    double _top = NaN;
    scene::display::DisplayObjectPtr _rightAnchorDisplayObject;
    double _right = NaN;
    scene::display::DisplayObjectPtr _bottomAnchorDisplayObject;
    double _bottom = NaN;
    scene::display::DisplayObjectPtr _leftAnchorDisplayObject;
    double _left = NaN;
    scene::display::DisplayObjectPtr _horizontalCenterAnchorDisplayObject;
    double _horizontalCenter = NaN;
    scene::display::DisplayObjectPtr _verticalCenterAnchorDisplayObject;
    double _verticalCenter = NaN;
};

using AnchorLayoutDataPtr = std::shared_ptr<AnchorLayoutData>;

} // namespace ui::layout

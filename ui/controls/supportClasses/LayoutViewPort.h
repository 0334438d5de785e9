#pragma once

#include "ui/controls/LayoutGroup.h"
#include "ui/controls/supportClasses/IViewPort.h"

#include <limits>
#include <memory>

namespace ui::controls::supportclasses {

// The scroll container's view port: a layout group whose bounds come from the
// window the scroller gives it, and which reports how large its content is (its
// own width and height), where the content starts and how much of it shows.
class LayoutViewPort : public LayoutGroup, public IViewPort {
  public:
    LayoutViewPort();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // ArgumentError "<name> cannot be NaN" for the four bounds.
    double minVisibleWidth() const override { return _minVisibleWidth; }
    void setMinVisibleWidth(double value) override;
    double maxVisibleWidth() const override { return _maxVisibleWidth; }
    void setMaxVisibleWidth(double value) override;
    double visibleWidth() const override;
    void setVisibleWidth(double value) override;
    double minVisibleHeight() const override { return _minVisibleHeight; }
    void setMinVisibleHeight(double value) override;
    double maxVisibleHeight() const override { return _maxVisibleHeight; }
    void setMaxVisibleHeight(double value) override;
    double visibleHeight() const override;
    void setVisibleHeight(double value) override;
    double contentX() const override { return _contentX; }
    double contentY() const override { return _contentY; }
    double horizontalScrollStep() const override;
    double verticalScrollStep() const override;
    double horizontalScrollPosition() const override { return _horizontalScrollPosition; }
    void setHorizontalScrollPosition(double value) override;
    double verticalScrollPosition() const override { return _verticalScrollPosition; }
    void setVerticalScrollPosition(double value) override;

    // Children wholly outside the clip rectangle (the scroller's window) are
    // not drawn: a long list costs what its visible rows cost.
    void render(scene::core::RenderSupport& support, double parentAlpha) override;
    void dispose() override;

  protected:
    void draw() override;
    void renderVisibleChildren(scene::core::RenderSupport& support, double parentAlpha,
                               const platform::geom::Rectangle& clip);
    void refreshViewPortBounds() override;
    void handleManualLayout() override;
    // The scroller owns this group's clip rectangle.
    void refreshClipRect() override {}

    double _minVisibleWidth = 0;
    double _maxVisibleWidth = std::numeric_limits<double>::infinity();
    double _actualVisibleWidth = 0;
    double _explicitVisibleWidth = std::numeric_limits<double>::quiet_NaN();
    double _minVisibleHeight = 0;
    double _maxVisibleHeight = std::numeric_limits<double>::infinity();
    double _actualVisibleHeight = 0;
    double _explicitVisibleHeight = std::numeric_limits<double>::quiet_NaN();
    double _contentX = 0;
    double _contentY = 0;
    double _horizontalScrollPosition = 0;
    double _verticalScrollPosition = 0;
};

using LayoutViewPortPtr = std::shared_ptr<LayoutViewPort>;

} // namespace ui::controls::supportclasses

#pragma once

#include "platform/FrameChanges.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/StageDamage.h"
#include "scene/events/Forward.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::display {
class BitmapData;
}

namespace scene::display {

// The root container of a display tree: the logical size of the drawing area and
// its colour, the objects that receive "enterFrame" each frame, and the top-level
// hit test. Its own transform and filter cannot be changed.
class Stage : public DisplayObjectContainer {
  public:
    Stage(int32_t width, int32_t height, uint32_t color = 0);
    ~Stage() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Delivers the one reused "enterFrame" event to the registered objects.
    // NOTE: listeners may destroy registered objects (not the stage: keep it owned).
    void advanceTime(double passedTime);
    // Draws the whole stage into `destination` (null: a new bitmap of the current
    // driver's back-buffer size) through a render support made for this call,
    // the stage area filling the back buffer, and returns it. Uncovered pixels are
    // clear when `transparent`, else the stage colour. The back buffer is
    // presented afterwards. TypeError 1009 without a current context.
    std::shared_ptr<platform::display::BitmapData>
    drawToBitmapData(std::shared_ptr<platform::display::BitmapData> destination = nullptr,
                     bool transparent = true);

    // Appends without a duplicate check: an object listed twice hears two events.
    void addEnterFrameListener(DisplayObject* listener);
    // Takes out the first occurrence, if any.
    void removeEnterFrameListener(DisplayObject* listener);

    // Points on the right and bottom edges are inside; any point of the area hits
    // at least the stage.
    DisplayObject* hitTest(const platform::geom::Point& localPoint, bool forTouch = false) override;
    // "enterFrame" from the stage reaches exactly the registered objects.
    void getChildEventListeners(DisplayObject& object, std::string_view eventType,
                                std::vector<DisplayObjectPtr>& listeners) override;

    uint32_t color() const { return mColor; }
    void setColor(uint32_t value) {
        if (value != mColor) platform::FrameChanges::mark();
        mColor = value;
    }
    int32_t stageWidth() const { return mWidth; }
    void setStageWidth(int32_t value) {
        if (value != mWidth) platform::FrameChanges::mark();
        mWidth = value;
    }
    int32_t stageHeight() const { return mHeight; }
    void setStageHeight(int32_t value) {
        if (value != mHeight) platform::FrameChanges::mark();
        mHeight = value;
    }

    // Where the picture changed since the driver last drew it.
    StageDamage& damage() { return mDamage; }

    // IllegalOperationError: the stage always maps its area onto the whole view port.
    void setWidth(double value) override;
    void setHeight(double value) override;
    void setX(double value) override;
    void setY(double value) override;
    void setScaleX(double value) override;
    void setScaleY(double value) override;
    void setRotation(double value) override;
    void setSkewX(double value) override;
    void setSkewY(double value) override;
    void setFilter(filters::FragmentFilterPtr value) override;

  private:
    struct EnterFrameEntry {
        DisplayObject* object;
        // Entries of objects that died without unregistering are skipped.
        std::weak_ptr<platform::lang::NativeObject> life;
    };

    int32_t mWidth;
    int32_t mHeight;
    uint32_t mColor;
    std::shared_ptr<events::EnterFrameEvent> mEnterFrameEvent;
    std::vector<EnterFrameEntry> mEnterFrameListeners;
    StageDamage mDamage;
};

} // namespace scene::display

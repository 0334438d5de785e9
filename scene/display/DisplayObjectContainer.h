#pragma once

#include "scene/display/DisplayObject.h"

#include <functional>
#include <vector>

namespace scene::display {

// A display object that owns an ordered list of children: index 0 is drawn first
// and hit last. It sends "added", "addedToStage", "removed" and "removedFromStage"
// as children come and go, measures and hit-tests the union of its children,
// draws them in order and broadcasts non-bubbling events to its subtree.
//
// The child operations are virtual and reach each other only through the
// overridable operations, so a subclass can present another list (a scroll
// container shows its content's children). Rendering, hit testing, bounds,
// dispose and stage propagation always use the real list, mChildren.
class DisplayObjectContainer : public DisplayObject {
  public:
    using CompareFunction = std::function<double(DisplayObject&, DisplayObject&)>;

    ~DisplayObjectContainer() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    DisplayObjectPtr addChild(DisplayObjectPtr child);
    // RangeError "Invalid child index" outside 0..length; re-adding an own child only
    // moves it. NOTE: listeners run inside; they may change this list.
    virtual DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Not a child: nothing happens. Returns the child, which may now be its only owner.
    virtual DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    virtual DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    // endIndex below 0 or past the end means the last child.
    virtual void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);
    virtual DisplayObjectPtr getChildAt(int index) const;
    // The first child with that name (empty finds the first unnamed child).
    virtual DisplayObjectPtr getChildByName(std::string_view name) const;
    virtual int getChildIndex(const DisplayObject* child) const;
    // ArgumentError "Not a child of this container". An index past the end appends;
    // a negative one counts from the end.
    virtual void setChildIndex(DisplayObject* child, int index);
    virtual void swapChildren(DisplayObject* child1, DisplayObject* child2);
    virtual void swapChildrenAt(int index1, int index2);
    // A stable merge sort; compare(a, b) at most 0 keeps a first, NaN counts as above 0.
    virtual void sortChildren(const CompareFunction& compareFunction);
    // True for this container itself and for every descendant.
    virtual bool contains(const DisplayObject* child) const;
    virtual int numChildren() const { return static_cast<int>(mChildren.size()); }

    bool touchGroup() const { return mTouchGroup; }
    void setTouchGroup(bool value) { mTouchGroup = value; }

    // Delivers a non-bubbling event to every object of the subtree that listens for
    // its type, collected before the first delivery. ArgumentError "Broadcast of
    // bubbling events is prohibited". NOTE: listeners may destroy this container.
    void broadcastEvent(const events::EventPtr& event);
    void broadcastEventWith(std::string_view type,
                            const platform::lang::Value& data = platform::lang::Value::null());

    // Appends `object` and its listening descendants, parents first.
    virtual void getChildEventListeners(DisplayObject& object, std::string_view eventType,
                                        std::vector<DisplayObjectPtr>& listeners);

    // Disposes the children, last first; they stay in the list.
    void dispose() override;
    using DisplayObject::getBounds;
    platform::geom::Rectangle& getBounds(const DisplayObject* targetSpace,
                                         platform::geom::Rectangle& resultRect) const override;
    DisplayObject* hitTest(const platform::geom::Point& localPoint, bool forTouch = false) override;
    void render(core::RenderSupport& support, double parentAlpha) override;
    // A container draws only its children.
    bool ownDrawnBounds(platform::geom::Rectangle&) const override { return false; }

    // The real list, whatever numChildren/getChildAt present.
    const std::vector<DisplayObjectPtr>& children() const { return mChildren; }

  protected:
    DisplayObjectContainer() = default;

    // One child drawn as render() draws it: under its matrix and blend mode,
    // through its filter if it has one; `blendMode` is put back afterwards, so
    // containers that pick or order their children draw each one the same way.
    static void renderChild(core::RenderSupport& support, const DisplayObjectPtr& child, double worldAlpha,
                            const std::string& blendMode);

  private:
    std::vector<DisplayObjectPtr> mChildren;
    bool mTouchGroup = false;
};

} // namespace scene::display

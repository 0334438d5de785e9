#pragma once

#include "platform/display/InteractiveObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform::display {

// A display object holding an ordered list of children, drawn bottom (index 0)
// to top. It owns them; each child points back without owning.
//
// Errors carry the runtime's texts: a null child is TypeError #2007, an index
// outside the list RangeError #2006, an object that is not a child ArgumentError
// #2025, and adding the container to itself or to one of its descendants
// ArgumentError #2024 or #2150.
//
// A child that joins sends "added" (bubbling) and, when this container is on
// the stage, "addedToStage" to itself and every descendant; one that leaves
// sends "removed" (bubbling) and "removedFromStage" likewise, while still in
// the list. A child taken from another container leaves it first; moving a
// child within one container sends nothing.
class DisplayObjectContainer : public InteractiveObject {
  public:
    ~DisplayObjectContainer() override;

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    int numChildren() const { return static_cast<int>(mChildren.size()); }
    // A child of another container leaves it first; adding a child again moves it
    // to the top.
    DisplayObjectPtr addChild(const DisplayObjectPtr& child);
    DisplayObjectPtr addChildAt(const DisplayObjectPtr& child, int index);
    // NOTE: the returned pointer may be the child's last owner.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren(int beginIndex = 0, int endIndex = 0x7FFFFFFF);
    DisplayObjectPtr getChildAt(int index) const;
    // The first child of that name, or null.
    DisplayObjectPtr getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const;
    // Moves a child to `index`, the others closing up behind it.
    void setChildIndex(const DisplayObject* child, int index);
    // Whether `child` is this container or below it.
    bool contains(const DisplayObject* child) const;
    const std::vector<DisplayObjectPtr>& children() const { return mChildren; }

    bool mouseChildren() const { return mMouseChildren; }
    void setMouseChildren(bool v) { mMouseChildren = v; }

    // The children's content, in this container's coordinates.
    geom::Rectangle drawBounds() const override;
    void drawWithCairo(cairo_t* cr, const DrawOptions& options) const override;

  protected:
    DisplayObjectContainer() = default;

    void drawChildren(cairo_t* cr, const DrawOptions& options) const;
    geom::Rectangle childrenBounds() const;

  private:
    size_t indexOrThrow(const DisplayObject* child) const;
    // Takes a child out of the list without telling anyone.
    void detach(const DisplayObject* child);
    // `type` to `root` and every object below it, parents before children.
    static void sendToSubtree(DisplayObject& root, const char* type);

    std::vector<DisplayObjectPtr> mChildren;
    bool mMouseChildren = true;
};

} // namespace platform::display

/*
 * Declares a set of pure virtual child-list operations, by index, by pointer and by name, that an
 * implementing control must supply for its own children; virtual inheritance lets it share one
 * IUIControl base with other interfaces that also inherit it virtually.
 */
#pragma once

#include "scene/display/DisplayObjectContainer.h"
#include "ui/core/IUIControl.h"

#include <string_view>

namespace ui::controls {

// A scrolling control whose ordinary child operations reach its content: the
// "raw" operations reach its own children (view port, skins, bars, header).
class IScrollContainer : public virtual core::IUIControl {
  public:
    using CompareFunction = scene::display::DisplayObjectContainer::CompareFunction;

    // Indices in the raw calls refer to this list, so they must not be mixed with positions among
    // the content's children.
    virtual int numRawChildren() const = 0;
    virtual scene::display::DisplayObjectPtr getRawChildByName(std::string_view name) const = 0;
    virtual int getRawChildIndex(const scene::display::DisplayObject* child) const = 0;
    virtual void setRawChildIndex(scene::display::DisplayObject* child, int index) = 0;
    virtual scene::display::DisplayObjectPtr addRawChild(scene::display::DisplayObjectPtr child) = 0;
    virtual scene::display::DisplayObjectPtr addRawChildAt(scene::display::DisplayObjectPtr child,
                                                           int index) = 0;
    // The default for `dispose` is bound to the static type of the call, so overrides should
    // repeat false; otherwise the same object would behave differently through a derived pointer.
    virtual scene::display::DisplayObjectPtr removeRawChild(scene::display::DisplayObject* child,
                                                            bool dispose = false) = 0;
    virtual scene::display::DisplayObjectPtr removeRawChildAt(int index, bool dispose = false) = 0;
    virtual void swapRawChildren(scene::display::DisplayObject* child1,
                                 scene::display::DisplayObject* child2) = 0;
    virtual void swapRawChildrenAt(int index1, int index2) = 0;
    virtual void sortRawChildren(const CompareFunction& compareFunction) = 0;
};

} // namespace ui::controls

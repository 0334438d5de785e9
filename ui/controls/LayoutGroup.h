/*
 * Declares the container so that a subclass can replace single stages of drawing: each refresh
 * step is virtual, and the state it shares with the others is a protected field. The steps
 * communicate through these fields rather than through return values: viewPortBounds is the
 * layout's input, _layoutResult its output, and currentBackgroundSkin the skin chosen for sizing,
 * hit tests and rendering. An override must therefore leave its fields filled for the steps that
 * follow in draw().
 */
#pragma once

#include "ui/core/UIControl.h"
#include "ui/layout/ILayout.h"

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace ui::controls {

// The lightweight container control: its children are placed by an exchangeable
// layout when the group is drawn, or measured where they stand without one. It
// sizes itself to the content, can clip its children and draws a background skin
// itself, behind them, without making it a child.
class LayoutGroup : public core::UIControl {
  public:
    using Content = std::shared_ptr<std::vector<scene::display::DisplayObjectPtr>>;

    // One provider for all groups, handed out by defaultStyleProvider().
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    LayoutGroup();
    ~LayoutGroup() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    const layout::ILayoutPtr& layout() const { return _layout; }
    void setLayout(layout::ILayoutPtr value);
    const Content& mxmlContent() const { return _mxmlContent; }
    // Lists are compared by pointer, so editing the same vector in place goes unnoticed; pass a
    // new list to replace the children.
    void setMxmlContent(Content value);
    bool clipContent() const { return _clipContent; }
    void setClipContent(bool value);
    const scene::display::DisplayObjectPtr& backgroundSkin() const { return _backgroundSkin; }
    void setBackgroundSkin(scene::display::DisplayObjectPtr value);
    const scene::display::DisplayObjectPtr& backgroundDisabledSkin() const { return _backgroundDisabledSkin; }
    void setBackgroundDisabledSkin(scene::display::DisplayObjectPtr value);

    void readjustLayout();

    // Every child operation keeps `items` equal to the display list; a bad index
    // fails before either changes.
    scene::display::DisplayObjectPtr addChildAt(scene::display::DisplayObjectPtr child, int index) override;
    scene::display::DisplayObjectPtr removeChildAt(int index, bool dispose = false) override;
    void setChildIndex(scene::display::DisplayObject* child, int index) override;
    void swapChildrenAt(int index1, int index2) override;
    void sortChildren(const CompareFunction& compareFunction) override;

    // Returns the group itself for a child hit while disabled, and for a hit on the bare
    // background.
    scene::display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                           bool forTouch = false) override;
    void render(scene::core::RenderSupport& support, double parentAlpha) override;
    void dispose() override;

    // The list handed to the layout (for tests and subclasses).
    const layout::LayoutItems& layoutItems() const { return items; }
    // The skin picked at the last refresh, which may lag behind the setters until the next draw;
    // null before the first one.
    const scene::display::DisplayObjectPtr& currentSkin() const { return currentBackgroundSkin; }

  protected:
    static constexpr std::string_view INVALIDATION_FLAG_MXML_CONTENT = "mxmlContent";
    static constexpr std::string_view INVALIDATION_FLAG_CLIPPING = "clipping";

    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void initialize() override;
    void draw() override;

    virtual void refreshBackgroundSkin();
    virtual void refreshViewPortBounds();
    // Must fill _layoutResult just as a layout would, since draw() reads the content size from it
    // either way.
    virtual void handleManualLayout();
    virtual void validateChildren();
    virtual void refreshMXMLContent();
    virtual void refreshClipRect();
    virtual void layout_changeHandler(const scene::events::EventPtr& event);
    virtual void child_resizeHandler(const scene::events::EventPtr& event);
    virtual void child_layoutDataChangeHandler(const scene::events::EventPtr& event);

    // The same children in the same order as the display list; change it only together with that
    // list.
    layout::LayoutItems items;
    layout::ViewPortBounds viewPortBounds;
    // Made once and reused for every pass. draw() reads it without a check, so it must not be
    // null.
    layout::LayoutBoundsResultPtr _layoutResult = std::make_shared<layout::LayoutBoundsResult>();
    layout::ILayoutPtr _layout;
    // True once the children of _mxmlContent were added; it decides whether replacing the list has
    // to remove them.
    bool _mxmlContentIsReady = false;
    Content _mxmlContent;
    bool _clipContent = false;
    // The skin's size before the group stretched it; NaN until a skin was measured.
    double originalBackgroundWidth = std::numeric_limits<double>::quiet_NaN();
    double originalBackgroundHeight = std::numeric_limits<double>::quiet_NaN();
    // One of the two skins below, or null. It shares ownership with them.
    scene::display::DisplayObjectPtr currentBackgroundSkin;
    scene::display::DisplayObjectPtr _backgroundSkin;
    scene::display::DisplayObjectPtr _backgroundDisabledSkin;
    // True while the group lays out or measures its children; their event handlers then return
    // early.
    bool _ignoreChildChanges = false;

  private:
    void listenToChild(scene::display::DisplayObject& child);
    void stopListeningToChild(scene::display::DisplayObject& child);

    // Kept for the group's whole life, because removing a listener needs the function object it
    // was added with.
    platform::lang::FunctionPtr mLayoutChangeHandler;
    platform::lang::FunctionPtr mChildResizeHandler;
    platform::lang::FunctionPtr mChildLayoutDataChangeHandler;
};

using LayoutGroupPtr = std::shared_ptr<LayoutGroup>;

} // namespace ui::controls

#pragma once

#include "ui/controls/IScrollContainer.h"
#include "ui/controls/Scroller.h"
#include "ui/controls/supportClasses/LayoutViewPort.h"
#include "ui/layout/ILayout.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ui::controls {

// A scroller whose view port is a layout view port: children added the ordinary
// way become the scrolled content, placed by the container's layout, while the
// scroller's own furniture (view port, background, bars, touch blocker, a
// panel's header and footer) lives in the container's own list, reached through
// the raw operations. Rendering, hit tests, stage events and disposal always
// use the container's real list.
class ScrollContainer : public Scroller, public IScrollContainer {
  public:
    using Content = std::shared_ptr<std::vector<scene::display::DisplayObjectPtr>>;
    using CompareFunction = scene::display::DisplayObjectContainer::CompareFunction;

    static constexpr std::string_view INVALIDATION_FLAG_MXML_CONTENT = "mxmlContent";
    static constexpr std::string_view ALTERNATE_NAME_TOOLBAR = "ui-toolbar-scroll-container";

    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    ScrollContainer();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    const layout::ILayoutPtr& layout() const { return _layout; }
    void setLayout(layout::ILayoutPtr value);
    const Content& mxmlContent() const { return _mxmlContent; }
    void setMxmlContent(Content value);
    void readjustLayout();

    // Content operations: while the bypass is on they reach the view port.
    int numChildren() const override;
    scene::display::DisplayObjectPtr getChildByName(std::string_view name) const override;
    scene::display::DisplayObjectPtr getChildAt(int index) const override;
    scene::display::DisplayObjectPtr addChildAt(scene::display::DisplayObjectPtr child, int index) override;
    scene::display::DisplayObjectPtr removeChildAt(int index, bool dispose = false) override;
    int getChildIndex(const scene::display::DisplayObject* child) const override;
    void setChildIndex(scene::display::DisplayObject* child, int index) override;
    void swapChildrenAt(int index1, int index2) override;
    void sortChildren(const CompareFunction& compareFunction) override;

    // Raw operations: the container's own list, whatever the bypass says. The
    // bypass comes back on every exit, an error's included.
    int numRawChildren() const override;
    scene::display::DisplayObjectPtr getRawChildByName(std::string_view name) const override;
    scene::display::DisplayObjectPtr getRawChildAt(int index) const;
    int getRawChildIndex(const scene::display::DisplayObject* child) const override;
    void setRawChildIndex(scene::display::DisplayObject* child, int index) override;
    scene::display::DisplayObjectPtr addRawChild(scene::display::DisplayObjectPtr child) override;
    scene::display::DisplayObjectPtr addRawChildAt(scene::display::DisplayObjectPtr child,
                                                   int index) override;
    scene::display::DisplayObjectPtr removeRawChild(scene::display::DisplayObject* child,
                                                    bool dispose = false) override;
    scene::display::DisplayObjectPtr removeRawChildAt(int index, bool dispose = false) override;
    void swapRawChildren(scene::display::DisplayObject* child1,
                         scene::display::DisplayObject* child2) override;
    void swapRawChildrenAt(int index1, int index2) override;
    void sortRawChildren(const CompareFunction& compareFunction) override;

    // True: the ordinary child operations act on the content.
    bool displayListBypassEnabled = true;
    supportclasses::LayoutViewPortPtr layoutViewPort;

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void initialize() override;
    void draw() override;
    virtual void refreshMXMLContent();

    // Runs `operation` on the container's own list with the bypass off.
    template <typename F> auto raw(F&& operation) const;

    layout::ILayoutPtr _layout;
    bool _mxmlContentIsReady = false;
    Content _mxmlContent;

  private:
    scene::display::DisplayObjectContainer& content() const { return *layoutViewPort; }
    void installViewPort() const;

    bool mViewPortInstalled = false;
};

using ScrollContainerPtr = std::shared_ptr<ScrollContainer>;

} // namespace ui::controls

/*
 * Builds the run-time class record of the vertical layout, linked to that of the linear layout,
 * and adds two named properties and a factory to it.
 */
#include "ui/layout/VerticalLayout.h"

#include "platform/lang/ClassInfo.h"

namespace ui::layout {

platform::lang::ClassInfo& VerticalLayout::staticClassInfo() {
    // Created on the first call and shared by later ones. The parent record is fetched while this
    // one is constructed, so it exists first.
    static platform::lang::ClassInfo info("ui.layout::VerticalLayout", &LinearLayout::staticClassInfo());
    return info;
}

void VerticalLayout::registerClass() {
    using L = VerticalLayout;
    staticClassInfo()
        .property<L>("distributeHeights", &L::distributeHeights, &L::setDistributeHeights)
        .addProperty(
            "scrollPositionVerticalAlign",
            [](const platform::lang::NativeObject& o) {
                return static_cast<const L&>(o).scrollPositionVerticalAlign();
            },
            [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                static_cast<L&>(o).setScrollPositionVerticalAlign(v.toString());
            });
    staticClassInfo().setFactory([] { return std::make_shared<L>(); });
}

} // namespace ui::layout

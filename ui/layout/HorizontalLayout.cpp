/*
 * Publishes the row layout's own two settings and a factory under its class info, whose parent is
 * the linear layout's.
 */
#include "ui/layout/HorizontalLayout.h"

#include "platform/lang/ClassInfo.h"

namespace ui::layout {

platform::lang::ClassInfo& HorizontalLayout::staticClassInfo() {
    static platform::lang::ClassInfo info("ui.layout::HorizontalLayout", &LinearLayout::staticClassInfo());
    return info;
}

void HorizontalLayout::registerClass() {
    using L = HorizontalLayout;
    staticClassInfo()
        .property<L>("distributeWidths", &L::distributeWidths, &L::setDistributeWidths)
        .addProperty(
            "scrollPositionHorizontalAlign",
            [](const platform::lang::NativeObject& o) {
                // The cast is unchecked, so the accessors must be given a HorizontalLayout.
                return static_cast<const L&>(o).scrollPositionHorizontalAlign();
            },
            [](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                // The setter copies the text, so the string made from the value need not outlive
                // this call.
                static_cast<L&>(o).setScrollPositionHorizontalAlign(v.toString());
            });
    staticClassInfo().setFactory([] { return std::make_shared<L>(); });
}

} // namespace ui::layout

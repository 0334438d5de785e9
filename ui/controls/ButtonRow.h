#pragma once

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "ui/core/Padded.h"
#include "ui/core/UIControl.h"
#include "ui/layout/HorizontalLayout.h"
#include "ui/layout/ILayout.h"
#include "ui/layout/LayoutBoundsResult.h"
#include "ui/layout/VerticalLayout.h"
#include "ui/layout/ViewPortBounds.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui::controls {

// What the tab bar and the button group share: their buttons in one row or one
// column, placed by a row or column layout whose content size becomes the
// control's own. Only the name of the distribution flag and some defaults differ
// between the two, so both are this one implementation.
class ButtonRow : public core::UIControl, public core::Padded<ButtonRow> {
  public:
    static constexpr std::string_view DIRECTION_HORIZONTAL = "horizontal";
    static constexpr std::string_view DIRECTION_VERTICAL = "vertical";
    static constexpr std::string_view HORIZONTAL_ALIGN_LEFT = "left";
    static constexpr std::string_view HORIZONTAL_ALIGN_CENTER = "center";
    static constexpr std::string_view HORIZONTAL_ALIGN_RIGHT = "right";
    static constexpr std::string_view HORIZONTAL_ALIGN_JUSTIFY = "justify";
    static constexpr std::string_view VERTICAL_ALIGN_TOP = "top";
    static constexpr std::string_view VERTICAL_ALIGN_MIDDLE = "middle";
    static constexpr std::string_view VERTICAL_ALIGN_BOTTOM = "bottom";
    static constexpr std::string_view VERTICAL_ALIGN_JUSTIFY = "justify";

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    const std::string& direction() const { return _direction; }
    void setDirection(std::string_view value);
    const std::string& horizontalAlign() const { return _horizontalAlign; }
    void setHorizontalAlign(std::string_view value);
    const std::string& verticalAlign() const { return _verticalAlign; }
    void setVerticalAlign(std::string_view value);
    double gap() const { return _gap; }
    void setGap(double value);
    double firstGap() const { return _firstGap; }
    void setFirstGap(double value);
    double lastGap() const { return _lastGap; }
    void setLastGap(double value);
    void setPaddingTop(double value);
    void setPaddingRight(double value);
    void setPaddingBottom(double value);
    void setPaddingLeft(double value);

    // The layout object of the current direction (null before the first draw).
    const layout::VerticalLayoutPtr& verticalLayout() const { return _verticalLayout; }
    const std::shared_ptr<layout::HorizontalLayout>& horizontalLayout() const { return _horizontalLayout; }
    // The buttons in data order, as the layout sees them.
    const layout::LayoutItems& layoutItems() const { return _layoutItems; }

  protected:
    ButtonRow(std::string_view direction, bool distributeSizes)
        : _direction(direction), _distributeSizes(distributeSizes) {}

    void setDistributeSizes(bool value);
    // Item fields and shared properties reach a button through its class table;
    // a name the button lacks is the same error a property bag gives.
    static void assignByName(platform::lang::NativeObject& target, const std::string& name,
                             const platform::lang::Value& value);
    // Whether `item` (a dynamic or typed object) has a member `name` of its own.
    static bool hasOwnField(const platform::lang::Value& item, std::string_view name);
    // A factory's result as a button of type T, or the runtime's TypeError.
    template <typename T>
    static std::shared_ptr<T> madeBy(const platform::lang::FunctionPtr& factory, const char* typeName);
    // A by-name text property whose empty value reads as null and takes null as empty,
    // as the custom style names do.
    template <typename T>
    static std::pair<platform::lang::ClassInfo::Getter, platform::lang::ClassInfo::Setter>
    nullableText(const std::string& (T::*get)() const, void (T::*set)(std::string_view));
    // Starts a refresh of recycled buttons: last pass's buttons become the spares and
    // the active list empties. A factory change drops every spare (`clearInactive`);
    // otherwise the first and last buttons leave the spares, kept for their own
    // factories, and are remembered as the inactive first and last.
    template <typename P, typename ClearInactive>
    void beginRecycling(std::vector<P>& active, std::vector<P>& inactive, P& activeFirst, P& inactiveFirst,
                        P& activeLast, P& inactiveLast, bool isFactoryInvalid, ClearInactive&& clearInactive);
    // Configures the layout object of the direction (made here when missing).
    virtual void refreshLayoutStyles();
    // Lays the buttons out and takes the content size as the control's size.
    void layoutRow();

    layout::LayoutItems _layoutItems;
    layout::VerticalLayoutPtr _verticalLayout;
    std::shared_ptr<layout::HorizontalLayout> _horizontalLayout;
    layout::ViewPortBounds _viewPortBounds;
    layout::LayoutBoundsResultPtr _layoutResult = std::make_shared<layout::LayoutBoundsResult>();
    std::string _direction;
    std::string _horizontalAlign{HORIZONTAL_ALIGN_JUSTIFY};
    std::string _verticalAlign{VERTICAL_ALIGN_JUSTIFY};
    bool _distributeSizes;
    double _gap = 0;
    double _firstGap = std::numeric_limits<double>::quiet_NaN();
    double _lastGap = std::numeric_limits<double>::quiet_NaN();
};

template <typename T>
std::shared_ptr<T> ButtonRow::madeBy(const platform::lang::FunctionPtr& factory, const char* typeName) {
    if (!factory) throw platform::lang::nullObjectError();
    const platform::lang::Value made = factory->call();
    auto button = made.asNative<T>();
    if (!button)
        throw platform::lang::TypeError(
            "Type Coercion failed: cannot convert " + made.toString() + " to " + typeName + ".", 1034);
    return button;
}

template <typename T>
std::pair<platform::lang::ClassInfo::Getter, platform::lang::ClassInfo::Setter>
ButtonRow::nullableText(const std::string& (T::*get)() const, void (T::*set)(std::string_view)) {
    return {[get](const platform::lang::NativeObject& o) {
                const std::string& value = (static_cast<const T&>(o).*get)();
                return value.empty() ? platform::lang::Value::null() : platform::lang::Value(value);
            },
            [set](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                (static_cast<T&>(o).*set)(v.isNullish() ? std::string() : v.toString());
            }};
}

template <typename P, typename ClearInactive>
void ButtonRow::beginRecycling(std::vector<P>& active, std::vector<P>& inactive, P& activeFirst,
                               P& inactiveFirst, P& activeLast, P& inactiveLast, bool isFactoryInvalid,
                               ClearInactive&& clearInactive) {
    std::swap(active, inactive);
    active.clear();
    _layoutItems.clear();
    if (isFactoryInvalid) {
        clearInactive();
    } else {
        if (activeFirst && !inactive.empty()) inactive.erase(inactive.begin());
        inactiveFirst = activeFirst;
        if (activeLast && !inactive.empty()) inactive.pop_back();
        inactiveLast = activeLast;
    }
    activeFirst = nullptr;
    activeLast = nullptr;
}

} // namespace ui::controls

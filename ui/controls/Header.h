#pragma once

#include "platform/geom/Point.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "ui/core/ITextRenderer.h"
#include "ui/core/Padded.h"
#include "ui/core/PropertyProxy.h"
#include "ui/core/UIControl.h"
#include "ui/layout/HorizontalLayout.h"
#include "ui/layout/LayoutBoundsResult.h"
#include "ui/layout/ViewPortBounds.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display {
class Stage;
}

namespace ui::controls {

// The title bar: a title between up to three groups of items (left, centre,
// right), over a background skin with an optional disabled variant. It measures
// itself in every dimension that has no explicit size, and on an iOS status bar
// it keeps its content clear of it when asked to.
//
// The item groups are shared, not copied: the header places what the caller's
// vectors hold. Items and skins belong to whoever set them (removed, never
// disposed, unless `disposeItems` asks `dispose` to); the title renderer is the
// header's own.
class Header : public core::UIControl, public core::Padded<Header> {
  public:
    using Items = std::shared_ptr<std::vector<scene::display::DisplayObjectPtr>>;

    static constexpr std::string_view INVALIDATION_FLAG_LEFT_CONTENT = "leftContent";
    static constexpr std::string_view INVALIDATION_FLAG_RIGHT_CONTENT = "rightContent";
    static constexpr std::string_view INVALIDATION_FLAG_CENTER_CONTENT = "centerContent";
    static constexpr double IOS_RETINA_STATUS_BAR_HEIGHT = 40;
    static constexpr double IOS_NON_RETINA_STATUS_BAR_HEIGHT = 20;
    static constexpr int32_t IOS_RETINA_MINIMUM_DPI = 264;
    static constexpr std::string_view IOS_NAME_PREFIX = "iPhone OS ";
    static constexpr int32_t STATUS_BAR_MIN_IOS_VERSION = 7;
    static constexpr std::string_view TITLE_ALIGN_CENTER = "center";
    static constexpr std::string_view TITLE_ALIGN_PREFER_LEFT = "preferLeft";
    static constexpr std::string_view TITLE_ALIGN_PREFER_RIGHT = "preferRight";
    static constexpr std::string_view VERTICAL_ALIGN_TOP = "top";
    static constexpr std::string_view VERTICAL_ALIGN_MIDDLE = "middle";
    static constexpr std::string_view VERTICAL_ALIGN_BOTTOM = "bottom";
    static constexpr std::string_view DEFAULT_CHILD_NAME_ITEM = "ui-header-item";
    static constexpr std::string_view DEFAULT_CHILD_NAME_TITLE = "ui-header-title";

    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    // Stands in for the runtime's operating-system description while set, so the
    // status-bar rule can be checked on a desktop.
    static inline std::optional<std::string> osDescriptionForTests;

    Header();
    ~Header() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Style names given to the title renderer and to the items that are controls.
    std::string titleName{DEFAULT_CHILD_NAME_TITLE};
    std::string itemName{DEFAULT_CHILD_NAME_ITEM};
    // What the last layout pass gave the left and the right group, paddings included.
    double leftItemsWidth = 0;
    double rightItemsWidth = 0;

    const std::string& title() const { return _title; }
    // Null stores the empty string.
    void setTitle(std::optional<std::string> value);
    // Null: the control base's default text-renderer factory.
    const platform::lang::FunctionPtr& titleFactory() const { return _titleFactory; }
    void setTitleFactory(platform::lang::FunctionPtr value);
    bool disposeItems() const { return _disposeItems; }
    void setDisposeItems(bool value) { _disposeItems = value; }

    const Items& leftItems() const { return _leftItems; }
    void setLeftItems(Items value);
    const Items& centerItems() const { return _centerItems; }
    void setCenterItems(Items value);
    const Items& rightItems() const { return _rightItems; }
    void setRightItems(Items value);

    void setPaddingTop(double value);
    void setPaddingRight(double value);
    void setPaddingBottom(double value);
    void setPaddingLeft(double value);
    double gap() const { return _gap; }
    void setGap(double value);
    // NaN: `gap` serves.
    double titleGap() const { return _titleGap; }
    void setTitleGap(double value);
    bool useExtraPaddingForOSStatusBar() const { return _useExtraPaddingForOSStatusBar; }
    void setUseExtraPaddingForOSStatusBar(bool value);
    const std::string& verticalAlign() const { return _verticalAlign; }
    void setVerticalAlign(std::string_view value);
    const std::string& titleAlign() const { return _titleAlign; }
    void setTitleAlign(std::string_view value);

    const scene::display::DisplayObjectPtr& backgroundSkin() const { return _backgroundSkin; }
    void setBackgroundSkin(scene::display::DisplayObjectPtr value);
    const scene::display::DisplayObjectPtr& backgroundDisabledSkin() const { return _backgroundDisabledSkin; }
    void setBackgroundDisabledSkin(scene::display::DisplayObjectPtr value);

    // Made, empty, at the first read.
    const core::PropertyProxyPtr& titleProperties();
    // A plain object is copied into a new bag.
    void setTitleProperties(const platform::lang::Value& value);

    // Null until the first validation (and while no factory has succeeded).
    const std::shared_ptr<core::ITextRenderer>& titleTextRenderer() const { return mTitle; }
    const scene::display::DisplayObjectPtr& currentSkin() const { return currentBackgroundSkin; }

    void dispose() override;

    // The room kept for an iOS status bar above the content; 0 elsewhere.
    double calculateExtraOSStatusBarPadding() const;

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void initialize() override;
    void draw() override;

    virtual bool autoSizeIfNeeded();
    virtual void createTitle();
    virtual void refreshBackground();
    virtual void refreshLayout();
    virtual void refreshEnabled();
    virtual void refreshTitleStyles();
    virtual void layoutBackground();
    virtual void layoutLeftItems();
    virtual void layoutRightItems();
    virtual void layoutCenterItems();
    virtual void layoutTitle();

    void header_addedToStageHandler(const scene::events::EventPtr& event);
    void header_removedFromStageHandler(const scene::events::EventPtr& event);
    void nativeStage_fullScreenHandler(const platform::lang::Value& event);
    void titleProperties_onChange(const core::PropertyProxyPtr& proxy, const std::string& name);
    void item_resizeHandler(const scene::events::EventPtr& event);

    layout::HorizontalLayoutPtr _layout;
    std::string _title;
    platform::lang::FunctionPtr _titleFactory;
    bool _disposeItems = true;
    Items _leftItems;
    Items _centerItems;
    Items _rightItems;
    double _gap = 0;
    double _titleGap = std::numeric_limits<double>::quiet_NaN();
    bool _useExtraPaddingForOSStatusBar = false;
    std::string _verticalAlign{VERTICAL_ALIGN_MIDDLE};
    double originalBackgroundWidth = std::numeric_limits<double>::quiet_NaN();
    double originalBackgroundHeight = std::numeric_limits<double>::quiet_NaN();
    scene::display::DisplayObjectPtr currentBackgroundSkin;
    scene::display::DisplayObjectPtr _backgroundSkin;
    scene::display::DisplayObjectPtr _backgroundDisabledSkin;
    core::PropertyProxyPtr _titleProperties;
    std::string _titleAlign{TITLE_ALIGN_CENTER};

  private:
    void setStyleNumber(double& field, double value);
    void replaceItems(Items& field, Items value, std::string_view flag);
    void addItems(const Items& items);
    void layoutGroup(const Items& items, std::string_view align, double paddingLeft, double paddingRight);
    void stopListeningToNativeStage();
    double titleGapOrGap() const;
    core::UIControl& titleControl() const { return *mTitleControl; }

    // The title as its contract and as the control it is; both null or both set.
    std::shared_ptr<core::ITextRenderer> mTitle;
    std::shared_ptr<core::UIControl> mTitleControl;
    // The native stage the header listens to, so removal reaches the same one
    // even if another driver became current meanwhile.
    std::weak_ptr<platform::display::Stage> mNativeStage;
    platform::lang::FunctionPtr mAddedToStageHandler;
    platform::lang::FunctionPtr mRemovedFromStageHandler;
    platform::lang::FunctionPtr mFullScreenHandler;
    platform::lang::FunctionPtr mTitlePropertiesChangeHandler;
    platform::lang::FunctionPtr mItemResizeHandler;
};

using HeaderPtr = std::shared_ptr<Header>;

} // namespace ui::controls

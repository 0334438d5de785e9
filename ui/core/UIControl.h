#pragma once

#include "platform/geom/Rectangle.h"
#include "platform/lang/Function.h"
#include "scene/display/Sprite.h"
#include "scene/events/Forward.h"
#include "ui/core/IUIControl.h"
#include "ui/core/TokenList.h"
#include "ui/core/ValidationQueue.h"
#include "ui/layout/ILayoutDisplayObject.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui::skins {
class IStyleProvider;
}

namespace ui::core {

class IFocusManager;

// The base of every UI control. A setter never redraws: it raises a named
// invalidation flag and the control is queued on its driver's validation queue,
// which calls validate() once per frame, parents first; validate() runs draw()
// once for every change since the last frame. Subclasses create their children in
// initialize() and, in draw(), update what the raised flags name and report their
// size with setSizeInternal().
//
// Sizes: an explicit size set by the user, an actual size chosen while drawing
// (clamped to the minimum and maximum), and the actual size times the scale, which
// width and height report; "resize" follows every change of the reported size.
// IUIControl is a virtual base: the text contracts extend it too, and a control
// that implements one of them must still have one set of its members.
class UIControl : public scene::display::Sprite,
                  public virtual IUIControl,
                  public layout::ILayoutDisplayObject {
  public:
    static constexpr std::string_view INVALIDATION_FLAG_ALL = "all";
    static constexpr std::string_view INVALIDATION_FLAG_STATE = "state";
    static constexpr std::string_view INVALIDATION_FLAG_SIZE = "size";
    static constexpr std::string_view INVALIDATION_FLAG_STYLES = "styles";
    static constexpr std::string_view INVALIDATION_FLAG_SKIN = "skin";
    static constexpr std::string_view INVALIDATION_FLAG_LAYOUT = "layout";
    static constexpr std::string_view INVALIDATION_FLAG_DATA = "data";
    static constexpr std::string_view INVALIDATION_FLAG_SCROLL = "scroll";
    static constexpr std::string_view INVALIDATION_FLAG_SELECTED = "selected";
    static constexpr std::string_view INVALIDATION_FLAG_FOCUS = "focus";

    // The factories used when a control has no text renderer or editor factory of
    // its own: callbacks taking nothing and returning a new component.
    static inline platform::lang::FunctionPtr defaultTextRendererFactory;
    static inline platform::lang::FunctionPtr defaultTextEditorFactory;

    ~UIControl() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    std::string styleName() const override { return _styleNameList->value(); }
    void setStyleName(std::string_view value) override { _styleNameList->setValue(value); }
    const TokenListPtr& styleNameList() const override { return _styleNameList; }
    const TokenListPtr& nameList() const override { return _styleNameList; }
    const std::shared_ptr<skins::IStyleProvider>& styleProvider() override;
    // IllegalOperationError once the control is initialised.
    void setStyleProvider(std::shared_ptr<skins::IStyleProvider> value) override;

    bool isQuickHitAreaEnabled() const { return _isQuickHitAreaEnabled; }
    void setIsQuickHitAreaEnabled(bool value) { _isQuickHitAreaEnabled = value; }
    bool isInitialized() const override { return _isInitialized; }
    bool isEnabled() const override { return _isEnabled; }
    void setIsEnabled(bool value) override;

    double width() const override { return scaledActualWidth; }
    void setWidth(double value) override;
    double height() const override { return scaledActualHeight; }
    void setHeight(double value) override;
    void setScaleX(double value) override;
    void setScaleY(double value) override;

    double minTouchWidth() const { return _minTouchWidth; }
    void setMinTouchWidth(double value);
    double minTouchHeight() const { return _minTouchHeight; }
    void setMinTouchHeight(double value);
    double minWidth() const override { return _minWidth; }
    void setMinWidth(double value) override;
    double minHeight() const override { return _minHeight; }
    void setMinHeight(double value) override;
    double maxWidth() const override { return _maxWidth; }
    void setMaxWidth(double value) override;
    double maxHeight() const override { return _maxHeight; }
    void setMaxHeight(double value) override;

    bool includeInLayout() const override { return _includeInLayout; }
    void setIncludeInLayout(bool value) override;
    const layout::ILayoutDataPtr& layoutData() const override { return _layoutData; }
    void setLayoutData(layout::ILayoutDataPtr value) override;

    // The focus members work only on controls that implement IFocusDisplayObject;
    // elsewhere their setters raise IllegalOperationError.
    std::shared_ptr<IFocusManager> focusManager() const { return _focusManager.lock(); }
    void setFocusManager(const std::shared_ptr<IFocusManager>& value);
    std::shared_ptr<UIControl> focusOwner() const { return _focusOwner.lock(); }
    void setFocusOwner(const std::shared_ptr<UIControl>& value) { _focusOwner = value; }
    bool isFocusEnabled() const { return _isEnabled && _isFocusEnabled; }
    void setIsFocusEnabled(bool value);
    std::shared_ptr<UIControl> nextTabFocus() const { return _nextTabFocus.lock(); }
    void setNextTabFocus(const std::shared_ptr<UIControl>& value);
    std::shared_ptr<UIControl> previousTabFocus() const { return _previousTabFocus.lock(); }
    void setPreviousTabFocus(const std::shared_ptr<UIControl>& value);
    const scene::display::DisplayObjectPtr& focusIndicatorSkin() const { return _focusIndicatorSkin; }
    void setFocusIndicatorSkin(scene::display::DisplayObjectPtr value);
    double focusPadding() const { return _focusPaddingTop; }
    void setFocusPadding(double value);
    double focusPaddingTop() const { return _focusPaddingTop; }
    void setFocusPaddingTop(double value);
    double focusPaddingRight() const { return _focusPaddingRight; }
    void setFocusPaddingRight(double value);
    double focusPaddingBottom() const { return _focusPaddingBottom; }
    void setFocusPaddingBottom(double value);
    double focusPaddingLeft() const { return _focusPaddingLeft; }
    void setFocusPaddingLeft(double value);

    bool isCreated() const override { return _hasValidated; }
    int32_t depth() const override { return _depth; }

    // Raises `flag` (empty means "all") and queues the control.
    virtual void invalidate(std::string_view flag = INVALIDATION_FLAG_ALL);
    void validate() override;
    // With no flag: whether anything is raised; with one: whether "all" or it is.
    // Flags raised during the control's own validation do not count.
    bool isInvalid(std::string_view flag = {}) const;
    void setSize(double width, double height) override;
    virtual void showFocus();
    virtual void hideFocus();

    using Sprite::getBounds;
    // The box: skins are drawn aside over it.
    bool ownDrawnBounds(platform::geom::Rectangle& result) const override {
        getBounds(this, result);
        return true;
    }
    platform::geom::Rectangle& getBounds(const scene::display::DisplayObject* targetSpace,
                                         platform::geom::Rectangle& resultRect) const override;
    scene::display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                           bool forTouch = false) override;
    void dispose() override;

    // The quick hit area (for tests and subclasses).
    const platform::geom::Rectangle& hitArea() const { return _hitArea; }

  protected:
    static constexpr std::string_view INVALIDATION_FLAG_TEXT_RENDERER = "textRenderer";
    static constexpr std::string_view INVALIDATION_FLAG_TEXT_EDITOR = "textEditor";
    static constexpr const char* ILLEGAL_WIDTH_ERROR = "A component's width cannot be NaN.";
    static constexpr const char* ILLEGAL_HEIGHT_ERROR = "A component's height cannot be NaN.";
    static constexpr const char* ABSTRACT_CLASS_ERROR =
        "UIControl is an abstract class. For a lightweight UI wrapper, use ui.controls.LayoutGroup.";

    UIControl();

    // The style provider of the concrete class, read once the control is
    // complete and before it is initialised; null here.
    virtual std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const { return nullptr; }

    virtual void initialize() {}
    // The control's own drawing: every control has one, so the base is abstract.
    virtual void draw() = 0;
    virtual bool setSizeInternal(double width, double height, bool canInvalidate);
    void setInvalidationFlag(std::string_view flag);
    void clearInvalidationFlag(std::string_view flag);
    virtual void refreshFocusIndicator();
    virtual void refreshHitAreaX();
    virtual void refreshHitAreaY();
    void initializeInternal();
    virtual void focusInHandler(const scene::events::EventPtr& event);
    virtual void focusOutHandler(const scene::events::EventPtr& event);
    void uiControl_flattenHandler(const scene::events::EventPtr& event);
    void uiControl_addedToStageHandler(const scene::events::EventPtr& event);
    void uiControl_removedFromStageHandler(const scene::events::EventPtr& event);
    void layoutData_changeHandler(const scene::events::EventPtr& event);

    ValidationQueuePtr _validationQueue;
    TokenListPtr _styleNameList;
    std::shared_ptr<skins::IStyleProvider> _styleProvider;
    bool _isQuickHitAreaEnabled = false;
    platform::geom::Rectangle _hitArea;
    bool _isInitialized = false;
    bool _isAllInvalid = false;
    std::vector<std::string> _invalidationFlags;
    std::vector<std::string> _delayedInvalidationFlags;
    bool _isEnabled = true;
    double explicitWidth = std::numeric_limits<double>::quiet_NaN();
    double actualWidth = 0;
    double scaledActualWidth = 0;
    double explicitHeight = std::numeric_limits<double>::quiet_NaN();
    double actualHeight = 0;
    double scaledActualHeight = 0;
    double _minTouchWidth = 0;
    double _minTouchHeight = 0;
    double _minWidth = 0;
    double _minHeight = 0;
    double _maxWidth = std::numeric_limits<double>::infinity();
    double _maxHeight = std::numeric_limits<double>::infinity();
    bool _includeInLayout = true;
    layout::ILayoutDataPtr _layoutData;
    std::weak_ptr<IFocusManager> _focusManager;
    std::weak_ptr<UIControl> _focusOwner;
    bool _isFocusEnabled = true;
    std::weak_ptr<UIControl> _nextTabFocus;
    std::weak_ptr<UIControl> _previousTabFocus;
    scene::display::DisplayObjectPtr _focusIndicatorSkin;
    double _focusPaddingTop = 0;
    double _focusPaddingRight = 0;
    double _focusPaddingBottom = 0;
    double _focusPaddingLeft = 0;
    bool _hasFocus = false;
    bool _showFocus = false;
    bool _isValidating = false;
    bool _hasValidated = false;
    int32_t _depth = -1;
    int32_t _invalidateCount = 0;
    bool _isDisposed = false;

  private:
    void requireFocusSupport(const char* message) const;
    void readDefaultStyleProvider();
    // Clears the flags of a validation and takes up those raised meanwhile.
    void finishValidation();
    void queue(bool delay);

    bool mStyleProviderRead = false;
    bool mIsInitializing = false;
    platform::lang::FunctionPtr mFocusInHandler;
    platform::lang::FunctionPtr mFocusOutHandler;
    platform::lang::FunctionPtr mLayoutDataChangeHandler;
};

using UIControlPtr = std::shared_ptr<UIControl>;

} // namespace ui::core

/*
 * Declares a push button that looks up its skin, icon and label properties by state name in three
 * separate selectors. The public state properties are thin inline wrappers: they pass a state
 * name, or an empty one for the default, and a selected flag that is false throughout this class
 * to skinFor, iconFor, labelPropertiesFor and their setters. Setters defined elsewhere store a
 * value into the protected fields, while the protected virtual methods are the steps a subclass
 * can replace. Two static templates publish such properties under a text name, so that code
 * holding just a ClassInfo and a Value can read and assign them.
 */
#pragma once

#include "platform/geom/Point.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "ui/core/IFocusDisplayObject.h"
#include "ui/core/ITextRenderer.h"
#include "ui/core/Padded.h"
#include "ui/core/PropertyProxy.h"
#include "ui/core/UIControl.h"
#include "ui/skins/StateWithToggleValueSelector.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scene::display {
// The button holds no more than a weak_ptr to Stage, for which an incomplete type is enough.
class Stage;
}

namespace ui::controls {

// The push button every other button extends or contains. It shows a skin
// (stretched to its size, lowest), an optional icon and an optional label drawn
// by a renderer from a factory, each picked per state ("up", "down", "hover",
// "disabled") with a default as fallback, and dispatches "triggered" from its
// overridable trigger() when a touch lifts over it or the space key is released.
//
// Skins and icons belong to whoever set them: the button removes them without
// disposing. The label renderer is the button's own.
class Button : public core::UIControl, public core::IFocusDisplayObject, public core::Padded<Button> {
  public:
    // States are plain texts that serve both as the first contents of _stateNames and as the keys
    // the state properties pass to the selectors. The two uses have to agree, so refer to these
    // constants instead of repeating the literals.
    static constexpr std::string_view STATE_UP = "up";
    static constexpr std::string_view STATE_DOWN = "down";
    static constexpr std::string_view STATE_HOVER = "hover";
    static constexpr std::string_view STATE_DISABLED = "disabled";
    // Positions are texts and not an enum, so the compiler accepts a misspelt one. A new button
    // starts with "left".
    static constexpr std::string_view ICON_POSITION_TOP = "top";
    static constexpr std::string_view ICON_POSITION_RIGHT = "right";
    static constexpr std::string_view ICON_POSITION_BOTTOM = "bottom";
    static constexpr std::string_view ICON_POSITION_LEFT = "left";
    static constexpr std::string_view ICON_POSITION_MANUAL = "manual";
    static constexpr std::string_view ICON_POSITION_LEFT_BASELINE = "leftBaseline";
    static constexpr std::string_view ICON_POSITION_RIGHT_BASELINE = "rightBaseline";
    // "left", "right", "top" and "bottom" have the same text as the icon positions and compare
    // equal to them. Choose the constant by the property it is assigned to, so that a later change
    // of one group does not leak into the other.
    static constexpr std::string_view HORIZONTAL_ALIGN_LEFT = "left";
    static constexpr std::string_view HORIZONTAL_ALIGN_CENTER = "center";
    static constexpr std::string_view HORIZONTAL_ALIGN_RIGHT = "right";
    static constexpr std::string_view VERTICAL_ALIGN_TOP = "top";
    static constexpr std::string_view VERTICAL_ALIGN_MIDDLE = "middle";
    static constexpr std::string_view VERTICAL_ALIGN_BOTTOM = "bottom";
    // The starting value of labelName, which a subclass can replace for its own label without
    // touching this constant.
    static constexpr std::string_view DEFAULT_CHILD_NAME_LABEL = "ui-button-label";
    // No member declared here takes these names. A style name goes onto a button through
    // styleNameList(), as ButtonGroup::makeButton does with the names it chooses.
    static constexpr std::string_view ALTERNATE_NAME_CALL_TO_ACTION_BUTTON = "ui-call-to-action-button";
    static constexpr std::string_view ALTERNATE_NAME_QUIET_BUTTON = "ui-quiet-button";
    static constexpr std::string_view ALTERNATE_NAME_DANGER_BUTTON = "ui-danger-button";
    static constexpr std::string_view ALTERNATE_NAME_BACK_BUTTON = "ui-back-button";
    static constexpr std::string_view ALTERNATE_NAME_FORWARD_BUTTON = "ui-forward-button";
    // The touch id that stands for the space key holding the button.
    static constexpr int32_t KEY_HOLD_ID = std::numeric_limits<int32_t>::max();

    // One provider shared by the whole class, null until somebody assigns it. It is inline so that
    // the header can define it without a second definition in each source file that includes it.
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    Button();
    ~Button() override;

    // Reports the info of Button, so a subclass with a ClassInfo of its own has to override this,
    // or its objects would be described as plain buttons.
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    // Returned as a non-const reference because properties are added to the info after it has been
    // created.
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    void setIsEnabled(bool value) override;

    // No label and an empty label are different values. ButtonGroup uses both: an empty text for a
    // null item, and nullopt for an item whose label field is not a string.
    const std::optional<std::string>& label() const { return _label; }
    void setLabel(std::optional<std::string> value);
    // This is the setting, true at the start, and not a report on whether a renderer exists at the
    // moment. Ask labelTextRenderer() for that and expect null.
    bool hasLabelTextRenderer() const { return _hasLabelTextRenderer; }
    void setHasLabelTextRenderer(bool value);
    const platform::lang::FunctionPtr& labelFactory() const { return _labelFactory; }
    void setLabelFactory(platform::lang::FunctionPtr value);
    // Like the other getters that return a reference, this one refers to the button's own field:
    // after the setter runs, a kept reference shows the new value. Copy the text if the old one is
    // still needed.
    const std::string& iconPosition() const { return _iconPosition; }
    void setIconPosition(std::string_view value);
    double gap() const { return _gap; }
    void setGap(double value);
    double minGap() const { return _minGap; }
    void setMinGap(double value);
    const std::string& horizontalAlign() const { return _horizontalAlign; }
    void setHorizontalAlign(std::string_view value);
    const std::string& verticalAlign() const { return _verticalAlign; }
    void setVerticalAlign(std::string_view value);
    void setPaddingTop(double value);
    void setPaddingRight(double value);
    void setPaddingBottom(double value);
    void setPaddingLeft(double value);
    double labelOffsetX() const { return _labelOffsetX; }
    void setLabelOffsetX(double value);
    double labelOffsetY() const { return _labelOffsetY; }
    void setLabelOffsetY(double value);
    double iconOffsetX() const { return _iconOffsetX; }
    void setIconOffsetX(double value);
    double iconOffsetY() const { return _iconOffsetY; }
    void setIconOffsetY(double value);

    // (button, state, old skin or icon) -> display object or null.
    const platform::lang::FunctionPtr& stateToSkinFunction() const { return _stateToSkinFunction; }
    void setStateToSkinFunction(platform::lang::FunctionPtr value);
    const platform::lang::FunctionPtr& stateToIconFunction() const { return _stateToIconFunction; }
    void setStateToIconFunction(platform::lang::FunctionPtr value);
    // (button, state) -> an object whose properties go onto the label renderer.
    const platform::lang::FunctionPtr& stateToLabelPropertiesFunction() const {
        return _stateToLabelPropertiesFunction;
    }
    void setStateToLabelPropertiesFunction(platform::lang::FunctionPtr value);

    // Every pair of accessors in this group goes through one key. For example, setUpSkin(s)
    // becomes setSkinFor("up", false, s), and upSkin() asks skinFor with the same "up" and false.
    // The empty key here is the default, which is not a state and does not appear in stateNames.
    scene::display::DisplayObjectPtr defaultSkin() const { return skinFor({}, false); }
    void setDefaultSkin(const scene::display::DisplayObjectPtr& value) { setSkinFor({}, false, value); }
    scene::display::DisplayObjectPtr upSkin() const { return skinFor(STATE_UP, false); }
    void setUpSkin(const scene::display::DisplayObjectPtr& value) { setSkinFor(STATE_UP, false, value); }
    scene::display::DisplayObjectPtr downSkin() const { return skinFor(STATE_DOWN, false); }
    void setDownSkin(const scene::display::DisplayObjectPtr& value) { setSkinFor(STATE_DOWN, false, value); }
    scene::display::DisplayObjectPtr hoverSkin() const { return skinFor(STATE_HOVER, false); }
    void setHoverSkin(const scene::display::DisplayObjectPtr& value) {
        setSkinFor(STATE_HOVER, false, value);
    }
    scene::display::DisplayObjectPtr disabledSkin() const { return skinFor(STATE_DISABLED, false); }
    void setDisabledSkin(const scene::display::DisplayObjectPtr& value) {
        setSkinFor(STATE_DISABLED, false, value);
    }

    // Icons follow the scheme of the skins but live in a selector of their own, so a state may
    // have an icon without having a skin, and the other way round.
    scene::display::DisplayObjectPtr defaultIcon() const { return iconFor({}, false); }
    void setDefaultIcon(const scene::display::DisplayObjectPtr& value) { setIconFor({}, false, value); }
    scene::display::DisplayObjectPtr upIcon() const { return iconFor(STATE_UP, false); }
    void setUpIcon(const scene::display::DisplayObjectPtr& value) { setIconFor(STATE_UP, false, value); }
    scene::display::DisplayObjectPtr downIcon() const { return iconFor(STATE_DOWN, false); }
    void setDownIcon(const scene::display::DisplayObjectPtr& value) { setIconFor(STATE_DOWN, false, value); }
    scene::display::DisplayObjectPtr hoverIcon() const { return iconFor(STATE_HOVER, false); }
    void setHoverIcon(const scene::display::DisplayObjectPtr& value) {
        setIconFor(STATE_HOVER, false, value);
    }
    scene::display::DisplayObjectPtr disabledIcon() const { return iconFor(STATE_DISABLED, false); }
    void setDisabledIcon(const scene::display::DisplayObjectPtr& value) {
        setIconFor(STATE_DISABLED, false, value);
    }

    // Made empty at the first read, so a read gives the state a set of its own.
    // Any object may be assigned: it is copied into a new bag.
    core::PropertyProxyPtr defaultLabelProperties() { return labelPropertiesFor({}, false); }
    void setDefaultLabelProperties(const platform::lang::Value& v) { setLabelPropertiesFor({}, false, v); }
    // These getters are not const, unlike those for skins and icons, because a read may have to
    // create the bag.
    core::PropertyProxyPtr upLabelProperties() { return labelPropertiesFor(STATE_UP, false); }
    void setUpLabelProperties(const platform::lang::Value& v) { setLabelPropertiesFor(STATE_UP, false, v); }
    core::PropertyProxyPtr downLabelProperties() { return labelPropertiesFor(STATE_DOWN, false); }
    void setDownLabelProperties(const platform::lang::Value& v) {
        setLabelPropertiesFor(STATE_DOWN, false, v);
    }
    core::PropertyProxyPtr hoverLabelProperties() { return labelPropertiesFor(STATE_HOVER, false); }
    void setHoverLabelProperties(const platform::lang::Value& v) {
        setLabelPropertiesFor(STATE_HOVER, false, v);
    }
    core::PropertyProxyPtr disabledLabelProperties() { return labelPropertiesFor(STATE_DISABLED, false); }
    void setDisabledLabelProperties(const platform::lang::Value& v) {
        setLabelPropertiesFor(STATE_DISABLED, false, v);
    }

    double longPressDuration() const { return _longPressDuration; }
    // A plain store that asks for no redraw, unlike the setters of ButtonGroup, which invalidate
    // when a value changes.
    void setLongPressDuration(double value) { _longPressDuration = value; }
    bool isLongPressEnabled() const { return _isLongPressEnabled; }
    void setIsLongPressEnabled(bool value);

    // When true a held button stays "down" while the touch is outside it.
    bool keepDownStateOnRollOut = false;

    // A skin or icon by name: null, or a display object (TypeError for anything else).
    static scene::display::DisplayObjectPtr toDisplayObject(const platform::lang::Value& value);
    // Publishes a getter and setter pair under a text name. T is deduced from both member
    // pointers, so they must belong to the same class; the pointer to an inherited method names
    // the base class that declares it. The casts to T are not checked at run time, so info must
    // describe T or a class derived from it.
    template <typename T>
    static void addDisplayObjectProperty(platform::lang::ClassInfo& info, std::string name,
                                         scene::display::DisplayObjectPtr (T::*get)() const,
                                         void (T::*set)(const scene::display::DisplayObjectPtr&)) {
        // The lambdas copy the member pointers, which stay valid after this function has returned;
        // capturing the parameters by reference would leave them dangling.
        info.addProperty(
            std::move(name),
            [get](const platform::lang::NativeObject& o) {
                // A missing skin or icon is handed out as an explicit null, so the reader does not
                // have to tell a Value around an empty pointer from a real object.
                auto value = (static_cast<const T&>(o).*get)();
                return value ? platform::lang::Value(value) : platform::lang::Value::null();
            },
            [set](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                (static_cast<T&>(o).*set)(toDisplayObject(v));
            });
    }
    // The counterpart for label property bags. The setter receives the Value unconverted, with no
    // toDisplayObject step, because an assignment may be any object whose properties are then
    // copied.
    template <typename T>
    static void addLabelPropertiesProperty(platform::lang::ClassInfo& info, std::string name,
                                           core::PropertyProxyPtr (T::*get)(),
                                           void (T::*set)(const platform::lang::Value&)) {
        info.addProperty(
            std::move(name),
            [get](const platform::lang::NativeObject& o) {
                // The property interface hands over a const object, but the getter may create the
                // bag, hence the const_cast. Reading such a property by name can therefore change
                // the button.
                return platform::lang::Value((const_cast<T&>(static_cast<const T&>(o)).*get)());
            },
            [set](platform::lang::NativeObject& o, const platform::lang::Value& v) {
                (static_cast<T&>(o).*set)(v);
            });
    }

    // For containers, styling code and tests.
    const std::string& currentState() const { return _currentState; }
    // These are the texts setCurrentState accepts. The empty key of the default value is not among
    // them.
    const std::vector<std::string>& stateNames() const { return _stateNames; }
    const std::shared_ptr<core::ITextRenderer>& labelTextRenderer() const { return mLabelTextRenderer; }
    // What the button holds as its present skin and icon, as opposed to upSkin() and its siblings,
    // which return the value stored for one given state.
    const scene::display::DisplayObjectPtr& currentSkin() const { return _currentSkin; }
    const scene::display::DisplayObjectPtr& currentIcon() const { return _currentIcon; }
    // Starts at -1 and can also be KEY_HOLD_ID, so do not treat the number as the id of a real
    // touch without checking for both.
    int32_t touchPointID() const { return _touchPointID; }

  protected:
    // Virtual so that a subclass can return a provider of its own. One that does not override it
    // shares globalStyleProvider with plain buttons.
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void draw() override;
    void focusInHandler(const scene::events::EventPtr& event) override;
    void focusOutHandler(const scene::events::EventPtr& event) override;

    // ArgumentError for a state that is not one of stateNames.
    virtual void setCurrentState(std::string_view value);
    virtual bool autoSizeIfNeeded();
    virtual void createLabel();
    virtual void refreshLabel();
    virtual void refreshSkin();
    virtual void refreshIcon();
    virtual void refreshLabelStyles();
    virtual void scaleSkin();
    virtual void layoutContent();
    virtual void refreshMaxLabelWidth(bool forMeasurement);
    virtual void positionSingleChild(scene::display::DisplayObject& displayObject);
    virtual void positionLabelAndIcon();
    // The touch defaults to null, so an override has to cope with a call that brings none.
    virtual void resetTouchState(const scene::events::TouchPtr& touch = nullptr);
    virtual void trigger();
    void childProperties_onChange(const core::PropertyProxyPtr& proxy, const std::string& name);
    void button_removedFromStageHandler(const scene::events::EventPtr& event);
    void button_touchHandler(const scene::events::EventPtr& event);
    void longPress_enterFrameHandler(const scene::events::EventPtr& event);
    void stage_keyDownHandler(const scene::events::EventPtr& event);
    void stage_keyUpHandler(const scene::events::EventPtr& event);

    // Per-state values of the skin, icon and label-properties selectors, read and
    // written by the state properties here and the selected ones of ToggleButton;
    // the empty state names the selector's default (or default selected) value.
    scene::display::DisplayObjectPtr skinFor(std::string_view state, bool isSelected) const;
    // The state is a view and is not owned by the call. The selected flag chooses between two sets
    // of values, so "down" with false and "down" with true are separate entries.
    void setSkinFor(std::string_view state, bool isSelected, const scene::display::DisplayObjectPtr& value);
    scene::display::DisplayObjectPtr iconFor(std::string_view state, bool isSelected) const;
    void setIconFor(std::string_view state, bool isSelected, const scene::display::DisplayObjectPtr& value);
    core::PropertyProxyPtr labelPropertiesFor(std::string_view state, bool isSelected);
    void setLabelPropertiesFor(std::string_view state, bool isSelected, const platform::lang::Value& value);

    // Braces are needed here and for the other texts below: std::string's constructor from a
    // string_view is explicit, so an initialiser written with an equals sign would not compile.
    std::string labelName{DEFAULT_CHILD_NAME_LABEL};
    // The shared pointers keep the skin and icon alive while they are in use. That is not a
    // licence to dispose of them, since they belong to whoever set them.
    scene::display::DisplayObjectPtr _currentSkin;
    scene::display::DisplayObjectPtr _currentIcon;
    int32_t _touchPointID = -1;
    // Change this through setCurrentState. A direct write from a subclass would skip the check
    // against _stateNames and could leave a state nobody knows.
    std::string _currentState{STATE_UP};
    std::optional<std::string> _label;
    bool _hasLabelTextRenderer = true;
    std::string _iconPosition{ICON_POSITION_LEFT};
    double _gap = 0;
    double _minGap = 0;
    std::string _horizontalAlign{HORIZONTAL_ALIGN_CENTER};
    std::string _verticalAlign{VERTICAL_ALIGN_MIDDLE};
    double _labelOffsetX = 0;
    double _labelOffsetY = 0;
    double _iconOffsetX = 0;
    double _iconOffsetY = 0;
    // Protected and not const, so a subclass with further states can append their names, which
    // setCurrentState would otherwise reject.
    std::vector<std::string> _stateNames{std::string(STATE_UP), std::string(STATE_DOWN),
                                         std::string(STATE_HOVER), std::string(STATE_DISABLED)};
    // NaN marks a size that has not been recorded, which 0 could not do, as 0 is a possible size.
    // Test it with std::isnan, because NaN compares unequal even to itself.
    double _originalSkinWidth = std::numeric_limits<double>::quiet_NaN();
    double _originalSkinHeight = std::numeric_limits<double>::quiet_NaN();
    platform::lang::FunctionPtr _stateToSkinFunction;
    platform::lang::FunctionPtr _stateToIconFunction;
    platform::lang::FunctionPtr _stateToLabelPropertiesFunction;
    // This selector and the two for label properties and icons share one type and one pair of
    // helpers, valueIn and storeIn, but no values.
    skins::StateWithToggleValueSelector _skinSelector;
    platform::lang::FunctionPtr _labelFactory;
    skins::StateWithToggleValueSelector _labelPropertiesSelector;
    skins::StateWithToggleValueSelector _iconSelector;
    int32_t _touchBeginTime = 0;
    bool _hasLongPressed = false;
    double _longPressDuration = 0.5;
    bool _isLongPressEnabled = false;

  private:
    // The selector is a parameter so that one lookup and one store can serve skins, icons and
    // label properties alike. Both deal in Value, which leaves the conversion to a display object
    // or a property bag to the typed methods above.
    static platform::lang::Value valueIn(const skins::StateWithToggleValueSelector& selector,
                                         std::string_view state, bool isSelected);
    static void storeIn(skins::StateWithToggleValueSelector& selector, std::string_view state,
                        bool isSelected, const platform::lang::Value& value);
    platform::lang::Value self();
    bool hasLabel() const;
    void removeKeyListeners();

    // The renderer as its contract and as the control it is; both null or both set.
    std::shared_ptr<core::ITextRenderer> mLabelTextRenderer;
    std::shared_ptr<core::UIControl> mLabelControl;
    // Weak, so that the button does not keep the stage alive. Lock it and check for null before
    // use, as the stage may be gone by then.
    std::weak_ptr<scene::display::Stage> mKeyStage;
    // The handlers are kept as members because removing a listener takes the Function it was added
    // with; a fresh binding made at removal time would be a different object.
    platform::lang::FunctionPtr mChildPropertiesChange;
    platform::lang::FunctionPtr mTouchHandler;
    platform::lang::FunctionPtr mRemovedFromStageHandler;
    platform::lang::FunctionPtr mLongPressHandler;
    platform::lang::FunctionPtr mKeyDownHandler;
    platform::lang::FunctionPtr mKeyUpHandler;
};

using ButtonPtr = std::shared_ptr<Button>;

} // namespace ui::controls

/*
 * Declares a switch control that holds its selection, its child parts and its drag and slide state
 * in one object. Setters and factories describe the parts, the create and refresh methods are
 * there to make and style them, and the sizing and layout methods place them. The layout works
 * from the thumb's current x: the labels, and in the two-track mode the tracks, are placed from
 * it. A moved thumb therefore needs another pass of layoutTracks before the rest of the switch
 * agrees with it. The thumb and the on track have to exist before sizing or layout runs, while the
 * off track and both labels may be null.
 */
#pragma once

#include "platform/geom/Rectangle.h"
#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "scene/animation/Transitions.h"
#include "scene/animation/Tween.h"
#include "ui/controls/Button.h"
#include "ui/core/IFocusDisplayObject.h"
#include "ui/core/IToggle.h"
#include "ui/core/PropertyProxy.h"
#include "ui/core/UIControl.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui::core {
class ITextRenderer;
}

namespace ui::controls {

// An on/off switch: a thumb slides between the off end (left) and the on end
// (right) over one track, or over two tracks that meet under the thumb, with
// two labels sliding along. A tap flips it, a drag of the thumb decides by where
// it is let go, and space flips it while it has keyboard focus.
class ToggleSwitch : public core::UIControl, public core::IFocusDisplayObject, public virtual core::IToggle {
  public:
    static constexpr std::string_view INVALIDATION_FLAG_THUMB_FACTORY = "thumbFactory";
    static constexpr std::string_view INVALIDATION_FLAG_ON_TRACK_FACTORY = "onTrackFactory";
    static constexpr std::string_view INVALIDATION_FLAG_OFF_TRACK_FACTORY = "offTrackFactory";
    // layoutChildren compares only with this value, so a string other than "middle" is laid out by
    // the baseline rule.
    static constexpr std::string_view LABEL_ALIGN_MIDDLE = "middle";
    static constexpr std::string_view LABEL_ALIGN_BASELINE = "baseline";
    // layoutTracks compares only with "onOff", so a mode string other than that gets the
    // single-track layout.
    static constexpr std::string_view TRACK_LAYOUT_MODE_SINGLE = "single";
    static constexpr std::string_view TRACK_LAYOUT_MODE_ON_OFF = "onOff";
    static constexpr std::string_view DEFAULT_CHILD_NAME_OFF_LABEL = "ui-toggle-switch-off-label";
    static constexpr std::string_view DEFAULT_CHILD_NAME_ON_LABEL = "ui-toggle-switch-on-label";
    static constexpr std::string_view DEFAULT_CHILD_NAME_OFF_TRACK = "ui-toggle-switch-off-track";
    static constexpr std::string_view DEFAULT_CHILD_NAME_ON_TRACK = "ui-toggle-switch-on-track";
    static constexpr std::string_view DEFAULT_CHILD_NAME_THUMB = "ui-toggle-switch-thumb";
    // The space key held: no touch has this id.
    static constexpr int32_t KEY_HOLD_ID = std::numeric_limits<int32_t>::max();

    // One provider shared by all switches. It is null until something assigns it, and
    // defaultStyleProvider returns whatever it holds at the time of the call.
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    // Each call makes a new button, so switches never share a part made here. The signature fits
    // the fallback parameter of makePart.
    static ButtonPtr defaultThumbFactory() { return std::make_shared<Button>(); }
    static ButtonPtr defaultOnTrackFactory() { return std::make_shared<Button>(); }
    static ButtonPtr defaultOffTrackFactory() { return std::make_shared<Button>(); }

    ToggleSwitch();
    ~ToggleSwitch() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    double paddingRight() const { return _paddingRight; }
    void setPaddingRight(double value);
    double paddingLeft() const { return _paddingLeft; }
    void setPaddingLeft(double value);
    bool showLabels() const { return _showLabels; }
    void setShowLabels(bool value);
    bool showThumb() const { return _showThumb; }
    void setShowThumb(bool value);
    const std::string& trackLayoutMode() const { return _trackLayoutMode; }
    void setTrackLayoutMode(std::string_view value);
    // Not const, unlike the plain getters: labelProxy receives the field by reference, so even a
    // read may fill it.
    core::PropertyProxyPtr defaultLabelProperties() { return labelProxy(_defaultLabelProperties); }
    void setDefaultLabelProperties(const platform::lang::Value& v) {
        setLabelProxy(_defaultLabelProperties, v);
    }
    core::PropertyProxyPtr disabledLabelProperties() { return labelProxy(_disabledLabelProperties); }
    void setDisabledLabelProperties(const platform::lang::Value& v) {
        setLabelProxy(_disabledLabelProperties, v);
    }
    core::PropertyProxyPtr onLabelProperties() { return labelProxy(_onLabelProperties); }
    void setOnLabelProperties(const platform::lang::Value& v) { setLabelProxy(_onLabelProperties, v); }
    core::PropertyProxyPtr offLabelProperties() { return labelProxy(_offLabelProperties); }
    void setOffLabelProperties(const platform::lang::Value& v) { setLabelProxy(_offLabelProperties, v); }
    const std::string& labelAlign() const { return _labelAlign; }
    void setLabelAlign(std::string_view value);
    const platform::lang::FunctionPtr& labelFactory() const { return _labelFactory; }
    // The three text factory setters go through one helper with their own field, so a change of
    // the rule in setTextFactory reaches the shared, the on and the off factory alike.
    void setLabelFactory(platform::lang::FunctionPtr value) {
        setTextFactory(_labelFactory, std::move(value));
    }
    const platform::lang::FunctionPtr& onLabelFactory() const { return _onLabelFactory; }
    void setOnLabelFactory(platform::lang::FunctionPtr value) {
        setTextFactory(_onLabelFactory, std::move(value));
    }
    const platform::lang::FunctionPtr& offLabelFactory() const { return _offLabelFactory; }
    void setOffLabelFactory(platform::lang::FunctionPtr value) {
        setTextFactory(_offLabelFactory, std::move(value));
    }
    bool isSelected() const override { return _isSelected; }
    // Drops a pending animation request; invalidates "selected" and dispatches
    // "change" when the value differs.
    void setIsSelected(bool value) override;
    bool toggleThumbSelection() const { return _toggleThumbSelection; }
    void setToggleThumbSelection(bool value);
    double toggleDuration() const { return _toggleDuration; }
    // Only stores the number. Nothing is invalidated and _toggleTween is not touched here.
    void setToggleDuration(double value) { _toggleDuration = value; }
    // A transition name, or a function when one was set (then the name is empty).
    const std::string& toggleEase() const { return _toggleEase; }
    // Storing a name drops a function set earlier, so the two forms of the ease are never both in
    // force.
    void setToggleEase(std::string_view value) {
        _toggleEase = value;
        _toggleEaseFunction = nullptr;
    }
    // The counterpart of the overload above. Passing an empty function leaves both fields empty,
    // so neither form is set afterwards.
    void setToggleEase(scene::animation::Transitions::Function value) {
        _toggleEase.clear();
        _toggleEaseFunction = std::move(value);
    }
    const std::string& onText() const { return _onText; }
    // Null stores the empty text.
    void setOnText(std::optional<std::string> value);
    const std::string& offText() const { return _offText; }
    void setOffText(std::optional<std::string> value);
    const platform::lang::FunctionPtr& onTrackFactory() const { return _onTrackFactory; }
    void setOnTrackFactory(platform::lang::FunctionPtr value);
    // An absent value means that no custom name was given, which stays distinct from a name that
    // is the empty text.
    const std::optional<std::string>& customOnTrackName() const { return _customOnTrackName; }
    void setCustomOnTrackName(std::optional<std::string> value);
    // Reads of the part properties share the label helper, but writes go through setPartProxy. A
    // change to labelProxy therefore affects the tracks and the thumb too, while a change to
    // setLabelProxy does not.
    core::PropertyProxyPtr onTrackProperties() { return labelProxy(_onTrackProperties); }
    void setOnTrackProperties(const platform::lang::Value& v) { setPartProxy(_onTrackProperties, v); }
    const platform::lang::FunctionPtr& offTrackFactory() const { return _offTrackFactory; }
    void setOffTrackFactory(platform::lang::FunctionPtr value);
    const std::optional<std::string>& customOffTrackName() const { return _customOffTrackName; }
    void setCustomOffTrackName(std::optional<std::string> value);
    core::PropertyProxyPtr offTrackProperties() { return labelProxy(_offTrackProperties); }
    void setOffTrackProperties(const platform::lang::Value& v) { setPartProxy(_offTrackProperties, v); }
    const platform::lang::FunctionPtr& thumbFactory() const { return _thumbFactory; }
    void setThumbFactory(platform::lang::FunctionPtr value);
    const std::optional<std::string>& customThumbName() const { return _customThumbName; }
    void setCustomThumbName(std::optional<std::string> value);
    core::PropertyProxyPtr thumbProperties() { return labelProxy(_thumbProperties); }
    void setThumbProperties(const platform::lang::Value& v) { setPartProxy(_thumbProperties, v); }

    // Changes the selection and asks for the thumb to slide there.
    virtual void setSelectionWithAnimation(bool isSelected);

    // For containers, styling code and tests.
    const ButtonPtr& thumbButton() const { return thumb; }
    const ButtonPtr& onTrackButton() const { return onTrack; }
    // May be null, and the sizing and layout code checks for that. The on track has no such check
    // because it is needed in both layout modes.
    const ButtonPtr& offTrackButton() const { return offTrack; }
    const std::shared_ptr<core::UIControl>& onLabelControl() const { return mOnLabelControl; }
    const std::shared_ptr<core::UIControl>& offLabelControl() const { return mOffLabelControl; }
    const scene::animation::TweenPtr& toggleTween() const { return _toggleTween; }
    int32_t touchPointID() const { return _touchPointID; }

    // Plain public fields: assigning one runs no setter and so invalidates nothing by itself.
    std::string onLabelName{DEFAULT_CHILD_NAME_ON_LABEL};
    std::string offLabelName{DEFAULT_CHILD_NAME_OFF_LABEL};
    std::string onTrackName{DEFAULT_CHILD_NAME_ON_TRACK};
    std::string offTrackName{DEFAULT_CHILD_NAME_OFF_TRACK};
    std::string thumbName{DEFAULT_CHILD_NAME_THUMB};

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void draw() override;
    void focusInHandler(const scene::events::EventPtr& event) override;
    void focusOutHandler(const scene::events::EventPtr& event) override;

    virtual bool autoSizeIfNeeded();
    // An override of createThumb or createOnTrack must leave its part set, because
    // autoSizeIfNeeded and the layout methods dereference both without a test.
    virtual void createThumb();
    virtual void createOnTrack();
    virtual void createOffTrack();
    virtual void createLabels();
    virtual void layoutChildren();
    // The horizontal half of the layout. layoutChildren sets the vertical positions and the clip
    // sizes and then calls this; when only the thumb's x has changed, calling this alone is
    // enough.
    virtual void layoutTracks();
    virtual void updateSelection();
    virtual void refreshOnLabelStyles();
    virtual void refreshOffLabelStyles();
    virtual void refreshThumbStyles();
    virtual void refreshOnTrackStyles();
    virtual void refreshOffTrackStyles();
    // layoutTracks picks one of these two by _trackLayoutMode and calls it last, once the labels
    // are in place.
    virtual void layoutTrackWithOnOff();
    virtual void layoutTrackWithSingle();
    void childProperties_onChange(const core::PropertyProxyPtr& proxy, const std::string& name);
    void toggleSwitch_removedFromStageHandler(const scene::events::EventPtr& event);
    void toggleSwitch_touchHandler(const scene::events::EventPtr& event);
    void thumb_touchHandler(const scene::events::EventPtr& event);
    void stage_keyDownHandler(const scene::events::EventPtr& event);
    void stage_keyUpHandler(const scene::events::EventPtr& event);
    void selectionTween_onUpdate();
    void selectionTween_onComplete();

    ButtonPtr thumb;
    // The text renderer contract supplies the baseline for the vertical alignment. Size, position
    // and clip go through mOnLabelControl, which points to the same object.
    std::shared_ptr<core::ITextRenderer> onTextRenderer;
    std::shared_ptr<core::ITextRenderer> offTextRenderer;
    ButtonPtr onTrack;
    ButtonPtr offTrack;
    // Both paddings shorten the label window, which is the width less the thumb and the paddings.
    // A switch 100 wide with a thumb of 30 and paddings of 5 has a window of 100 - 30 - 5 - 5 =
    // 60; a negative result is raised to 0.
    double _paddingRight = 0;
    double _paddingLeft = 0;
    bool _showLabels = true;
    bool _showThumb = true;
    std::string _trackLayoutMode{TRACK_LAYOUT_MODE_SINGLE};
    core::PropertyProxyPtr _defaultLabelProperties;
    core::PropertyProxyPtr _disabledLabelProperties;
    core::PropertyProxyPtr _onLabelProperties;
    core::PropertyProxyPtr _offLabelProperties;
    std::string _labelAlign{LABEL_ALIGN_BASELINE};
    platform::lang::FunctionPtr _labelFactory;
    platform::lang::FunctionPtr _onLabelFactory;
    platform::lang::FunctionPtr _offLabelFactory;
    // NaN means not measured yet. autoSizeIfNeeded measures the on track when either of its two
    // values is NaN, so a replaced track is measured again only if these are set back to NaN.
    double onTrackSkinOriginalWidth = std::numeric_limits<double>::quiet_NaN();
    double onTrackSkinOriginalHeight = std::numeric_limits<double>::quiet_NaN();
    // The same rule for the off track, which is measured only while there is one.
    double offTrackSkinOriginalWidth = std::numeric_limits<double>::quiet_NaN();
    double offTrackSkinOriginalHeight = std::numeric_limits<double>::quiet_NaN();
    bool _isSelected = false;
    bool _toggleThumbSelection = false;
    double _toggleDuration = 0.15;
    std::string _toggleEase{scene::animation::Transitions::EASE_OUT};
    scene::animation::Transitions::Function _toggleEaseFunction;
    std::string _onText{"ON"};
    std::string _offText{"OFF"};
    scene::animation::TweenPtr _toggleTween;
    bool _ignoreTapHandler = false;
    // Starts at -1. A touch id and KEY_HOLD_ID fit in the same field, so it can hold only one of
    // them at a time.
    int32_t _touchPointID = -1;
    // NaN until a drag stores a number. NaN is unequal even to itself, so test these with
    // std::isnan and not with ==.
    double _thumbStartX = std::numeric_limits<double>::quiet_NaN();
    double _touchStartX = std::numeric_limits<double>::quiet_NaN();
    bool _animateSelectionChange = false;
    platform::lang::FunctionPtr _onTrackFactory;
    std::optional<std::string> _customOnTrackName;
    core::PropertyProxyPtr _onTrackProperties;
    platform::lang::FunctionPtr _offTrackFactory;
    std::optional<std::string> _customOffTrackName;
    core::PropertyProxyPtr _offTrackProperties;
    platform::lang::FunctionPtr _thumbFactory;
    std::optional<std::string> _customThumbName;
    core::PropertyProxyPtr _thumbProperties;

  private:
    core::PropertyProxyPtr labelProxy(core::PropertyProxyPtr& field);
    void setLabelProxy(core::PropertyProxyPtr& field, const platform::lang::Value& value);
    void setPartProxy(core::PropertyProxyPtr& field, const platform::lang::Value& value);
    void setTextFactory(platform::lang::FunctionPtr& field, platform::lang::FunctionPtr value);
    // The fallback is a plain function pointer, so the static default factories fit but a lambda
    // with captures does not.
    ButtonPtr makePart(const platform::lang::FunctionPtr& factory, ButtonPtr (*fallback)(),
                       const std::optional<std::string>& customName, const std::string& name);
    // Takes the pointer by reference, so the member itself can be cleared and not just a copy of
    // it.
    void removePart(ButtonPtr& part);
    // Both arguments are views of one object and have to be dropped together. The layout tests
    // them separately, so a control left behind would still be positioned after its renderer had
    // gone.
    void removeLabel(std::shared_ptr<core::ITextRenderer>& renderer,
                     std::shared_ptr<core::UIControl>& control);
    // The label comes back twice: as the returned control and through the renderer reference.
    std::shared_ptr<core::UIControl> makeLabel(const platform::lang::FunctionPtr& factory,
                                               std::shared_ptr<core::ITextRenderer>& renderer,
                                               const std::string& name, int index);
    // The raw pointers lend the label for the call only; ownership stays with the members.
    void refreshLabelStyles(core::ITextRenderer* renderer, core::UIControl* control,
                            const core::PropertyProxyPtr& ownProperties, const std::string& text);
    void removeKeyListeners();

    // The renderers as the controls they are; set and cleared with the contracts.
    std::shared_ptr<core::UIControl> mOnLabelControl;
    // Null while there is no off label; the layout then counts its height as 0 and skips its clip
    // and position.
    std::shared_ptr<core::UIControl> mOffLabelControl;
    // Made once per switch and changed in place by the layout.
    platform::geom::Rectangle mOnClip;
    // Each label has its own rectangle because the two clips share a size but not an x. The layout
    // passes the address of the member to setClipRect, so the rectangle has to live as long as the
    // switch.
    platform::geom::Rectangle mOffClip;
    // Weak, so the switch does not keep the stage alive. Lock it and test the result before use,
    // since the stage may already be gone.
    std::weak_ptr<scene::display::Stage> mKeyStage;
    // The function objects are kept as members so that the very same object is at hand both when a
    // listener is added and when it is removed.
    platform::lang::FunctionPtr mChildPropertiesChange;
    platform::lang::FunctionPtr mTouchHandler;
    platform::lang::FunctionPtr mThumbTouchHandler;
    platform::lang::FunctionPtr mRemovedFromStageHandler;
    platform::lang::FunctionPtr mKeyDownHandler;
    platform::lang::FunctionPtr mKeyUpHandler;
    platform::lang::FunctionPtr mTweenUpdate;
    platform::lang::FunctionPtr mTweenComplete;
};

using ToggleSwitchPtr = std::shared_ptr<ToggleSwitch>;

} // namespace ui::controls

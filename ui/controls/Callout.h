/*
 * Declares a pop-up control whose static side creates and places callouts and whose instances hold
 * content, origin, skins and spacing. A caller hands over content and origin through show or the
 * setters, and the static position functions take a callout together with the origin's rectangle
 * to put it on one side. The four arrow skins go through one private setter and the gaps and arrow
 * offset through another, so a change is handled alike for each. Stage padding, the factories and
 * the style provider are static, so one assignment counts for the whole program. Listener
 * functions and weak stage references are kept as members for the time the callout is open.
 */
#pragma once

#include "platform/events/Forward.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Function.h"
#include "ui/core/Padded.h"
#include "ui/core/UIControl.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::controls {

// Declared ahead of the class because CalloutPtr is needed inside it, by Factory and by show.
class Callout;
using CalloutPtr = std::shared_ptr<Callout>;

// A pop-up bubble: content over a background skin, with an arrow on one edge
// pointing at an origin elsewhere on the stage. It measures itself around its
// content, takes the side of the origin where it fits, follows the origin while
// it moves, and closes on a touch outside, on a key or when the origin leaves.
// A callout without content is measured and laid out as if the content were 0 x 0.
class Callout : public core::UIControl, public core::Padded<Callout> {
  public:
    // setSupportedDirections copies its text without comparing it with these names, so use the
    // constants rather than retyping the words.
    static constexpr std::string_view DIRECTION_ANY = "any";
    static constexpr std::string_view DIRECTION_VERTICAL = "vertical";
    static constexpr std::string_view DIRECTION_HORIZONTAL = "horizontal";
    static constexpr std::string_view DIRECTION_UP = "up";
    static constexpr std::string_view DIRECTION_DOWN = "down";
    static constexpr std::string_view DIRECTION_LEFT = "left";
    static constexpr std::string_view DIRECTION_RIGHT = "right";
    // Names the edge of the callout that carries the arrow, not the side of the origin: a callout
    // below its origin has the arrow on its own top edge.
    static constexpr std::string_view ARROW_POSITION_TOP = "top";
    static constexpr std::string_view ARROW_POSITION_RIGHT = "right";
    static constexpr std::string_view ARROW_POSITION_BOTTOM = "bottom";
    static constexpr std::string_view ARROW_POSITION_LEFT = "left";
    static constexpr std::string_view INVALIDATION_FLAG_ORIGIN = "origin";
    static constexpr double FUZZY_CONTENT_DIMENSIONS_PADDING = 0.000001;
    static constexpr const char* ORIGIN_NOT_ON_STAGE_ERROR = "Callout origin must be added to the stage.";
    static constexpr const char* ORIGIN_NO_STAGE_ERROR = "Callout origin must have access to the stage.";
    // The platform's back key and Escape.
    static constexpr uint32_t KEY_BACK = 16777238;
    static constexpr uint32_t KEY_ESCAPE = 27;

    using Factory = std::function<CalloutPtr()>;
    using Placement = void (*)(Callout&, const platform::geom::Rectangle&);

    // Null until someone assigns it; defaultStyleProvider hands it out as it is.
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;
    // Distances shared by all callouts, each side separate and 0 at first. They are plain numbers:
    // writing one only stores it and invalidates no callout.
    static inline double stagePaddingTop = 0;
    static inline double stagePaddingRight = 0;
    static inline double stagePaddingBottom = 0;
    static inline double stagePaddingLeft = 0;
    // Empty means defaultCalloutFactory.
    static inline Factory calloutFactory;
    // Takes nothing and returns a display object; null means the pop-up manager's default.
    static inline platform::lang::FunctionPtr calloutOverlayFactory;

    static double stagePadding() { return stagePaddingTop; }
    // Overwrites all four sides, including one that was set on its own before.
    static void setStagePadding(double value) {
        stagePaddingTop = stagePaddingRight = stagePaddingBottom = stagePaddingLeft = value;
    }

    // Only content and origin have to be given. The rest default to any direction, a modal callout
    // and no custom factories.
    static CalloutPtr show(const scene::display::DisplayObjectPtr& content,
                           const scene::display::DisplayObjectPtr& origin,
                           std::string_view supportedDirections = DIRECTION_ANY, bool isModal = true,
                           const Factory& customCalloutFactory = nullptr,
                           const platform::lang::FunctionPtr& customOverlayFactory = nullptr);
    static CalloutPtr defaultCalloutFactory();
    static void positionWithSupportedDirections(Callout& callout,
                                                const platform::geom::Rectangle& globalOrigin,
                                                std::string_view direction);
    // This function and those after it, down to positionToLeftOfOrigin, match the Placement
    // signature, so a pointer of that type can hold whichever is chosen. Keep the parameters alike
    // when changing one. positionWithSupportedDirections differs because it also takes the
    // direction.
    static void positionBestSideOfOrigin(Callout& callout, const platform::geom::Rectangle& globalOrigin);
    static void positionAboveOrBelowOrigin(Callout& callout, const platform::geom::Rectangle& globalOrigin);
    static void positionToLeftOrRightOfOrigin(Callout& callout,
                                              const platform::geom::Rectangle& globalOrigin);
    static void positionBelowOrigin(Callout& callout, const platform::geom::Rectangle& globalOrigin);
    static void positionAboveOrigin(Callout& callout, const platform::geom::Rectangle& globalOrigin);
    static void positionToRightOfOrigin(Callout& callout, const platform::geom::Rectangle& globalOrigin);
    static void positionToLeftOfOrigin(Callout& callout, const platform::geom::Rectangle& globalOrigin);

    Callout();
    ~Callout() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    // Both touch options start off, so closing on an outside touch has to be asked for. They are
    // plain fields, and writing them invalidates nothing.
    bool closeOnTouchBeganOutside = false;
    bool closeOnTouchEndedOutside = false;
    // No value and an empty list are two different states. Check that a value is present before
    // reading the list, since reading an empty optional is undefined behaviour.
    std::optional<std::vector<uint32_t>> closeOnKeys;
    // True here, while the argument of close defaults to false: a plain close() call does not ask
    // for disposal.
    bool disposeOnSelfClose = true;
    bool disposeContent = true;

    // Returns a reference to the member, so it shows the new object after the next setContent.
    // Copy the pointer to keep the old content alive across a change.
    const scene::display::DisplayObjectPtr& content() const { return _content; }
    void setContent(const scene::display::DisplayObjectPtr& value);
    const scene::display::DisplayObjectPtr& origin() const { return _origin; }
    // ArgumentError for an origin that is not on a stage.
    void setOrigin(const scene::display::DisplayObjectPtr& value);
    const std::string& supportedDirections() const { return _supportedDirections; }
    // Copies the text, so the caller's string may go away afterwards. Unlike the style setters it
    // calls nothing else and so invalidates nothing itself.
    void setSupportedDirections(std::string_view value) { _supportedDirections = value; }
    void setPaddingTop(double value);
    void setPaddingRight(double value);
    void setPaddingBottom(double value);
    void setPaddingLeft(double value);
    const std::string& arrowPosition() const { return _arrowPosition; }
    void setArrowPosition(std::string_view value);
    const scene::display::DisplayObjectPtr& backgroundSkin() const { return _backgroundSkin; }
    void setBackgroundSkin(const scene::display::DisplayObjectPtr& value);
    const scene::display::DisplayObjectPtr& bottomArrowSkin() const { return _bottomArrowSkin; }
    // Passes its field by reference, which lets one routine serve the four skins; each setter must
    // name its own field.
    void setBottomArrowSkin(const scene::display::DisplayObjectPtr& value) {
        setArrowSkin(_bottomArrowSkin, value);
    }
    const scene::display::DisplayObjectPtr& topArrowSkin() const { return _topArrowSkin; }
    void setTopArrowSkin(const scene::display::DisplayObjectPtr& value) {
        setArrowSkin(_topArrowSkin, value);
    }
    const scene::display::DisplayObjectPtr& leftArrowSkin() const { return _leftArrowSkin; }
    void setLeftArrowSkin(const scene::display::DisplayObjectPtr& value) {
        setArrowSkin(_leftArrowSkin, value);
    }
    const scene::display::DisplayObjectPtr& rightArrowSkin() const { return _rightArrowSkin; }
    void setRightArrowSkin(const scene::display::DisplayObjectPtr& value) {
        setArrowSkin(_rightArrowSkin, value);
    }
    double topArrowGap() const { return _topArrowGap; }
    // The gap and offset setters likewise pass their field by reference to setStyle, so the
    // handling of a changed number stays in one place.
    void setTopArrowGap(double value) { setStyle(_topArrowGap, value); }
    double bottomArrowGap() const { return _bottomArrowGap; }
    void setBottomArrowGap(double value) { setStyle(_bottomArrowGap, value); }
    double rightArrowGap() const { return _rightArrowGap; }
    void setRightArrowGap(double value) { setStyle(_rightArrowGap, value); }
    double leftArrowGap() const { return _leftArrowGap; }
    void setLeftArrowGap(double value) { setStyle(_leftArrowGap, value); }
    double arrowOffset() const { return _arrowOffset; }
    void setArrowOffset(double value) { setStyle(_arrowOffset, value); }

    // Removes the callout from its parent ("close" when it had one), then disposes it when asked.
    virtual void close(bool dispose = false);
    void dispose() override;

    // The size needed with the arrow on `arrowPosition`, without changing the callout.
    virtual platform::geom::Point& measureWithArrowPosition(std::string_view arrowPosition,
                                                            platform::geom::Point& result);
    const scene::display::DisplayObjectPtr& currentArrowSkin() const { return _currentArrowSkin; }
    bool isReadyToClose() const { return _isReadyToClose; }

  protected:
    // Reads the static at the moment of the call, so a provider assigned later is seen by callouts
    // that ask after that.
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void initialize() override;
    void draw() override;

    virtual bool autoSizeIfNeeded();
    virtual void refreshArrowSkin();
    virtual void layoutChildren();
    virtual void positionToOrigin();
    void callout_addedToStageHandler(const scene::events::EventPtr& event);
    void callout_removedFromStageHandler(const scene::events::EventPtr& event);
    void callout_oneEnterFrameHandler(const scene::events::EventPtr& event);
    void callout_enterFrameHandler(const scene::events::EventPtr& event);
    void stage_touchHandler(const scene::events::EventPtr& event);
    void callout_nativeStage_keyDownHandler(const platform::events::EventPtr& event);
    void origin_removedFromStageHandler(const scene::events::EventPtr& event);
    void content_resizeHandler(const scene::events::EventPtr& event);

    // Starts false, so a new callout reports that it is not ready until something sets this.
    bool _isReadyToClose = false;
    scene::display::DisplayObjectPtr _content;
    scene::display::DisplayObjectPtr _origin;
    std::string _supportedDirections{DIRECTION_ANY};
    std::string _arrowPosition{ARROW_POSITION_TOP};
    // NaN stands for a size not yet known. NaN is not equal even to itself, so test these two with
    // std::isnan, never with ==.
    double _originalBackgroundWidth = std::numeric_limits<double>::quiet_NaN();
    double _originalBackgroundHeight = std::numeric_limits<double>::quiet_NaN();
    scene::display::DisplayObjectPtr _backgroundSkin;
    scene::display::DisplayObjectPtr _currentArrowSkin;
    scene::display::DisplayObjectPtr _bottomArrowSkin;
    scene::display::DisplayObjectPtr _topArrowSkin;
    scene::display::DisplayObjectPtr _leftArrowSkin;
    scene::display::DisplayObjectPtr _rightArrowSkin;
    double _topArrowGap = 0;
    double _bottomArrowGap = 0;
    double _rightArrowGap = 0;
    double _leftArrowGap = 0;
    double _arrowOffset = 0;
    // No value means that no bounds have been recorded, which a rectangle of 0 x 0 could not
    // express.
    std::optional<platform::geom::Rectangle> _lastGlobalBoundsOfOrigin;
    bool _ignoreContentResize = false;

  private:
    // Both helpers write through the reference, so it has to be a field of this same callout.
    void setStyle(double& field, double value);
    void setArrowSkin(scene::display::DisplayObjectPtr& field, const scene::display::DisplayObjectPtr& value);
    // Writes the placement: fields while validating, setters otherwise.
    void place(double x, double y, double arrowOffset, std::string_view arrowPosition);
    void removeNativeKeyListener();

    // Kept as members so that the same function object can be given both when a listener is added
    // and when it is removed.
    platform::lang::FunctionPtr mAddedToStageHandler;
    platform::lang::FunctionPtr mRemovedFromStageHandler;
    platform::lang::FunctionPtr mOneEnterFrameHandler;
    platform::lang::FunctionPtr mEnterFrameHandler;
    platform::lang::FunctionPtr mStageTouchHandler;
    platform::lang::FunctionPtr mNativeKeyDownHandler;
    platform::lang::FunctionPtr mOriginRemovedHandler;
    platform::lang::FunctionPtr mContentResizeHandler;
    // Weak, so an open callout does not keep either stage alive. lock() gives null once the stage
    // is gone, and that has to be checked before a listener is removed.
    std::weak_ptr<scene::display::Stage> mTouchStage;
    std::weak_ptr<platform::events::EventDispatcher> mKeyNativeStage;
};

} // namespace ui::controls

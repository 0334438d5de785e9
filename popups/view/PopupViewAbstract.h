#pragma once

#include "platform/lang/Value.h"
#include "scene/display/Forward.h"
#include "shell/base/BaseSprite.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace scene::text {
class TextField;
}
namespace shell::base {
class BaseButton;
class BasePanelScreen;
class BaseScale9Image;
} // namespace shell::base

namespace popups::view {

// The base of every modal popup: a large panel centred on the stage with a
// title band, a scrolling body and up to three buttons in the band (left,
// right, which closes the popup after its callback, and back, for popups with
// sub-pages). It opens itself on top of the top layer and blocks the bottom
// layer while it is open. Built once by its opener and reused; `knockDoor`
// refreshes it before a new showing.
//
// Made in two steps, always through create(): the constructor only stores the
// presets (the six skin fields, which a subclass's constructor may change);
// initialize() then builds the panel, base first, calling the two background
// hooks, which by then reach the overrides. A subclass fills its body in its
// own initialize() after the base's.
class PopupViewAbstract : public shell::base::BaseSprite {
  public:
    using Callback = std::function<void()>;
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // The size of the full-width list buttons that popups put into their bodies.
    static constexpr double BUTTON_WIDTH = 850;
    static constexpr double BUTTON_HEIGHT = 90;
    // The default title band's height, and the default background's height as
    // a share of the stage's.
    static constexpr double DEFAULT_TITLE_HEIGHT = 111;
    static constexpr double DEFAULT_BACKGROUND_SHARE = 0.751953125;

    template <typename T, typename... Args> static std::shared_ptr<T> create(Args&&... args) {
        auto popup = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<PopupViewAbstract&>(*popup).initialize();
        return popup;
    }

    // Use create(): the panel is empty until initialize() has run.
    PopupViewAbstract();
    ~PopupViewAbstract() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Room left and right of a header button's caption inside its skin.
    static constexpr double CAPTION_PADDING = 24;
    // Gives a caption that room, so that one wider than a small stretching skin
    // keeps clear of the skin's rounded ends (the alerts' buttons take it too).
    static void padCaption(shell::base::BaseButton& button);
    double buttonPaddingTop = 10;
    double buttonPaddingLeft = 30;
    // The scrolling body; subclasses add their content to it.
    std::shared_ptr<shell::base::BasePanelScreen> bodyScrollContainer;
    double bgW = NaN;
    double bgH = NaN;
    Callback rightButtonTriggeredCallback;
    Callback leftButtonTriggeredCallback;
    Callback backButtonTriggeredCallback;
    double titleBgHeight = NaN;
    std::shared_ptr<scene::text::TextField> titleTextField;
    // Holds the body, clipped to the panel.
    std::shared_ptr<scene::display::Sprite> contentDisplayObjectContainer;

    // Presets read by the background hooks while the panel is built.
    std::string alertBackgroundTitleSkinBgString;
    double alertBackgroundTitleSkinWidth = 0;
    double alertBackgroundTitleSkinHeight = 0;
    std::string alertBackgroundSkinBgString;
    double alertBackgroundSkinWidth = 0;
    double alertBackgroundSkinHeight = 0;

    // Back mode: the back button shown, left and right hidden; with `tween`
    // the switch fades over half a second.
    virtual void showBackButton(bool tween = true);
    virtual void hideBackButton(bool tween = true);
    // The title, centred in the band. Needs the band.
    virtual void setTitleTextFieldText(const std::string& text);
    // A non-empty text shows the button with that label; an empty one hides it
    // and makes it untouchable.
    virtual void setLeftButtonLabel(const std::string& text);
    virtual void setRightButtonLabel(const std::string& text);
    // Each made on first use; the back button shows at once.
    virtual const std::shared_ptr<shell::base::BaseButton>& leftButton();
    virtual const std::shared_ptr<shell::base::BaseButton>& rightButton();
    virtual const std::shared_ptr<shell::base::BaseButton>& backButton();
    // Fits the popup to the stage and puts it on top of the top layer.
    virtual void addToDisplayList();
    virtual void removeFromDisplayList();
    // Called by the opener, before addToDisplayList, when the popup is not
    // open; subclasses reset their pages and fields here.
    virtual void knockDoor(const platform::lang::Value& data = platform::lang::Value::null());

    // Stands the popup wholly on the stage as it is now, centred. A popup is
    // laid out once, for the stage height of its first showing; on a shorter
    // stage (a window made smaller or wider since) it shrinks, as a whole, to
    // the height of a default popup built for this stage, never growing past
    // its own size. The opening and every resize of the stage while it is
    // open call it, so its buttons stay within reach.
    void fitStage();

    const scene::display::DisplayObjectPtr& backgroundSkin() const { return _alertBackgroundSkin; }
    const scene::display::DisplayObjectPtr& backgroundTitleSkin() const { return _alertBackgroundTitleSkin; }

  protected:
    virtual void initialize();
    virtual scene::display::DisplayObjectPtr alertBackgroundTitleSkin();
    virtual scene::display::DisplayObjectPtr alertBackgroundSkin();

  private:
    enum class Kind { Left, Right, Back };
    std::shared_ptr<shell::base::BaseButton> makeButton(Kind kind);
    void placeLabelledButton(shell::base::BaseButton& button, const std::string& text, double x);
    void addedToStage(const platform::lang::Value& event);
    void removedFromStage(const platform::lang::Value& event);
    void stageResized(const platform::lang::Value& event);

    std::shared_ptr<shell::base::BaseButton> _rightButton;
    std::shared_ptr<shell::base::BaseButton> _leftButton;
    std::shared_ptr<shell::base::BaseButton> _backButton;
    scene::display::DisplayObjectPtr _alertBackgroundTitleSkin;
    scene::display::DisplayObjectPtr _alertBackgroundSkin;
};

} // namespace popups::view

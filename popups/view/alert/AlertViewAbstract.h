#pragma once

#include "platform/lang/Value.h"
#include "scene/display/Forward.h"
#include "shell/base/BaseSprite.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace scene::text {
class TextField;
}
namespace shell::base {
class BaseButton;
}

namespace popups::view::alert {

// A modal message box: an optional title band, a body holding a text, a
// picture or both, and up to an OK and a Cancel button whose presses run
// callbacks. The box's origin is its top-left corner; the prompt service
// places and centres it.
//
// Made in two steps, always through create(): the constructor only stores the
// title and the presets (skins, labels, background settings), which a
// subclass's constructor may change; initialize() then builds the box, base
// first, calling the four factory hooks, which by then reach the overrides.
class AlertViewAbstract : public shell::base::BaseSprite {
  public:
    using Callback = std::function<void()>;
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    template <typename T, typename... Args> static std::shared_ptr<T> create(Args&&... args) {
        auto alert = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<AlertViewAbstract&>(*alert).initialize();
        return alert;
    }

    // Use create(): the box is empty until initialize() has run.
    explicit AlertViewAbstract(std::string titleString = "");
    ~AlertViewAbstract() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The kind of the alert; every subclass writes its own class name.
    std::string type = "AlertViewAbstract";
    double bgW = NaN;
    double bgH = NaN;
    // NaN while the box has no title band.
    double titleBgHeight = NaN;
    // The body the prompt service sends with its OK notification.
    platform::lang::Value sendNotificationData;
    Callback okButtonCallback;
    Callback cancelButtonCallback;

    // Presets read by the factories while the box is built.
    scene::display::DisplayObjectPtr okButtonDefaultSkin;
    scene::display::DisplayObjectPtr okButtonDownSkin;
    std::optional<std::string> okButtonLabel;
    scene::display::DisplayObjectPtr cancelButtonDefaultSkin;
    scene::display::DisplayObjectPtr cancelButtonDownSkin;
    std::optional<std::string> cancelButtonLabel;
    std::string alertBackgroundSkinBgString;
    double alertBackgroundSkinWidth = 0;
    double alertBackgroundSkinHeight = 0;
    // The body text's colour, read when the field is made: dark, to read on
    // the light panel; a box with a dark panel sets a light one.
    uint32_t bodyTextColor = 0x45484D;

    // Places `icon` left of the title, or in the middle of a box without one.
    // A null icon is the null-object TypeError, and nothing changes.
    virtual void setTitleIcon(const scene::display::DisplayObjectPtr& icon);
    // The "triggered" listener of both buttons.
    virtual void buttonTriggered(const platform::lang::Value& e);
    // An empty text takes the body text off the box (the field keeps its text).
    // Every line is centred in the box, a wrapped one as the first. `xx` and
    // `yy`, when neither 0 nor NaN, replace the computed position.
    virtual void updateBodyTextField(const std::string& text, double xx = NaN, double yy = NaN);
    // Shows the picture above the body text, the two centred one over the
    // other; `yy` has no effect on the final position. A null picture is the
    // null-object TypeError, and nothing changes.
    virtual void updateBodyDisplayObject(const scene::display::DisplayObjectPtr& displayObject, double xx = 0,
                                         double yy = 0);
    // Each does nothing when the alert has no title, OK or Cancel button.
    virtual void changeTitleText(const std::string& text);
    virtual void changeOkButtonLabel(const std::string& text);
    virtual void changeCancelButtonLabel(const std::string& text);

    // Made on the first call and kept; not added to the box here.
    const std::shared_ptr<scene::text::TextField>& bodyTextField();
    const scene::display::DisplayObjectPtr& bodyDisplayObject() const { return _bodyDisplayObject; }
    // Only stores: the box is not changed.
    void setBodyDisplayObject(scene::display::DisplayObjectPtr value) {
        _bodyDisplayObject = std::move(value);
    }
    const std::shared_ptr<scene::text::TextField>& titleTextField() const { return _titleTextField; }
    const std::shared_ptr<shell::base::BaseButton>& okButtonInstance() const { return _okButton; }
    const std::shared_ptr<shell::base::BaseButton>& cancelButtonInstance() const { return _cancelButton; }
    const scene::display::DisplayObjectPtr& backgroundSkin() const { return _alertBackgroundSkin; }
    const scene::display::DisplayObjectPtr& backgroundTitleSkin() const { return _alertBackgroundTitleSkin; }

  protected:
    // Builds the box; an override calls the base first.
    virtual void initialize();

    // The factory hooks, called once each by initialize().
    virtual scene::display::DisplayObjectPtr alertBackgroundTitleSkin();
    virtual scene::display::DisplayObjectPtr alertBackgroundSkin();
    virtual std::shared_ptr<shell::base::BaseButton> okButton();
    virtual std::shared_ptr<shell::base::BaseButton> cancelButton();

  private:
    // Centres the buttons by their skins' widths once each has taken its caption's.
    void placeButtons();

    std::string mTitleString;
    scene::display::DisplayObjectPtr _alertBackgroundTitleSkin;
    scene::display::DisplayObjectPtr _alertBackgroundSkin;
    std::shared_ptr<shell::base::BaseButton> _okButton;
    std::shared_ptr<shell::base::BaseButton> _cancelButton;
    std::shared_ptr<scene::text::TextField> _titleTextField;
    std::shared_ptr<scene::text::TextField> _bodyTextField;
    scene::display::DisplayObjectPtr _bodyDisplayObject;
    scene::display::DisplayObjectPtr _titleIcon;
};

} // namespace popups::view::alert

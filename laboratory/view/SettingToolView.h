#pragma once

#include "laboratory/interfaces/ISharePopup.h"
#include "laboratory/view/component/EyeAlertView.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Hook.h"
#include "platform/lang/Value.h"
#include "shell/base/BaseSprite.h"
#include "ui/controls/Button.h"
#include "ui/data/Forward.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model::vo {
class ShareSettingVO;
}
namespace shell::base {
class BaseButton;
class BaseTouchMethods;
} // namespace shell::base

namespace laboratory::view {

// The tool bar along the bottom of the laboratory: undo, redo, new, save,
// clear, my experiments, share and the display toggles. Its buttons only send
// notifications; it owns three small overlays (the confirmation of "new", the
// fan-out share menu and the display-toggles pop-up), each closed by a touch
// that ends anywhere else on the stage.
class SettingToolView : public shell::base::BaseSprite {
  public:
    SettingToolView();

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The share popup is known here only by its interface; the program's
    // start-up hands over its maker. Without one a share choice opens nothing
    // (loud where registration is checked); an empty maker is unset.
    struct Hooks {
        std::function<std::shared_ptr<interfaces::ISharePopup>()> sharePopupFactory;
    };
    static void installHooks(Hooks hooks);
    static bool hooksInstalled();

    void undoButtonAndRestoreButtonEnabled(bool undoButtonEnabled, bool restoreButtonEnabled);
    void set_ShareSettingVO(const model::vo::ShareSettingVO& vo);
    // Builds the share menu, closed, from the arrays of set_ShareSettingVO.
    void init_shareView();
    void hideEyeButton();
    void hideShareButton();
    void setEyeDataProvider(const std::shared_ptr<ui::data::ListCollection>& dp);
    // Keeps the row, and the overlays that open above it, at the bottom edge
    // after the window's height changed.
    void fitStageHeight();
    // The row of buttons shown, in `space`'s coordinates (the overlays that
    // open above it not counted); empty when none shows.
    platform::geom::Rectangle buttonRowBounds(const scene::display::DisplayObject* space) const;

    ui::controls::ButtonPtr undoButton;
    ui::controls::ButtonPtr restoreButton;
    ui::controls::ButtonPtr newButton;
    ui::controls::ButtonPtr notesButton;
    ui::controls::ButtonPtr deleteButton;
    ui::controls::ButtonPtr localExperimentFileButton;
    ui::controls::ButtonPtr shareButton;
    ui::controls::ButtonPtr eyeButon;
    component::EyeAlertViewPtr eyeAlertView;
    std::shared_ptr<shell::base::BaseButton> newAlertButton;
    std::shared_ptr<scene::display::Sprite> shareView;
    double shareViewWidth = 0;
    std::vector<std::string> shareType;
    std::vector<std::string> shareDefaultSkinArray;
    std::vector<std::string> shareDownSkinArray;
    std::shared_ptr<interfaces::ISharePopup> _sharePopup;
    bool cmdIsShow = false;
    double timeGe = 0.2;
    // One record per share button: {"obj", "from", "to"}, the last two with
    // "scaleX", "scaleY", "x" and "y".
    std::vector<platform::lang::ObjectPtr> locArr;

    // Opens (true) or closes (false) the share menu; `overFunc` runs once the
    // menu has folded away. Asking for the state it has does nothing.
    void showTween(bool boo, std::function<void()> overFunc = nullptr);

  private:
    // The stage height the row was laid out for.
    double mLaidOutHeight = 0;
    static inline platform::lang::Hook<std::shared_ptr<interfaces::ISharePopup>()> sharePopupFactory{
        "laboratory.view::SettingToolView.sharePopupFactory"};

    void giveSkin();
    void positionCoordinates();
    void addEventListeners();
    void addChilds();
    void buttonTriggered(const platform::lang::Value& event);
    void newHandler();
    void newAlertTriggered(const platform::lang::Value& event);
    void shareChosen(const platform::lang::Value& event);
    void stageTouch(const scene::events::TouchEventPtr& e);
    void showShare(const std::string& name);
    void shareFolded();
    std::vector<ui::controls::ButtonPtr> buttonsInOrder() const;
    static void sendAnalytics(const char* label);

    std::shared_ptr<shell::base::BaseTouchMethods> stageTouchMethods;
};

using SettingToolViewPtr = std::shared_ptr<SettingToolView>;

} // namespace laboratory::view

/*
 * Lays out a bar of tool buttons near the bottom of the stage and turns presses into application
 * notifications. Some presses open something above the bar instead: the confirmation button for a
 * new project, the share menu or the eye pop-up. stageTouch closes those three when a touch ends
 * elsewhere, sparing the button that opened them. The share menu needs set_ShareSettingVO and then
 * init_shareView before showTween has anything to show. A choice in it closes the menu first, and
 * the share pop-up follows when the closing tween ends.
 */
#include "laboratory/view/SettingToolView.h"

#include "model/utils/AnalyticsEvent.h"
#include "model/vo/ShareSettingVO.h"
#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/media/Sound.h"
#include "platform/text/TextFormat.h"
#include "popups/command/AlertViewCommand.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/TouchEvent.h"
#include "shell/AppStr.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BaseTouchMethods.h"
#include "shell/mvc/Facade.h"
#include "tween/FullTween.h"
#include "tween/easing/Back.h"

#include <cmath>

namespace laboratory::view {

using platform::lang::Function;
using platform::lang::Object;
using platform::lang::Value;
using shell::TextureStr;

namespace {

Value placeOf(double scaleX, double scaleY, double x, double y) {
    return Value(Object::make(
        {{"scaleX", Value(scaleX)}, {"scaleY", Value(scaleY)}, {"x", Value(x)}, {"y", Value(y)}}));
}

// Whether `target` is `button` or lies inside it: a touch on a button has the
// button's skin or icon as its target.
bool isOn(const scene::display::DisplayObjectPtr& target, const ui::controls::ButtonPtr& button) {
    return target && button && button->contains(target.get());
}

} // namespace

platform::lang::ClassInfo& SettingToolView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::SettingToolView",
                                          &shell::base::BaseSprite::staticClassInfo());
    return info;
}

SettingToolView::SettingToolView() {
    undoButton = std::make_shared<ui::controls::Button>();
    restoreButton = std::make_shared<ui::controls::Button>();
    newButton = std::make_shared<ui::controls::Button>();
    notesButton = std::make_shared<ui::controls::Button>();
    deleteButton = std::make_shared<ui::controls::Button>();
    localExperimentFileButton = std::make_shared<ui::controls::Button>();
    shareButton = std::make_shared<ui::controls::Button>();
    eyeButon = std::make_shared<ui::controls::Button>();
    eyeAlertView = std::make_shared<component::EyeAlertView>();
    // The skins must be in place before positionCoordinates, which reads the width and height of
    // the default skins.
    giveSkin();
    positionCoordinates();
    addEventListeners();
    addChilds();
}

// This is also the left-to-right order on the bar. The eye button has to stay last:
// positionCoordinates leaves the last entry out when it reads default skins, and giveSkin gives
// the eye button none.
std::vector<ui::controls::ButtonPtr> SettingToolView::buttonsInOrder() const {
    return {undoButton,  restoreButton, newButton, notesButton, deleteButton, localExperimentFileButton,
            shareButton, eyeButon};
}

void SettingToolView::giveSkin() {
    const auto image = [this](const char* name) { return getImage(TextureStr::TEXTURE_ATLAS1, name); };
    undoButton->setDefaultSkin(image("undo_button_up"));
    undoButton->setDownSkin(image("undo_button_down"));
    undoButton->setDisabledSkin(image("undo_button_disabled"));
    restoreButton->setDefaultSkin(image("restore_button_up"));
    restoreButton->setDownSkin(image("restore_button_down"));
    restoreButton->setDisabledSkin(image("restore_button_disabled"));
    newButton->setDefaultSkin(image("new_button_up"));
    newButton->setDownSkin(image("new_button_down"));
    notesButton->setDefaultSkin(image("save_notes_button_up"));
    notesButton->setDownSkin(image("save_notes_button_down"));
    deleteButton->setDefaultSkin(image("delete_button_up"));
    deleteButton->setDownSkin(image("delete_button_down"));
    localExperimentFileButton->setDefaultSkin(image("local_experiment_file_button_up"));
    localExperimentFileButton->setDownSkin(image("local_experiment_file_button_down"));
    shareButton->setDefaultSkin(image("share_button_up"));
    shareButton->setDownSkin(image("share_button_down"));
    // The eye has no skin of its own: its closed eye is an icon, the open eye its pressed skin.
    eyeButon->setDefaultIcon(image("eye_down"));
    eyeButon->setDownSkin(image("eye_up"));
}

// The start comes from the widths of the first seven default skins: at 80 each the sum is 560 and
// x0 is 1024 - 530 = 494. Buttons then stand 100 apart, whatever their width. A hidden button
// takes no slot, as k counts the visible ones, though its skin still counts in the sum.
void SettingToolView::positionCoordinates() {
    const auto buttons = buttonsInOrder();
    double sum = 0;
    for (size_t i = 0; i + 1 < buttons.size(); ++i)
        sum += buttons[i]->defaultSkin()->width();
    const double x0 = 1024 - (sum + 500) / 2;
    mLaidOutHeight = shell::AppStr::H;
    const double y = shell::AppStr::H - undoButton->defaultSkin()->height() - 50;
    int k = 0;
    for (const auto& button : buttons) {
        if (!button->visible()) continue;
        button->setX(x0 + 100 * k++);
        button->setY(y);
    }
}

// The shift is measured from the height the layout was made for, not from the last call, so
// repeated calls do not add up: laid out at 1536, a height of 1400 gives y = -136.
void SettingToolView::fitStageHeight() {
    // The whole bar moves: the confirmation button, the share menu and the
    // display toggles stand above their buttons and must follow them.
    setY(shell::AppStr::H - mLaidOutHeight);
}

// Joins the visible buttons' bounds in the coordinates of `space`, without the menus above them.
// The first bounds are taken as they are, so the empty starting rectangle does not stretch the
// row. A hidden bar, or one with no visible button, gives an empty rectangle.
platform::geom::Rectangle SettingToolView::buttonRowBounds(const scene::display::DisplayObject* space) const {
    platform::geom::Rectangle row;
    if (!visible()) return row;
    for (const auto& button : buttonsInOrder()) {
        if (!button->visible()) continue;
        const platform::geom::Rectangle b = button->getBounds(space);
        row = row.isEmpty() ? b : row.unionWith(b);
    }
    return row;
}

void SettingToolView::addEventListeners() {
    const auto handler = Function::bind(this, &SettingToolView::buttonTriggered);
    for (const auto& button : buttonsInOrder())
        button->addEventListener(scene::events::Event::TRIGGERED, handler);
    stageTouchMethods = std::make_shared<shell::base::BaseTouchMethods>();
    // The callback holds a bare `this`, so it first locks the life token and does nothing once the
    // view is gone.
    std::weak_ptr<void> self = lifeToken();
    stageTouchMethods->touchEndedFunction = [this, self](const scene::events::TouchEventPtr& e) {
        if (auto alive = self.lock()) stageTouch(e);
    };
    if (auto stage = shell::AppStr::sceneStage.lock()) stageTouchMethods->addTouchEvent(stage);
}

void SettingToolView::addChilds() {
    for (const auto& button : buttonsInOrder())
        addChild(button);
}

void SettingToolView::undoButtonAndRestoreButtonEnabled(bool undoButtonEnabled, bool restoreButtonEnabled) {
    undoButton->setIsEnabled(undoButtonEnabled);
    restoreButton->setIsEnabled(restoreButtonEnabled);
}

// Stores the names that init_shareView turns into buttons, so it has to be called first. The three
// arrays belong together by index.
void SettingToolView::set_ShareSettingVO(const model::vo::ShareSettingVO& vo) {
    shareType = vo.shareType;
    shareDefaultSkinArray = vo.shareDefaultSkinArray;
    shareDownSkinArray = vo.shareDownSkinArray;
}

// Changes visibility alone: the other buttons keep their places until positionCoordinates runs
// again, while buttonRowBounds leaves the hidden one out at once.
void SettingToolView::hideEyeButton() {
    eyeButon->setVisible(false);
}

void SettingToolView::hideShareButton() {
    shareButton->setVisible(false);
}

void SettingToolView::setEyeDataProvider(const std::shared_ptr<ui::data::ListCollection>& dp) {
    eyeAlertView->setData(dp);
}

void SettingToolView::sendAnalytics(const char* label) {
    shell::mvc::Facade::getInstance()->sendNotification(
        shell::AppStr::SEND_ANALYTICS,
        Value(Object::make(
            {{"command", Value(model::utils::AnalyticsEvent::BTNCLICK_ELEC2)}, {"label", Value(label)}})));
}

void SettingToolView::buttonTriggered(const Value& event) {
    using model::utils::AnalyticsEvent;
    auto e = event.asNative<scene::events::Event>();
    // One handler serves all the bar's buttons, told apart by the object the listener sits on. A
    // value that is not an Event leaves the target null, which equals none of them.
    auto* target = e ? e->currentTargetPointer() : nullptr;
    auto facade = shell::mvc::Facade::getInstance();
    if (target == undoButton.get()) {
        facade->sendNotification(shell::AppStr::UNDO_RESTORE_COMMAND, Value::null(), shell::AppStr::UNDO);
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC2_BY_BACK);
    } else if (target == restoreButton.get()) {
        facade->sendNotification(shell::AppStr::UNDO_RESTORE_COMMAND, Value::null(), shell::AppStr::RESTORE);
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC2_BY_REVOCATION);
    } else if (target == newButton.get()) {
        newHandler();
    } else if (target == notesButton.get()) {
        facade->sendNotification(shell::AppStr::NOTES_BUTTON);
    } else if (target == deleteButton.get()) {
        if (shell::AppStr::VOLUME == 1) {
            if (auto sound = getSound("delete_sound")) sound->play(0, 0);
        }
        facade->sendNotification(shell::AppStr::CLEAR_PROJECT_NOTIFICATION);
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC2_BY_CLEAR);
    } else if (target == localExperimentFileButton.get()) {
        facade->sendNotification(shell::AppStr::LOCAL_EXPERIMENT_FILE_BUTTON);
    } else if (target == shareButton.get()) {
        platform::trace("分享到第三方 ");
        sendAnalytics(AnalyticsEvent::BTNCLICK_ELEC2_BY_SHARE);
        // The press has been reported by now, so it counts even when the connection check fails.
        // The menu then toggles, which works because stageTouch spares the share button.
        if (popups::command::AlertViewCommand::checklinkNetAndAlert()) showTween(!cmdIsShow);
    } else if (target == eyeButon.get()) {
        eyeAlertView->show(
            std::dynamic_pointer_cast<scene::display::DisplayObjectContainer>(shared_from_this()),
            eyeButon->x() + eyeButon->width() / 2, eyeButon->y());
    }
}

// The confirmation button is built on the first press and kept, but placed anew at each press:
// centred 10 above the new button. With that button at x 300, its skin 80 wide and this one 140, x
// is 300 + 40 - 70 = 270.
void SettingToolView::newHandler() {
    if (!newAlertButton) {
        newAlertButton = std::make_shared<shell::base::BaseButton>();
        newAlertButton->setLabel(getLocaleString("new"));
        newAlertButton->textFormat->size = 30;
        newAlertButton->setLabelOffsetY(-10);
        newAlertButton->setDefaultSkin(getImage(TextureStr::TEXTURE_ATLAS1, "toolset_pop_small"));
        newAlertButton->addEventListener(scene::events::Event::TRIGGERED,
                                         Function::bind(this, &SettingToolView::newAlertTriggered));
    }
    const auto skin = newAlertButton->defaultSkin();
    newAlertButton->setX(newButton->x() + newButton->defaultSkin()->width() / 2 - skin->width() / 2);
    newAlertButton->setY(newButton->y() - skin->height() - 10);
    addChild(newAlertButton);
}

void SettingToolView::newAlertTriggered(const Value&) {
    shell::mvc::Facade::getInstance()->sendNotification(shell::AppStr::NEW_PROJECT_NOTIFICATION);
    sendAnalytics(model::utils::AnalyticsEvent::BTNCLICK_ELEC2_BY_NEW);
    newAlertButton->removeFromParent();
}

// Needs the names from set_ShareSettingVO and a laid-out share button, whose position places the
// menu. It must run once per view: locArr and shareViewWidth are added to without being reset, so
// a second run would mix two sets of buttons.
void SettingToolView::init_shareView() {
    const size_t count = shareDefaultSkinArray.size();
    shareView = std::make_shared<scene::display::Sprite>();
    const double a = count < 4 ? 20 : -100;
    const double b = count < 4 ? 40 : 440;
    const auto chosen = Function::bind(this, &SettingToolView::shareChosen);
    for (size_t i = 0; i < count; ++i) {
        auto button = std::make_shared<shell::base::BaseButton>();
        button->setDefaultSkin(getImage(TextureStr::TEXTURE_ATLAS1, shareDefaultSkinArray[i]));
        if (i < shareDownSkinArray.size())
            button->setDownSkin(getImage(TextureStr::TEXTURE_ATLAS1, shareDownSkinArray[i]));
        const double w = button->defaultSkin()->width();
        // Three buttons of width 100 get the open places x 20, 140 and 260 at y -100. Their closed
        // places start out 40 further right, at y 100 and scale 0, until they are gathered below.
        const double x = static_cast<double>(i) * (w + 20) + a;
        const double y = 0;
        button->setX(x);
        shareView->addChild(button);
        button->addEventListener(scene::events::Event::TRIGGERED, chosen);
        shareViewWidth += w + 20;
        // The type travels as the button's name: shareChosen reads it back and showShare passes it
        // on. A missing type leaves the name empty.
        button->setName(i < shareType.size() ? shareType[i] : std::string());
        locArr.push_back(Object::make({{"obj", Value(button)},
                                       {"from", placeOf(0, 0, x + b, y + 100)},
                                       {"to", placeOf(1, 1, x, y - 100)}}));
    }
    // The closed menu holds every button collapsed at one point. An empty menu
    // has no point to gather at.
    if (!locArr.empty()) {
        const auto fromOf = [this](size_t i) { return locArr[i]->get("from").asObject(); };
        const double gy = fromOf(0)->get("y").toNumber();
        const double gs = fromOf(0)->get("scaleX").toNumber();
        const double gx =
            count % 2 == 1
                ? fromOf(count / 2)->get("x").toNumber() / 2
                : (fromOf(count / 2 - 1)->get("x").toNumber() + fromOf(count / 2)->get("x").toNumber()) / 2;
        // Both the buttons and their "from" records take the shared point: the buttons for the
        // first opening, the records because showTween closes the menu back to them.
        for (const auto& record : locArr) {
            auto button = record->get("obj").asNative<scene::display::DisplayObject>();
            auto from = record->get("from").asObject();
            button->setX(gx);
            button->setY(gy);
            button->setScaleX(gs);
            button->setScaleY(gs);
            from->set("x", Value(gx));
            from->set("y", Value(gy));
            from->set("scaleX", Value(gs));
            from->set("scaleY", Value(gs));
        }
    }
    // Takes off the gap counted after the last button: three of width 100 add 360, which becomes
    // 340.
    shareViewWidth -= 20;
    shareView->setVisible(false);
    shareView->setX(shareButton->x() + shareButton->defaultSkin()->width() / 2 - shareViewWidth / 2);
    shareView->setY(shareButton->y() - 50);
    addChild(shareView);
}

void SettingToolView::showTween(bool boo, std::function<void()> overFunc) {
    // A call for the state already set returns at once and drops its overFunc. stageTouch can
    // therefore ask for closing again and again, but the call from shareChosen has to come before
    // such a plain one, or the chosen share would not open.
    if (boo == cmdIsShow) return;
    cmdIsShow = boo;
    if (!shareView) return;
    if (boo) {
        shareView->setVisible(true);
        const Value ease(tween::easing::Back::easeOut()->config(3));
        for (const auto& record : locArr) {
            auto to = record->get("to").asObject();
            tween::FullTween::to(record->get("obj"), timeGe,
                                 Value(Object::make({{"x", to->get("x")},
                                                     {"y", to->get("y")},
                                                     {"scaleX", to->get("scaleX")},
                                                     {"scaleY", to->get("scaleY")},
                                                     {"ease", ease}})));
        }
        return;
    }
    // The first button's tween carries the completion step; a menu without
    // buttons completes at once.
    std::weak_ptr<void> self = lifeToken();
    // May run when the tween ends and the view is gone, so the token is checked before shareView
    // is touched. The menu is hidden before overFunc, so what that opens does not appear beside
    // it.
    auto complete = [this, self, overFunc] {
        if (!self.lock()) return;
        shareView->setVisible(false);
        if (overFunc) overFunc();
    };
    if (locArr.empty()) {
        complete();
        return;
    }
    const Value ease(tween::easing::Back::easeIn()->config(3));
    for (size_t i = 0; i < locArr.size(); ++i) {
        auto from = locArr[i]->get("from").asObject();
        auto vars = Object::make({{"x", from->get("x")},
                                  {"y", from->get("y")},
                                  {"scaleX", from->get("scaleX")},
                                  {"scaleY", from->get("scaleY")},
                                  {"ease", ease}});
        // The tweens all last timeGe, so the end of the first is the end of the closing, and
        // overFunc runs once rather than once per button.
        if (i == 0)
            vars->set("onComplete", Value(Function::make(0, [complete](auto) {
                          complete();
                          return Value();
                      })));
        tween::FullTween::to(locArr[i]->get("obj"), timeGe, Value(vars));
    }
}

void SettingToolView::shareChosen(const Value& event) {
    auto e = event.asNative<scene::events::Event>();
    auto* button = e ? dynamic_cast<scene::display::DisplayObject*>(e->currentTargetPointer()) : nullptr;
    // The name is copied out now because the share pop-up waits for the closing tween, and the
    // event is not carried along.
    const std::string name = button ? button->name() : std::string();
    std::weak_ptr<void> self = lifeToken();
    showTween(false, [this, self, name] {
        if (self.lock()) showShare(name);
    });
}

void SettingToolView::installHooks(Hooks hooks) {
    sharePopupFactory.set(std::move(hooks.sharePopupFactory));
}

bool SettingToolView::hooksInstalled() {
    return sharePopupFactory.isSet();
}

// Makes the pop-up at the first choice and keeps it; if the factory is absent or returns null,
// nothing is shown and the next choice tries again. The chosen name is handed over before the
// pop-up is added, and only while it is off display.
void SettingToolView::showShare(const std::string& name) {
    if (!_sharePopup)
        if (const auto& make = sharePopupFactory.get()) _sharePopup = make();
    if (!_sharePopup) return;
    if (!_sharePopup->isOnDisplay()) _sharePopup->cameraButtonTriggered(name);
    _sharePopup->addToDisplayList();
}

// Runs at the end of a touch on the stage. The opening buttons are spared, or the touch that opens
// something could also close it. The confirmation button is not: it goes away even when touched
// itself. A touch without a usable target closes all three.
void SettingToolView::stageTouch(const scene::events::TouchEventPtr& e) {
    auto target = e ? std::dynamic_pointer_cast<scene::display::DisplayObject>(e->target()) : nullptr;
    if (!isOn(target, shareButton)) showTween(false);
    if (newAlertButton && !isOn(target, newButton)) newAlertButton->removeFromParent();
    // Any object of the pop-up counts as inside, pictures included: flipping a
    // switch (whose thumb is a picture) must not close the pop-up under the finger.
    const bool insideEye = target && eyeAlertView->contains(target.get());
    if (!isOn(target, eyeButon) && !insideEye) eyeAlertView->removeFromParent();
}

} // namespace laboratory::view

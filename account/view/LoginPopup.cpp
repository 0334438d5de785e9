/*
 * Builds the sign-in popup and switches between login and registration by sliding the two pages
 * sideways. initialize fills the scroll container; the link and the button row, whose sizes are
 * needed for their places, are positioned by one-shot creation listeners. Input from the form
 * passes through validate, whose text is either prompted as an error or, when empty, lets the
 * login command go out and the popup leave the stage. The registration view is made on first use
 * and then kept, so knockDoor has to bring both pages back to their starting places.
 */
#include "account/view/LoginPopup.h"

#include "account/view/RegisterView.h"
#include "account/view/component/TextInputPassWord.h"
#include "model/utils/UrlPathStr.h"
#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/lang/RegExp.h"
#include "platform/net/URLRequest.h"
#include "platform/net/navigateToURL.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/view/Loading.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/events/Event.h"
#include "scene/text/TextField.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BasePanelScreen.h"
#include "shell/base/BaseToggleButton.h"
#include "shell/mvc/Notifier.h"
#include "tween/FullTween.h"
#include "ui/controls/ButtonGroup.h"
#include "ui/events/UIEventType.h"

namespace account::view {

using platform::lang::Function;
using platform::lang::Object;
using platform::lang::Value;
using popups::command::AlertViewCommand;
using popups::view::alert::AlertIconAssets;

namespace {

// Animates x alone, so a caller sets y itself beforehand, as leftButtonTriggeredCallback1 does for
// the registration view.
void slide(const scene::display::DisplayObjectPtr& target, double x) {
    tween::FullTween::to(Value(target), 0.4, Value(Object::make({{"x", Value(x)}})));
}

// Runs `action` once, at the first "creationComplete" of `control`. The
// listener names itself only weakly: the control's listener list is its one
// owner, so a control that dies before its creation completes takes it along.
void onceCreated(const scene::display::DisplayObjectPtr& control, std::function<void()> action) {
    // The lambda shares this holder instead of copying a weak pointer, because the listener it
    // must point to does not exist yet; the holder is filled right after the listener is made.
    auto self = std::make_shared<std::weak_ptr<platform::lang::Function>>();
    std::weak_ptr<scene::display::DisplayObject> weak = control;
    auto listener = Function::make(0, [weak, self, action](auto) {
        if (auto target = weak.lock())
            if (auto me = self->lock())
                target->removeEventListener(ui::events::UIEventType::CREATION_COMPLETE, me);
        action();
        return Value();
    });
    *self = listener;
    control->addEventListener(ui::events::UIEventType::CREATION_COMPLETE, listener);
}

} // namespace

platform::lang::ClassInfo& LoginPopup::staticClassInfo() {
    // Built on the first call and shared from then on. The name is a plain string, so renaming or
    // moving the C++ class does not change it.
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::LoginPopup",
                                          &PopupViewAbstract::staticClassInfo());
    return info;
}

LoginPopup::LoginPopup() = default;

void LoginPopup::initialize() {
    PopupViewAbstract::initialize();
    setTitleTextFieldText(getLocaleString("login"));
    setRightButtonLabel(getLocaleString("close"));
    setLeftButtonLabel(getLocaleString("register"));
    // Language 2, for which the personal centre picks the English rank texts, gets a fixed button
    // width for its register label.
    if (shell::Locale::language == 2) leftButton()->defaultSkin()->setWidth(150);

    leftButtonTriggeredCallback = [this] { leftButtonTriggeredCallback1(); };
    _buttonGroup = buttonGroup();
    // Kept weakly, so the static does not hold the popup alive. shared_from_this needs a shared
    // owner, which is why this happens here and not in the constructor.
    LOGIN_POPUP = std::static_pointer_cast<LoginPopup>(shared_from_this());

    mForm = std::make_shared<component::TextInputPassWord>(getLocaleString("please_enter_your_email"),
                                                           getLocaleString("please_enter_your_password"),
                                                           getLocaleString("ok"), false, true, false, true);
    mForm->okButtonTriggered = [this](const std::string& a, const std::string& b) {
        textInputPassWordOkButtonTriggered(a, b);
    };
    mForm->setX(bodyScrollContainer->width() / 2 - mForm->width() / 2);
    bodyScrollContainer->addChild(mForm);

    mForgotLink = createrButton(getLocaleString("forgot_password"), [] { openForgotPassword(); });
    // The link owns the listener, so a strong pointer to the link inside it would form a cycle
    // until the event comes.
    std::weak_ptr<shell::base::BaseToggleButton> link = mForgotLink;
    std::weak_ptr<component::TextInputPassWord> form = mForm;
    onceCreated(mForgotLink, [link, form] {
        auto l = link.lock();
        auto f = form.lock();
        if (!l || !f) return;
        // Aligns the right edges: a form at x 100 and 600 wide with a link 120 wide puts the link
        // at x 580, both ending at 700.
        l->setX(f->x() + f->width() - l->width());
        l->setY(f->y() + f->hh + 20);
    });
    bodyScrollContainer->addChild(mForgotLink);
}

// Creates the caption, the divider and an empty group. The caller stores the result in
// _buttonGroup, and the layout listener reads that member, so it must not run before this method
// has returned.
std::shared_ptr<ui::controls::ButtonGroup> LoginPopup::buttonGroup() {
    mCaption = std::make_shared<scene::text::TextField>(
        static_cast<int32_t>(bgW / 2), 60, getLocaleString("other_login"), "", 25, 0x959699, false);
    mCaption->setHAlign("center");
    bodyScrollContainer->addChild(mCaption);

    mDivider = getImage(shell::TextureStr::TEXTURE_ATLAS1, "line");
    mDivider->setWidth(BUTTON_WIDTH);
    bodyScrollContainer->addChild(mDivider);

    auto group = std::make_shared<ui::controls::ButtonGroup>();
    group->setDirection("horizontal");
    group->setGap(44);
    bodyScrollContainer->addChild(group);

    std::weak_ptr<LoginPopup> self = std::static_pointer_cast<LoginPopup>(shared_from_this());
    onceCreated(group, [self] {
        auto popup = self.lock();
        if (!popup) return;
        const auto& body = popup->bodyScrollContainer;
        const auto& g = popup->_buttonGroup;
        g->setX(body->width() / 2 - g->width() / 2);
        // The column is placed from the bottom up: with a body 800 high, a group 100 high and
        // caption text 30 high, the group lands at y 580, the divider at 530 and the caption at
        // 450.
        g->setY(body->height() - g->height() - 120);
        popup->mDivider->setX(body->width() / 2 - popup->mDivider->width() / 2);
        popup->mDivider->setY(g->y() - 50);
        popup->mCaption->setX(body->width() / 2 - popup->mCaption->width() / 2);
        popup->mCaption->setY(popup->mDivider->y() - popup->mCaption->textBounds().height - 50);
    });
    return group;
}

std::shared_ptr<shell::base::BaseToggleButton>
LoginPopup::createrButton(const std::string& label, std::function<void()> buttonTriggeredCallback) {
    auto button = std::make_shared<shell::base::BaseToggleButton>();
    // The quad is fully transparent, so the button shows nothing but its label.
    auto skin = std::make_shared<scene::display::Quad>(40, 40, 0xFFFFFF);
    skin->setAlpha(0);
    button->setDefaultSkin(skin);
    button->textFormat->size = 25;
    button->textFormat->color = 0x959699;
    button->setLabel(label);
    // The callback defaults to an empty function, and calling one would throw, so such a button
    // gets no listener.
    if (buttonTriggeredCallback)
        button->addEventListener(scene::events::Event::TRIGGERED,
                                 Function::make(0, [buttonTriggeredCallback](auto) {
                                     buttonTriggeredCallback();
                                     return Value();
                                 }));
    return button;
}

void LoginPopup::openForgotPassword() {
    const std::string& address = model::utils::UrlPathStr::getInstance().FORGOT_PASSWORD;
    if (address.empty()) {
        platform::trace("forgot password: no address, the forum host is not set");
        return;
    }
    // Only the platform's Error is caught and traced; the user sees no prompt, and other
    // exceptions pass through to the caller.
    try {
        platform::net::navigateToURL(std::make_shared<platform::net::URLRequest>(address));
    } catch (const platform::lang::Error& error) {
        platform::trace(std::string("forgot password: not opened: ") + error.what());
    }
}

std::string LoginPopup::validate(const std::string& accountText, const std::string& passwordText) {
    auto& locale = shell::Locale::getInstance();
    std::string result;
    if (accountText.empty()) {
        result = locale.getProperty("please_enter_your_email");
    } else {
        const char* pattern = accountText.find('@') != std::string::npos
                                  ? "^[\\w-]+(\\.[\\w-]+)*@[\\w-]+(\\.[\\w-]+)+$"
                                  : "^[\\w-]+(\\.[\\w-]+)*";
        if (!platform::lang::RegExp(pattern, "sxgim").test(accountText))
            result = locale.getProperty("your_email_is_wrong");
    }
    // Checked even when the account has already failed, so one prompt can name both problems: two
    // empty fields give both texts with a line break between them.
    if (passwordText.empty())
        result += "\n" + locale.getProperty("please_enter_your_password");
    else if (!platform::lang::RegExp("\\w{6,16}", "g").test(passwordText))
        result += "\n" + locale.getProperty("your_password_is_wrong");
    return result;
}

std::string LoginPopup::validationTextInputText(const std::string& accountText,
                                                const std::string& passwordText) {
    // The trace carries the result and the account, but not the password.
    std::string result = validate(accountText, passwordText);
    platform::trace("validation: [" + result + "] account: " + accountText);
    return result;
}

void LoginPopup::textInputPassWordOkButtonTriggered(const std::string& str1, const std::string& str2) {
    const std::string error = validationTextInputText(str1, str2);
    if (!error.empty()) {
        AlertViewCommand::popUpPrompts(error, 1000, AlertIconAssets::failureFace());
        return;
    }
    // The strings go out exactly as typed, the same ones that were just validated; nothing is
    // trimmed in between.
    std::make_shared<shell::mvc::Notifier>()->sendNotification(
        shell::AppStr::LOGIN_COMMAND,
        Value(Object::make({{"username", Value(str1)}, {"password", Value(str2)}})));
    AlertViewCommand::popUpPrompts(getLocaleString("loading"), -1, AlertIconAssets::loading());
    hideLoginPopup();
}

// Acts on the popup in LOGIN_POPUP, the one initialized last, and does nothing when that is gone
// or has no parent. The locked pointer keeps it alive until its removal is finished.
void LoginPopup::hideLoginPopup() {
    if (auto popup = LOGIN_POPUP.lock(); popup && popup->parent()) popup->removeFromDisplayList();
}

void LoginPopup::leftButtonTriggeredCallback1() {
    if (!_registerView) {
        _registerView = std::make_shared<RegisterView>();
        contentDisplayObjectContainer->addChild(_registerView);
    }
    // Each opening starts from just beyond the right edge, also when the view is reused: with bgW
    // 900 and a view 600 wide it slides from 900 to 150 while the login page leaves to the left.
    _registerView->setX(bgW);
    _registerView->setY(bodyScrollContainer->y());
    _registerView->setName("_registerView");
    slide(_registerView, bgW / 2 - _registerView->width() / 2);
    slide(bodyScrollContainer, -bodyScrollContainer->width());
    setTitleTextFieldText(getLocaleString("register"));
    showBackButton();
    backButtonTriggeredCallback = [this] { backToLogin(); };
}

void LoginPopup::backToLogin() {
    hideBackButton();
    setTitleTextFieldText(getLocaleString("login"));
    // The view is only moved out of sight, not removed, so the next opening reuses the same
    // object.
    if (_registerView) slide(_registerView, bgW);
    slide(bodyScrollContainer, bgW / 2 - bodyScrollContainer->width() / 2);
}

void LoginPopup::knockDoor(const Value&) {
    if (_registerView) {
        // The tweens are killed before x is set; a slide still under way would otherwise go on
        // moving the page away from its resting place.
        tween::FullTween::killTweensOf(Value(_registerView));
        _registerView->setX(bgW);
    }
    tween::FullTween::killTweensOf(Value(bodyScrollContainer));
    bodyScrollContainer->setX(bgW / 2 - bodyScrollContainer->width() / 2);
    setTitleTextFieldText(getLocaleString("login"));
    hideBackButton(false);
    setLeftButtonLabel(getLocaleString("register"));
    setRightButtonLabel(getLocaleString("close"));
}

} // namespace account::view

#include "account/view/ChangePasswordView.h"

#include "account/view/component/TextInputPassWord.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "shell/AppStr.h"
#include "shell/mvc/Facade.h"
#include "ui/controls/TextInput.h"

namespace account::view {

using platform::lang::Object;
using platform::lang::Value;

platform::lang::ClassInfo& ChangePasswordView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::ChangePasswordView",
                                          &BaseSprite::staticClassInfo());
    return info;
}

ChangePasswordView::ChangePasswordView() {
    mForm = std::make_shared<component::TextInputPassWord>(getLocaleString("old_password"),
                                                           getLocaleString("new_password"),
                                                           getLocaleString("submit"), true, true, true, true);
    // The old password must take every character a password may hold, as the
    // new one does: the form's first input is made for account names and
    // would refuse some, so a password set here could never be changed again.
    mForm->textInput1->setRestrict(std::nullopt);
    mForm->okButtonTriggered = [this, life = lifeToken()](const std::string& str1, const std::string& str2) {
        if (!life.expired()) textInputPassWordOkButtonTriggered(str1, str2);
    };
    mForm->setX(0);
    addChild(mForm);
}

void ChangePasswordView::textInputPassWordOkButtonTriggered(const std::string& str1,
                                                            const std::string& str2) {
    shell::mvc::Facade::getInstance()->sendNotification(
        shell::AppStr::CHANGE_PASSWORD_COMMAND,
        Value(Object::make({{"oldpassword", Value(str1)}, {"newpassword", Value(str2)}})));
}

} // namespace account::view

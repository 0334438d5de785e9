/*
 * Supplies the class info and type name of the registration confirmation; layout and OK handling
 * are inherited.
 */
#include "account/view/alert/RegisterSucceedAlertView.h"

#include "platform/lang/ClassInfo.h"

namespace account::view::alert {

// SucceedAlertViewAbstract has no class info of its own, so the parent named is AlertViewAbstract.
platform::lang::ClassInfo& RegisterSucceedAlertView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.alert::RegisterSucceedAlertView",
                                          &AlertViewAbstract::staticClassInfo());
    return info;
}

RegisterSucceedAlertView::RegisterSucceedAlertView(std::string titleString)
    : SucceedAlertViewAbstract(std::move(titleString)) {
    type = NAME;
}

} // namespace account::view::alert

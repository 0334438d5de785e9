/*
 * Prepares the tool bar in a single pass at registration from two proxies, one for the share
 * settings and one for the display toggles. Both proxies stay in public fields afterwards, and
 * either may be null.
 */
#include "laboratory/mediator/SettingToolMediator.h"

#include "laboratory/view/SettingToolView.h"
#include "model/proxy/ConfigProxy.h"
#include "model/proxy/ThridPartyProxy.h"
#include "platform/lang/ClassInfo.h"
#include "shell/mvc/IFacade.h"

namespace laboratory::mediator {

using platform::lang::Value;

SettingToolMediator::SettingToolMediator(Value viewComponent)
    : Mediator(std::string(NAME), std::move(viewComponent)) {}

platform::lang::ClassInfo& SettingToolMediator::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.mediator::SettingToolMediator",
                                          &shell::mvc::Mediator::staticClassInfo());
    return info;
}

std::shared_ptr<view::SettingToolView> SettingToolMediator::view() const {
    return viewComponent.asNative<view::SettingToolView>();
}

void SettingToolMediator::onRegister() {
    auto toolBar = view();
    thirdPartyProxy = std::dynamic_pointer_cast<model::proxy::ThridPartyProxy>(
        facade->retrieveProxy(model::proxy::ThridPartyProxy::NAME));
    if (toolBar) {
        // The settings must be handed over before init_shareView, which runs even when there are
        // none.
        if (thirdPartyProxy && thirdPartyProxy->getShareSettingVO())
            toolBar->set_ShareSettingVO(*thirdPartyProxy->getShareSettingVO());
        toolBar->init_shareView();
        // No system of this build has a way to share: the button stays out of view.
        toolBar->hideShareButton();
    }
    // Fetched before the return below, so the field is filled even without a tool bar.
    configProxy = std::dynamic_pointer_cast<model::proxy::ConfigProxy>(
        facade->retrieveProxy(model::proxy::ConfigProxy::NAME));
    if (!toolBar) return;
    // A missing proxy and missing data are treated alike: the eye button is hidden.
    auto eyeData = configProxy ? configProxy->getEyeData() : nullptr;
    if (!eyeData)
        toolBar->hideEyeButton();
    else
        toolBar->eyeAlertView->setData(eyeData);
}

} // namespace laboratory::mediator

#pragma once

#include "popups/view/alert/AlertViewAbstract.h"

#include <string>

namespace account::view::alert {

// The confirmation after a sign-in: one wide OK that fetches the user's data,
// takes the alert down and asks for the header's personal state again.
class LoginSucceedAlertView : public popups::view::alert::AlertViewAbstract {
  public:
    static constexpr const char* NAME = "LoginSucceedAlertView";
    static constexpr const char* CHANGE_PERSONAL_VIEW_STATE = "CHANGE_PERSONAL_VIEW_STATE";

    explicit LoginSucceedAlertView(std::string titleString = "");
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void buttonTriggered(const platform::lang::Value& e) override;

  protected:
    void initialize() override;
    std::shared_ptr<shell::base::BaseButton> okButton() override;
    std::shared_ptr<shell::base::BaseButton> cancelButton() override { return nullptr; }
};

} // namespace account::view::alert

#pragma once

#include "popups/view/alert/AlertViewAbstract.h"

#include <string>

namespace account::view::alert {

// What a sign-in and a registration confirmation share: one wide OK under a
// green tick that takes the alert down and asks for the header's personal
// state again. Each confirmation adds what must happen before the alert goes.
class SucceedAlertViewAbstract : public popups::view::alert::AlertViewAbstract {
  public:
    static constexpr const char* CHANGE_PERSONAL_VIEW_STATE = "CHANGE_PERSONAL_VIEW_STATE";

    void buttonTriggered(const platform::lang::Value& e) override;

  protected:
    explicit SucceedAlertViewAbstract(std::string titleString);

    void initialize() override;
    std::shared_ptr<shell::base::BaseButton> okButton() override;
    std::shared_ptr<shell::base::BaseButton> cancelButton() override { return nullptr; }

    // Runs when OK is pressed, while the alert is still up.
    virtual void beforeHide() {}
    static void announce(const std::string& name);
};

} // namespace account::view::alert

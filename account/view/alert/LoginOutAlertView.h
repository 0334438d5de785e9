#pragma once

#include "popups/view/alert/AlertViewAbstract.h"

namespace account::view::alert {

// The question before signing out. OK sends the sign-out and leaves the alert
// standing: the sign-out's handling takes it down with everything else.
class LoginOutAlertView : public popups::view::alert::AlertViewAbstract {
  public:
    static constexpr const char* NAME = "LoginOutAlertView";

    LoginOutAlertView();
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void buttonTriggered(const platform::lang::Value& e) override;

  protected:
    void initialize() override;
};

} // namespace account::view::alert

#pragma once

#include "account/view/alert/SucceedAlertViewAbstract.h"

#include <string>

namespace account::view::alert {

// The confirmation after a sign-in: it fetches the user's data before it goes.
class LoginSucceedAlertView : public SucceedAlertViewAbstract {
  public:
    static constexpr const char* NAME = "LoginSucceedAlertView";

    explicit LoginSucceedAlertView(std::string titleString = "");
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

  protected:
    void beforeHide() override;
};

} // namespace account::view::alert

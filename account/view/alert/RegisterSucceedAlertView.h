/*
 * Declares a success alert that keeps the inherited empty beforeHide, so unlike the sign-in
 * confirmation it sends no request for user data when OK is pressed.
 */
#pragma once

#include "account/view/alert/SucceedAlertViewAbstract.h"

#include <string>

namespace account::view::alert {

// The confirmation after a registration.
class RegisterSucceedAlertView : public SucceedAlertViewAbstract {
  public:
    static constexpr const char* NAME = "RegisterSucceedAlertView";

    explicit RegisterSucceedAlertView(std::string titleString = "");
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
};

} // namespace account::view::alert

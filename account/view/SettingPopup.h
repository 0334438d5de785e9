#pragma once

#include "popups/view/PopupViewAbstract.h"

#include <memory>
#include <string>

namespace scene::display {
class Sprite;
}

namespace account::view {

class AboutUsView;
class ChangePasswordView;
class UserFeedbackView;

// The settings popup: a column of entries (the version, feedback, about us,
// a follow-us row with two QR codes) whose pages slide in from the right.
// The change-password and log-out entries are built but never shown.
//
// Make it with PopupViewAbstract::create<SettingPopup>(). The popup mediator's
// `showSetting` opens it: knockDoor when it is not open, then addToDisplayList.
class SettingPopup : public popups::view::PopupViewAbstract {
  public:
    SettingPopup();
    ~SettingPopup() override;

    // The follow-us row's height in the column: its two codes with their
    // captions below them fit inside it.
    static constexpr double FOLLOW_ROW_HEIGHT = 200;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Back to the main page, the back button hidden at once; the log-out
    // entry follows the sign-in state.
    void knockDoor(const platform::lang::Value& data = platform::lang::Value::null()) override;

    // A native text that sizes itself to `str`.
    std::shared_ptr<scene::text::TextField> createrTextField(const std::string& str,
                                                             uint32_t color = 0x959699, uint32_t size = 30);

    std::shared_ptr<shell::base::BaseButton> checkUpdateButton;
    std::shared_ptr<shell::base::BaseButton> userFeedbackButton;
    std::shared_ptr<shell::base::BaseButton> changePasswordButton;
    std::shared_ptr<shell::base::BaseButton> aboutUsButton;
    std::shared_ptr<scene::display::Sprite> attentionUsSprite;
    std::shared_ptr<shell::base::BaseButton> logOutButton;
    std::shared_ptr<AboutUsView> aboutUsView;
    std::shared_ptr<ChangePasswordView> changePasswordView;
    std::shared_ptr<UserFeedbackView> userFeedbackView;
    std::shared_ptr<scene::text::TextField> weixinTextField;
    std::shared_ptr<scene::text::TextField> weiboTextField;

    // The version shown: the descriptor's versionNumber, read at construction.
    const std::string& versionNumber() const { return mVersion; }

    // The tap handler of the five entries.
    void buttonTriggered(const shell::base::BaseButton* button);

  protected:
    void initialize() override;

  private:
    std::shared_ptr<shell::base::BaseButton> makeEntry(const std::string& labelKey, const std::string& up,
                                                       const std::string& down, uint32_t color);
    void setEntryIcon(shell::base::BaseButton& button, double offsetEn, double offsetOther);
    void buildFollowUsRow();
    void layOut();
    void slideIn(const scene::display::DisplayObjectPtr& page, double offsetY, const std::string& titleKey);
    void sendAnalytics(const char* label);
    double entryHeight() const;

    std::string mVersion;
};

} // namespace account::view

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace model::utils {

// The addresses the program talks to: the account server's requests (its base
// address, a setting, followed by a fixed path under "/userapp/") and the
// maker's web addresses (settings, empty unless set). Built once, at the first
// getInstance, from the settings in force then.
class UrlPathStr {
  public:
    // The account server's base address with no "/" at the end; set by the
    // first getInstance.
    static inline std::string PREFIX_URL;

    static UrlPathStr& getInstance();

    // A base address as the table keeps it: trailing "/" dropped.
    static std::string trimBase(std::string_view base);

    const std::string FORGOT_PASSWORD;
    const std::string KORVA_NET_URL;
    const std::string UPDATE_URL_ALPHA_URL;
    const std::string UPLOAD_IMAGE_URL;
    const std::string NAVIGATE_TO_QZONE_URL;
    const std::string NAVIGATE_TO_SINA_WEIBO_URL;
    const std::string SHARE_FACE_BOOK_URL;
    const std::string SHARE_TWITTER_URL;
    const std::string INFO_EMAIL;
    const std::string LOGIN_URL;
    const std::string AUTO_LOGIN_URL;
    const std::string REGISTER_URL;
    const std::string SIGN_URL;
    const std::string AUTH_URL;
    const std::string GET_INFO_URL;
    const std::string APP_LOGIN;
    const std::string CHECK_VERSION_URL;
    const std::string CHANGE_PASSWORD_URL;
    const std::string CHANGE_EDITUSER_URL;
    const std::string SEND_FEED_BACK_URL;

  private:
    UrlPathStr();
};

} // namespace model::utils

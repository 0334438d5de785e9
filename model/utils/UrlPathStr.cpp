/*
 * Builds the address table once from the settings and hands out the same one until a singleton
 * reset. Web addresses come from onHost or straight from a setting, while account addresses are
 * PREFIX_URL plus a path. As the constructor reads PREFIX_URL, getInstance has to fill it first.
 */
#include "model/utils/UrlPathStr.h"

#include "platform/system/Settings.h"
#include "shell/SingletonReset.h"

namespace model::utils {

namespace {

// A maker's address on a host that is a setting; empty while the host is unset,
// so nothing is ever sent to a bare path.
std::string onHost(const std::string& host, std::string_view rest) {
    if (host.empty()) return std::string();
    // The rest brings its own leading "/" or ":", so the base is trimmed first: "host/" and "/a"
    // give "host/a", not "host//a".
    return UrlPathStr::trimBase(host) + std::string(rest);
}

} // namespace

std::string UrlPathStr::trimBase(std::string_view base) {
    // Drops every trailing slash, so "base//" becomes "base" and a text of slashes alone becomes
    // empty.
    while (!base.empty() && base.back() == '/')
        base.remove_suffix(1);
    return std::string(base);
}

UrlPathStr& UrlPathStr::getInstance() {
    static std::unique_ptr<UrlPathStr> instance;
    if (!instance) {
        PREFIX_URL = trimBase(platform::system::Settings::current().server);
        instance.reset(new UrlPathStr());
        // After a reset the next getInstance reads the settings again. References handed out
        // before it dangle, so callers should not keep them across a reset.
        shell::SingletonReset::enroll([] {
            instance.reset();
            PREFIX_URL.clear();
        });
    }
    return *instance;
}

// The update address adds its own port right after the host, so that setting must not carry one.
// The social pages and the mail address are taken exactly as set, without trimming.
UrlPathStr::UrlPathStr()
    : FORGOT_PASSWORD(onHost(platform::system::Settings::current().forumHost,
                             "/member.php?mod=logging&action=login&viewlostpw=1")),
      KORVA_NET_URL(onHost(platform::system::Settings::current().webHost, "/pemo_family?type=1")),
      UPDATE_URL_ALPHA_URL(
          onHost(platform::system::Settings::current().updateHost, ":8134/physics/update-win.xml")),
      UPLOAD_IMAGE_URL(onHost(platform::system::Settings::current().webHost, "/ucenter/share/do_upload")),
      NAVIGATE_TO_QZONE_URL(platform::system::Settings::current().qzonePage),
      NAVIGATE_TO_SINA_WEIBO_URL(platform::system::Settings::current().weiboPage),
      SHARE_FACE_BOOK_URL(platform::system::Settings::current().facebookPage),
      SHARE_TWITTER_URL(platform::system::Settings::current().twitterPage),
      INFO_EMAIL(platform::system::Settings::current().infoEmail),
      LOGIN_URL(PREFIX_URL + "/userapp/userv1/login"),
      AUTO_LOGIN_URL(PREFIX_URL + "/userapp/userv1/autologin"),
      REGISTER_URL(PREFIX_URL + "/userapp/userv1/register"), SIGN_URL(PREFIX_URL + "/userapp/userv1/sign"),
      AUTH_URL(PREFIX_URL + "/userapp/userv1/auth"), GET_INFO_URL(PREFIX_URL + "/userapp/userv1/getinfo"),
      APP_LOGIN(PREFIX_URL + "/userapp/api/applogin"),
      CHECK_VERSION_URL(PREFIX_URL + "/userapp/about/checkversion"),
      CHANGE_PASSWORD_URL(PREFIX_URL + "/userapp/userv1/changepwd"),
      CHANGE_EDITUSER_URL(PREFIX_URL + "/userapp/userv1/edituser"),
      SEND_FEED_BACK_URL(PREFIX_URL + "/userapp/feedback/doform") {}

} // namespace model::utils

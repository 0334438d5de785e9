/*
 * Signs users in through other platforms and shares pictures to them, with a social package doing
 * the work on the device. A sign-in notification stores a platform id in socialShare_str and
 * starts the package, which answers through onComplete, onError or onCancel with an action string:
 * "1" and "8" belong to sign-in here, "9" to sharing. A user record is turned into JSON, posted to
 * the account server, and the checked reply is announced to the rest of the program. Sharing is a
 * separate path that prepares the picture first. onRegister has to run before either path, because
 * without the package both end early.
 */
#include "account/mediator/ShareMediator.h"

#include "account/extension/SocialShareExtension.h"
#include "account/mediator/AnalyticsMediator.h"
#include "model/proxy/ThridPartyProxy.h"
#include "model/proxy/URLRequestProxy.h"
#include "model/utils/AnalyticsEvent.h"
#include "model/utils/UrlPathStr.h"
#include "model/utils/VersionData.h"
#include "platform/Trace.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/display/BitmapData.h"
#include "platform/events/Event.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Error.h"
#include "platform/lang/JSON.h"
#include "platform/lang/Object.h"
#include "platform/lang/XMLList.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLVariables.h"
#include "platform/utils/Timing.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/share/ShareSP.h"
#include "popups/view/Loading.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "scene/display/Image.h"
#include "shell/AppStr.h"
#include "shell/FileLoadUtil.h"
#include "shell/Locale.h"
#include "shell/OS.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/INotification.h"
#include "util/XMLUtil.h"
#include "util/images/JPGEncoder.h"
#include "util/serialization/json/JSON.h"

#include <regex>

namespace account::mediator {

using platform::lang::Object;
using platform::lang::Value;
using popups::command::AlertViewCommand;
using popups::view::alert::AlertIconAssets;

namespace {

bool onMobileSystem() {
    auto os = shell::OS::osType();
    return os == shell::OS::ANDROID || os == shell::OS::IOS;
}

bool onIOS() {
    return shell::OS::osType() == shell::OS::IOS;
}

bool onAndroid() {
    return shell::OS::osType() == shell::OS::ANDROID;
}

// Null and undefined become an empty string, so a field the platform did not send is stored as ""
// in the record.
std::string text(const Value& v) {
    return v.isNull() || v.isUndefined() ? std::string() : v.toString();
}

// The account server's rule: `errcode` loosely 0 (the number, "0", "" or false).
bool errcodeIsZero(const Value& errcode) {
    // A reply with no errcode counts as a failure, so it must be ruled out before the loose
    // comparison with 0.
    if (errcode.isNull() || errcode.isUndefined()) return false;
    if (errcode.isBoolean()) return !errcode.toBoolean();
    return errcode.toNumber() == 0;
}

// The id fills both userId and token, and the name fills both userName and nickname, so records
// from all platforms have the same five keys.
Value record(const std::string& id, const std::string& icon, const std::string& name) {
    return Value(Object::make({{"userId", Value(id)},
                               {"userIcon", Value(icon)},
                               {"userName", Value(name)},
                               {"nickname", Value(name)},
                               {"token", Value(id)}}));
}

// Returns null for an id without a label; onComplete then sends no usage event but still shows the
// success prompt.
const char* shareLabel(int platform) {
    switch (platform) {
    case 1:
        return model::utils::AnalyticsEvent::SHARE_ELEC_BY_SINA_WEIBO;
    case 6:
        return model::utils::AnalyticsEvent::SHARE_ELEC_BY_QQ_ZONE;
    case 10:
        return model::utils::AnalyticsEvent::SHARE_ELEC_BY_FACEBOOK;
    case 11:
        return model::utils::AnalyticsEvent::SHARE_ELEC_BY_TWITTER;
    case 22:
        return model::utils::AnalyticsEvent::SHARE_ELEC_BY_WEICHAT_WEIBO;
    case 23:
        return model::utils::AnalyticsEvent::SHARE_ELEC_BY_CIRCLE;
    case 24:
        return model::utils::AnalyticsEvent::SHARE_ELEC_BY_QQ;
    default:
        return nullptr;
    }
}

} // namespace

// shareSP is made here, so toShare can set its callbacks without a null test. socialShare stays
// null until init_socialShare finds the package.
ShareMediator::ShareMediator()
    : Mediator(std::string(NAME)), shareSP(std::make_shared<popups::share::ShareSP>()) {}

// The package's listeners, the activation listener and the timer hold a plain `this`, so they are
// withdrawn before the members go. If onRemove has already run, mActivate is null and the timer id
// is 0, and the second pass has little left to undo.
ShareMediator::~ShareMediator() {
    onRemove();
    if (mLoader) mLoader->close();
}

// Gives an empty string while no language table is loaded.
std::string ShareMediator::localeText(const char* key) const {
    const auto& table = shell::Locale::getInstance().languageXML();
    return table ? table->child(key)->toString() : std::string();
}

// These names must match the branches of handleNotification: a name missing here is not delivered,
// and one without a branch there is ignored.
std::vector<std::string> ShareMediator::listNotificationInterests() {
    return {shell::AppStr::LOGIN_BY_QQ,        shell::AppStr::LOGIN_BY_SINA,
            shell::AppStr::LOGIN_OUT_BY_OTHER, shell::AppStr::SHARE_TO_OTHERS,
            shell::AppStr::LOGIN_BY_WEIXIN,    shell::AppStr::LOGIN_BY_TWITTER,
            shell::AppStr::LOGIN_BY_FACEBOOK};
}

// Each sign-in branch stores the platform id before start_authorize, which reads it from the
// field, as do the later callbacks and the server request.
void ShareMediator::handleNotification(const shell::mvc::INotificationPtr& notification) {
    const std::string& name = notification->getName();
    if (name == shell::AppStr::LOGIN_BY_QQ) {
        // The id has to agree with the filters in onComplete: the iOS branch there drops user
        // records for 24, and the Android branch drops them while 6 is stored.
        socialShare_str = onIOS() ? 6 : 24;
        start_authorize(true);
    } else if (name == shell::AppStr::LOGIN_BY_SINA) {
        socialShare_str = 1;
        start_authorize(true);
    } else if (name == shell::AppStr::LOGIN_BY_WEIXIN) {
        socialShare_str = 22;
        start_authorize(true);
    } else if (name == shell::AppStr::LOGIN_BY_TWITTER) {
        socialShare_str = 11;
        start_authorize(true);
    } else if (name == shell::AppStr::LOGIN_BY_FACEBOOK) {
        socialShare_str = 10;
        start_authorize(true);
    } else if (name == shell::AppStr::LOGIN_OUT_BY_OTHER) {
        // Sets no id of its own: the cancellation applies to the id that the last sign-in stored.
        start_authorize(false);
    } else if (name == shell::AppStr::SHARE_TO_OTHERS) {
        toShare(notification->getBody());
    }
}

// The configuration is read before init_socialShare, which takes the iOS keys from xmlData. On
// other systems nothing is set up, so socialShare stays null and sign-in and sharing reach no
// package.
void ShareMediator::onRegister() {
    if (!onMobileSystem()) return;
    platform::filesystem::File file(CONFIG_FILE);
    xmlData = file.exists() ? util::XMLUtil::readXML(CONFIG_FILE) : nullptr;
    init_socialShare();
    // The function object is kept in a member because removing the listener needs the same object
    // that was added.
    mActivate = platform::lang::Function::fromLambda([this](Value e) { activatehandle(e); });
    platform::desktop::NativeApplication::nativeApplication()->addEventListener(
        platform::events::Event::ACTIVATE, mActivate);
}

void ShareMediator::onRemove() {
    // The package outlives the mediator: its results must not reach it.
    if (socialShare) socialShare->setPlatformActionListener(nullptr, nullptr, nullptr);
    if (mActivate)
        platform::desktop::NativeApplication::nativeApplication()->removeEventListener(
            platform::events::Event::ACTIVATE, mActivate);
    mActivate = nullptr;
    // The pending timer callback writes to this object's fields, so it must not fire after
    // removal.
    platform::utils::clearTimeout(mActivateTimer);
    mActivateTimer = 0;
}

// Takes the package from the proxy, hooks up the three result callbacks and opens it. Only iOS
// goes on to configure platforms one by one.
void ShareMediator::init_socialShare() {
    thridPartyProxy = std::dynamic_pointer_cast<model::proxy::ThridPartyProxy>(
        shell::mvc::Facade::getInstance()->retrieveProxy(model::proxy::ThridPartyProxy::NAME));
    if (thridPartyProxy)
        socialShare = thridPartyProxy->socialShare.asNative<extension::SocialShareExtension>();
    // Leaving here is not an error for the callers: start_authorize and share test the pointer
    // themselves.
    if (!socialShare) {
        platform::trace("social share: no social package");
        return;
    }
    // The listeners are in place before open, so a result that arrives as early as that call is
    // not lost. They hold a plain `this`, which is why onRemove replaces them with nulls.
    socialShare->setPlatformActionListener(
        platform::lang::Function::fromLambda(
            [this](int platform, std::string action, Value res) { onComplete(platform, action, res); }),
        platform::lang::Function::fromLambda(
            [this](int platform, std::string action, Value error) { onError(platform, action, error); }),
        platform::lang::Function::fromLambda(
            [this](int platform, std::string action) { onCancel(platform, action); }));
    // Android gets no app key and no platform configuration from this code.
    if (onAndroid()) {
        socialShare->open(Value::null(), true);
        return;
    }
    // iOS: keys from the bundle's configuration file; without it the package
    // is opened with none and no platform is configured.
    auto attribute = [&](const char* element, const char* name) {
        // Reads the first element of that name only; a missing element gives an empty string
        // instead of failing.
        auto list = xmlData ? xmlData->child(element) : nullptr;
        return Value(list && list->length() > 0 ? list->at(0)->attribute(name)->toString() : std::string());
    };
    if (!xmlData) {
        platform::trace("social share: no configuration file " + CONFIG_FILE);
        socialShare->open(Value::null(), true);
        return;
    }
    socialShare->open(attribute(PACKAGE_ELEMENT.c_str(), "iosAppKey"), true);
    socialShare->setPlatformConfig(
        1, Value(Object::make({{"app_key", attribute("SinaWeibo", "AppKey")},
                               {"app_secret", attribute("SinaWeibo", "AppSecret")},
                               {"redirect_url", attribute("SinaWeibo", "RedirectUrl")}})));
    // One object serves all the rows. Both keys are overwritten on each pass, so no value of the
    // previous row remains in it.
    auto config = Object::make();
    // Each row holds the platform id, the XML element and the attributes for app_id and app_key.
    // Ids 22 and 23 share the Wechat element, whose AppSecret goes in under app_key, while 24 and
    // 6 have an element each.
    const std::tuple<int, const char*, const char*, const char*> rows[] = {
        {24, "QQ", "AppId", "AppKey"},
        {6, "QZone", "AppId", "AppKey"},
        {22, "Wechat", "AppId", "AppSecret"},
        {23, "Wechat", "AppId", "AppSecret"},
    };
    for (auto [id, element, idName, keyName] : rows) {
        config->set("app_id", attribute(element, idName));
        config->set("app_key", attribute(element, keyName));
        socialShare->setPlatformConfig(id, Value(config));
    }
    socialShare->getAnyInstalled(6);
    socialShare->getAnyInstalled(22);
}

// True starts a sign-in for the stored platform id, false cancels its authorisation. The outcome
// of a sign-in arrives later through the package's callbacks.
void ShareMediator::start_authorize(bool boo_) {
    // Lets activatehandle react when the application becomes active again during the exchange; the
    // result callbacks clear it.
    isStartAuthor = true;
    if (!socialShare) return;
    const bool authorised = socialShare->hasAuthorized(socialShare_str);
    if (!boo_) {
        socialShare->cancelAuthorie(socialShare_str);
        return;
    }
    AlertViewCommand::popUpPrompts(localeText("is_authorizing"), 99999, AlertIconAssets::loading());
    // hideLoading acts only when both flags are true, so they are set together here.
    shell::AppStr::threeLoginObj.isLogin = true;
    shell::AppStr::threeLoginObj.showLoading = true;
    // These cases ask for the user's data at once. The others authorise first: on Android with id
    // 22 and no authorisation yet, authorize runs, and action "1" in onComplete then makes the
    // getUserInfo call.
    if (authorised || onIOS() || socialShare_str == 10 || socialShare_str == 11)
        socialShare->getUserInfo(socialShare_str);
    else
        socialShare->authorize(socialShare_str);
}

// Runs when the application becomes active. It does nothing unless a package exchange was started
// and no result has cleared the flag yet.
void ShareMediator::activatehandle(const Value&) {
    if (!isStartAuthor) return;
    AlertViewCommand::popUpPrompts("", 2000, AlertIconAssets::loading());
    // A new activation restarts the wait, so at most one timer is pending. With activations at 0
    // and 1500 ms, the flag drops at 3500 ms, not at 2000.
    platform::utils::clearTimeout(mActivateTimer);
    mActivateTimer = platform::utils::setTimeout(
        [this] {
            mActivateTimer = 0;
            isStartAuthor = false;
        },
        2000);
}

// The flags are shared through AppStr. Both must be set, so a call outside a sign-in leaves a
// prompt shown for something else alone; clearing them makes a repeated call do nothing.
void ShareMediator::hideLoading() {
    auto& state = shell::AppStr::threeLoginObj;
    if (!state.isLogin || !state.showLoading) return;
    state.isLogin = state.showLoading = false;
    AlertViewCommand::hide();
}

// Maps each platform's own field names onto the common record and returns it as JSON text. The
// callers post nothing when no record comes back.
std::optional<std::string> ShareMediator::userRecord(int platform, const Value& res) {
    if (!res.isObject()) return std::nullopt;
    Value built;
    switch (platform) {
    case 1:
        built = record(text(res.get("id")), text(res.get("avatar_hd")), text(res.get("name")));
        break;
    case 6:
    case 24: {
        // The QQ user id is the path segment before the picture size:
        // ".../<id>/<size>".
        const std::string picture = text(res.get("figureurl_qq_2"));
        // The `$` ties the match to the last two segments. For ".../AB12/100" it finds
        // "/AB12/100"; dropping the first slash and cutting at the next leaves "AB12" as the id.
        static const std::regex kTail(R"(/[0-9A-Za-z_]+/[0-9]+$)");
        std::smatch match;
        // Without a picture address of this shape there is no id, so the sign-in cannot continue
        // with a record.
        if (picture.empty() || !std::regex_search(picture, match, kTail)) return std::nullopt;
        const std::string tail = match.str().substr(1);
        built = record(tail.substr(0, tail.find('/')), picture, text(res.get("nickname")));
        break;
    }
    case 22:
    case 23:
        built = record(text(res.get("openid")), text(res.get("headimgurl")), text(res.get("nickname")));
        break;
    case 11:
        built = record(text(res.get("id")), text(res.get("profile_image_url")), text(res.get("name")));
        break;
    case 10: {
        // The address sits two levels down, in picture.data.url. Each level is checked before it
        // is read, and a missing one gives an empty icon while the record is still built.
        Value picture = res.get("picture");
        Value data = picture.isObject() ? picture.get("data") : Value();
        built = record(text(res.get("id")), data.isObject() ? text(data.get("url")) : std::string(),
                       text(res.get("bio")));
        break;
    }
    default:
        return std::nullopt;
    }
    return util::serialization::json::JSON::encode(built);
}

// Both QQ ids give the same name, and so do both WeChat ids, so the server does not see which
// variant was used.
std::string ShareMediator::platformField(int platform) {
    switch (platform) {
    case 1:
        return "weibo";
    case 6:
    case 24:
        return "qq";
    case 10:
        return "facebook";
    case 11:
        return "twitter";
    case 22:
    case 23:
        return "weixin";
    default:
        return "";
    }
}

// Handles every success the package reports. Android goes through "1" and then "8" to obtain the
// user record, iOS posts on "8" alone, and "9" is treated the same on both.
void ShareMediator::onComplete(int platform, const std::string& action, const Value& res) {
    isStartAuthor = false;
    if (thridPartyProxy) thridPartyProxy->onComplete(platform, action, res);
    if (onAndroid()) {
        if (action == "1") {
            AlertViewCommand::popUpPrompts("正在登录，请勿操作...", 10000, AlertIconAssets::loading());
            // Second step of the Android sign-in: the record asked for here comes back as another
            // onComplete call with action "8".
            if (socialShare) socialShare->getUserInfo(socialShare_str);
            return;
        }
        // Android goes by the id stored at the start of the sign-in, not by the `platform`
        // argument, which the iOS branch below uses.
        if (action == "8" && socialShare_str != 6 && socialShare_str != 23) {
            if (auto uinfo = userRecord(socialShare_str, res)) sendUserInfo(*uinfo);
        }
    }
    if (action == "9") {
        if (const char* label = shareLabel(platform))
            sendNotification(shell::AppStr::SEND_ANALYTICS,
                             Value(Object::make({{"command", Value(model::utils::AnalyticsEvent::SHARE_ELEC)},
                                                 {"label", Value(label)}})));
        AlertViewCommand::popUpPrompts("分享成功", 1000, AlertIconAssets::successfulFace());
    }
    // QQ signs in as 6 on iOS, so leaving out 24 does not block it.
    if (onIOS() && action == "8" && platform != 23 && platform != 24) {
        if (auto uinfo = userRecord(platform, res)) sendUserInfo(*uinfo);
    }
}

// Only a cancelled sign-in is announced; other actions just clear the flag.
void ShareMediator::onCancel(int, const std::string& action) {
    isStartAuthor = false;
    if (action != "1") return;
    // hideLoading resets the shared flags but hides nothing if they were already clear, so the
    // prompt is also hidden directly before the new one is shown.
    hideLoading();
    AlertViewCommand::hide();
    AlertViewCommand::popUpPrompts("登录取消", 1000);
}

void ShareMediator::onError(int platform, const std::string& action, const Value& error) {
    isStartAuthor = false;
    // The error is flattened to text so that the code below can be searched for wherever it sits
    // in the object.
    const std::string errorText = error.isNull() || error.isUndefined()
                                      ? std::string()
                                      : util::serialization::json::JSON::encode(error);
    if (action == "1") {
        // On Android, an error for id 22 containing 40029 shows no message; any other error for
        // that id shows the client-unavailable text instead of the general failure.
        if (onAndroid() && platform == 22) {
            if (errorText.find("40029") == std::string::npos)
                AlertViewCommand::popUpPrompts(localeText("wechat_client_inavailable"), 2000);
        } else {
            AlertViewCommand::popUpPrompts(localeText("login_failed"), 1000);
        }
    } else if (action == "9") {
        AlertViewCommand::popUpPrompts(localeText("share_failed"), 1000);
    }
}

// Posts the JSON record to the account server. The answer arrives later in handleAppLoginReply, or
// in the ioError listener when the transfer fails.
void ShareMediator::sendUserInfo(const std::string& uinfo) {
    AlertViewCommand::popUpPrompts("正在读取信息，请勿操作...", 99999, AlertIconAssets::loading());
    const std::string url = model::utils::UrlPathStr::getInstance().APP_LOGIN;
    // The user's token travels only over https or to this machine.
    if (auto reason = model::proxy::URLRequestProxy::refusal(url)) {
        platform::trace("social sign-in refused: " + *reason);
        appLoginFailed();
        return;
    }
    try {
        auto request = platform::net::URLRequest::make(url);
        request->setMethod("POST");
        // A redirect target would not have gone through the refusal check above, so the record
        // must not follow one.
        request->setFollowRedirects(false);
        auto variables = std::make_shared<platform::net::URLVariables>();
        variables->set("uinfo", Value(uinfo));
        variables->set("softid", Value(model::utils::VersionData::getInstance().cateid()));
        const std::string field = platformField(socialShare_str);
        // An id without a name leaves the field out altogether instead of sending it empty.
        if (!field.empty()) variables->set("platform", Value(field));
        request->setData(Value(variables));
        auto loader = platform::net::URLLoader::make();
        loader->setDataFormat("text");
        // The loader holds its own listeners, so a strong pointer to it inside one would form a
        // cycle and keep it alive. The mediator is held weakly too, and a reply arriving after its
        // end is dropped.
        std::weak_ptr<platform::net::URLLoader> weakLoader = loader;
        auto self = std::static_pointer_cast<ShareMediator>(shared_from_this());
        std::weak_ptr<ShareMediator> weak = self;
        loader->addEventListener("complete", platform::lang::Function::fromLambda([weak, weakLoader](Value) {
                                     auto self = weak.lock();
                                     auto loader = weakLoader.lock();
                                     if (self && loader) self->handleAppLoginReply(loader->data().toString());
                                 }));
        loader->addEventListener("ioError", platform::lang::Function::fromLambda([weak](Value event) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     if (self->socialShare)
                                         self->socialShare->toast("error= " + event.toString());
                                     AlertViewCommand::hide();
                                 }));
        // Keeps the loader alive after this function returns and lets the destructor close it. A
        // later sign-in replaces it.
        mLoader = loader;
        loader->load(request);
    } catch (const platform::lang::Error& e) {
        platform::trace(std::string("social sign-in request failed: ") + e.message());
    }
}

// The reply must parse, carry an accepted errcode and hold an object in data.
// {"errcode":"0","data":{}} passes; {"errcode":0,"data":null} ends in appLoginFailed.
void ShareMediator::handleAppLoginReply(const std::string& replyText) {
    Value reply;
    try {
        reply = platform::lang::JSON::parse(replyText);
    } catch (const platform::lang::Error&) {
        appLoginFailed();
        return;
    }
    const Value data = reply.isObject() ? reply.get("data") : Value();
    if (!reply.isObject() || !errcodeIsZero(reply.get("errcode")) || !data.isObject()) {
        appLoginFailed();
        return;
    }
    shell::mvc::Facade::getInstance()->sendNotification(shell::AppStr::LOGIN_SUCCESSFULLY, data);
    // Set after the send, so it ends up true whatever a handler running during the send wrote to
    // it.
    shell::AppStr::IS_LOGIN_BY_OTHER = true;
}

void ShareMediator::appLoginFailed() {
    // The reading prompt and the sign-in's loading state end here: no
    // "LOGIN_SUCCESSFULLY" will come to end them.
    hideLoading();
    // Needed besides hideLoading, which does nothing once the flags are clear. The failure prompt
    // comes last, since a later hide would take it away.
    AlertViewCommand::hide();
    AlertViewCommand::popUpPrompts(localeText("login_failed"), 1000);
}

// Builds the share's fields, then takes one of two routes: ids 1, 22 and 23 get a file on the
// device, all others the address of an uploaded picture. Both finish in share.
void ShareMediator::toShare(const Value& body) {
    const std::string page = model::utils::UrlPathStr::getInstance().KORVA_NET_URL;
    const std::string typed = body.isObject() || body.isNative() ? text(body.get("text")) : std::string();
    // Text the user typed wins; when it is empty or the body has none, the language table's
    // default is used.
    auto params = Object::make({{"title", Value(localeText("shareconf_title"))},
                                {"titleUrl", Value(page)},
                                {"text", Value(typed.empty() ? localeText("shareconf_defaltstr") : typed)},
                                {"site", Value(localeText("shareconf_site"))},
                                {"siteUrl", Value(page)},
                                {"description", Value(localeText("shareconf_description"))},
                                {"type", Value(1)},
                                {"shareType", Value(1)}});
    AlertViewCommand::popUpPrompts(localeText("prepare_share"), 99999, AlertIconAssets::loading());
    const int platform = body.get("platform").toInt32();
    auto picture = body.get("bitmapData").asNative<platform::display::BitmapData>();
    std::weak_ptr<ShareMediator> weak = std::static_pointer_cast<ShareMediator>(shared_from_this());
    if (platform == 22 || platform == 23 || platform == 1) {
        const std::string path =
            platform::filesystem::File::applicationStorageDirectory()->nativePath() + LOCAL_PICTURE;
        // Encoding and writing wait until this call has returned, so the prompt above has a chance
        // to appear before the work starts. The weak pointer covers the mediator going away in
        // between.
        platform::utils::setTimeout(
            [weak, platform, params, picture, path] {
                auto self = weak.lock();
                if (!self) return;
                if (picture) {
                    util::images::JPGEncoder encoder(50);
                    shell::FileLoadUtil::write(*encoder.encode(picture), "file://" + path);
                }
                params->set("imagePath", Value(path));
                params->set("imageUrl", Value(path));
                self->share(platform, params);
                AlertViewCommand::hide();
            },
            10);
        return;
    }
    // The callbacks sit on the one shared ShareSP, so a second share replaces those of the first.
    // They must be set before startUpload, which may report through them.
    shareSP->completeFunc = [weak, platform, params](const std::string& url) {
        auto self = weak.lock();
        if (!self) return;
        params->set("imagePath", Value(url));
        params->set("imageUrl", Value(url));
        self->share(platform, params);
        // The prompt stays six seconds after the hand-over. The callback captures nothing, so it
        // does not depend on the mediator still existing.
        platform::utils::setTimeout([] { AlertViewCommand::hide(); }, 6000);
    };
    shareSP->errorFunc = [weak] {
        auto self = weak.lock();
        if (!self) return;
        AlertViewCommand::hide();
        AlertViewCommand::popUpPrompts(self->localeText("share_failed"), 1000);
    };
    shareSP->startUpload(picture);
}

// The outcome is not known on return; it comes back through the package's callbacks.
void ShareMediator::share(int platform, const platform::lang::ObjectPtr& params) {
    if (socialShare) socialShare->shareContent(platform, Value(params));
}

void registerMobileMediators() {
    const auto os = shell::OS::osType();
    if (os != shell::OS::ANDROID && os != shell::OS::IOS) return;
    auto facade = shell::mvc::Facade::getInstance();
    // The mediator must be owned by a shared pointer, because sendUserInfo and toShare call
    // shared_from_this.
    facade->registerMediator(std::make_shared<ShareMediator>());
    facade->registerMediator(std::make_shared<AnalyticsMediator>());
}

} // namespace account::mediator

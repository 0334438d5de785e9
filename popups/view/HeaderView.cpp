/*
 * Builds the bar across the top of the 2048-unit stage and turns taps on its buttons into
 * application notifications. The constructor makes the controls, then skins, places and wires them
 * in that order, because placing measures the skins. Later changeState() switches the avatar
 * button between signed out and signed in; a signed-in user with a web picture goes through
 * loadPicture() and pictureArrived() to updateHeadButton(), one without goes there directly. Loads
 * under way sit in mLoads, which owns them until endLoad() or the destructor.
 */
#include "popups/view/HeaderView.h"

#include "model/data/UserData.h"
#include "platform/display/Bitmap.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "platform/net/LoadAddress.h"
#include "platform/net/Loader.h"
#include "platform/net/LoaderInfo.h"
#include "platform/net/URLRequest.h"
#include "platform/text/TextFormat.h"
#include "scene/display/Image.h"
#include "scene/events/Event.h"
#include "scene/text/TextField.h"
#include "scene/textures/Texture.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/mvc/Notifier.h"
#include "shell/view/PixelMaskDisplayObject.h"
#include "ui/controls/ToggleButton.h"
#include "ui/controls/text/TextFieldTextRenderer.h"

#include <algorithm>

namespace popups::view {

using platform::lang::Function;
using platform::lang::Value;
using shell::TextureStr;

// One picture load: its own loader and the record it fills, both kept until
// the load ends, so a later sign-in's load never writes into this one's record.
struct HeaderView::PictureLoad {
    platform::net::LoaderPtr loader;
    model::data::UserDataPtr record;
    // Both handlers are kept because endLoad() must hand back the same function objects to remove
    // them.
    platform::lang::FunctionPtr onComplete;
    platform::lang::FunctionPtr onFailure;
};

platform::lang::ClassInfo& HeaderView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::HeaderView",
                                          &BaseSprite::staticClassInfo());
    return info;
}

HeaderView::HeaderView() {
    mLogoButton = std::make_shared<ui::controls::ToggleButton>();
    mSoftwareName = std::make_shared<scene::text::TextField>(1, 1, "", "Verdana", 45, 0xFFFFFF, true);
    headButton = std::make_shared<shell::base::BaseButton>();
    mMuteToggleButton = std::make_shared<ui::controls::ToggleButton>();
    mSetButton = std::make_shared<shell::base::BaseButton>();
    p = std::make_shared<shell::view::PixelMaskDisplayObject>();

    mBg =
        std::make_shared<shell::base::BaseScale9Image>(getTexture(TextureStr::TEXTURE_ATLAS1, "title_bg"), 1);
    mBg->setWidth(2048);
    // Published in a static shared with the rest of the program, so it holds the bar's height only
    // once a header has been built.
    shell::AppStr::HEADER_VIEW_HEIGHT = mBg->height();
    addChild(mBg);
    const double B = mBg->height();

    auto logoBackground = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(TextureStr::TEXTURE_ATLAS1, "title_logo_bg"), 1);
    addChild(logoBackground);

    // Each language names its own logo picture.
    auto logo = getImage(TextureStr::TEXTURE_ATLAS1, getLocaleString("title_logo"));
    // The logo is 30 units lower than the bar: in a bar 130 high it is 100 high, and centring it
    // leaves 15 above and below.
    logo->setHeight(B - 30);
    mLogoButton->setDefaultSkin(logo);
    addChild(mLogoButton);
    // With the logo placed at x 10, the extra 30 units leave 10 on its left and 20 on its right.
    logoBackground->setWidth(logo->width() + 30);
    logoBackground->setHeight(B);

    // The field starts as 1 by 1 and grows with its text in both directions.
    mSoftwareName->setAutoSize("bothDirections");
    if (shell::Locale::TYPE == shell::Locale::EN_US) mSoftwareName->setFontSize(30);
    addChild(mSoftwareName);

    headButton->setLabelFactory(Function::bind(this, &HeaderView::headButtonLabelFactory));
    headButton->setLabel(getLocaleString("not_logged"));
    headButton->setLabelOffsetX(10);

    // Skins come first: the placing below reads the default skins of three buttons and the size of
    // mTitleShugang, which are null until giveSkin() has run.
    giveSkin();
    positionCoordiantes_charge();
    addChild(mMuteToggleButton);
    addChild(mSetButton);
    addEventListeners();

    // Without a catalogue the software name stays empty; with one, Chinese reads the menu's "name"
    // and any other language its "ename".
    if (const auto catalogue = model::data::UserData::EXPERIMENT_XML()) {
        const auto menu = catalogue->child("menu");
        const bool chinese = shell::Locale::TYPE == shell::Locale::ZH_CN;
        mSoftwareName->setText(menu->attribute(chinese ? "name" : "ename")->toString());
    }
}

HeaderView::~HeaderView() {
    // Closes what is still loading. The list then releases the loads, and their handlers, which
    // hold them weakly, find nothing to act on.
    for (const auto& load : mLoads)
        load->loader->close();
}

void HeaderView::giveSkin() {
    mSetButton->setDefaultSkin(getImage(TextureStr::TEXTURE_ATLAS1, "set_button_up"));
    mSetButton->setDownSkin(getImage(TextureStr::TEXTURE_ATLAS1, "set_button_down"));
    mMuteToggleButton->setDefaultSkin(getImage(TextureStr::TEXTURE_ATLAS1, "mute_toggle_button_on_up"));
    mMuteToggleButton->setDownSkin(getImage(TextureStr::TEXTURE_ATLAS1, "mute_toggle_button_on_down"));
    // Selected means muted: the "off" pictures belong to the selected state, in step with the 0
    // that buttonTriggered() sends for it.
    mMuteToggleButton->setDefaultSelectedSkin(
        getImage(TextureStr::TEXTURE_ATLAS1, "mute_toggle_button_off_up"));
    mMuteToggleButton->setSelectedDownSkin(
        getImage(TextureStr::TEXTURE_ATLAS1, "mute_toggle_button_off_down"));
    // Kept as members because changeState() puts them back on sign-out.
    mHeadButtonDefaultIcon = getImage(TextureStr::TEXTURE_ATLAS1, "head_button_up");
    mHeadButtonDownIcon = getImage(TextureStr::TEXTURE_ATLAS1, "head_button_down");
    headButton->setDefaultIcon(mHeadButtonDefaultIcon);
    headButton->setDownIcon(mHeadButtonDownIcon);
    mTitleShugang = getImage(TextureStr::TEXTURE_ATLAS1, "title_shugang");
    mHeaderMan = getImage(TextureStr::TEXTURE_ATLAS1, "header_man");
    mHeaderLady = getImage(TextureStr::TEXTURE_ATLAS1, "header_lady");
    // The two gender icons take three quarters of the default icon's size, so a default of 80 by
    // 80 gives 60 by 60. The second copies the first, so both have the same size whatever their
    // pictures measure.
    mHeaderMan->setWidth(0.75 * mHeadButtonDefaultIcon->width());
    mHeaderMan->setHeight(0.75 * mHeadButtonDefaultIcon->height());
    mHeaderLady->setWidth(mHeaderMan->width());
    mHeaderLady->setHeight(mHeaderMan->height());
}

// Also the listener for the avatar button's RESIZE, hence the event parameter, which is not used.
// It computes positions afresh from sizes, so it can run any number of times.
void HeaderView::positionCoordiantes_charge(const Value&) {
    const double B = mBg->height();
    const auto L = mLogoButton->defaultSkin();
    const auto M = mMuteToggleButton->defaultSkin();
    const auto S = mSetButton->defaultSkin();
    mTitleShugang->setX(1874);
    mTitleShugang->setY(B / 2 - mTitleShugang->height() / 2);
    mLogoButton->setX(10);
    mLogoButton->setY(B / 2 - L->height() / 2);
    mSoftwareName->setX(mLogoButton->x() + L->width() + 60);
    mSoftwareName->setY(B / 2 - mSoftwareName->height() / 2 - 25);
    // The right edge of mTitleShugang, from which the mute and settings buttons are placed. With s
    // at 1880 and both skins 40 wide, the mute button goes to 1880 + 84 - 100 + 0 - 20 = 1844.
    const double s = mTitleShugang->x() + mTitleShugang->width();
    // The avatar button is never displayed, so its width is 0 here.
    mMuteToggleButton->setX(s + (2048 - s) / 2 - (M->width() + S->width() + 120) / 2 + headButton->width() -
                            20);
    mMuteToggleButton->setY(B / 2 - M->height() / 2);
    // The gap between the two buttons comes to 40 units: a mute button at 1844 and 40 wide puts
    // this one at 1924.
    mSetButton->setX(mMuteToggleButton->x() + M->width() + 60 - 20);
    mSetButton->setY(B / 2 - S->height() / 2);
}

void HeaderView::addEventListeners() {
    using scene::events::Event;
    mLogoButton->addEventListener(Event::TRIGGERED, Function::bind(this, &HeaderView::logoTriggered));
    // One handler serves three buttons and tells them apart by the event's current target.
    const auto handler = Function::bind(this, &HeaderView::buttonTriggered);
    headButton->addEventListener(Event::TRIGGERED, handler);
    // Heard through CHANGE, unlike the other buttons, so that the handler reads the selection
    // after the flip.
    mMuteToggleButton->addEventListener(Event::CHANGE, handler);
    mSetButton->addEventListener(Event::TRIGGERED, handler);
    headButton->addEventListener(Event::RESIZE,
                                 Function::bind(this, &HeaderView::positionCoordiantes_charge));
}

void HeaderView::sendNotification(const std::string& name, Value body) {
    auto notifier = std::make_shared<shell::mvc::Notifier>();
    notifier->sendNotification(name, std::move(body));
}

void HeaderView::logoTriggered(const Value&) {
    // The toggle flips after "triggered": the body is the state before this tap.
    sendNotification(shell::AppStr::LOGO_BUTTON_TRIGGERED, Value(mLogoButton->isSelected()));
}

void HeaderView::buttonTriggered(const Value& event) {
    auto e = event.asNative<scene::events::Event>();
    // The current target is the object the listener was added to, not the child that was touched.
    // An event of another type leaves it null, which matches no button.
    auto* target = e ? e->currentTargetPointer() : nullptr;
    if (target == headButton.get()) {
        sendNotification(shell::AppStr::HEAD_BUTTON);
    } else if (target == mMuteToggleButton.get()) {
        // The body is the sound state wanted: 0 when the toggle has just been selected, 1 when it
        // has been cleared.
        sendNotification(shell::AppStr::PLAY_SOUNDS, Value(mMuteToggleButton->isSelected() ? 0 : 1));
    } else if (target == mSetButton.get()) {
        sendNotification(shell::AppStr::SET_BUTTON);
    }
}

// Called by the avatar button when it needs a label renderer, so the text style is set here and
// not on the button.
Value HeaderView::headButtonLabelFactory() {
    auto renderer = std::make_shared<ui::controls::text::TextFieldTextRenderer>();
    renderer->setTextFormat(std::make_shared<platform::text::TextFormat>("Verdana", 30, 0xFFFFFF));
    // Leaves touches on the text to the button beneath it.
    renderer->setTouchable(false);
    return Value(renderer);
}

// Signing out restores the label and icons and returns early. Loads already under way are not
// stopped here; pictureArrived() drops their result if the user is still signed out by then.
void HeaderView::changeState(const model::data::UserDataPtr& userData, bool isLogin) {
    if (!isLogin) {
        headButton->setLabel(getLocaleString("not_logged"));
        headButton->setDefaultIcon(mHeadButtonDefaultIcon);
        headButton->setDownIcon(mHeadButtonDownIcon);
        return;
    }
    // A signed-in state needs its record: the runtime's null-object error, not a crash.
    if (!userData) throw platform::lang::nullObjectError();
    const auto& address = userData->usericon();
    // The address comes from the server: only the web is asked for a picture.
    const bool web =
        address && !address->empty() &&
        platform::net::LoadAddress::resolve(*address).kind == platform::net::LoadAddress::Kind::Web;
    if (web)
        loadPicture(*address, userData);
    else
        updateHeadButton(userData);
    // Set without waiting for a picture, so the name shows while one loads. A missing or empty
    // nickname gives way to the user name.
    const auto& nickname = userData->nickname();
    headButton->setLabel(nickname && !nickname->empty() ? nickname : userData->username());
}

void HeaderView::loadPicture(const std::string& url, const model::data::UserDataPtr& userData) {
    auto load = std::make_shared<PictureLoad>();
    load->loader = platform::net::Loader::make();
    load->record = userData;
    // The load owns both handlers, so they may hold it only weakly; a strong pointer would keep it
    // alive after endLoad().
    std::weak_ptr<PictureLoad> weak = load;
    // The header owns its loads, so a load alive means the header is alive.
    load->onComplete = Function::fromLambda([this, weak](Value) {
        if (auto l = weak.lock()) pictureArrived(l);
    });
    load->onFailure = Function::fromLambda([this, weak](Value) {
        // A picture that does not come leaves the icon and the record as they were.
        if (auto l = weak.lock()) endLoad(l);
    });
    const auto& info = load->loader->contentLoaderInfo();
    info->addEventListener("complete", load->onComplete);
    info->addEventListener("ioError", load->onFailure);
    info->addEventListener("securityError", load->onFailure);
    // Listed before the start: this is the reference that keeps the load alive once the function
    // returns, and a handler that runs during load() already finds it in place.
    mLoads.push_back(load);
    load->loader->load(std::make_shared<platform::net::URLRequest>(url));
}

// Erasing drops the list's reference, so the caller must hold one of its own. The handlers do,
// through the pointer they locked, and pictureArrived() goes on using the load afterwards.
void HeaderView::endLoad(const std::shared_ptr<PictureLoad>& load) {
    const auto& info = load->loader->contentLoaderInfo();
    info->removeEventListener("complete", load->onComplete);
    info->removeEventListener("ioError", load->onFailure);
    info->removeEventListener("securityError", load->onFailure);
    mLoads.erase(std::remove(mLoads.begin(), mLoads.end(), load), mLoads.end());
}

void HeaderView::pictureArrived(const std::shared_ptr<PictureLoad>& load) {
    endLoad(load);
    if (!model::data::UserData::isLogin) return; // signed out meanwhile: dropped
    const auto& content = load->loader->content();
    // Goes into the record this load was started for. Missing content stores null, which makes
    // updateHeadButton() fall back to a gender icon.
    load->record->setUserIconBitmapData(content ? content->bitmapData() : nullptr);
    updateHeadButton(load->record);
}

void HeaderView::updateHeadButton(const model::data::UserDataPtr& data) {
    if (!data->userIconBitmapData()) {
        changeHeader(model::data::UserData::getInstance()->gender());
        return;
    }
    // Made for the first picture and reused for later ones.
    if (!mHeaderMask) mHeaderMask = getImage(TextureStr::TEXTURE_ATLAS1, "head_button_mask");
    // Unlike the list's pictures, this one is made with smaller copies, since an avatar of any
    // size is shrunk to the mask.
    auto texture =
        scene::textures::Texture::fromBitmapData(data->userIconBitmapData(), true, false, 1, "bgra", false);
    if (mHeadImage) {
        // The image is reused, so its old texture must be freed here before the new one takes its
        // place; otherwise each new picture would leave one behind.
        mHeadImage->texture()->dispose();
        mHeadImage->setTexture(texture);
        // A later picture of another shape keeps its own proportions.
        mHeadImage->readjustSize();
    } else {
        mHeadImage = std::make_shared<scene::display::Image>(texture);
    }
    mHeadImage->setWidth(mHeaderMask->width());
    // Keeps the proportions: a 200 by 100 picture under a mask 80 wide is scaled by 0.4 both ways
    // and shows 80 by 40.
    mHeadImage->setScaleY(mHeadImage->scaleX());
    p->addChild(mHeadImage);
    p->setMask(mHeaderMask);
    // The same object serves both states, so pressing the button does not change the picture.
    headButton->setDefaultIcon(p);
    headButton->setDownIcon(p);
}

// 1 picks mHeaderMan; any other value, 0 included, picks mHeaderLady.
void HeaderView::changeHeader(int32_t param) {
    const auto& icon = param == 1 ? mHeaderMan : mHeaderLady;
    headButton->setDefaultIcon(icon);
    headButton->setDownIcon(icon);
}

} // namespace popups::view

/*
 * Builds the picker's three buttons as clips holding an embedded picture and places them in a row
 * around the origin.
 */
#include "popups/share/ShareUI.h"

#include "platform/display/Bitmap.h"
#include "scene/textures/AssetClass.h"
#include "shell/assets/EmbeddedAsset.h"

namespace popups::share {

namespace {

std::shared_ptr<platform::display::MovieClip> platformClip(const char* name, const char* asset, double x) {
    auto clip = std::make_shared<platform::display::MovieClip>();
    clip->setName(name);
    // An asset that is no bitmap leaves the clip empty but still named and placed.
    if (auto picture =
            shell::assets::EmbeddedAsset::get(asset)->newInstance().asNative<platform::display::Bitmap>())
        clip->addChild(picture);
    clip->setX(x);
    // Half of 120, which centres the button vertically.
    clip->setY(-60);
    return clip;
}

} // namespace

ShareUI::ShareUI() {
    // 120-unit buttons, 40 apart, the row centred on the origin.
    sina = platformClip("sina", "share_sina_png", -220);
    tencent = platformClip("tencent", "share_tencent_png", -60);
    wechat = platformClip("wechat", "share_wechat_png", 100);
    addChild(sina);
    addChild(tencent);
    addChild(wechat);
}

} // namespace popups::share

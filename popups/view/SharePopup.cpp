/*
 * Shows a popup in which the user edits a message and sends it together with a picture of the
 * stage. cameraButtonTriggered() takes the picture, stamps the logo on it, shows it as a thumbnail
 * and stores it with the target in shareData. shareButtonTriggered() adds the text to the same
 * object and sends it as a notification, so the capture has to come before the sharing. Both use
 * the controls that initialize() builds, which must therefore have run.
 */
#include "popups/view/SharePopup.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/text/TextFormat.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/events/Event.h"
#include "scene/textures/AssetClass.h"
#include "scene/textures/Texture.h"
#include "shell/AppStr.h"
#include "shell/TextureStr.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/mvc/Facade.h"
#include "shell/utils/StageBitmapData.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/text/TextFieldTextEditor.h"
#include "ui/controls/text/TextFieldTextRenderer.h"

#include <cmath>

namespace popups::view {

using platform::lang::Value;

SharePopup::SharePopup() : shareData(platform::lang::Object::make()) {}

SharePopup::~SharePopup() = default;

platform::lang::ClassInfo& SharePopup::staticClassInfo() {
    static platform::lang::ClassInfo info("com.physics.view::SharePopup",
                                          &PopupViewAbstract::staticClassInfo());
    return info;
}

void SharePopup::initialize() {
    // Looked up before the controls are built, since the input's prompt below uses it. The title
    // and button labels have to wait for the base's initialize(), which creates the title field
    // and sets the widths they are placed by.
    defaultContentText = getLocaleString("input_description");
    PopupViewAbstract::initialize();
    setTitleTextFieldText(getLocaleString("share"));
    setRightButtonLabel(getLocaleString("close"));
    setLeftButtonLabel(getLocaleString("share"));
    std::weak_ptr<SharePopup> weak = std::static_pointer_cast<SharePopup>(shared_from_this());
    // The popup stores this callback itself, so a strong pointer to the popup would keep it alive
    // for good. The left button does not close the popup; shareButtonTriggered() does that.
    leftButtonTriggeredCallback = [weak] {
        if (auto self = weak.lock()) self->shareButtonTriggered();
    };

    auto bg = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(shell::TextureStr::TEXTURE_ATLAS1, "text_input"), 1);
    bg->setWidth(867);
    bg->setHeight(350);
    // Centres the 867 wide box: for bgW 1080, x is 106.5. With a band of 111 its y is 198. It is a
    // child of the popup and not of the body, so it neither scrolls nor gets clipped.
    bg->setX(bgW / 2 - 867.0 / 2);
    bg->setY(titleBgHeight + 87);
    addChild(bg);
    mMessageBackground = bg;

    contextInputText = std::make_shared<ui::controls::TextInput>();
    contextInputText->setPrompt(defaultContentText);
    contextInputText->setPromptFactory(platform::lang::Function::make(0, [](auto) {
        auto renderer = std::make_shared<ui::controls::text::TextFieldTextRenderer>();
        renderer->setTextFormat(
            std::make_shared<platform::text::TextFormat>(shell::AppStr::NOTE_FONT_NAME, 25, 0xA3A3A3));
        return Value(renderer);
    }));
    std::weak_ptr<ui::controls::TextInput> weakInput = contextInputText;
    // The input keeps this factory, so it is captured weakly to avoid a cycle. Its height is read
    // when the factory runs, because it is set only further down.
    contextInputText->setTextEditorFactory(platform::lang::Function::make(0, [weakInput](auto) {
        auto editor = std::make_shared<ui::controls::text::TextFieldTextEditor>();
        editor->setTextFormat(std::make_shared<platform::text::TextFormat>(
            std::string(), 25, 0xA3A3A3, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            std::string("left")));
        editor->setMultiline(true);
        editor->setWordWrap(true);
        if (auto input = weakInput.lock()) editor->setHeight(input->height());
        return Value(editor);
    }));
    // Takes about half the box and leaves the right half to the thumbnail. For the box of 867 by
    // 350 this gives 443.5 by 300, starting 50 in from the left and 25 from the top.
    contextInputText->setWidth(bg->width() / 2 + 10);
    contextInputText->setHeight(bg->height() - 50);
    contextInputText->setVerticalAlign("top");
    contextInputText->setX(bg->x() + 50);
    contextInputText->setY(bg->y() + bg->height() / 2 - contextInputText->height() / 2);
    contextInputText->setMaxChars(100);
    addChild(contextInputText);

    // Only created here; the first capture adds it, so that it lies above the thumbnail.
    paper_clip = getImage(shell::TextureStr::TEXTURE_ATLAS1, "paper_clip");

    // The message starts anew at every opening.
    addEventListener(scene::events::Event::ADDED_TO_STAGE, platform::lang::Function::fromLambda([weak] {
                         if (auto self = weak.lock())
                             self->contextInputText->setText(self->getLocaleString("share_content"));
                     }));
}

// Matches the name exactly, including its case: "twitter" gives 11 while "Twitter" gives no value.
// The caller then writes no platform.
std::optional<int> SharePopup::platformId(const std::string& name) {
    static const std::pair<const char*, int> kIds[] = {
        {"QQ", 24},      {"QZone", 6},    {"SinaWeibo", 1}, {"WeChatTimeline", 23}, {"WeChatSession", 22},
        {"twitter", 11}, {"facebook", 10}};
    for (const auto& [n, id] : kIds)
        if (name == n) return id;
    return std::nullopt;
}

void SharePopup::stampLogo(platform::display::BitmapData& picture,
                           const platform::display::BitmapData& logo) {
    // Centres the logo and puts its lower edge 60 pixels above the picture's. A picture of 961 by
    // 540 with a logo of 200 by 50 gives dx 380, cut from 380.5, and dy 430.
    const int dx = static_cast<int>(std::trunc((picture.width() - logo.width()) / 2.0));
    const int dy = static_cast<int>(std::trunc(picture.height() - logo.height() - 60.0));
    for (int x = 0; x < logo.width(); ++x)
        for (int y = 0; y < logo.height(); ++y) {
            // Black and fully transparent pixels are left out (a straight-alpha
            // picture may keep a colour under zero alpha).
            const uint32_t colour = logo.getPixel(x, y);
            if (colour == 0 || (logo.getPixel32(x, y) >> 24) == 0) continue;
            // Writes the colour as it is, without blending, so a half-transparent logo pixel lands
            // at full strength.
            picture.setPixel(x + dx, y + dy, colour);
        }
}

// Takes a new picture and prepares the popup to share it; `e` names the target. The first call
// builds and places the thumbnail, and later calls only exchange its texture.
void SharePopup::cameraButtonTriggered(const Value& e) {
    resultBitmapData = shell::utils::StageBitmapData::getStageBitmapData(0.5);
    auto logo =
        shell::assets::EmbeddedAsset::get("LOGOBMD")->newInstance().asNative<platform::display::Bitmap>();
    // Stamped before the texture is made, so the thumbnail and the shared picture both carry the
    // logo. If the asset yields no bitmap, the picture goes without one.
    if (logo && logo->bitmapData()) stampLogo(*resultBitmapData, *logo->bitmapData());

    auto texture = scene::textures::Texture::fromBitmapData(resultBitmapData);
    if (captureImage) {
        // The old texture is released by hand, since textures hold graphics memory; otherwise each
        // new capture would add to it.
        if (auto old = captureImage->texture()) old->dispose();
        captureImage->setTexture(texture);
    } else {
        captureImage = std::make_shared<scene::display::Image>(texture);
        // The size of 1 by 1 is a placeholder: the frame gets its real size below, once the
        // thumbnail has been scaled. It is added before the image so that it lies behind it.
        imageBg = std::make_shared<scene::display::Quad>(1, 1, 0xFFFFFF);
        captureImage->setWidth(captureImage->width() / 3.5);
        captureImage->setHeight(captureImage->height() / 3.5);
        imageBg->setAlpha(0.5);
        addChild(imageBg);
        addChild(captureImage);
        imageBg->setWidth(captureImage->width() + 20);
        imageBg->setHeight(captureImage->height() + 20);
        // Keeps the frame's right edge 130 from the panel's. A capture of 700 by 420 becomes 200
        // by 120 in a frame of 220 by 140, so with bgW 1080 the frame is at x 730 and the image at
        // 740, with a border of 10 all round.
        imageBg->setX(bgW - imageBg->width() - 130);
        imageBg->setY(contextInputText->y() + contextInputText->height() / 2 - imageBg->height() / 2);
        captureImage->setX(imageBg->x() + imageBg->width() / 2 - captureImage->width() / 2);
        captureImage->setY(imageBg->y() + imageBg->height() / 2 - captureImage->height() / 2);
        addChild(paper_clip);
        // Lets the clip stick out 45 units past the thumbnail's right edge.
        paper_clip->setX(captureImage->x() + captureImage->width() - paper_clip->width() + 45);
        paper_clip->setY(captureImage->y() + 60);
    }
    setVisible(true);
    shareData->set("type", e);
    shareData->set("bitmapData", Value(resultBitmapData));
    // Only a known name writes an id, for example 6 for "QZone". A value that is not a string is
    // not converted to a name.
    if (auto id = platformId(e.isString() ? e.toString() : std::string()))
        shareData->set("platform", Value(*id));
}

void SharePopup::shareButtonTriggered() {
    removeFromDisplayList();
    // Read after the popup has closed, which is fine because the input is a member and its text is
    // reset only at the next opening.
    shareData->set("text", Value(contextInputText->text()));
    shell::mvc::Facade::getInstance()->sendNotification(shell::AppStr::SHARE_TO_OTHERS, Value(shareData));
}

} // namespace popups::view

#include "popups/view/ExperimentView.h"

#include "model/data/ExperimentData.h"
#include "platform/display/BitmapData.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/utils/ByteArray.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/events/Event.h"
#include "scene/text/TextField.h"
#include "scene/textures/Texture.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"

namespace popups::view {

namespace {

// No picture of the stage is wider than the stage's 2048 units; the height
// bound leaves room for any stage shape.
constexpr int32_t kMaxPictureSide = 4096;

} // namespace

ExperimentView::ExperimentView(std::shared_ptr<model::data::ExperimentData> data)
    : experimentData(std::move(data)) {}

ExperimentView::~ExperimentView() = default;

std::shared_ptr<ExperimentView> ExperimentView::make(std::shared_ptr<model::data::ExperimentData> data) {
    auto row = std::make_shared<ExperimentView>(std::move(data));
    row->build();
    return row;
}

platform::lang::ClassInfo& ExperimentView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::ExperimentView",
                                          &BaseSprite::staticClassInfo());
    return info;
}

std::shared_ptr<platform::display::BitmapData>
ExperimentView::pictureOf(const model::data::ExperimentData& record) {
    const auto& bytes = record.bitmapDataByteArray();
    const int32_t width = record.bitmapWidth();
    const int32_t height = record.bitmapHeight();
    if (!bytes || width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return nullptr;
    if (uint64_t(bytes->length()) != uint64_t(width) * uint64_t(height) * 4) return nullptr;
    auto picture = platform::display::BitmapData::make(width, height, true, 0);
    // The record's bytes are shared with whoever holds the record: leave their position as found.
    const uint32_t position = bytes->position();
    bytes->setPosition(0);
    picture->setPixels(picture->rect(), *bytes);
    bytes->setPosition(position);
    return picture;
}

void ExperimentView::build() {
    const auto& record = *experimentData;
    auto line = getImage(shell::TextureStr::TEXTURE_ATLAS1, "line (2)");
    addChild(line);

    // The day, a title made up for want of a typed one and a missing
    // description read in the language in use, whichever language the
    // experiment was saved in.
    nameTextField = std::make_shared<scene::text::TextField>(
        300, 58, record.titleIn(getLocaleString("unnamed")).value_or(""), "verdana", 25, 0, false);
    nameTextField->setVAlign("top");
    nameTextField->setHAlign("left");
    mTimeTextField = std::make_shared<scene::text::TextField>(
        300, 58, record.dateIn(shell::Locale::TYPE).value_or(""), "verdana", 20, 0, false);
    mTimeTextField->setVAlign("top");
    mTimeTextField->setHAlign("left");
    addChild(mTimeTextField);
    addChild(nameTextField);
    mTimeTextField->setY(nameTextField->y() + nameTextField->height() / 2 - mTimeTextField->height() / 2);
    mTimeTextField->setColor(0xA2884B);

    // A row without a usable picture keeps the frame a picture of the stage
    // would have, so every row has the same shape and the texts the same place.
    double pictureHeight =
        PICTURE_WIDTH * (shell::AppStr::H > 0 ? shell::AppStr::H : shell::AppStr::HH) / shell::AppStr::WW;
    auto picture = pictureOf(record);
    if (picture) {
        // Shown at about its own size, the picture needs no smaller copies: making them
        // for every row was most of the cost of opening a long list.
        auto texture = scene::textures::Texture::fromBitmapData(picture, false, false, 1, "bgra", false);
        mImage = std::make_shared<scene::display::Image>(texture);
        mImage->setName(IMAGE_NAME);
        mImage->setWidth(PICTURE_WIDTH);
        mImage->setScaleY(mImage->scaleX());
        pictureHeight = mImage->height();
    }
    mImageBg = std::make_shared<scene::display::Quad>(PICTURE_WIDTH + 20, pictureHeight + 20, 0xFFFFFF);
    mImageBg->setY(mTimeTextField->y() + mTimeTextField->height() + 20);
    mImageBg->setAlpha(0.5);
    // A save made without the camera has no picture: its empty frame stands in
    // for it, so a tap there still opens the experiment.
    if (!picture) mImageBg->setName(IMAGE_NAME);
    addChild(mImageBg);
    if (mImage) {
        mImage->setX(mImageBg->x() + mImageBg->width() / 2 - mImage->width() / 2);
        mImage->setY(mImageBg->y() + mImageBg->height() / 2 - mImage->height() / 2);
        addChild(mImage);
    }

    contentTextField = std::make_shared<scene::text::TextField>(
        1, 300, record.typedContent().value_or(getLocaleString("warm_prompt")), "verdana", 20, 0, false);
    contentTextField->setVAlign("top");
    contentTextField->setHAlign("left");
    contentTextField->setY(mImageBg->y());
    addChild(contentTextField);

    line->setY(mImageBg->y() + mImageBg->height() + 40);
    mTimeTextField->setX(mImageBg->x() + mImageBg->width() + 40);
    contentTextField->setX(mTimeTextField->x());
    contentTextField->setWidth(line->width() - contentTextField->x());

    mDeleteButton = std::make_shared<shell::base::BaseButton>();
    auto up = getImage(shell::TextureStr::TEXTURE_ATLAS1, "delete_experiment_up");
    mDeleteButton->setDefaultSkin(up);
    mDeleteButton->setDownSkin(getImage(shell::TextureStr::TEXTURE_ATLAS1, "delete_experiment_down"));
    mDeleteButton->setX(line->x() + line->width() - up->width());
    mDeleteButton->setY(line->y() - up->height() - 10);
    mDeleteButton->setTouchGroup(true);
    mDeleteButton->setName(DELETE_BUTTON_NAME);
    addChild(mDeleteButton);

    std::weak_ptr<ExperimentView> weak = std::static_pointer_cast<ExperimentView>(shared_from_this());
    addEventListener(scene::events::Event::REMOVED_FROM_STAGE, platform::lang::Function::fromLambda([weak] {
                         if (auto self = weak.lock()) self->dispose();
                     }));
}

void ExperimentView::dispose() {
    if (mDisposed) return;
    mDisposed = true;
    // The picture goes with its texture: nothing may draw it afterwards.
    if (mImage) {
        if (auto texture = mImage->texture()) texture->dispose();
        mImage->removeFromParent();
        mImage->dispose();
    }
    removeEventListeners();
    BaseSprite::dispose();
}

} // namespace popups::view

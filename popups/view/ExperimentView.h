#pragma once

#include "shell/base/BaseSprite.h"

#include <memory>

namespace model::data {
class ExperimentData;
}
namespace platform::display {
class BitmapData;
}
namespace scene::display {
class Image;
class Quad;
} // namespace scene::display
namespace scene::text {
class TextField;
}
namespace shell::base {
class BaseButton;
}

namespace popups::view {

// One row of the experiment list: the title with the date beside it, the
// picture in a white frame, the description, a line below and a delete button.
// The picture (named "vireldoimage") and the delete button (named
// "deleteButton") are what the list's taps look for.
//
// The row owns one texture, made from the record's pixels when the row is
// built; it frees that texture and itself when it leaves the stage, so a row
// is shown once. Disposing it again later does nothing more.
class ExperimentView : public shell::base::BaseSprite {
  public:
    static constexpr const char* IMAGE_NAME = "vireldoimage";
    static constexpr const char* DELETE_BUTTON_NAME = "deleteButton";
    // The width the picture is shown at, whatever its stored size.
    static constexpr double PICTURE_WIDTH = 300;

    // Rows must be made by make(): the row listens to its own removal.
    explicit ExperimentView(std::shared_ptr<model::data::ExperimentData> experimentData);
    ~ExperimentView() override;
    static std::shared_ptr<ExperimentView> make(std::shared_ptr<model::data::ExperimentData> experimentData);

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The record's picture as a bitmap; null when it has none or its bytes do
    // not hold exactly width x height pixels (a damaged file), or when the size
    // is beyond any picture of the stage.
    static std::shared_ptr<platform::display::BitmapData>
    pictureOf(const model::data::ExperimentData& record);

    void dispose() override;

    std::shared_ptr<model::data::ExperimentData> experimentData;
    std::shared_ptr<scene::text::TextField> nameTextField;
    std::shared_ptr<scene::text::TextField> contentTextField;

    // Null when the record has no usable picture.
    const std::shared_ptr<scene::display::Image>& image() const { return mImage; }
    const std::shared_ptr<scene::display::Quad>& imageBg() const { return mImageBg; }
    const std::shared_ptr<scene::text::TextField>& timeTextField() const { return mTimeTextField; }
    const std::shared_ptr<shell::base::BaseButton>& deleteButton() const { return mDeleteButton; }

  private:
    void build();

    std::shared_ptr<scene::display::Quad> mImageBg;
    std::shared_ptr<scene::text::TextField> mTimeTextField;
    std::shared_ptr<scene::display::Image> mImage;
    std::shared_ptr<shell::base::BaseButton> mDeleteButton;
    bool mDisposed = false;
};

} // namespace popups::view

#pragma once

#include "model/data/Forward.h"
#include "platform/lang/Value.h"
#include "platform/net/Forward.h"
#include "shell/base/BaseSprite.h"

#include <memory>
#include <vector>

namespace scene::display {
class Image;
}
namespace scene::text {
class TextField;
}
namespace shell::base {
class BaseButton;
class BaseScale9Image;
} // namespace shell::base
namespace shell::view {
class PixelMaskDisplayObject;
}
namespace ui::controls {
class ToggleButton;
}

namespace popups::view {

// The title bar across the top of the stage: the logo (a toggle that shows or
// hides the circuit blackboard), the software's name, the sound switch and the
// settings button. Its background's height becomes HEADER_VIEW_HEIGHT.
//
// It also keeps an avatar button in step with the signed-in user, with the
// user's picture loaded from the record's address. The avatar button and the
// separator are built, skinned and placed but never put on the display list.
class HeaderView : public shell::base::BaseSprite {
  public:
    HeaderView();
    ~HeaderView() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Shows `userData` signed in, or the signed-out state (`userData` unread).
    // A picture address of the record is loaded when it is http or https; any
    // other address counts as no picture.
    void changeState(const model::data::UserDataPtr& userData, bool isLogin = true);
    // The man picture for 1, the lady picture for anything else.
    void changeHeader(int32_t param);

    std::shared_ptr<shell::base::BaseButton> headButton;

    // For the mediator and tests.
    const std::shared_ptr<ui::controls::ToggleButton>& logoButton() const { return mLogoButton; }
    const std::shared_ptr<ui::controls::ToggleButton>& muteToggleButton() const { return mMuteToggleButton; }
    const std::shared_ptr<shell::base::BaseButton>& setButton() const { return mSetButton; }
    const std::shared_ptr<scene::text::TextField>& softwareName() const { return mSoftwareName; }
    const std::shared_ptr<shell::base::BaseScale9Image>& background() const { return mBg; }
    const std::shared_ptr<scene::display::Image>& separator() const { return mTitleShugang; }
    const std::shared_ptr<scene::display::Image>& headerMan() const { return mHeaderMan; }
    const std::shared_ptr<scene::display::Image>& headerLady() const { return mHeaderLady; }
    const std::shared_ptr<scene::display::Image>& headButtonDefaultIcon() const {
        return mHeadButtonDefaultIcon;
    }
    const std::shared_ptr<scene::display::Image>& headButtonDownIcon() const { return mHeadButtonDownIcon; }
    const std::shared_ptr<scene::display::Image>& headImage() const { return mHeadImage; }
    const std::shared_ptr<scene::display::Image>& headerMask() const { return mHeaderMask; }
    const std::shared_ptr<shell::view::PixelMaskDisplayObject>& maskedPicture() const { return p; }
    // The picture loads still running.
    size_t loadsRunning() const { return mLoads.size(); }

  private:
    struct PictureLoad;

    void giveSkin();
    void positionCoordiantes_charge(const platform::lang::Value& event = platform::lang::Value());
    void addEventListeners();
    void logoTriggered(const platform::lang::Value& event);
    void buttonTriggered(const platform::lang::Value& event);
    platform::lang::Value headButtonLabelFactory();
    void loadPicture(const std::string& url, const model::data::UserDataPtr& userData);
    void endLoad(const std::shared_ptr<PictureLoad>& load);
    void pictureArrived(const std::shared_ptr<PictureLoad>& load);
    void updateHeadButton(const model::data::UserDataPtr& data);
    void sendNotification(const std::string& name,
                          platform::lang::Value body = platform::lang::Value::null());

    std::shared_ptr<shell::base::BaseScale9Image> mBg;
    std::shared_ptr<ui::controls::ToggleButton> mLogoButton;
    std::shared_ptr<scene::text::TextField> mSoftwareName;
    std::shared_ptr<ui::controls::ToggleButton> mMuteToggleButton;
    std::shared_ptr<shell::base::BaseButton> mSetButton;
    std::shared_ptr<scene::display::Image> mHeaderMan;
    std::shared_ptr<scene::display::Image> mHeaderLady;
    std::shared_ptr<scene::display::Image> mHeadImage;
    std::shared_ptr<scene::display::Image> mHeadButtonDefaultIcon;
    std::shared_ptr<scene::display::Image> mHeadButtonDownIcon;
    std::shared_ptr<scene::display::Image> mHeaderMask;
    std::shared_ptr<shell::view::PixelMaskDisplayObject> p;
    std::shared_ptr<scene::display::Image> mTitleShugang;
    std::vector<std::shared_ptr<PictureLoad>> mLoads;
};

} // namespace popups::view

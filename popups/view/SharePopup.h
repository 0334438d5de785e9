#pragma once

#include "platform/lang/Object.h"
#include "popups/view/PopupViewAbstract.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::display {
class BitmapData;
}
namespace scene::display {
class Image;
class Quad;
} // namespace scene::display
namespace ui::controls {
class TextInput;
}

namespace popups::view {

// The share popup: a picture of the whole screen with the logo stamped on it,
// shown as a framed thumbnail beside a message box; "share" closes the popup
// and hands picture, text and platform to the share mediator ("shareToTthers").
//
// The tool bar's `showShare` makes one with create<SharePopup>() and on every
// opening, when it is not open, calls cameraButtonTriggered(platform name) and
// then addToDisplayList, so the picture never shows the popup itself.
class SharePopup : public PopupViewAbstract {
  public:
    SharePopup();
    ~SharePopup() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void cameraButtonTriggered(const platform::lang::Value& e = platform::lang::Value::null());
    void shareButtonTriggered();

    // The share package's id of a platform name; nothing for a name it has no id for.
    static std::optional<int> platformId(const std::string& name);
    // Writes the logo's non-black, non-transparent pixels (alpha of the picture kept), centred,
    // its bottom 60 pixels above the picture's.
    static void stampLogo(platform::display::BitmapData& picture, const platform::display::BitmapData& logo);

    std::shared_ptr<ui::controls::TextInput> contextInputText;
    std::shared_ptr<scene::display::Image> captureImage;
    std::string defaultContentText;
    platform::lang::ObjectPtr shareData;
    std::shared_ptr<platform::display::BitmapData> resultBitmapData;
    std::shared_ptr<scene::display::Quad> imageBg;
    std::shared_ptr<scene::display::Image> paper_clip;

  protected:
    void initialize() override;

  private:
    scene::display::DisplayObjectPtr mMessageBackground;
};

} // namespace popups::view

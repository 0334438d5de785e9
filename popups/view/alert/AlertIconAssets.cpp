/*
 * Makes the four prompt pictures as one set on demand and hands out references to them. Each
 * accessor goes through icons(), which fills the slot in held() when it is empty, so asking for
 * one picture makes all four. Filling the slot also enrolls a reset that detaches the pictures and
 * empties it; the next accessor call then builds a new set and enrolls again.
 */
#include "popups/view/alert/AlertIconAssets.h"

#include "popups/view/Loading.h"
#include "scene/display/Image.h"
#include "shell/SingletonReset.h"
#include "shell/TextureStr.h"
#include "shell/manager/RManager.h"

namespace popups::view::alert {

struct AlertIconAssets::Icons {
    std::shared_ptr<scene::display::Image> failureFace;
    std::shared_ptr<scene::display::Image> successfulFace;
    std::shared_ptr<scene::display::Image> successfulIcon;
    std::shared_ptr<Loading> loading;
};

namespace {
std::unique_ptr<AlertIconAssets::Icons>& held() {
    static std::unique_ptr<AlertIconAssets::Icons> icons;
    return icons;
}
} // namespace

const AlertIconAssets::Icons& AlertIconAssets::icons() {
    auto& icons = held();
    if (!icons) {
        auto& manager = shell::manager::RManager::getInstance();
        auto made = std::make_unique<Icons>();
        made->failureFace = manager.getImage(shell::TextureStr::TEXTURE_ATLAS1, "failure_face");
        made->successfulFace = manager.getImage(shell::TextureStr::TEXTURE_ATLAS1, "successful_face");
        made->successfulIcon = manager.getImage(shell::TextureStr::TEXTURE_ATLAS1, "successful_icon");
        made->loading = std::make_shared<Loading>();
        // Stored only once all four exist: if making one throws, the slot stays empty and the next
        // call starts over.
        icons = std::move(made);
        shell::SingletonReset::enroll([] {
            if (auto& icons = held()) {
                // Off whatever prompt holds them, so the next test starts clean.
                icons->failureFace->removeFromParent();
                icons->successfulFace->removeFromParent();
                icons->successfulIcon->removeFromParent();
                icons->loading->removeFromParent();
            }
            // References returned by the accessors before this point dangle afterwards; code that
            // must outlast a reset needs its own copy of the shared_ptr.
            held().reset();
        });
    }
    return *icons;
}

const std::shared_ptr<scene::display::Image>& AlertIconAssets::failureFace() {
    return icons().failureFace;
}

const std::shared_ptr<scene::display::Image>& AlertIconAssets::successfulFace() {
    return icons().successfulFace;
}

const std::shared_ptr<scene::display::Image>& AlertIconAssets::successfulIcon() {
    return icons().successfulIcon;
}

const std::shared_ptr<Loading>& AlertIconAssets::loading() {
    return icons().loading;
}

} // namespace popups::view::alert

#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "platform/events/Forward.h"
#include "platform/lang/Value.h"
#include "shell/base/BaseSprite.h"

#include <memory>

namespace circuit {
class Elect_Update;
}

namespace scene::textures {
class AssetClass;
}

namespace popups::view {
class TopLevelContainer;
class UnderLevelContainer;
} // namespace popups::view

namespace app {

// The root of the scene graph. Made by the driver once the GPU context exists,
// it builds the layers every screen and popup lives in and, when the start-up
// assets are loaded, starts the controller ("START_UP"); only when that has
// run does it fade the splash, tile the bench and put the layers on the stage.
class SceneRoot : public shell::base::BaseSprite {
  public:
    // Tiles overlap by this many units.
    static constexpr double TILE_OVERLAP = 2;

    // The class handed to the driver.
    static const platform::lang::ClassInfo& rootClass();
    // Whether a start-up command of this process failed: a run of a fixed
    // number of frames then ends with a failure status.
    static bool startUpFailed() { return sStartUpFailed; }
    static platform::lang::ClassInfo& staticClassInfo();
    // Gives the root its factory; called by the application's class list. The
    // root is made by its driver, never by name, so it is not entered by name.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    SceneRoot();
    ~SceneRoot() override;

    // The listener of the resource manager's one "loadComplete". An error of
    // the start-up commands stops it there: it goes to the loop's uncaught-error
    // path and shows as the fatal-error text; the splash stays, the layers are
    // not added.
    void init(const platform::events::EventPtr& e = nullptr);

    // The one circuit solver, made in init; the start-up hands it to the bench,
    // which hands it to every apparatus it places. Null before init.
    circuit::experimentalapparatus::interfaces::ICircuitSolver* QVR_elec();

    const std::shared_ptr<popups::view::TopLevelContainer> topLevelContainer;
    const std::shared_ptr<popups::view::UnderLevelContainer> underLevelContainer;
    std::shared_ptr<scene::display::Sprite> headerViewContainer;
    const std::shared_ptr<scene::display::Sprite> contentContainer;

  private:
    void tileBackground();
    void addBackingStrip(double x, double y, double width, double height, uint32_t colour);

    std::shared_ptr<scene::textures::AssetClass> mainBgClass;
    std::unique_ptr<circuit::Elect_Update> mSolver;
    static inline bool sStartUpFailed = false;
};

} // namespace app

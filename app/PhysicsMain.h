#pragma once

#include "platform/display/Forward.h"
#include "platform/display/Sprite.h"
#include "platform/events/Forward.h"

#include <memory>
#include <string>

namespace platform::text {
class TextField;
}
namespace scene::core {
class SceneDriver;
}
namespace scene::textures {
class AssetClass;
}
namespace shell::signals {
class NativeSignal;
}

namespace app {

// The entry object on the runtime's classic display list. It shows the splash
// with its loading bar, starts the scene graph with SceneRoot as its root,
// keeps the logical stage (2048 units wide, AppStr::H high) in step with the
// native stage, moves the bar with the start-up load and fades the splash out
// when the root asks. It also holds a signing-in overlay shown on demand.
class PhysicsMain : public platform::display::Sprite {
  public:
    // What the document object knows of the application it was loaded with:
    // the one dispatcher of uncaught errors, the runtime's.
    class LoaderInfo {
      public:
        const std::shared_ptr<platform::events::EventDispatcher>& uncaughtErrorEvents() const;
    };

    static constexpr uint32_t BACK_KEY = 16777238;
    static constexpr const char* BACK_TOAST = "再按一次退出ZV电学实验室";
    // Traced when the splash has faded and gone: the start-up's end, for
    // whoever times the program from outside.
    static constexpr const char* SPLASH_GONE_TRACE = "[PhysicsMain] The splash is gone.";
    // The native stage's "resize" reaches this object before the scene driver
    // (which listens at priority 0), so `H` is new when the scene hears of it.
    static constexpr int RESIZE_PRIORITY = 1;

    // Start-up begins when this object is added to `stage`.
    explicit PhysicsMain(std::shared_ptr<platform::display::Stage> stage);
    ~PhysicsMain() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Lays the splash out on the native stage (every frame while loading, and
    // on "activate"); does nothing once the splash is gone.
    void enterFrameHandler();
    // Fades picture, bar fill, bar background and text out, 0.1 s apart, and
    // then takes them away.
    void removeStartImg();
    // The stage model: H = native height x 2048 / native width, truncated.
    void stageResizeHandler();
    void keyDownHandle(const platform::events::EventPtr& event);
    void showLoading(bool boo_, int ind_ = 0);
    void controlStop(bool isStop);
    const LoaderInfo& loaderInfo() const { return mLoaderInfo; }

    // For tests and the program: the driver, and the splash objects (null once gone).
    const std::shared_ptr<scene::core::SceneDriver>& scene() const { return _scene; }
    const std::shared_ptr<platform::display::Bitmap>& splashPicture() const { return bm; }
    const std::shared_ptr<platform::display::Bitmap>& barBackground() const { return loadingbg; }
    const std::shared_ptr<platform::display::Bitmap>& barFill() const { return loading; }
    const std::shared_ptr<platform::text::TextField>& loadingText() const { return loadingTextField; }
    const std::shared_ptr<platform::display::Sprite>& overlay() const { return sp; }

  private:
    void addedToStage();
    void init();
    void init_shareSkin();
    void startImg();
    void setLoadingBgVisible(bool visible);
    void assetsLoadProgress(const platform::events::EventPtr& event);
    void assetsLoadComplete(const platform::events::EventPtr& event);
    void stageActivate() {}
    void onContextCreated();

    std::shared_ptr<scene::textures::AssetClass> Start_Bg_H;
    std::shared_ptr<scene::textures::AssetClass> Loading;
    std::shared_ptr<scene::textures::AssetClass> Loadingbg;
    std::shared_ptr<scene::core::SceneDriver> _scene;
    std::shared_ptr<platform::display::Bitmap> bm;
    std::shared_ptr<platform::display::Bitmap> loadingbg;
    std::shared_ptr<platform::display::Bitmap> loading;
    std::shared_ptr<platform::text::TextField> loadingTextField;
    bool indown = false;
    std::shared_ptr<platform::display::Sprite> sp;

    std::shared_ptr<platform::display::Stage> mStage;
    std::shared_ptr<shell::signals::NativeSignal> mAddedToStage;
    uint32_t mBackKeyTimer = 0;
    LoaderInfo mLoaderInfo;
};

} // namespace app

#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/NativeWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display3d {
class Stage3D;
}

namespace platform::display {

// The native stage: the window's drawing area as the application sees it. The
// loop keeps its size, dispatches "resize", "enterFrame", "activate"/"deactivate"
// and the input events on it. It is also the root of the classic display list:
// what is added to it is on stage.
class Stage : public DisplayObjectContainer {
  public:
    Stage();

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    int stageWidth() const { return mWidth; }
    int stageHeight() const { return mHeight; }
    // Device pixels per stage unit (2 on a high-density display).
    double contentsScaleFactor() const { return mContentsScaleFactor; }
    // The loop's door: true when anything changed.
    bool setSize(int width, int height, double contentsScaleFactor);
    // The main display's size, or the stage's when there is no display.
    int fullScreenWidth() const;
    int fullScreenHeight() const;

    // 0xRRGGBB shown where nothing is drawn.
    uint32_t color() const { return mColor; }
    void setColor(uint32_t color) { mColor = color & 0xFFFFFF; }

    // Frames a second, kept within 0.01..1000 (NaN leaves it unchanged).
    double frameRate() const { return mFrameRate; }
    void setFrameRate(double rate);

    // "noScale", "showAll", "exactFit" or "noBorder"; others throw ArgumentError.
    // The stage always follows the window's size, whatever the mode.
    const std::string& scaleMode() const { return mScaleMode; }
    void setScaleMode(std::string_view mode);
    // Any of "T", "B", "L", "R" combined, or "" (centred).
    const std::string& align() const { return mAlign; }
    void setAlign(std::string_view align) { mAlign = align; }
    const std::string& quality() const { return mQuality; }
    void setQuality(std::string_view quality) { mQuality = quality; }

    // "normal", "fullScreen" or "fullScreenInteractive"; others throw ArgumentError.
    // A change dispatches "fullScreen".
    const std::string& displayState() const { return mDisplayState; }
    void setDisplayState(std::string_view state);
    // The loop's door to the window.
    void setDisplayStateHandler(std::function<void(bool fullScreen)> handler) {
        mDisplayStateHandler = std::move(handler);
    }

    // The object with keyboard focus, held weakly; null when there is none. A
    // change dispatches "focusOut" on the object that loses focus, then "focusIn"
    // on the one that gains it (both bubble). Setting the stage itself takes
    // focus from whatever had it.
    std::shared_ptr<InteractiveObject> focus() const { return mFocus.lock(); }
    void setFocus(const std::shared_ptr<InteractiveObject>& focus);

    // The last mouse position over the stage.
    double mouseX() const { return mMouseX; }
    double mouseY() const { return mMouseY; }
    void setMousePosition(double x, double y) {
        mMouseX = x;
        mMouseY = y;
    }

    // The window showing the stage; null without one (a test's stage).
    const std::shared_ptr<NativeWindow>& nativeWindow() const { return mNativeWindow; }
    void setNativeWindow(std::shared_ptr<NativeWindow> window) { mNativeWindow = std::move(window); }

    // The GPU layers of the stage; the GPU layer fills this list.
    std::vector<std::shared_ptr<display3d::Stage3D>>& stage3Ds() { return mStage3Ds; }

  private:
    int mWidth = 0;
    int mHeight = 0;
    double mContentsScaleFactor = 1;
    uint32_t mColor = 0xFFFFFF;
    double mFrameRate = 60;
    std::string mScaleMode = "showAll";
    std::string mAlign;
    std::string mQuality = "high";
    std::string mDisplayState = "normal";
    std::function<void(bool)> mDisplayStateHandler;
    std::weak_ptr<InteractiveObject> mFocus;
    double mMouseX = 0;
    double mMouseY = 0;
    std::vector<std::shared_ptr<display3d::Stage3D>> mStage3Ds;
    std::shared_ptr<NativeWindow> mNativeWindow;
};

} // namespace platform::display

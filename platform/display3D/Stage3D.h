#pragma once

#include "platform/events/EventDispatcher.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::display3d {

class Context3D;
class Stage3DHost;

// One GPU surface of the native stage. requestContext3D checks its arguments at
// once (ArgumentError) and answers later, on a following turn of the loop: with
// "context3DCreate" once context3D() is set, or with an ErrorEvent "error" of
// errorID 3702 when no GPU context can be had.
//
// A lost context (simulateContextLoss, the only way a desktop GL context is ever
// lost) reads driverInfo "Disposed" at once and is replaced by a new one with the
// same profile once the next frame has been shown, announced by "context3DCreate"
// again. Objects made
// by the lost context are dead; freeing them does nothing.
class Stage3D : public events::EventDispatcher {
  public:
    static constexpr int32_t CONTEXT_NOT_AVAILABLE = 3702;

    // `host` outlives the stage unless `keepAlive` owns it.
    explicit Stage3D(Stage3DHost& host, std::shared_ptr<Stage3DHost> keepAlive = nullptr);
    ~Stage3D() override;

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Null before the first "context3DCreate".
    const std::shared_ptr<Context3D>& context3D() const { return mContext; }
    double x() const { return mX; }
    double y() const { return mY; }
    void setX(double x);
    void setY(double y);
    bool visible() const { return mVisible; }
    void setVisible(bool v) { mVisible = v; }

    void requestContext3D(std::string_view renderMode = "auto", std::string_view profile = "baseline");
    void simulateContextLoss();

  private:
    void createContext(const std::string& profile);
    void placeContext();

    Stage3DHost& mHost;
    std::shared_ptr<Stage3DHost> mKeepAlive;
    std::shared_ptr<Context3D> mContext;
    double mX = 0;
    double mY = 0;
    bool mVisible = true;
};

} // namespace platform::display3d

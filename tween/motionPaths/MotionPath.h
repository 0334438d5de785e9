#pragma once

#include "platform/display/Shape.h"
#include "platform/lang/Value.h"
#include "tween/motionPaths/PathFollower.h"

#include <string>
#include <vector>

namespace tween::motionPaths {

// A shape along which targets are placed by a progress between 0 and 1. Moving
// the path's progress moves every follower by the same amount, wrapping round
// the ends. Path shapes derived from this one supply the geometry through
// `update` (draw, place everything) and `renderObjectAt` (place one target).
class MotionPath : public platform::display::Shape {
  public:
    using Value = platform::lang::Value;
    static const double RAD2DEG;
    static const double DEG2RAD;

    MotionPath();
    ~MotionPath() override;

    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void lineStyle(double thickness = 1, uint32_t color = 6710886, double alpha = 1,
                   bool pixelHinting = false, const std::string& scaleMode = "none",
                   const Value& caps = Value::null(), const Value& joints = Value::null(),
                   double miterLimit = 3, bool skipRedraw = false);
    virtual void update(const Value& event = Value::null()) {}
    virtual void renderObjectAt(const Value& target, double progress, bool autoRotate = false,
                                double rotationOffset = 0) {}
    void onAddedToStage(const Value& event) { update(); }

    // A follower already on this path keeps its place and progress; one still
    // on another path leaves that path first.
    PathFollowerPtr addFollower(const Value& target, double progress = 0, bool autoRotate = false,
                                double rotationOffset = 0);
    // A follower given itself is found whatever path it is on; a target is
    // looked up on this path (loosely equal, first match).
    PathFollowerPtr getFollower(const Value& target) const;
    // Only followers on this path are taken off it.
    void removeFollower(const Value& target);
    void removeAllFollowers();
    // Places targets evenly from min to max (null: every follower), adding
    // followers for targets that have none.
    void distribute(const Value& targets = Value::null(), double min = 0, double max = 1,
                    bool autoRotate = false, double rotationOffset = 0);
    double _normalize(double num) const;

    double progress() const { return _progress; }
    void setProgress(double value);
    double rawProgress() const { return _rawProgress; }
    void setRawProgress(double value) { setProgress(value); }
    // Head first.
    std::vector<PathFollowerPtr> followers() const;
    std::vector<Value> targets() const;

    // Each redraws the path, however it is reached: through this class, a
    // display-object reference or a write by name (a tween's).
    void setX(double v) override;
    void setY(double v) override;
    void setRotation(double v) override;
    void setScaleX(double v) override;
    void setScaleY(double v) override;
    void setWidth(double v) override;
    void setHeight(double v) override;
    // Also marks the line for drawing again.
    void setVisible(bool v) override;

    double _progress = 0;
    std::string _scaleMode;
    bool _redrawLine = true;
    double _rawProgress = 0;
    Value _caps;
    double _lineAlpha = 1;
    Value _joints;
    double _miterLimit = 3;
    uint32_t _color = 6710886;
    bool _pixelHinting = false;
    double _thickness = 1;
    PathFollowerPtr _rootFollower;

  private:
    // Unlinks a follower of this path.
    void unlink(const PathFollowerPtr& f);

    platform::lang::FunctionPtr mAddedToStage;
};

using MotionPathPtr = std::shared_ptr<MotionPath>;

} // namespace tween::motionPaths

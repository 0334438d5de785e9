#pragma once

#include "platform/geom/Point.h"
#include "platform/lang/Forward.h"
#include "platform/lang/NativeObject.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "tween/Forward.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace laboratory::utils {

// An endless horizontal carousel: a finger on the touch area moves the middle
// item and its two neighbours, handing the middle over to a neighbour once it
// passes the area's centre by 22; letting go (or a step) snaps the middle item
// to the centre in 0.3 s. Only the items' x is touched.
//
// Items are linked in a ring by name; an unnamed item is named "vireldo" + its
// index. The carousel holds its area and items weakly: their owner decides how
// long they live.
class LoopDrag : public platform::lang::NativeObject {
  public:
    static constexpr std::string_view RIGHT = "right";
    static constexpr std::string_view LEFT = "left";
    static constexpr std::string_view FRONT = "front";
    static constexpr std::string_view BACK = "back";

    using CompleteCallback = std::function<void(const scene::display::DisplayObjectPtr&)>;
    using UpdateCallback = std::function<void(const scene::display::DisplayObjectPtr&, double)>;

    LoopDrag(const scene::display::DisplayObjectPtr& dragBg,
             const scene::display::DisplayObjectPtr& currentDisplayObject,
             const std::vector<scene::display::DisplayObjectPtr>& displayObjectArray, double gap,
             CompleteCallback onCompleteCallback = nullptr, UpdateCallback onUpdateCallback = nullptr);
    ~LoopDrag() override;

    // "left": the following item comes in from the right; "right": the
    // preceding one from the left; anything else keeps the middle item. The
    // middle item then snaps to the centre.
    void buttonTriggered(std::string_view direction = RIGHT);
    void startDrag();
    void stopDrag();
    // Stops a snap where it stands, without its callbacks, and forgets it. A carousel
    // that is being replaced calls it, so a late snap cannot report an item of
    // a list nobody shows any more.
    void stopSnap();

    scene::display::DisplayObjectPtr currentDisplayObject() const { return mCurrent.lock(); }

  private:
    struct Links {
        std::weak_ptr<scene::display::DisplayObject> front;
        std::weak_ptr<scene::display::DisplayObject> back;
    };

    scene::display::DisplayObjectPtr link(const scene::display::DisplayObject& item, bool front) const;
    void backAndFrontMove();
    void bgTouchHandler(const scene::events::EventPtr& e);
    void snapUpdate();
    void snapComplete();

    std::weak_ptr<scene::display::DisplayObject> dragBg;
    std::unordered_map<std::string, Links> dataObject;
    double gap;
    CompleteCallback onCompleteCallback;
    std::weak_ptr<scene::display::DisplayObject> mCurrent;
    tween::FullTweenPtr mTween;
    UpdateCallback onUpdateCallback;
    platform::geom::Point beganP;
    platform::geom::Point movedPP;
    platform::geom::Point movedP;
    platform::lang::FunctionPtr mTouchListener;
};

} // namespace laboratory::utils

#pragma once

#include "scene/display/Forward.h"
#include "scene/events/EventDispatcher.h"
#include "scene/events/Forward.h"

#include <cstdint>
#include <map>
#include <memory>

namespace ui::events {

// Touch claims of one scene stage: a display object claims a touch id for itself
// (a scroller that starts to drag), others check the claim before acting on that
// touch. A claim ends by itself when its touch ends, or by removeClaim.
//
// The registry holds its stage and its claimants weakly: a stage that dies takes
// its registry out of the class-wide table, and a claimant that dies holds no
// claim any more.
class ExclusiveTouch : public scene::events::EventDispatcher {
  public:
    explicit ExclusiveTouch(scene::display::Stage* stage);
    ~ExclusiveTouch() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    // The registry of `stage`, made on first use; ArgumentError for null.
    static std::shared_ptr<ExclusiveTouch> forStage(scene::display::Stage* stage);
    // Forgets the registry of `stage`; the next forStage makes a new one.
    static void disposeForStage(scene::display::Stage* stage);

    // False when the touch is claimed already (by anyone, the target included).
    bool claimTouch(int32_t touchID, scene::display::DisplayObject* target);
    void removeClaim(int32_t touchID);
    scene::display::DisplayObjectPtr getClaim(int32_t touchID);

  protected:
    void stage_touchHandler(const std::shared_ptr<scene::events::TouchEvent>& event);

    int32_t _stageListenerCount = 0;
    scene::display::Stage* _stage;
    std::weak_ptr<void> _stageLife;
    std::map<int32_t, std::weak_ptr<scene::display::DisplayObject>> _claims;

  private:
    const Listener& touchHandler();

    Listener mTouchHandler;
};

} // namespace ui::events

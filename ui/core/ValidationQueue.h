#pragma once

#include "platform/lang/NativeObject.h"
#include "scene/animation/Forward.h"
#include "scene/animation/IAnimatable.h"
#include "scene/events/Forward.h"
#include "ui/core/IValidating.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui::core {

// Validates the invalid controls of one scene driver once per frame, shallowest
// first, as an animated object of the driver's juggler. A control invalidated
// during a pass is validated in the same pass, in depth order among those still
// waiting; one queued with a delay waits for the next pass.
//
// The queue holds its driver and its controls weakly: a control destroyed while
// queued is skipped, and a driver that dies takes its queue out of the class-wide
// table.
class ValidationQueue : public platform::lang::NativeObject, public scene::animation::IAnimatable {
  public:
    // `scene` is a scene driver as the driver door hands it out.
    explicit ValidationQueue(scene::events::EventDispatcher* scene);
    ~ValidationQueue() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    // The queue of `scene`, made and registered on first use; null for null.
    static std::shared_ptr<ValidationQueue> forSceneDriver(scene::events::EventDispatcher* scene);

    bool isValidating() const { return _isValidating; }
    // Leaves the juggler and drops the driver; queued controls stay.
    void dispose();
    void addControl(const std::shared_ptr<IValidating>& control, bool delayIfValidating);
    // One pass; `time` is not used. An error escaping a control's validation ends
    // the pass: the controls not yet validated, and those delayed, stay queued for
    // the next pass, and the error passes on.
    void advanceTime(double time) override;

    // Controls waiting for the next pass (for tests and statistics).
    size_t queuedCount() const { return _queue.size() - mCursor; }

  protected:
    static int32_t queueSortFunction(const IValidating& first, const IValidating& second);

  private:
    struct Entry {
        std::weak_ptr<IValidating> control;
        IValidating* raw = nullptr;
        int32_t depth = 0;
    };

    // The driver's juggler while the driver lives, else null.
    scene::animation::Juggler* liveJuggler() const;
    void takeFromQueue(Entry& entry);
    void endPassAfterError();

    // The driver's, held by the driver's life token; null once disposed.
    scene::animation::Juggler* mJuggler = nullptr;
    std::weak_ptr<void> mSceneLife;
    bool _isValidating = false;
    std::vector<Entry> _delayedQueue;
    std::vector<Entry> _queue;
    // During a pass the entries before the cursor have been taken off the front.
    size_t mCursor = 0;
};

using ValidationQueuePtr = std::shared_ptr<ValidationQueue>;

} // namespace ui::core

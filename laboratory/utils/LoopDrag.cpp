/*
 * Moves a ring of items with the finger and ends each release or step with a tween. The
 * constructor links the neighbours and starts listening; touch moves shift the middle item, and
 * backAndFrontMove lays its two neighbours beside it. A release calls buttonTriggered with an
 * empty direction, so drags and steps share one snap. The tween moves only the middle item, and
 * its updates bring the neighbours along.
 */
#include "laboratory/utils/LoopDrag.h"

#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "scene/display/DisplayObject.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "tween/FullTween.h"

#include <cmath>

namespace laboratory::utils {

using platform::lang::Function;
using platform::lang::Value;
using scene::display::DisplayObjectPtr;

namespace {
constexpr double HAND_OVER = 22;
constexpr double DEAD_ZONE = 5;
constexpr double SNAP_SECONDS = 0.3;
} // namespace

LoopDrag::LoopDrag(const DisplayObjectPtr& dragBg, const DisplayObjectPtr& currentDisplayObject,
                   const std::vector<DisplayObjectPtr>& displayObjectArray, double gap,
                   CompleteCallback onCompleteCallback, UpdateCallback onUpdateCallback)
    : dragBg(dragBg), gap(gap), onCompleteCallback(std::move(onCompleteCallback)),
      mCurrent(currentDisplayObject), onUpdateCallback(std::move(onUpdateCallback)) {
    // Kept in a member because removal has to be given the same listener that was added.
    mTouchListener = Function::bind(this, &LoopDrag::bgTouchHandler);
    startDrag();
    const size_t n = displayObjectArray.size();
    for (size_t i = 0; i < n; ++i) {
        const DisplayObjectPtr& item = displayObjectArray[i];
        if (item->name().empty()) item->setName("vireldo" + std::to_string(i));
        // Names must differ, as a repeated one would overwrite the earlier item's neighbours. Of
        // three items, the last has item 0 in front and item 1 behind.
        Links& links = dataObject[item->name()];
        links.front = displayObjectArray[i + 1 < n ? i + 1 : 0];
        links.back = displayObjectArray[i > 0 ? i - 1 : n - 1];
    }
}

LoopDrag::~LoopDrag() {
    stopSnap();
    stopDrag();
}

// Null means an unknown name or a neighbour already destroyed. Renaming an item after construction
// cuts it off from its links.
DisplayObjectPtr LoopDrag::link(const scene::display::DisplayObject& item, bool front) const {
    auto found = dataObject.find(item.name());
    if (found == dataObject.end()) return nullptr;
    return (front ? found->second.front : found->second.back).lock();
}

void LoopDrag::startDrag() {
    auto bg = dragBg.lock();
    if (!bg) return;
    // Removing first keeps a repeated call from registering the listener twice.
    bg->removeEventListener(scene::events::TouchEvent::TOUCH, mTouchListener);
    bg->addEventListener(scene::events::TouchEvent::TOUCH, mTouchListener);
}

void LoopDrag::stopDrag() {
    if (auto bg = dragBg.lock()) bg->removeEventListener(scene::events::TouchEvent::TOUCH, mTouchListener);
}

void LoopDrag::stopSnap() {
    if (!mTween) return;
    auto tween = std::move(mTween);
    tween->kill();
}

void LoopDrag::backAndFrontMove() {
    DisplayObjectPtr c = mCurrent.lock();
    if (!c) return;
    if (DisplayObjectPtr back = link(*c, false)) back->setX(c->x() - back->width() - gap);
    if (DisplayObjectPtr front = link(*c, true)) front->setX(c->x() + c->width() + gap);
}

void LoopDrag::bgTouchHandler(const scene::events::EventPtr& e) {
    auto bg = dragBg.lock();
    auto* event = dynamic_cast<scene::events::TouchEvent*>(e.get());
    if (!bg || !event) return;
    scene::events::TouchPtr touch = event->getTouch(bg.get());
    if (!touch) return;
    const std::string& phase = touch->phase();
    if (phase == scene::events::TouchPhase::BEGAN) {
        touch->getLocation(*bg, movedPP);
        beganP = movedPP;
        // Stopped where it stands but kept: the release's snap then parks the far items.
        if (mTween) mTween->kill();
    } else if (phase == scene::events::TouchPhase::MOVED) {
        touch->getLocation(*bg, movedP);
        // Measured from the touch's start, while movedPP stays put: begun at 100, a move to 103 is
        // ignored and one to 106 shifts by the full 6.
        if (std::fabs(beganP.x - movedP.x) < DEAD_ZONE) return;
        DisplayObjectPtr c = mCurrent.lock();
        if (!c) return;
        const double dx = movedP.x - movedPP.x;
        const double centre = bg->x() + bg->width() / 2;
        if (dx > 0) {
            // Tested before this step's shift: with the centre at 200, an item centred at 222 and
            // dragged right hands over to the one behind it, which then takes the shift.
            if (c->x() + c->width() / 2 >= centre + HAND_OVER) {
                if (auto back = link(*c, false)) c = back;
            }
        } else if (c->x() + c->width() / 2 <= centre - HAND_OVER) {
            if (auto front = link(*c, true)) c = front;
        }
        mCurrent = c;
        c->setX(c->x() + dx);
        backAndFrontMove();
        movedPP = movedP;
    } else if (phase == scene::events::TouchPhase::ENDED) {
        buttonTriggered("");
    }
}

void LoopDrag::buttonTriggered(std::string_view direction) {
    DisplayObjectPtr p = mCurrent.lock();
    auto bg = dragBg.lock();
    if (!p || !bg) return;
    DisplayObjectPtr c = p;
    if (direction == LEFT) {
        if (auto next = link(*p, true)) c = next;
        // The next item has to enter from the right: with the old middle at 100, 200 wide, and a
        // gap of 20, it starts at 320.
        if (c->x() <= p->x()) c->setX(p->x() + p->width() + gap);
    } else if (direction == RIGHT) {
        if (auto previous = link(*p, false)) c = previous;
        if (c->x() >= p->x()) c->setX(p->x() - c->width() - gap);
    }
    mCurrent = c;
    // A finished snap stays in mTween, so this also runs after one. Items two links away are
    // parked here because backAndFrontMove places only direct neighbours.
    if (mTween) {
        stopSnap();
        DisplayObjectPtr ahead = link(*c, true);
        ahead = ahead ? link(*ahead, true) : nullptr;
        if (ahead) ahead->setX(bg->width());
        DisplayObjectPtr behind = link(*c, false);
        behind = behind ? link(*behind, false) : nullptr;
        if (behind) behind->setX(bg->x() - behind->width());
    }
    auto vars = platform::lang::Object::make();
    vars->set("x", Value(bg->width() / 2 - c->width() / 2));
    // The callbacks hold a raw this, so they do nothing once the life token has expired.
    vars->set("onUpdate", Value(Function::make(0, [life = std::weak_ptr<void>(lifeToken()), this](auto) {
                  if (!life.expired()) snapUpdate();
                  return Value();
              })));
    vars->set("onComplete", Value(Function::make(0, [life = std::weak_ptr<void>(lifeToken()), this](auto) {
                  if (!life.expired()) snapComplete();
                  return Value();
              })));
    mTween = tween::FullTween::to(Value(c), SNAP_SECONDS, Value(vars));
}

void LoopDrag::snapUpdate() {
    backAndFrontMove();
    // An update that comes before buttonTriggered has stored the tween still moves the neighbours
    // but reports no progress.
    if (!onUpdateCallback || !mTween) return;
    onUpdateCallback(mCurrent.lock(), mTween->progress());
}

void LoopDrag::snapComplete() {
    if (onCompleteCallback) onCompleteCallback(mCurrent.lock());
}

} // namespace laboratory::utils

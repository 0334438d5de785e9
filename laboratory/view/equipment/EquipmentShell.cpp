/*
 * Stands between the bench and one apparatus, passing on options, snapshots, drags and repairs,
 * and turning a short touch into a request for a property panel. It holds the apparatus by two
 * pointers: `mComponent`, set from outside, serves dragging, while `_child`, picked from the
 * display list on entering the stage, serves hit tests, snapshots and all that is electric. Until
 * the shell has been staged, the electric calls therefore do nothing or answer null or false.
 * Leaving the stage drops both pointers and the touch listener.
 */
#include "laboratory/view/equipment/EquipmentShell.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/EABase.h"
#include "platform/Trace.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/utils/Timing.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "shell/AppStr.h"
#include "shell/mvc/Notifier.h"

#include <cmath>

namespace laboratory::view::equipment {

using platform::lang::Function;
using platform::lang::Value;

namespace {

// A saved item is outside input: a position that is no finite number reads as 0.
double savedCoordinate(const Value& v) {
    // A number written as text also reads as 0; NaN or infinity would otherwise become the shell's
    // position and spoil its bounds.
    const double n = v.isNumber() ? v.toNumber() : 0;
    return std::isfinite(n) ? n : 0;
}

} // namespace

EquipmentShell::EquipmentShell() {
    addEventListener("addedToStage", Function::bind(this, &EquipmentShell::onAddedToStage));
}

EquipmentShell::~EquipmentShell() = default;

platform::lang::ClassInfo& EquipmentShell::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.equipment::EquipmentShell",
                                          &scene::display::Sprite::staticClassInfo());
    return info;
}

// Looks at `_child`, not `mComponent`, so it is null off the stage as well as for an apparatus
// that is not electric; callers must test it.
circuit::experimentalapparatus::BASEElectricity* EquipmentShell::electric() const {
    return dynamic_cast<circuit::experimentalapparatus::BASEElectricity*>(_child.get());
}

scene::display::DisplayObject* EquipmentShell::hitTest(const platform::geom::Point& localPoint,
                                                       bool forTouch) {
    if (!_child) return nullptr;
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // The point is passed on unconverted, which suits a child lying unmoved and unscaled at the
    // shell's origin. The answer is the child's hit, not the shell.
    return _child->hitTest(localPoint, forTouch);
}

void EquipmentShell::updateWireXY(double offsetX, double offsetY) {
    if (!mComponent) return;
    mComponent->dragIng();
    mComponent->onMoveWithOffset(offsetX, offsetY);
}

bool EquipmentShell::isDamage() const {
    auto* e = electric();
    return e && e->isDamage;
}

void EquipmentShell::deassignData(const Value& dat) {
    _deassignData = dat;
    if (auto* e = electric()) e->deassignData(dat);
}

Value EquipmentShell::deassignData() {
    // Option 0's data is looked up once and then kept, so a later change of the option list does
    // not alter the answer; only applying new data does.
    if (_deassignData.isUndefined()) {
        const Value list = numerical();
        if (list.isArray() && list.asArray()->length() > 0)
            _deassignData = list.asArray()->get(0).get("data");
    }
    return _deassignData.isArray() ? _deassignData : Value::null();
}

bool EquipmentShell::acceptsRating(const Value& values) const {
    auto* e = electric();
    return e && e->acceptsRating(values);
}

Value EquipmentShell::numerical() const {
    auto* e = electric();
    return e && !e->numerical.isNullish() ? e->numerical : Value::null();
}

void EquipmentShell::setNumerical(const Value& value) {
    if (auto* e = electric()) e->numerical = value;
}

void EquipmentShell::setNumericalItem(uint32_t index, const Value& data) {
    const Value list = numerical();
    // Writes into the apparatus's own array, so no `setNumerical` has to follow.
    if (list.isArray()) list.asArray()->set(index, data);
}

platform::lang::ObjectPtr EquipmentShell::getData() {
    if (!_child) return nullptr;
    platform::lang::ObjectPtr item = _child->getData();
    // The position is the shell's own and replaces any `x` or `y` the apparatus wrote into its
    // item.
    item->set("x", Value(x()));
    item->set("y", Value(y()));
    if (auto* e = electric(); e && !e->numerical.isNullish()) item->set("numerical", e->numericalSnapshot());
    return item;
}

void EquipmentShell::setData(const Value& obj) {
    data = obj;
    setX(savedCoordinate(obj.get("x")));
    setY(savedCoordinate(obj.get("y")));
    auto* e = electric();
    // Options go back before the apparatus reads its own data, and `update_res` runs after both.
    // An item without the key leaves the present option list alone.
    if (e && obj.isObject() && obj.asObject()->has("numerical")) e->restoreNumerical(obj.get("numerical"));
    if (_child) _child->setData(obj);
    if (e) e->update_res();
}

void EquipmentShell::repair() {
    if (auto* e = electric()) e->repairE();
}

void EquipmentShell::onAddedToStage(const scene::events::EventPtr&) {
    platform::trace("EquipmentShell");
    _child = numChildren() > 0
                 ? std::dynamic_pointer_cast<circuit::experimentalapparatus::EABase>(getChildAt(0))
                 : nullptr;
    if (auto* e = electric()) {
        mPropertySetData.propertySetX = e->proSet.x;
        mPropertySetData.propertySetY = e->proSet.y;
    }
    mPropertySetData.propertyOverlayX = 0;
    mPropertySetData.textInput1Text.clear();
    mPropertySetData.textInput2Text.clear();
    addEventListener("removedFromStage", Function::bind(this, &EquipmentShell::onRemovedFromStage));
    // Taken off first, so that a listener already there is not joined by a second one, which would
    // ask for the panel twice on one tap.
    removeEventListener("touch", Function::bind(this, &EquipmentShell::onTouch));
    addEventListener("touch", Function::bind(this, &EquipmentShell::onTouch));
    removeEventListener("addedToStage", Function::bind(this, &EquipmentShell::onAddedToStage));
}

void EquipmentShell::onRemovedFromStage(const scene::events::EventPtr&) {
    // The links back are cut before the pointers are dropped, since an apparatus still held
    // elsewhere would otherwise keep pointing at what it has left.
    for (const auto& apparatus : {mComponent, _child}) {
        if (!apparatus) continue;
        apparatus->setContainer(nullptr);
        apparatus->setRealer(nullptr);
    }
    mComponent.reset();
    _child.reset();
    removeEventListener("touch", Function::bind(this, &EquipmentShell::onTouch));
    removeEventListener("removedFromStage", Function::bind(this, &EquipmentShell::onRemovedFromStage));
}

void EquipmentShell::onTouch(const scene::events::EventPtr& e) {
    auto* event = dynamic_cast<scene::events::TouchEvent*>(e.get());
    if (!event) return;
    scene::events::TouchPtr touch = event->getTouch(this);
    if (!touch) return;
    const platform::geom::Point at(touch->globalX(), touch->globalY());
    if (touch->phase() == scene::events::TouchPhase::BEGAN) {
        thisTouchHandlerBeganPoint = at;
        runTime = platform::utils::getTimer();
        return;
    }
    if (touch->phase() != scene::events::TouchPhase::ENDED) return;
    if (thisTouchHandlerBeganPoint && stage()) {
        const double dx = at.x - thisTouchHandlerBeganPoint->x;
        const double dy = at.y - thisTouchHandlerBeganPoint->y;
        // Measured in global coordinates, with the limit itself included: a shift of 12 by 16 is
        // exactly 20 and still a tap, 13 by 16 is not.
        if (std::sqrt(dx * dx + dy * dy) > TAP_DISTANCE) return;
    }
    if (platform::utils::getTimer() - runTime > TAP_MILLISECONDS) return;
    // The apparatus's own buttons and switches keep their taps.
    auto* target = dynamic_cast<scene::display::DisplayObject*>(event->target().get());
    // Matches anywhere in the name but minds case, so a control's name must contain "button" in
    // lower case to keep its taps.
    if (target && target->name().find("button") != std::string::npos) return;
    // The shell must be owned by a `shared_ptr` here; the notification carries that shared handle.
    auto self = std::static_pointer_cast<EquipmentShell>(shared_from_this());
    const char* name =
        numerical().isNull() ? shell::AppStr::SHOW_COMMON_PROPERTYSET : shell::AppStr::SHOW_PROPERTYSET;
    shell::mvc::Notifier().sendNotification(name, Value(self));
}

} // namespace laboratory::view::equipment

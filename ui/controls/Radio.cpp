/*
 * Keeps a radio's group reference in step with the group's own item list and with the stage.
 * Changing groups means leaving the old one, storing the new one and then joining it, and the
 * setter has to stand being called again by a group along the way. The stage listeners lend a
 * groupless radio to the shared default group and take it out when it leaves the stage.
 */
#include "ui/controls/Radio.h"

#include "platform/lang/Error.h"
#include "platform/lang/ScopeGuard.h"
#include "scene/events/Event.h"

namespace ui::controls {

using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::NativeObject;
using platform::lang::Value;
using scene::events::Event;

const core::ToggleGroupPtr& Radio::defaultRadioGroup() {
    // Made on first use and held by this static, because radios hold their group only weakly.
    static const core::ToggleGroupPtr group = std::make_shared<core::ToggleGroup>();
    return group;
}

Radio::Radio() {
    // The qualified call goes past Radio's own override, which throws.
    ToggleButton::setIsToggle(true);
    mAddedToStageHandler = Function::bind(this, &Radio::radio_addedToStageHandler);
    mRemovedFromStageHandler = Function::bind(this, &Radio::radio_removedFromStageHandler);
    addEventListener(Event::ADDED_TO_STAGE, mAddedToStageHandler);
    addEventListener(Event::REMOVED_FROM_STAGE, mRemovedFromStageHandler);
}

ClassInfo& Radio::staticClassInfo() {
    static ClassInfo info("ui.controls::Radio", &ToggleButton::staticClassInfo());
    return info;
}

void Radio::registerClass() {
    staticClassInfo().addProperty(
        "toggleGroup",
        [](const NativeObject& o) {
            auto group = static_cast<const Radio&>(o).toggleGroup();
            return group ? Value(group) : Value::null();
        },
        [](NativeObject& o, const Value& v) {
            auto group = v.asNative<core::ToggleGroup>();
            // Null and undefined mean "no group"; any other value that is not a ToggleGroup is an
            // error.
            if (!group && !v.isNullish())
                throw platform::lang::TypeError("Type Coercion failed: cannot convert " + v.toString() +
                                                    " to ui.core.ToggleGroup.",
                                                1034);
            static_cast<Radio&>(o).setToggleGroup(group);
        });
    staticClassInfo().setFactory([] { return std::make_shared<Radio>(); });
}

void Radio::setIsToggle(bool) {
    throw platform::lang::IllegalOperationError("Radio isToggle must always be true.");
}

void Radio::setToggleGroup(const core::ToggleGroupPtr& requested) {
    core::ToggleGroupPtr value = requested;
    core::ToggleGroupPtr stored = _toggleGroup.lock();
    if (value == stored) return;
    // On the stage, null given to a radio in group A moves it to the default group. Null is taken
    // as it is when the radio is leaving the default group itself, or the removal handler below
    // could never get it out.
    if (!value && stored != defaultRadioGroup() && stage() && !mIsChangingGroup) value = defaultRadioGroup();
    auto self = std::static_pointer_cast<Radio>(shared_from_this());
    if (stored && stored->hasItem(self)) {
        // The old group writes null back here; the radio is on its way into
        // `value`, not out of every group.
        mIsChangingGroup = true;
        platform::lang::ScopeGuard lower([&] { mIsChangingGroup = false; });
        stored->removeItem(self);
    }
    // Stored before addItem, so that if the group sets itself on the radio while adding it, that
    // call ends at the equality test above.
    _toggleGroup = value;
    if (value && !value->hasItem(self)) value->addItem(self);
}

void Radio::radio_addedToStageHandler(const scene::events::EventPtr&) {
    if (!_toggleGroup.lock()) setToggleGroup(defaultRadioGroup());
}

void Radio::radio_removedFromStageHandler(const scene::events::EventPtr&) {
    // Only membership of the default group ends here; a radio with a group of its own stays in it
    // off the stage.
    if (_toggleGroup.lock() == defaultRadioGroup())
        defaultRadioGroup()->removeItem(std::static_pointer_cast<Radio>(shared_from_this()));
}

} // namespace ui::controls

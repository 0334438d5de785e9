/*
 * Keeps a table from stage to a stack of focus managers, where the mere presence of an entry means
 * focus management is on. Switching a stage on makes the entry and pushes a first manager rooted
 * at the stage itself. A push enables the new manager and disables the one below; removing the top
 * enables the one below again. The focus accessors go through the top manager of the current
 * driver's stage.
 */
#include "ui/core/FocusManager.h"

#include "platform/lang/Error.h"
#include "platform/utils/WeakMap.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Stage.h"
#include "ui/core/DefaultFocusManager.h"

#include <algorithm>
#include <vector>

namespace ui::core {

using platform::lang::ArgumentError;
using platform::lang::Error;
using Stack = std::vector<IFocusManagerPtr>;

namespace {

platform::utils::WeakMap<platform::lang::NativeObject, Stack>& stageToStack() {
    static platform::utils::WeakMap<platform::lang::NativeObject, Stack> map;
    return map;
}

// Null for a null stage or one that is switched off. The pointer leads into the table, so look it
// up again after anything that may change the table.
Stack* stackFor(const scene::display::Stage* stage) {
    return stage ? stageToStack().find(static_cast<const platform::lang::NativeObject*>(stage)) : nullptr;
}

// Top first, each disabled after it leaves the stack.
void disableStack(Stack& stack) {
    while (!stack.empty()) {
        IFocusManagerPtr top = stack.back();
        stack.pop_back();
        top->setIsEnabled(false);
    }
}

} // namespace

// An enabled stage can have an empty stack, once its last manager is removed, so this may be null
// while isEnabledForStage is true.
IFocusManagerPtr FocusManager::getFocusManagerForStage(const scene::display::Stage* stage) {
    Stack* stack = stackFor(stage);
    return stack && !stack->empty() ? stack->back() : nullptr;
}

IFocusManagerPtr FocusManager::defaultFocusManagerFactory(
    const std::shared_ptr<scene::display::DisplayObjectContainer>& root) {
    return DefaultFocusManager::make(root);
}

bool FocusManager::isEnabledForStage(const scene::display::Stage* stage) {
    return stackFor(stage) != nullptr;
}

void FocusManager::setEnabledForStage(scene::display::Stage& stage, bool isEnabled) {
    Stack* stack = stackFor(&stage);
    if (isEnabled == (stack != nullptr)) return;
    auto key = stage.shared_from_this();
    if (isEnabled) {
        // The empty stack must be there first, because pushFocusManager refuses a stage without an
        // entry.
        stageToStack().set(key, Stack{});
        try {
            pushFocusManager(std::static_pointer_cast<scene::display::DisplayObjectContainer>(key));
        } catch (...) {
            // A stage whose first manager cannot be made is not switched on (a
            // catch, not a scope guard: the table's removal compacts it, which allocates).
            stageToStack().remove(key);
            throw;
        }
        return;
    }
    // The entry goes last, so the stage still counts as enabled while its managers are being
    // disabled.
    disableStack(*stack);
    stageToStack().remove(key);
}

UIControlPtr FocusManager::focus() {
    IFocusManagerPtr manager = getFocusManagerForStage(scene::core::CurrentDriver::stage());
    return manager ? manager->focus() : nullptr;
}

// Unlike focus(), which answers null, this throws when there is no manager to take the value.
void FocusManager::setFocus(const UIControlPtr& value) {
    IFocusManagerPtr manager = getFocusManagerForStage(scene::core::CurrentDriver::stage());
    if (!manager) throw Error(FOCUS_MANAGER_NOT_ENABLED_ERROR);
    manager->setFocus(value);
}

IFocusManagerPtr
FocusManager::pushFocusManager(const std::shared_ptr<scene::display::DisplayObjectContainer>& root) {
    scene::display::Stage* stage = root ? root->stage() : nullptr;
    if (!stage) throw ArgumentError(FOCUS_MANAGER_ROOT_MUST_BE_ON_STAGE_ERROR);
    if (!stackFor(stage)) throw Error(FOCUS_MANAGER_NOT_ENABLED_ERROR);
    IFocusManagerPtr manager =
        focusManagerFactory ? focusManagerFactory(root) : defaultFocusManagerFactory(root);
    manager->setIsEnabled(true);
    // Looked up again: enabling may have run listeners that changed the table.
    Stack* stack = stackFor(stage);
    if (!stack) throw Error(FOCUS_MANAGER_NOT_ENABLED_ERROR);
    // The old top is disabled only after the new manager was made and enabled, so a factory that
    // throws leaves the stack as it was.
    if (!stack->empty()) stack->back()->setIsEnabled(false);
    stack = stackFor(stage);
    stack->push_back(manager);
    return manager;
}

void FocusManager::removeFocusManager(const IFocusManagerPtr& manager) {
    if (!manager) return;
    scene::display::DisplayObjectContainer* root = manager->root();
    Stack* stack = stackFor(root ? root->stage() : nullptr);
    if (!stack) throw Error(FOCUS_MANAGER_NOT_ENABLED_ERROR);
    auto it = std::find(stack->begin(), stack->end(), manager);
    if (it == stack->end()) return;
    const auto index = it - stack->begin();
    manager->setIsEnabled(false);
    stack->erase(stack->begin() + index);
    // Only removing the top hands the enabled state down. From [A, B, C], removing C gives index 2
    // and size 2, so B is enabled; removing B gives index 1 and size 2, so C stays the enabled
    // one. Index 0 is left out because then nothing lies below.
    if (index > 0 && index == static_cast<ptrdiff_t>(stack->size())) stack->back()->setIsEnabled(true);
}

void FocusManager::disableAll() {
    for (const auto& stage : stageToStack().keys()) {
        if (Stack* stack = stageToStack().find(stage)) disableStack(*stack);
        stageToStack().remove(stage);
    }
}

std::vector<IFocusManagerPtr> FocusManager::stackOf(const scene::display::Stage* stage) {
    Stack* stack = stackFor(stage);
    return stack ? *stack : Stack{};
}

} // namespace ui::core

/*
 * Shows pop-ups above a root and keeps each one's overlay, focus manager and centring until it
 * leaves the stage. addPopUp sets all of this up, and the pop-up's removed-from-stage event takes
 * it down, whether removePopUp or other code removed it. Pop-ups are kept in the order they were
 * added, which decides which of them count as top level. A change of root moves them all with that
 * cleanup switched off. One stage listener, present while there are pop-ups, resizes the overlays
 * and centres again.
 */
#include "ui/core/DefaultPopUpManager.h"

#include "platform/lang/Error.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "ui/core/FocusManager.h"
#include "ui/core/IFocusManager.h"
#include "ui/core/IUIControl.h"
#include "ui/core/IValidating.h"

#include <algorithm>
#include <cmath>

namespace ui::core {

using platform::lang::ArgumentError;
using platform::lang::Function;
using platform::lang::Value;
using scene::display::DisplayObject;
using scene::display::DisplayObjectContainer;
using scene::display::DisplayObjectPtr;
using scene::events::Event;

// The size is only a start, since addPopUp stretches the overlay to the stage. Alpha 0 makes it
// invisible.
DisplayObjectPtr DefaultPopUpManager::defaultOverlayFactory() {
    auto quad = std::make_shared<scene::display::Quad>(100, 100, 0x000000, true);
    quad->setAlpha(0);
    return quad;
}

// One function object serves all managers, both as their initial factory and as the fallback when
// the factory is null.
const platform::lang::FunctionPtr& DefaultPopUpManager::defaultOverlayFactoryFunction() {
    static const platform::lang::FunctionPtr factory =
        Function::make(0, [](auto) { return Value(defaultOverlayFactory()); });
    return factory;
}

// A null root is accepted; addPopUp then throws until setRoot has supplied one that is on a stage.
std::shared_ptr<DefaultPopUpManager>
DefaultPopUpManager::make(const std::shared_ptr<DisplayObjectContainer>& root) {
    auto manager = std::make_shared<DefaultPopUpManager>();
    if (root) manager->setRoot(root);
    return manager;
}

DefaultPopUpManager::DefaultPopUpManager() : _overlayFactory(defaultOverlayFactoryFunction()) {
    // The handlers capture a bare this, so the destructor has to take them off everything that may
    // outlive the manager.
    mPopUpResizeHandler =
        Function::fromLambda([this](const scene::events::EventPtr& e) { popUp_resizeHandler(e); });
    mRemovedFromStageHandler =
        Function::fromLambda([this](const scene::events::EventPtr& e) { popUp_removedFromStageHandler(e); });
    mStageResizeHandler =
        Function::fromLambda([this](const scene::events::EventPtr& e) { stage_resizeHandler(e); });
}

DefaultPopUpManager::~DefaultPopUpManager() {
    // The pop-ups stay on display; only the listeners go. The resize listener is removed from each
    // one without asking whether it was centred.
    for (const DisplayObjectPtr& popUp : _popUps) {
        popUp->removeEventListener(Event::REMOVED_FROM_STAGE, mRemovedFromStageHandler);
        popUp->removeEventListener(Event::RESIZE, mPopUpResizeHandler);
    }
    if (auto stage = mListenedStage.lock()) stage->removeEventListener(Event::RESIZE, mStageResizeHandler);
}

scene::display::Stage& DefaultPopUpManager::requireStage() const {
    auto root = _root.lock();
    scene::display::Stage* stage = root ? root->stage() : nullptr;
    if (!stage) throw ArgumentError(ROOT_NOT_ON_STAGE_ERROR);
    return *stage;
}

// Moves the pop-ups without disposing them. A null root takes them off display but keeps them in
// the lists, so the next root shows them again.
void DefaultPopUpManager::setRoot(const std::shared_ptr<DisplayObjectContainer>& value) {
    if (_root.lock() == value) return;
    const bool oldIgnoreRemoval = _ignoreRemoval;
    // Without this flag, each removal below would run popUp_removedFromStageHandler, which erases
    // from _popUps during this loop and disposes the overlay. The former value is put back
    // afterwards, not plain false.
    _ignoreRemoval = true;
    for (const DisplayObjectPtr& popUp : _popUps) {
        popUp->removeFromParent(false);
        if (DisplayObjectPtr* overlay = _popUpToOverlay.find(popUp.get()))
            (*overlay)->removeFromParent(false);
    }
    _ignoreRemoval = oldIgnoreRemoval;
    _root = value;
    if (!value) return;
    for (const DisplayObjectPtr& popUp : _popUps) {
        // Each overlay goes in just before its pop-up, so it lies behind that one and in front of
        // the pop-ups added earlier.
        if (DisplayObjectPtr* overlay = _popUpToOverlay.find(popUp.get())) value->addChild(*overlay);
        value->addChild(popUp);
    }
}

DisplayObjectPtr DefaultPopUpManager::addPopUp(const DisplayObjectPtr& popUp, bool isModal, bool isCentered,
                                               const platform::lang::FunctionPtr& customOverlayFactory) {
    if (!popUp) throw ArgumentError("Pop-up cannot be null.");
    // Checked before anything is changed, so a missing stage leaves the manager as it was.
    scene::display::Stage& stage = requireStage();
    auto root = _root.lock();
    if (isModal) {
        const platform::lang::FunctionPtr& factory =
            customOverlayFactory ? customOverlayFactory
                                 : (_overlayFactory ? _overlayFactory : defaultOverlayFactoryFunction());
        // The custom factory comes first, then the manager's own, then the default. A result that
        // is no display object throws before the overlay or the pop-up has been added.
        const Value made = factory->call();
        auto overlay = made.asNative<DisplayObject>();
        if (!overlay)
            throw platform::lang::TypeError("Type Coercion failed: cannot convert " + made.toString() +
                                                " to scene.display.DisplayObject.",
                                            1034);
        overlay->setWidth(stage.stageWidth());
        overlay->setHeight(stage.stageHeight());
        root->addChild(overlay);
        _popUpToOverlay.set(popUp, overlay);
    }
    // Listed before it is added to the root, so code that runs during addChild already finds it
    // with isPopUp.
    _popUps.push_back(popUp);
    root->addChild(popUp);
    popUp->addEventListener(Event::REMOVED_FROM_STAGE, mRemovedFromStageHandler);
    // The first pop-up brings the stage listener and the last to leave takes it away, so it is
    // added once however many are open. The stage is remembered so that removal reaches the one
    // listened to.
    if (_popUps.size() == 1) {
        stage.addEventListener(Event::RESIZE, mStageResizeHandler);
        mListenedStage = std::static_pointer_cast<scene::display::Stage>(stage.shared_from_this());
    }
    // Done after addChild because a focus manager's root must be on a stage. A modal pop-up that
    // is no container gets an overlay but no focus manager.
    if (isModal && FocusManager::isEnabledForStage(&stage)) {
        if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(popUp))
            _popUpToFocusManager.set(popUp, FocusManager::pushFocusManager(container));
    }
    if (isCentered) {
        // Only a UI control is centred again when its own size changes; other objects are centred
        // now and when the stage resizes.
        if (dynamic_cast<IUIControl*>(popUp.get()))
            popUp->addEventListener(Event::RESIZE, mPopUpResizeHandler);
        _centeredPopUps.push_back(popUp);
        centerPopUp(popUp);
    }
    return popUp;
}

DisplayObjectPtr DefaultPopUpManager::removePopUp(const DisplayObjectPtr& popUp, bool dispose) {
    if (!isPopUp(popUp.get())) throw ArgumentError(NOT_A_POP_UP_ERROR);
    // The bookkeeping is done by the removal's "removedFromStage".
    popUp->removeFromParent(dispose);
    return popUp;
}

bool DefaultPopUpManager::isPopUp(const DisplayObject* popUp) const {
    return popUp &&
           std::any_of(_popUps.begin(), _popUps.end(), [&](const auto& p) { return p.get() == popUp; });
}

// Goes from the newest pop-up down and stops at the first overlay. With A, B and C added in that
// order and only B modal, C and B are top level but A is not, since B's overlay lies above it. The
// match is tested before the overlay, so a modal pop-up is not blocked by its own.
bool DefaultPopUpManager::isTopLevelPopUp(const DisplayObject* popUp) const {
    for (auto it = _popUps.rbegin(); it != _popUps.rend(); ++it) {
        if (it->get() == popUp) return true;
        if (_popUpToOverlay.has(it->get())) return false;
    }
    return false;
}

void DefaultPopUpManager::centerPopUp(const DisplayObjectPtr& popUp) {
    scene::display::Stage& stage = requireStage();
    // Validated first so that the width and height read below are up to date.
    if (auto* validating = dynamic_cast<IValidating*>(popUp.get())) validating->validate();
    // Rounds to whole pixels with halves going up: 250.5 becomes 251 and -50.5 becomes -50. A
    // stage 800 wide and a pop-up 300 wide give x 250; a pop-up larger than the stage gets a
    // negative position.
    popUp->setX(std::floor((stage.stageWidth() - popUp->width()) / 2 + 0.5));
    popUp->setY(std::floor((stage.stageHeight() - popUp->height()) / 2 + 0.5));
}

// Null means that the pop-up is not modal or is not listed here.
DisplayObjectPtr DefaultPopUpManager::overlayOf(const DisplayObject* popUp) const {
    const DisplayObjectPtr* overlay = _popUpToOverlay.find(popUp);
    return overlay ? *overlay : nullptr;
}

void DefaultPopUpManager::popUp_removedFromStageHandler(const scene::events::EventPtr& event) {
    // setRoot is only moving the pop-up, so its entries and listeners must stay.
    if (_ignoreRemoval) return;
    // Holds the pop-up while its entries go.
    DisplayObjectPtr popUp = std::dynamic_pointer_cast<DisplayObject>(event->currentTarget());
    if (!popUp) return;
    popUp->removeEventListener(Event::REMOVED_FROM_STAGE, mRemovedFromStageHandler);
    std::erase(_popUps, popUp);
    if (DisplayObjectPtr* found = _popUpToOverlay.find(popUp.get())) {
        // The overlay is held here and its entry dropped before the removal, so code run by that
        // removal no longer finds it. Passing true disposes the overlay, which belongs to this one
        // showing.
        DisplayObjectPtr overlay = *found;
        _popUpToOverlay.remove(popUp.get());
        overlay->removeFromParent(true);
    }
    if (auto* found = _popUpToFocusManager.find(popUp.get())) {
        // Copied before the entry goes, because found points into the map.
        std::shared_ptr<IFocusManager> manager = *found;
        _popUpToFocusManager.remove(popUp.get());
        // Focus management switched off meanwhile has disabled and dropped it already.
        if (FocusManager::isEnabledForStage(popUp->stage())) FocusManager::removeFocusManager(manager);
    }
    auto centered = std::find(_centeredPopUps.begin(), _centeredPopUps.end(), popUp);
    if (centered != _centeredPopUps.end()) {
        if (dynamic_cast<IUIControl*>(popUp.get()))
            popUp->removeEventListener(Event::RESIZE, mPopUpResizeHandler);
        _centeredPopUps.erase(centered);
    }
    // Matches the size test in addPopUp: the next first pop-up listens again, on whichever stage
    // it is shown.
    if (_popUps.empty()) {
        if (auto stage = mListenedStage.lock())
            stage->removeEventListener(Event::RESIZE, mStageResizeHandler);
        mListenedStage.reset();
    }
}

void DefaultPopUpManager::stage_resizeHandler(const scene::events::EventPtr&) {
    auto stage = mListenedStage.lock();
    if (!stage) return;
    // Overlays take the new stage size before any centring starts, so this loop is finished when
    // validation runs.
    for (const DisplayObjectPtr& popUp : _popUps) {
        if (DisplayObjectPtr* overlay = _popUpToOverlay.find(popUp.get())) {
            (*overlay)->setWidth(stage->stageWidth());
            (*overlay)->setHeight(stage->stageHeight());
        }
    }
    // A copy: centring validates, and a pop-up may leave meanwhile.
    const auto centered = _centeredPopUps;
    for (const DisplayObjectPtr& popUp : centered)
        centerPopUp(popUp);
}

void DefaultPopUpManager::popUp_resizeHandler(const scene::events::EventPtr& event) {
    auto target = event->currentTarget();
    for (const DisplayObjectPtr& popUp : _centeredPopUps)
        if (popUp == target) {
            // Returns at once, so the loop does not step on through a list that validation may
            // have changed.
            centerPopUp(popUp);
            return;
        }
}

} // namespace ui::core

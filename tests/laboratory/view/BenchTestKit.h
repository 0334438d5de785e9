/*
 * Drives the bench by hand and records what comes out of it. A scripted touch goes through the
 * touch processor to the layer, whose listener calls BodyView::thisTouch, and the notifications
 * observed here are collected in `notified`. Time moves only when a test asks: touch, frames and
 * tweens each advance it for the part they run. The body holds a seat rather than a solver, so a
 * derived fixture can exchange the solver behind it at any moment.
 */
#pragma once

// The bench on a real headless GL context as wide as the logical stage: the
// laboratory screen's bench under a layer that hears its touches, handing what
// it places a seat for the solver (a recording one by default), scripted touches, and every
// notification the bench and its panels send, by name, in order.
#include "circuit/experimentalapparatus/ApparatusTestKit.h"
#include "laboratory/view/BodyView.h"
#include "platform/lang/Function.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "shell/AppStr.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/base/BaseEquipment.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/interfaces/IPropertySet.h"
#include "shell/manager/RManager.h"
#include "shell/manager/ResourceTestKit.h"
#include "shell/mvc/INotification.h"
#include "shell/mvc/Observer.h"
#include "shell/mvc/View.h"
#include "support/ListenerSpy.h"
#include "tween/BasicTween.h"
#include "tween/TweenEngine.h"
#include "tween/core/Animation.h"

#include <memory>
#include <string>
#include <vector>

namespace labtest {

using laboratory::view::BodyView;
using laboratory::view::equipment::EquipmentShell;
using laboratory::view::equipment::EquipmentShellPtr;
using platform::lang::Value;
using scene::events::TouchPhase;

// These strings are what addEquipmentShell takes to choose the apparatus, and records carry such
// names under classType, so their spelling must be kept exactly, odd as it is.
constexpr const char* CELL = "experimentalApparatus.Electricity::Battery";
constexpr const char* DRY_CELL = "experimentalApparatus.Electricity::DryBattery";
constexpr const char* LAMP = "experimentalApparatus.Electricity::ElecLamp";
constexpr const char* HOLDER = "experimentalApparatus.Electricity::ElecLampHolder";
constexpr const char* AMMETER = "experimentalApparatus.Electricity::ElecAmpereMeter";
constexpr const char* SWITCH = "experimentalApparatus.Electricity::ElecSinglePloeSingleThrowSwitch";
constexpr const char* VOLTMETER = "experimentalApparatus.Electricity::ElecVoltmeter";
constexpr const char* WIRE = "experimentalApparatus.Electricity::ElecWire";
constexpr const char* RED_WIRE = "experimentalApparatus.Electricity::ElecWireRed";

// One notification as it was sent; `type` is empty when the notification had none.
struct Notified {
    std::string name;
    Value body;
    std::string type;
};

// Base for bench tests. The static state it touches, such as AppStr::H and the tween engine,
// outlives a fixture, so the destructor sets it back for the next test.
class LabBenchFixture : public resourcetest::ResourceFixture {
  protected:
    LabBenchFixture() : ResourceFixture(2048, 1536, resourcetest::StartUpLoad::Shared) {
        tween::TweenEngine::reset();
        seat.solver = &solver;
        driver->stage()->addChild(layer);
        // Equal to the height handed to ResourceFixture, so that code reading AppStr::H agrees
        // with the stage.
        shell::AppStr::H = 1536;
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont("SYSTEM_FONT",
                                                              Value(EmbeddedAsset::get("SystemFont_0_png")),
                                                              Value(EmbeddedAsset::get("SystemFont_fnt")));
        body = std::make_shared<BodyView>(BodyView::BenchOnly{});
        // The body is given the seat's address, and seat.solver may change later without another
        // call here.
        body->setSolver(&seat);
        layer->addChild(body);
        // The listener sits on the layer, the body's parent, so touches on anything in the bench
        // reach it by bubbling up.
        layer->addEventListener("touch", platform::lang::Function::bind(body, &BodyView::thisTouch));
        // Only the six names listed here reach `notified`; a test that waits for another
        // notification has to add its name.
        for (const char* name : {shell::AppStr::UNDO_RESTORE_COMMAND, shell::AppStr::SHOW_PROPERTYSET,
                                 shell::AppStr::SHOW_COMMON_PROPERTYSET, shell::AppStr::SEND_ANALYTICS,
                                 shell::AppStr::EQUIPMENT_PROPERTY_CHANGE, shell::AppStr::DEL_ONE_EQUIPMENT})
            shell::mvc::View::getInstance()->registerObserver(
                name, std::make_shared<shell::mvc::Observer>(
                          [this](const shell::mvc::INotificationPtr& n) {
                              notified.push_back({n->getName(), n->getBody(), n->getType().value_or("")});
                          },
                          nullptr));
    }
    ~LabBenchFixture() override {
        // The kit itself never changes the volume; this undoes what a test may have set.
        shell::AppStr::VOLUME = 1.0;
        shell::AppStr::H = 0;
        layer->removeFromParent();
        tween::TweenEngine::reset();
    }

    // The start-up atlases and the language table, as the panels need them.
    void loadStartupAssets() {
        auto& manager = shell::manager::RManager::getInstance();
        // The listener must be in place before the loop turns, or a completion in the first turn
        // would be missed and the wait would fail.
        manager.addEventListener(shell::events::PreLoadEvent::LOAD_COMPLETE, spy.listener("loadComplete"));
        ASSERT_TRUE(turnUntil([&] { return spy.count("loadComplete") > 0; }));
    }
    // Shows a panel beside a shell as the controller does: taken off before,
    // placed at the apparatus's anchor, restored to the page and texts left,
    // turned below the apparatus when it would reach into the header.
    template <typename Panel>
    void show(const std::shared_ptr<Panel>& panel, const EquipmentShellPtr& shell, bool restore = true) {
        panel->removeFromParent();
        panel->setCurrentEquipmentShell(Value(shell));
        body->addChild(panel);
        auto& state = shell->panelState();
        panel->setX(shell->x() + state.propertySetX);
        panel->setY(shell->y() + state.propertySetY);
        // Panels without a killTween method skip this block at compile time, and for them
        // `restore` has no effect.
        if constexpr (requires { panel->killTween(); }) {
            if (restore) {
                // The tween is stopped before the overlay is placed, since a running one could
                // move it away again.
                panel->killTween();
                panel->propertyOverlay->setX(state.propertyOverlayX);
                panel->textInput1->setText(state.textInput1Text);
                panel->textInput2->setText(state.textInput2Text);
            }
        }
        // The panel reaches bgH above its y. With a shell at y 300 and a bgH of 400 its top would
        // be at -100, so it is set to 300 plus the shell's height plus 400, and direction(false)
        // turns it.
        if (shell::AppStr::HEADER_VIEW_HEIGHT > shell->y() - panel->bgH()) {
            panel->setY(shell->y() + shell->height() + panel->bgH());
            panel->direction(false);
        } else {
            panel->direction(true);
        }
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Time is advanced before the frame, so that the frame already sees the new time.
            runtime.advanceTime(17);
            driver->nextFrame();
        }
    }

    // One touch event at stage (x, y), `ms` milliseconds after the last.
    void touch(std::string_view phase, double x, double y, double ms = 16) {
        // The clock counts milliseconds and the processor seconds, so the default 16 becomes
        // 0.016. The event is queued first because advanceTime is what handles the queue. The
        // fixed id 0 makes successive events belong to one finger.
        runtime.clock().advance(ms);
        driver->touchProcessor()->enqueue(0, phase, x, y);
        driver->touchProcessor()->advanceTime(ms / 1000);
    }
    void press(double x, double y, double ms = 16) { touch(TouchPhase::BEGAN, x, y, ms); }
    void move(double x, double y, double ms = 16) { touch(TouchPhase::MOVED, x, y, ms); }
    void release(double x, double y, double ms = 16) { touch(TouchPhase::ENDED, x, y, ms); }
    // Press and release come 16 ms apart at the same point, with no move between them.
    void tap(double x, double y) {
        press(x, y);
        release(x, y);
    }
    // Runs the tweens `ms` milliseconds on.
    void tweens(double ms) {
        // Updates the tweens directly after moving the clock; no frame is drawn and no touch is
        // handled meanwhile.
        runtime.clock().advance(ms);
        tween::core::Animation::_updateRoot();
        tween::BasicTween::_dumpGarbage();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Analytics are left out so that expected sequences list only what the bench does; they
        // can still be found in `notified`.
        for (const auto& n : notified)
            if (n.name != shell::AppStr::SEND_ANALYTICS) out.push_back(n.name);
        return out;
    }
    // The position is set after the shell is on the bench and without any touch, so no drag takes
    // place. The shell goes to exactly (x, y), whatever place it was given on being added.
    EquipmentShellPtr add(const char* classType, double x = 0, double y = 0) {
        EquipmentShellPtr shell = body->addEquipmentShell(classType);
        shell->setX(x);
        shell->setY(y);
        return shell;
    }
    // Gives null when the child at that index is not an EquipmentShell.
    EquipmentShellPtr shellAt(int index) const {
        return std::dynamic_pointer_cast<EquipmentShell>(body->equipmentContainer->getChildAt(index));
    }
    // Child order is also drawing order, so the last name belongs to the shell on top.
    std::vector<std::string> benchOrder() const {
        std::vector<std::string> out;
        for (int i = 0; i < body->equipmentContainer->numChildren(); ++i)
            out.push_back(shellAt(i)->component()->classInfo().shortName());
        return out;
    }

    // `solver` and `seat` are declared before `body` and so destroyed after it, which keeps the
    // seat's address valid for as long as the fixture holds the body.
    apparatustest::RecordingSolver solver;
    solvertest::SolverSeat seat;
    std::shared_ptr<scene::display::Sprite> layer = std::make_shared<scene::display::Sprite>();
    std::shared_ptr<BodyView> body;
    std::vector<Notified> notified;
    test::ListenerSpy spy;
};

} // namespace labtest

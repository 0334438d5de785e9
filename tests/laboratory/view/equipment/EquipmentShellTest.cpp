/*
 * Checks the shell that carries one piece of apparatus on the bench: which notifications a tap on
 * it sends, what its snapshots hold and what it lets go of when it leaves the stage. add places a
 * shell with its component, and the tap tests empty the list of notifications just before the
 * touch, so that what came earlier doesn't count. getData writes a shell's state into an item and
 * setData reads it back, each with its own copy of the option list. The component belongs to the
 * shell while it is on the stage; after removal both sides hold null.
 */
#include "laboratory/view/equipment/EquipmentShell.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/lang/Array.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"

namespace labtest {
namespace {

using circuit::experimentalapparatus::BASEElectricity;

class EquipmentShellTest : public LabBenchFixture {
  protected:
    // The shell must still be on the stage, since component() is null afterwards. A component of
    // another type throws std::bad_cast here.
    static BASEElectricity& apparatus(const EquipmentShellPtr& shell) {
        return dynamic_cast<BASEElectricity&>(*shell->component());
    }
    // Arrays and records written out in full, to compare lists by content.
    static std::string json(const Value& v) {
        // Strings are written without quotes, so the text serves for comparing and can't be parsed
        // back: an option reads like {label:1W,3V,data:[1,3]}, with the keys in the order
        // members() gives them.
        std::string out;
        if (v.isArray()) {
            for (const Value& item : v.asArray()->items())
                out += (out.empty() ? "" : ",") + json(item);
            return "[" + out + "]";
        }
        if (v.isObject()) {
            for (const auto& [key, member] : v.asObject()->members())
                out += (out.empty() ? "" : ",") + key + ":" + json(member);
            return "{" + out + "}";
        }
        return v.toString();
    }
};

// Both limits are inclusive: 20 units and 150 ms still count as a tap, while 20.5 units or 151 ms
// lose the panel. The undo command goes out either way, after any panel request. A dry cell asks
// for a panel of another kind.
TEST_F(EquipmentShellTest, ATapWithinTwentyUnitsAndHundredFiftyMillisecondsAsksForItsPanel) {
    struct Case {
        const char* kind;
        double dx;
        double ms;
        std::vector<std::string> expected;
    } cases[] = {
        {CELL, 20, 150, {"SHOW_PROPERTYSET", "UNDO_RESTORE_COMMAND"}},
        {CELL, 20.5, 150, {"UNDO_RESTORE_COMMAND"}},
        {CELL, 20, 151, {"UNDO_RESTORE_COMMAND"}},
        {DRY_CELL, 0, 16, {"SHOW_COMMON_PROPERTYSET", "UNDO_RESTORE_COMMAND"}},
    };
    for (const auto& c : cases) {
        body->equipmentRemoveChildren();
        EquipmentShellPtr shell = add(c.kind, 400, 400);
        const auto bounds = shell->getBounds(driver->stage().get());
        // The middle of its bounds, or above it where a label below leaves a gap there.
        const double x = bounds.x + bounds.width / 2;
        double y = bounds.y + bounds.height / 2;
        // True when the topmost object hit at (x, y) belongs to this shell. It reads y by
        // reference, so the loop below can walk up one unit at a time until it holds; if it
        // reaches the top without a hit, the assertion stops the test.
        auto onShell = [&] {
            auto* hit = driver->stage()->hitTest(platform::geom::Point(x, y), true);
            return hit && shell->contains(hit);
        };
        while (!onShell() && y > bounds.y)
            y -= 1;
        ASSERT_TRUE(onShell()) << c.kind;
        notified.clear();
        press(x, y);
        release(x + c.dx, y, c.ms);
        EXPECT_EQ(names(), c.expected) << c.kind << " " << c.dx << " " << c.ms;
        // Two names mean that a panel was asked for, and that request comes first and carries the
        // shell itself as its body.
        if (c.expected.size() == 2) {
            EXPECT_EQ(notified[0].body.asNative<EquipmentShell>(), shell);
        }
    }
}

TEST_F(EquipmentShellTest, APartNamedAsAButtonKeepsItsTap) {
    EquipmentShellPtr shell = add(CELL, 400, 400);
    auto knob = std::make_shared<scene::display::Quad>(30, 30);
    // The name decides: a touch that lands on a part named this way belongs to the part, so no
    // panel is asked for.
    knob->setName("power_button");
    shell->component()->addChild(knob);
    tap(410, 410);
    EXPECT_EQ(names(), std::vector<std::string>{"UNDO_RESTORE_COMMAND"});
}

TEST_F(EquipmentShellTest, ATapOnASwitchHandleThrowsItWithoutAPanel) {
    for (const char* kind : {"experimentalApparatus.Electricity::ElecSinglePloeSingleThrowSwitch",
                             "experimentalApparatus.Electricity::ElecSinglePloeDoubleThrowSwitch"}) {
        body->equipmentRemoveChildren();
        EquipmentShellPtr shell = add(kind, 400, 400);
        // The part to touch is nested, btn_button inside ganMc, so the handle has to be cast to a
        // container before it can be searched.
        auto handle = shell->component()->getChildByName("ganMc");
        ASSERT_NE(handle, nullptr) << kind;
        auto* container = dynamic_cast<scene::display::DisplayObjectContainer*>(handle.get());
        ASSERT_NE(container, nullptr);
        auto btn = container->getChildByName("btn_button");
        ASSERT_NE(btn, nullptr) << kind;
        // Taken in stage coordinates, so the tap lands on the handle wherever its parents place or
        // turn it.
        const auto bounds = btn->getBounds(driver->stage().get());
        notified.clear();
        tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        EXPECT_EQ(names(), std::vector<std::string>{"UNDO_RESTORE_COMMAND"}) << kind;
    }
}

TEST_F(EquipmentShellTest, SnapshotItemsHoldTheirOwnCopyOfTheOptionList) {
    EquipmentShellPtr shell = add(LAMP, 120, 80);
    apparatus(shell).objectData = Value::null();
    platform::lang::ObjectPtr item = shell->getData();
    EXPECT_EQ(item->get("x").toNumber(), 120);
    EXPECT_EQ(item->get("y").toNumber(), 80);
    EXPECT_EQ(item->get("classType").toString(), LAMP);
    // Kept as text because a reference to the list would change along with it and hide a shared
    // copy.
    const std::string before = json(item->get("numerical"));

    // An edit made later leaves the older item as it was.
    auto edited =
        platform::lang::Object::make({{"label", "1W,3V"}, {"data", platform::lang::Array::make({1, 3})}});
    shell->setNumericalItem(0, Value(edited));
    EXPECT_EQ(json(item->get("numerical")), before);
    EXPECT_EQ(shell->numerical().asArray()->get(0).get("label").toString(), "1W,3V");

    // Restoring installs a copy: editing the restored apparatus leaves the item alone.
    EquipmentShellPtr again = add(LAMP);
    again->setData(Value(item));
    EXPECT_EQ(again->x(), 120);
    EXPECT_EQ(json(again->numerical()), before);
    again->setNumericalItem(1, Value(edited));
    EXPECT_EQ(json(item->get("numerical")), before);

    // An item without a list leaves the apparatus's list; the values in use
    // are option 0's until something is assigned.
    item->remove("numerical");
    again->setData(Value(item));
    EXPECT_EQ(again->numerical().asArray()->get(1).get("label").toString(), "1W,3V");
    // Option 0 here is still the one from the snapshot: the edit to option 0 was made on the first
    // shell, and this one had option 1 changed.
    EXPECT_EQ(json(again->deassignData()), "[0.75,2.5]");
    // With an argument the call assigns the values in use; without one it reads them.
    again->deassignData(Value(platform::lang::Array::make({5, 3})));
    EXPECT_EQ(json(again->deassignData()), "[5,3]");
}

TEST_F(EquipmentShellTest, LeavingTheStageLetsGoOfTheApparatus) {
    EquipmentShellPtr shell = add(CELL);
    // This pointer keeps the apparatus alive after the shell lets go, so its side of the links can
    // be checked too.
    auto cell = shell->component();
    EXPECT_EQ(shell->child(), cell);
    EXPECT_EQ(cell->container().get(), body->equipmentContainer.get());
    EXPECT_EQ(cell->realer(), shell);
    EXPECT_EQ(shell->propertySetData()->propertySetX, apparatus(shell).proSet.x);
    shell->removeFromParent();
    EXPECT_EQ(shell->child(), nullptr);
    EXPECT_EQ(shell->component(), nullptr);
    EXPECT_EQ(cell->container(), nullptr);
    EXPECT_EQ(cell->realer(), nullptr);
    // A shell without its apparatus gives no snapshot and can't be hit, but both calls must still
    // return.
    EXPECT_EQ(shell->getData(), nullptr);
    EXPECT_EQ(shell->hitTest(platform::geom::Point(5, 5)), nullptr);
}

} // namespace
} // namespace labtest

/*
 * Exercises the small panel that offers delete for an apparatus and, for a burnt school meter,
 * repair. Each test puts an apparatus on the bench, shows the panel for it and touches the stage,
 * then reads the notifications sent and whether the panel has closed and let go of its apparatus.
 * Where a tap falls matters: on a whole apparatus the entire panel deletes, on a burnt meter only
 * the captions act.
 */
#include "laboratory/view/property/MinPropertySet.h"

#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"
#include "circuit/experimentalapparatus/electricity/InlandMeterBase.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"

namespace labtest {
namespace {

using laboratory::view::property::MinPropertySet;

class MinPropertySetTest : public LabBenchFixture {
  protected:
    // The panel is made through the class registry by its registered name, so a missing
    // registration fails every test here. Assets are loaded first, since the panel is built from
    // them.
    MinPropertySetTest() {
        loadStartupAssets();
        const auto* info = platform::lang::ClassRegistry::instance().find(
            "cn.com.zelvor.physics.view.property::MinPropertySet");
        panel = std::dynamic_pointer_cast<MinPropertySet>(info->factory()());
    }
    // Aims at the middle of the object as it stands on the stage now, so it must be laid out and
    // visible first.
    void tapOn(const scene::display::DisplayObjectPtr& object) {
        const auto b = object->getBounds(driver->stage().get());
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    std::shared_ptr<MinPropertySet> panel;
};

constexpr const char* SCHOOL_METERS[] = {"experimentalApparatus.Electricity::InlandAmpereMeter",
                                         "experimentalApparatus.Electricity::InlandVoltmeter"};

TEST_F(MinPropertySetTest, ATapAnywhereOnItDeletesEvenWithTheSoundOff) {
    EquipmentShellPtr cell = add(DRY_CELL, 800, 700);
    show(panel, cell);
    frames(2);
    shell::AppStr::VOLUME = 0;
    notified.clear();
    const auto b = panel->bg->getBounds(driver->stage().get());
    tap(b.x + 15, b.y + b.height - 15); // the background, away from the label
    ASSERT_EQ(names(), std::vector<std::string>{"DEL_ONE_EQUIPMENT"});
    EXPECT_EQ(notified[0].body.asNative<EquipmentShell>(), cell);
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_TRUE(panel->currentEquipmentShell().isNull());
}

TEST_F(MinPropertySetTest, ATouchBeginningElsewhereClosesItWithoutDeleting) {
    EquipmentShellPtr cell = add(DRY_CELL, 800, 700);
    show(panel, cell);
    frames(2);
    // The press alone closes the panel, which is why its parent is checked before the release.
    press(1900, 1400);
    EXPECT_EQ(panel->parent(), nullptr);
    release(1900, 1400);
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(panel->currentEquipmentShell().isNull()) << "off the stage it forgets the apparatus";
}

TEST_F(MinPropertySetTest, BelowAnApparatusTheBackgroundIsMirrored) {
    // At y 40 there is no room above the apparatus, so the panel opens below it.
    EquipmentShellPtr cell = add(DRY_CELL, 800, 40);
    show(panel, cell);
    // A scale of -1 flips the picture upwards about its own origin, so it is moved down by its
    // full height to cover the same area again. The caption follows the body by 20, from 50 to 70.
    EXPECT_EQ(panel->bg->scaleY(), -1);
    EXPECT_EQ(panel->bg->y(), panel->bgH());
    EXPECT_EQ(panel->delBtn->y(), 70);
    panel->direction(true);
    EXPECT_EQ(panel->bg->scaleY(), 1);
    EXPECT_EQ(panel->delBtn->y(), 50);
}

TEST_F(MinPropertySetTest, ABurntSchoolMeterIsRepairedFromItsPanel) {
    using circuit::experimentalapparatus::electricity::InlandMeterBase;
    for (const char* kind : SCHOOL_METERS) {
        SCOPED_TRACE(kind);
        EquipmentShellPtr meter = add(kind, 800, 700);
        auto& m = dynamic_cast<InlandMeterBase&>(*meter->component());
        show(panel, meter);
        frames(12);
        EXPECT_FALSE(panel->repairBtn->visible()) << "a working meter offers delete alone";

        // Burnt as a file restores it: silently, with the tap hint at once.
        auto burnt = platform::lang::Object::make();
        burnt->set("isDamage", Value(true));
        m.setData(Value(burnt));
        // Shown again because the damage was set behind the panel's back; this makes it take up
        // the meter's new state.
        show(panel, meter);
        frames(12);
        ASSERT_TRUE(panel->repairBtn->visible());
        EXPECT_LT(panel->delBtn->x() + panel->delBtn->width(), panel->repairBtn->x()) << "side by side";

        // A tap on the background beside the captions deletes nothing.
        notified.clear();
        // The same spot that deletes a whole apparatus in the first test, here expected to do
        // nothing.
        const auto b = panel->bg->getBounds(driver->stage().get());
        tap(b.x + 15, b.y + b.height - 15);
        EXPECT_TRUE(names().empty());

        tapOn(panel->repairBtn);
        EXPECT_FALSE(meter->isDamage());
        EXPECT_FALSE(m.bar1_->isBreak) << "the common terminal conducts again";
        EXPECT_FALSE(panel->repairBtn->visible());
        // Announced as the full panel's changes are, so the repair is a step of the history.
        ASSERT_EQ(names(), std::vector<std::string>{"EQUIPMENT_PROPERTY_CHANGE"});
        EXPECT_EQ(notified[0].body.asNative<EquipmentShell>(), meter);
        // Empties the bench so the next kind is placed and tapped without the first meter in the
        // way.
        body->equipmentRemoveChildren();
    }
}

} // namespace
} // namespace labtest

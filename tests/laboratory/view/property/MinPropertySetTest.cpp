#include "laboratory/view/property/MinPropertySet.h"

#include "laboratory/view/BenchTestKit.h"
#include "platform/lang/ClassRegistry.h"
#include "scene/display/Image.h"

namespace labtest {
namespace {

using laboratory::view::property::MinPropertySet;

class MinPropertySetTest : public LabBenchFixture {
  protected:
    MinPropertySetTest() {
        loadStartupAssets();
        const auto* info = platform::lang::ClassRegistry::instance().find(
            "cn.com.zelvor.physics.view.property::MinPropertySet");
        panel = std::dynamic_pointer_cast<MinPropertySet>(info->factory()());
    }
    std::shared_ptr<MinPropertySet> panel;
};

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
    press(1900, 1400);
    EXPECT_EQ(panel->parent(), nullptr);
    release(1900, 1400);
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(panel->currentEquipmentShell().isNull()) << "off the stage it forgets the apparatus";
}

TEST_F(MinPropertySetTest, BelowAnApparatusTheBackgroundIsMirrored) {
    EquipmentShellPtr cell = add(DRY_CELL, 800, 40);
    show(panel, cell);
    EXPECT_EQ(panel->bg->scaleY(), -1);
    EXPECT_EQ(panel->bg->y(), panel->bgH());
    EXPECT_EQ(panel->delBtn->y(), 70);
    panel->direction(true);
    EXPECT_EQ(panel->bg->scaleY(), 1);
    EXPECT_EQ(panel->delBtn->y(), 50);
}

} // namespace
} // namespace labtest

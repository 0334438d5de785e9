/*
 * Checks the table that ties notification names to command classes, and the facade that binds it.
 * The cases read the table directly, then compare it with what the facade answers through
 * hasCommand. The facade and the name in the last row are state shared by the whole program, so
 * the fixture resets the singletons around each case and puts the name back afterwards.
 */
#include "app/PhysicsFacade.h"

#include "StartupTestKit.h"
#include "shell/AppStr.h"
#include "shell/SingletonReset.h"

#include <gtest/gtest.h>

using app::PhysicsFacade;
using shell::AppStr;

namespace {

class FacadeTable : public testing::Test {
  protected:
    FacadeTable() { shell::SingletonReset::resetAll(); }
    ~FacadeTable() override {
        shell::SingletonReset::resetAll();
        // The second case renames this static; left renamed, it would break a later check of row
        // 12's notification.
        AppStr::EQUIPMENT_TOOL_TAB_BAR_CHANGE_COMMAND = "equipment_tool_tab_bar_change";
    }
};

} // namespace

TEST_F(FacadeTable, TheThirteenRowsAreInTheTablesOrderWithTheirQualifiedClasses) {
    const auto table = PhysicsFacade::commandTable();
    ASSERT_EQ(table.size(), 13u);
    EXPECT_EQ(table[0].notification, "START_UP");
    EXPECT_EQ(table[0].commandClass, "cn.com.zelvor.physics.command::PhysicsStartUpCommand");
    EXPECT_EQ(table[4].commandClass, "cn.com.zelvor.physics.command.url_request_command::LoginCommand");
    EXPECT_EQ(table[10].notification, "CHANGE_EDITUSER_COMMAND");
    EXPECT_EQ(table[11].notification, "experiment_create_popup_added_to_stage");
    EXPECT_EQ(table[12].notification, "equipment_tool_tab_bar_change");
    EXPECT_EQ(table[12].commandClass, "cn.com.zelvor.physics.command::EquipmentToolTabBarChangeCommand");
}

TEST_F(FacadeTable, OnlyClassesInTheRegistryAreBoundAndTheLastNameIsReadWhenTheTableIsFilled) {
    // The tab command is the laboratory's own, entered by its class list; a stand-in
    // entered here would replace it for every later test of this program.
    AppStr::EQUIPMENT_TOOL_TAB_BAR_CHANGE_COMMAND = "renamed_before_the_facade";
    auto facade = PhysicsFacade::getInstance();
    ASSERT_TRUE(facade);
    EXPECT_TRUE(facade->hasCommand("START_UP"));
    // commandTable() is read afresh here and yields the new name in its last row, so this loop has
    // to run before the second rename.
    for (const auto& row : PhysicsFacade::commandTable())
        EXPECT_EQ(facade->hasCommand(row.notification),
                  platform::lang::ClassRegistry::instance().find(row.commandClass) != nullptr)
            << row.commandClass;
    EXPECT_EQ(PhysicsFacade::getInstance(), facade);
    EXPECT_TRUE(facade->hasCommand("renamed_before_the_facade"));
    AppStr::EQUIPMENT_TOOL_TAB_BAR_CHANGE_COMMAND = "renamed_later";
    EXPECT_FALSE(facade->hasCommand("renamed_later")) << "bound once, under the name it had then";
}

TEST_F(FacadeTable, AFacadeOfAnotherClassMadeFirstLeavesNoApplicationFacade) {
    // Takes the one facade slot with the base class; the fixture's reset has emptied that slot
    // beforehand.
    shell::mvc::Facade::getInstance();
    EXPECT_EQ(PhysicsFacade::getInstance(), nullptr);
}

TEST_F(FacadeTable, TheAccountCommandsAreBoundAsRowsFiveToEleven) {
    auto facade = PhysicsFacade::getInstance();
    ASSERT_TRUE(facade);
    const auto table = PhysicsFacade::commandTable();
    // Indices count from zero: 4 to 10 are rows five to eleven, LoginCommand through
    // CHANGE_EDITUSER_COMMAND.
    for (size_t row = 4; row <= 10; ++row)
        EXPECT_TRUE(facade->hasCommand(table[row].notification)) << table[row].commandClass;
}

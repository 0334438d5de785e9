// The toolbox's mediator and the tab commands: the configured tabs, each tab
// and the hide button, a configured command class that does not exist, and the
// basic list renewed at sign-in.
#include "MediatorTestKit.h"

#include "laboratory/mediator/EquipmentToolMediator.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "platform/utils/Timing.h"
#include "ui/controls/TabBar.h"
#include "ui/controls/ToggleButton.h"
#include "ui/data/ListCollection.h"

namespace {

using namespace mediatortest;
using laboratory::mediator::EquipmentToolMediator;
using laboratory::view::equipment_tool::EquipmentToolView;

// The execute attribute names a command class that nothing defines, while the two labels still
// give the tab bar an index 1 to select.
const char* const CONFIG_WITHOUT_TAB_CLASS = R"(<conf>
    <equipment_tool execute="cn.com.zelvor.physics.command.equipment::NoSuchTabCommand">
        <labels><label>tab_basic</label><label>tab_senior</label></labels>
    </equipment_tool>
    <setting><eye_button visible="true"/></setting>
</conf>)";

// Each test calls start() itself rather than leaving it to a constructor, because one of them
// starts from a configuration of its own.
class EquipmentToolMediatorTest : public MediatorFixture {
  protected:
    EquipmentToolView& toolbox() { return *screen->equipmentToolView; }
    // This reads the control's flag, not a position, so a list can be in view by listInView()
    // while the toolbox counts as folded.
    bool folded() { return !toolbox().equipmentToolViewDragDropControl->toolScrollContainerIsShow; }
    // Which list stands in the toolbox once the slides are over.
    std::string listInView() {
        // The positions below mean something only once a slide has ended; read halfway, they could
        // name the wrong list.
        wait(1);
        // A list is in view when its x lies from 0 up to but not including WIDTH, so a list parked
        // at WIDTH or at a negative x is out. Basic is tested first and would win if both were in
        // range.
        if (toolbox().equipmentToolNavigationBasic->x() >= 0 &&
            toolbox().equipmentToolNavigationBasic->x() < EquipmentToolView::WIDTH)
            return "basic";
        if (toolbox().equipmentToolNavigationSenior->x() >= 0 &&
            toolbox().equipmentToolNavigationSenior->x() < EquipmentToolView::WIDTH)
            return "senior";
        return "none";
    }
};

TEST_F(EquipmentToolMediatorTest, RegisteredByTheBenchMediatorWithTheConfiguredTabs) {
    start();
    auto found = std::dynamic_pointer_cast<EquipmentToolMediator>(
        facade->retrieveMediator(EquipmentToolMediator::NAME));
    // The cast gives null for an absent mediator or one of another type, so the test stops here
    // before found is dereferenced.
    ASSERT_TRUE(found);
    EXPECT_EQ(found, mediator->equipmentToolMediator);
    EXPECT_EQ(found->view(), screen->equipmentToolView);
    auto tabs = toolbox().tabBar->dataProvider();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->length(), 2);
    // The label is compared with the locale's text for the configured key, so no wording is fixed
    // here.
    EXPECT_EQ(tabs->getItemAt(0).get("label").toString(),
              shell::Locale::getInstance().getProperty("tab_basic"));
    EXPECT_EQ(tabs->getItemAt(1).get("label").toString(),
              shell::Locale::getInstance().getProperty("tab_senior"));
}

TEST_F(EquipmentToolMediatorTest, TabsSwitchTheListsOrFoldTheToolboxAndTheHideButtonFoldsIt) {
    start();
    // A third tab, as a configuration may give one: it folds the toolbox.
    auto tabs = std::make_shared<ui::data::ListCollection>(Value(platform::lang::Array::make(
        {Value(Object::make({{"label", Value("a")}})), Value(Object::make({{"label", Value("b")}})),
         Value(Object::make({{"label", Value("c")}}))})));
    toolbox().tabBar->setDataProvider(tabs);
    frames();
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string list;
        bool folded;
    };
    // The index is captured by copy because the inner function runs later, in the loop, after this
    // call has returned.
    auto tab = [this](int index) { return [this, index] { toolbox().tabBar->setSelectedIndex(index); }; };
    auto hide = [this](bool selected) {
        return [this, selected] { toolbox().hideButton->setIsSelected(selected); };
    };
    // The steps run on one toolbox, each from the state the last one left, so their order matters.
    // Tab 2 keeps the list it finds: basic after tab 0, senior after tab 1. The tabs go 1, 0, 2,
    // 1, 2, so each choice differs from the one before.
    const std::vector<Step> steps = {
        {"tab 1", tab(1), "senior", false},
        {"tab 0", tab(0), "basic", false},
        {"tab 2", tab(2), "basic", true},
        {"tab 1 again", tab(1), "senior", false},
        {"tab 2 again", tab(2), "senior", true},
        {"hide button", hide(true), "senior", false},
        {"hide button again", hide(false), "senior", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Taken before the step acts, so that a tab step can be shown to leave it alone; the hide
        // steps change it themselves.
        const bool hideSelected = toolbox().hideButton->isSelected();
        s.act();
        // This comes before the folded() check because listInView() waits for the slides and
        // folded() does not.
        EXPECT_EQ(listInView(), s.list);
        EXPECT_EQ(folded(), s.folded);
        // The tabs never touch the hide button's own state.
        if (std::string(s.name).starts_with("tab")) {
            EXPECT_EQ(toolbox().hideButton->isSelected(), hideSelected);
        }
    }
}

TEST_F(EquipmentToolMediatorTest, ATabCommandClassThatDoesNotExistReachesTheUncaughtErrorPath) {
    start(configFrom(CONFIG_WITHOUT_TAB_CLASS));
    std::vector<std::string> uncaught;
    runtime.uncaughtErrorEvents()->addEventListener(
        platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
        platform::lang::Function::fromLambda([&](const std::shared_ptr<platform::events::Event>& e) {
            // The downcast holds because the listener is registered for this one event type.
            auto& event = static_cast<platform::events::UncaughtErrorEvent&>(*e);
            uncaught.push_back(event.error().toString());
            event.preventDefault();
        }));
    // A tap's change arrives from the loop, which catches what escapes it.
    platform::utils::setTimeout(
        [this] {
            // Both calls stay inside the timer callback, so an error raised by either escapes into
            // the loop and not into the test body.
            toolbox().tabBar->setSelectedIndex(1);
            toolbox().tabBar->validate();
        },
        1);
    // The callback, set for a delay of 1, runs during this advance.
    runtime.advanceTime(5);
    ASSERT_EQ(uncaught.size(), 1u);
    EXPECT_NE(uncaught[0].find("NoSuchTabCommand"), std::string::npos) << uncaught[0];
    EXPECT_EQ(listInView(), "basic");
    EXPECT_FALSE(folded());

    // The name is looked up again at every change: once configured, the next change works.
    facade->registerProxy(std::make_shared<model::proxy::ConfigProxy>());
    // Tab 1 was the last one chosen, so tab 0 goes first to make choosing 1 a change again.
    for (int index : {0, 1}) {
        toolbox().tabBar->setSelectedIndex(index);
        toolbox().tabBar->validate();
    }
    EXPECT_EQ(listInView(), "senior");
    // The count still stands at the one earlier error, so neither later change raised another.
    EXPECT_EQ(uncaught.size(), 1u);
}

TEST_F(EquipmentToolMediatorTest, SignInAndRegistrationRenewTheBasicListAndSignOutDoesNot) {
    start();
    auto& basic = *toolbox().equipmentToolNavigationBasic;
    auto& senior = *toolbox().equipmentToolNavigationSenior;
    struct Case {
        const char* notification;
        bool renewed;
    };
    for (const Case& c : {Case{AppStr::LOGIN_SUCCESSFULLY, true}, Case{AppStr::REGISTER_SUCCESSFULLY, true},
                          Case{AppStr::LOGIN_OUT, false}}) {
        SCOPED_TRACE(c.notification);
        // Renewal is detected by identity: a renewed list holds a different layout object. The
        // values are read afresh for each case, so sign-out is compared with what registration
        // left.
        const auto basicLayout = basic.tiledRowsLayout;
        const auto seniorLayout = senior.tiledRowsLayout;
        const size_t icons = basic.equipmentIconVector.size();
        facade->sendNotification(c.notification);
        EXPECT_EQ(basic.tiledRowsLayout != basicLayout, c.renewed);
        EXPECT_EQ(senior.tiledRowsLayout, seniorLayout);
        // An equal count shows that renewal replaces the icons; adding a second set to the first
        // would raise it.
        EXPECT_EQ(basic.equipmentIconVector.size(), icons);
    }
}

} // namespace

// Experiments end to end on the real application, started twice on one storage
// folder: a cell, a knife switch and a lamp wired on the bench, the switch closed
// and the experiment saved through the tool bar and the save popup; after a
// restart the list shows the saved picture, a tap on it puts the lit circuit
// back, and an undo goes back one step. Every input is an SDL event in SDL's
// queue: apparatus are dragged out of the toolbox, the title is typed.
#include "account/mediator/PopupViewMediator.h"
#include "app/support/AppSession.h"
#include "circuit/experimentalapparatus/electricity/DryBattery.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/mediator/BodyMediator.h"
#include "laboratory/view/BodyView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/equipment/EquipmentShell.h"
#include "laboratory/view/equipment_tool/EquipmentIcon.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationBasic.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "model/data/ExperimentData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/lang/Object.h"
#include "platform/runtime/Window.h"
#include "platform/utils/ByteArray.h"
#include "popups/view/ExperimentView.h"
#include "popups/view/MyExperimentCreatePopup.h"
#include "popups/view/MyExperimentPopup.h"
#include "scene/display/Image.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BaseEquipment.h"
#include "shell/base/BasePanelScreen.h"
#include "ui/controls/TextInput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using circuit::experimentalapparatus::electricity::DryBattery;
using circuit::experimentalapparatus::electricity::ElecLamp;
using circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::geom::Point;
using platform::lang::Object;
using platform::lang::Value;

namespace {

// One run of the application on a storage folder that outlives it.
class ExperimentRun : public apptest::AppSession {
  public:
    explicit ExperimentRun(const std::string& folder) {
        platform::filesystem::File::setApplicationStorageDirectory(folder);
    }

    std::shared_ptr<laboratory::view::BodyView> bench() const {
        auto m = mediator<laboratory::mediator::BodyMediator>("BodyMediator");
        return m ? m->view() : nullptr;
    }
    std::shared_ptr<account::mediator::PopupViewMediator> popups() const {
        return mediator<account::mediator::PopupViewMediator>("PopupViewMediator");
    }
    // The apparatus dragged out of the toolbox's basic list by the mouse onto (x, y).
    template <typename T> std::shared_ptr<T> dragOut(const std::string& kind, double x, double y) {
        const std::string name = "experimentalApparatus.Electricity::" + kind;
        frames(60); // the list settles after the last drag
        for (const auto& tile : bench()->equipmentToolView->equipmentToolNavigationBasic->equipmentIconVector)
            if (tile->definitionName() == name) {
                const int before = shells();
                drag(centreOf(*tile->icon), {x, y}, 8);
                frames(2);
                if (shells() == before) return nullptr;
                auto& container = *bench()->equipmentContainer;
                auto shell = std::dynamic_pointer_cast<laboratory::view::equipment::EquipmentShell>(
                    container.getChildAt(container.numChildren() - 1));
                return shell ? std::dynamic_pointer_cast<T>(shell->component()) : nullptr;
            }
        return nullptr;
    }
    static Point centreOf(const scene::display::DisplayObject& object) {
        const auto bounds = object.getBounds(nullptr);
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    static Point originOf(const scene::display::DisplayObject& object) {
        return object.parent()->localToGlobal(Point(object.x(), object.y()));
    }
    // Quits by the application's own way out.
    void quit() {
        platform::desktop::NativeApplication::nativeApplication()->exit(0);
        frames(1);
    }
    int shells() const { return bench()->equipmentContainer->numChildren(); }
    // The first apparatus of kind T on the bench, or null.
    template <typename T> std::shared_ptr<T> find() const {
        auto& container = *bench()->equipmentContainer;
        for (int i = 0; i < container.numChildren(); ++i)
            if (auto shell = std::dynamic_pointer_cast<laboratory::view::equipment::EquipmentShell>(
                    container.getChildAt(i)))
                if (auto found = std::dynamic_pointer_cast<T>(shell->component())) return found;
        return nullptr;
    }
};

// Channels of two colours within `slack` of each other.
bool near(uint32_t a, uint32_t b, int slack = 40) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > slack) return false;
    return true;
}

} // namespace

TEST(ExperimentsEndToEnd, SavedRestartedListedOpenedLitAndUndone) {
    test::TempFolder folder;
    std::shared_ptr<platform::display::BitmapData> saved;
    {
        ExperimentRun run(folder.path());
        ASSERT_TRUE(run.startToLaboratory());
        ASSERT_TRUE(run.bench());
        run.frames(120); // the splash fades away
        auto cell = run.dragOut<DryBattery>("DryBattery", 300, 700);
        auto knife =
            run.dragOut<ElecSinglePloeSingleThrowSwitch>("ElecSinglePloeSingleThrowSwitch", 650, 620);
        auto lamp = run.dragOut<ElecLamp>("ElecLamp", 1100, 600);
        std::vector<std::shared_ptr<ElecWire>> wires;
        // The wires are further down the list: it is scrolled up by a drag first.
        run.drag({1800, 1300}, {1800, 300}, 10);
        for (int i = 0; i < 3; ++i)
            wires.push_back(run.dragOut<ElecWire>("ElecWire", 400 + 300 * i, 1100));
        ASSERT_TRUE(cell) << run.shells();
        ASSERT_TRUE(knife) << run.shells();
        ASSERT_TRUE(lamp) << run.shells();
        ASSERT_TRUE(wires[2]);
        const std::pair<std::shared_ptr<scene::display::DisplayObject>,
                        std::shared_ptr<scene::display::DisplayObject>>
            joins[] = {{wires[0]->h1_mc, cell->bposter0},     {wires[0]->h2_mc, knife->bposter0},
                       {wires[1]->h1_mc, knife->bposter1},    {wires[1]->h2_mc, lamp->lightPoster0},
                       {wires[2]->h1_mc, lamp->lightPoster1}, {wires[2]->h2_mc, cell->bposter1}};
        for (const auto& [end, post] : joins)
            run.drag(ExperimentRun::originOf(*end), ExperimentRun::originOf(*post), 2);
        run.frames(30);
        ASSERT_EQ(lamp->lamp->currentFrame(), 0) << "the switch stands open";
        run.tap(knife->ganMc->localToGlobal(Point(207, 15)));
        run.frames(30);
        ASSERT_FALSE(knife->isBreak);
        ASSERT_GT(lamp->lamp->currentFrame(), 0) << "the lamp is lit";

        // Save: the tool bar's button opens the popup with its picture; the popup's saves.
        run.tap(ExperimentRun::centreOf(*run.bench()->settingToolView->notesButton));
        run.frames(3);
        auto save = run.popups()->myExperimentCreate();
        ASSERT_TRUE(save && save->stage());
        // The title typed: a tap into the input, then the text as SDL delivers typing.
        run.tap(ExperimentRun::centreOf(*save->titleInputText));
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        typed.text.windowID = SDL_GetWindowID(run.runtime->window()->sdlWindow());
        std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "Cell, switch and lamp");
        ASSERT_EQ(SDL_PushEvent(&typed), 1);
        run.frames(2);
        ASSERT_EQ(save->titleInputText->text(), "Cell, switch and lam") << "a title keeps 20 characters";
        run.shot("experiment-save-popup-app.png");
        run.tap(ExperimentRun::centreOf(*save->leftButton()));
        run.frames(2);
        EXPECT_EQ(save->stage(), nullptr) << "the save closes the popup";
        auto records = std::make_shared<model::proxy::PhysicsDataProxy>()->getExperimentDataVector(0);
        ASSERT_EQ(records.size(), 1u);
        ASSERT_TRUE(records[0]);
        EXPECT_EQ(records[0]->title(), "Cell, switch and lam");
        saved = popups::view::ExperimentView::pictureOf(*records[0]);
        ASSERT_TRUE(saved);
        run.quit();
        EXPECT_TRUE(run.runtime->exiting());
    }
    {
        ExperimentRun run(folder.path());
        ASSERT_TRUE(run.startToLaboratory());
        EXPECT_EQ(run.shells(), 0) << "a new run starts with an empty bench";
        run.frames(120); // the splash fades away
        run.tap(ExperimentRun::centreOf(*run.bench()->settingToolView->localExperimentFileButton));
        run.frames(3);
        auto list = run.popups()->myEquipment();
        ASSERT_TRUE(list && list->stage());
        auto row =
            std::dynamic_pointer_cast<popups::view::ExperimentView>(list->bodyScrollContainer->getChildAt(0));
        ASSERT_TRUE(row && row->image());
        // The row shows the saved picture: points of a grid over it, read back from the window.
        const auto bounds = row->image()->getBounds(nullptr);
        auto shot = run.shot("experiment-list-app.png");
        ASSERT_TRUE(shot);
        int alike = 0, points = 0;
        for (double fx : {0.2, 0.4, 0.6, 0.8})
            for (double fy : {0.25, 0.5, 0.75}) {
                const Point at = run.pixel({bounds.x + fx * bounds.width, bounds.y + fy * bounds.height});
                const uint32_t shown = shot->getPixel32(int(at.x), int(at.y));
                const uint32_t stored =
                    saved->getPixel32(int(fx * saved->width()), int(fy * saved->height()));
                alike += near(shown, stored) ? 1 : 0;
                ++points;
            }
        EXPECT_GE(alike, points - 2) << alike << " of " << points << " points as saved";
        run.tap(ExperimentRun::centreOf(*row->image()));
        run.frames(30);
        EXPECT_EQ(list->stage(), nullptr) << "opening closes the list";
        ASSERT_EQ(run.shells(), 6);
        auto lamp = run.find<ElecLamp>();
        auto knife = run.find<ElecSinglePloeSingleThrowSwitch>();
        ASSERT_TRUE(lamp && knife);
        EXPECT_FALSE(knife->isBreak);
        EXPECT_GT(lamp->lamp->currentFrame(), 0) << "the circuit stands with the lamp lit";

        // Undo: the bench as before the last step, the switch open and the lamp dark.
        run.tap(ExperimentRun::centreOf(*run.bench()->settingToolView->undoButton));
        run.frames(30);
        EXPECT_EQ(run.shells(), 6);
        lamp = run.find<ElecLamp>();
        knife = run.find<ElecSinglePloeSingleThrowSwitch>();
        ASSERT_TRUE(lamp && knife);
        EXPECT_TRUE(knife->isBreak);
        EXPECT_EQ(lamp->lamp->currentFrame(), 0);

        // A second experiment, and the list shows both.
        const auto& tools = *run.bench()->settingToolView;
        run.tap(ExperimentRun::centreOf(*tools.newButton));
        ASSERT_TRUE(tools.newAlertButton && tools.newAlertButton->stage()) << "new asks first";
        run.tap(ExperimentRun::centreOf(*tools.newAlertButton));
        EXPECT_EQ(run.shells(), 0);
        run.tap(ExperimentRun::centreOf(*run.bench()->settingToolView->notesButton));
        run.frames(3);
        run.tap(ExperimentRun::centreOf(*run.popups()->myExperimentCreate()->leftButton()));
        run.frames(2);
        run.tap(ExperimentRun::centreOf(*run.bench()->settingToolView->localExperimentFileButton));
        run.frames(3);
        EXPECT_EQ(run.popups()->myEquipment()->bodyScrollContainer->numChildren(), 2);
        run.shot("experiment-list-two-app.png");
        run.quit();
        EXPECT_TRUE(run.runtime->exiting());
    }
}

#pragma once

// The laboratory screen whole at a window's size, with what a finger can
// reach on it: the parts drawn over the bench as they stand, and checks that
// a post or a wire's end lies where a finger meets it.
#include "../mediator/MediatorTestKit.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/CircuitDiagramView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Array.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/events/ResizeEvent.h"
#include "ui/controls/Button.h"
#include "ui/controls/ToggleButton.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace benchreach {

using namespace mediatortest;
using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::geom::Point;
using platform::geom::Rectangle;

inline const std::string LAMP = "experimentalApparatus.Electricity::ElecLamp";
inline const std::string SWITCH = "experimentalApparatus.Electricity::ElecSinglePloeSingleThrowSwitch";
inline const std::string VOLTMETER = "experimentalApparatus.Electricity::ElecVoltmeter";
inline const std::string WIRE = "experimentalApparatus.Electricity::ElecWire";

class BenchReachFixture : public MediatorFixture {
  protected:
    BenchReachFixture() {
        start();
        window(1024, 600);
    }

    // The window at a new size, as the entry object passes it on: the stage
    // 2048 wide and as high as the window is, scaled.
    void window(int width, int height) {
        AppStr::H = height * AppStr::W / width;
        driver->stage()->setStageHeight(AppStr::H);
        driver->stage()->dispatchEvent(
            std::make_shared<scene::events::ResizeEvent>(scene::events::Event::RESIZE, width, height));
        wait(0.5);
    }

    Rectangle onStage(const scene::display::DisplayObject& o) const {
        return o.getBounds(driver->stage().get());
    }
    static Point middle(const Rectangle& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    // What the finger cannot reach through: the parts of the screen over the
    // bench as they stand now, each button of the tool bar on its own.
    std::vector<Rectangle> covers() const {
        std::vector<Rectangle> out;
        const auto& bar = *screen->settingToolView;
        for (const auto& button :
             {bar.undoButton, bar.restoreButton, bar.newButton, bar.notesButton, bar.deleteButton,
              bar.localExperimentFileButton, bar.shareButton, bar.eyeButon})
            if (button->visible()) out.push_back(onStage(*button));
        auto& toolbox = *screen->equipmentToolView;
        out.push_back(toolbox.equipmentToolViewDragDropControl->toolScrollContainerIsShow
                          ? onStage(toolbox)
                          : onStage(*toolbox.hideButton));
        const auto& board = *screen->circuitDiagramView;
        if (board.y() > 0) out.push_back(onStage(*board.currentCircuitDiagramBg));
        return out;
    }

    // `part` (a post, a wire's end) lies wholly on the visible bench, below
    // the header and clear of every cover, and a finger on its middle meets
    // the bench (its own apparatus, or one the student laid over it).
    void expectReached(const scene::display::DisplayObject& part, const std::string& what) {
        const Rectangle r = onStage(part);
        EXPECT_GE(r.x, -1e-6) << what;
        EXPECT_LE(r.right(), AppStr::W + 1e-6) << what;
        EXPECT_GE(r.y, AppStr::HEADER_VIEW_HEIGHT - 1e-6) << what;
        EXPECT_LE(r.bottom(), AppStr::H + 1e-6) << what;
        for (const Rectangle& cover : covers()) {
            const Rectangle over = r.intersection(cover);
            EXPECT_TRUE(over.width < 1e-6 || over.height < 1e-6) << what << " under " << cover.toString();
        }
        auto* hit = driver->stage()->hitTest(middle(r), true);
        EXPECT_TRUE(hit && bench().contains(hit)) << what << " out of the finger's reach";
    }
    // Every end of a wire bound to nothing; of an apparatus, every post, and
    // the whole of it, its labels too, in the window below the header.
    void expectInReach(const EquipmentShellPtr& shell, const std::string& what) {
        ASSERT_TRUE(shell && shell->parent()) << what;
        if (auto* wire = dynamic_cast<ElecWire*>(shell->component().get())) {
            for (const auto& end : {wire->h1_mc, wire->h2_mc})
                if (end->bindinger.lock()->friendPostersArr.empty()) expectReached(*end, what + " end");
            return;
        }
        Rectangle screenBox(0, AppStr::HEADER_VIEW_HEIGHT, AppStr::W, AppStr::H - AppStr::HEADER_VIEW_HEIGHT);
        screenBox.inflate(1e-6, 1e-6); // placing by sums of edges leaves rounding
        const Rectangle whole = onStage(*shell);
        EXPECT_TRUE(screenBox.containsRect(whole)) << what << " at " << whole.toString();
        auto& apparatus = dynamic_cast<BASEElectricity&>(*shell->component());
        ASSERT_FALSE(apparatus.bPsArr.empty()) << what;
        for (const auto& terminal : apparatus.bPsArr)
            // A junction inside the apparatus (a rheostat's spares) is drawn nowhere.
            if (terminal->binPoster()->stage())
                expectReached(*terminal->binPoster(), what + " post " + terminal->name.value_or(""));
    }

    // A drag by the finger from the apparatus's middle until that lies at (x, y).
    void drag(const EquipmentShellPtr& shell, double x, double y) {
        const Point from = middle(onStage(*shell));
        press(from.x, from.y);
        move((from.x + x) / 2, (from.y + y) / 2);
        move(x, y);
        release(x, y);
    }
    uint32_t steps() const { return data->undoArray->length(); }
    // An empty bench and history, as a new experiment starts.
    void fresh() {
        facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION);
        ASSERT_EQ(steps(), 0u);
    }
    // The history's length and its last step: a step recorded at its limit
    // of length still shows as a new last one.
    std::pair<uint32_t, const void*> history() const {
        const Value last = lastSnapshot();
        return {steps(), last.isArray() ? last.asArray().get() : nullptr};
    }

    // The places the trials dropped apparatus at, for the centre of an
    // apparatus at 1024 x 600 (the stage 1200 high).
    struct Place {
        const char* name;
        double x, y;
    };
    std::vector<Place> places() const {
        const auto board = middle(onStage(*screen->circuitDiagramView->currentCircuitDiagramBg));
        const double H = AppStr::H;
        return {{"just left of the toolbox", 1560, 600},
                {"low, on the tool bar", 1024, H - 70},
                {"at the left edge", 5, 700},
                {"at the bottom left corner", 10, H - 5},
                {"between the tool bar and the toolbox", 1550, H - 20},
                {"under the header", 900, 100},
                {"on the blackboard", board.x, board.y}};
    }
};

} // namespace benchreach

// Runs the whole laboratory headless and writes a picture of each of its
// screens: the laboratory with every apparatus on the bench and wires bound to
// a lamp and a cell, then cleared and brought back by undo, the meters wired
// and read, the household energy meter turning on the supply's alternating
// output, the toolbox on both tabs and at the end of each list, the property
// panels (the lamp's on its editor page and burnt too, a burnt school meter's,
// panels of apparatus at the screen's edges and digits typed in an editor), the
// supply's read-out on both rows,
// the tool bar's pop-ups (the display toggles on and off), the blackboard,
// every popup, alert and prompt (with texts that wrap, and the failure face);
// in both languages and at both window sizes, so a person can look at them all.
//
//   lab-gallery --out FOLDER [--lang zh_CN|en_US] [--size WIDTHxHEIGHT]
//
// Without --lang and --size it runs itself once for each language and size
// (the language is chosen once per process). The pictures are named
// <size>-<language>-<screen>.png.
#include "account/mediator/PopupViewMediator.h"
#include "account/view/LoginPopup.h"
#include "account/view/PersonalCenterPopup.h"
#include "account/view/SettingPopup.h"
#include "app/AppClasses.h"
#include "app/PhysicsFacade.h"
#include "app/PhysicsMain.h"
#include "app/SceneRoot.h"
#include "app/StartupHooks.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/electricity/UniversalMetre.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/BodyView.h"
#include "laboratory/view/CircuitDiagramView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/component/EyeAlertView.h"
#include "laboratory/view/component/ZVLabelToggleSwitch.h"
#include "laboratory/view/equipment/EquipmentShell.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationBasic.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationSenior.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "laboratory/view/property/PropertySet.h"
#include "platform/Runtime.h"
#include "platform/display/Screen.h"
#include "platform/display/Stage.h"
#include "platform/filesystem/File.h"
#include "platform/geom/Point.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/system/Settings.h"
#include "platform/text/TextField.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/view/MyExperimentCreatePopup.h"
#include "popups/view/MyExperimentPopup.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "scene/events/TouchProcessor.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/base/BaseEquipment.h"
#include "shell/mvc/IMediator.h"
#include "ui/controls/TabBar.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/ToggleButton.h"
#include "ui/controls/text/TextFieldTextEditor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using EquipmentShellPtr = laboratory::view::equipment::EquipmentShellPtr;

constexpr const char* PREFIX = "experimentalApparatus.Electricity::";

struct Arguments {
    std::string out;
    std::string lang;
    int width = 0, height = 0;
};

int usage() {
    std::fprintf(stderr, "usage: lab-gallery --out FOLDER [--lang zh_CN|en_US] [--size WIDTHxHEIGHT]\n");
    return 2;
}

bool parse(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (argument == "--out") {
            arguments.out = value;
        } else if (argument == "--lang") {
            if (value != "zh_CN" && value != "en_US") return false;
            arguments.lang = value;
        } else if (argument == "--size") {
            if (std::sscanf(value.c_str(), "%dx%d", &arguments.width, &arguments.height) != 2 ||
                arguments.width < 320 || arguments.height < 240)
                return false;
        } else {
            return false;
        }
    }
    return !arguments.out.empty();
}

// Runs this program again for one language and size; its exit status.
int runChild(const char* self, const std::string& out, const char* lang, const char* size) {
    std::vector<std::string> words = {self, "--out", out, "--lang", lang, "--size", size};
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return 1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// One run of the laboratory in one language and size.
class Gallery {
  public:
    Gallery(const Arguments& arguments) : mArguments(arguments) {
        mPrefix = std::to_string(arguments.width) + "x" + std::to_string(arguments.height) + "-" +
                  arguments.lang + "-";
    }

    int run() {
        platform::Runtime::Options options;
        options.window = true;
        options.manualClock = true;
        options.vsync = false;
        options.width = mArguments.width;
        options.height = mArguments.height;
        // The application sizes its window to the screen when it starts.
        platform::display::Screen::setMadeUpSize(mArguments.width, mArguments.height);
        platform::Runtime runtime(options);
        mRuntime = &runtime;
        app::PhysicsFacade::getInstance();
        runtime.stage()->setColor(0x2E3A46);
        mEntry = std::make_shared<app::PhysicsMain>(runtime.stage());
        runtime.stage()->addChild(mEntry);
        if (!framesUntil([this] { return bench() != nullptr; })) {
            std::fprintf(stderr, "lab-gallery: the laboratory did not start\n");
            return 1;
        }
        // The splash and its loading bar fade out after the bench shows.
        frames(240);
        shots();
        mEntry.reset();
        runtime.stage()->removeChildren();
        return mFailures == 0 ? 0 : 1;
    }

  private:
    void shots() {
        auto body = bench();
        auto popups = mediator<account::mediator::PopupViewMediator>("PopupViewMediator");
        shoot("laboratory");

        auto toolbox = body->equipmentToolView;
        toolbox->tabBar->setSelectedIndex(1);
        wait(0.6);
        shoot("toolbox-second-tab");
        toolbox->tabBar->setSelectedIndex(0);
        wait(0.6);
        toolboxAtFullScroll(*toolbox);

        // Every apparatus, in two sets (the bench cannot hold them all at once),
        // the blackboard folded away to make room.
        app::PhysicsFacade::getInstance()->sendNotification(shell::AppStr::LOGO_BUTTON_TRIGGERED,
                                                            platform::lang::Value(false));
        place(*body, {"ElecAmpereMeter", "ElecVoltmeter", "InlandAmpereMeter", "InlandVoltmeter",
                      "UniversalMetre", "ElecEnergyEURO", "ElecEnergyUSA", "InlandElecEnergy", "Capacitance",
                      "ElecTwo", "ElecAnd", "ElecOr"});
        shoot("bench-apparatus-1");
        body->equipmentRemoveChildren();
        frames(3);
        // The widest (supply, rheostat) stand in inner columns, overhanging small neighbours.
        place(*body, {"DryBattery", "ElecPowerStudent", "ElecLamp", "ElecResistance", "Battery",
                      "ElecSlideRheostat", "BatteryHolder", "ElecLampHolder", "ElecLampAndHolder",
                      "ElecSinglePloeSingleThrowSwitch", "ElecSinglePloeDoubleThrowSwitch"});
        bindWires(*body);
        shoot("bench-apparatus-2-wired");
        refusedWireEnd(*body);
        app::PhysicsFacade::getInstance()->sendNotification(shell::AppStr::LOGO_BUTTON_TRIGGERED,
                                                            platform::lang::Value(true));
        wait(0.6);

        // The panels of a lamp and of a wire.
        if (mLamp) {
            send(shell::AppStr::SHOW_PROPERTYSET, mLamp);
            wait(0.4);
            shoot("property-panel-lamp");
            tapAt(60, shell::AppStr::H - 400);
        }
        if (mResistor) {
            send(shell::AppStr::SHOW_PROPERTYSET, mResistor);
            wait(0.4);
            shoot("property-panel-resistor");
            tapAt(60, shell::AppStr::H - 400);
        }
        if (mWire) {
            send(shell::AppStr::SHOW_COMMON_PROPERTYSET, mWire);
            wait(0.4);
            shoot("small-panel-wire");
            tapAt(60, shell::AppStr::H - 400);
        }
        readingShots(*body);
        // Last of the bench's pictures: an undo builds new shells, which the
        // panels above do not know.
        clearAndUndo(*body);

        meterShots(*body);
        edgeShots(*body);
        householdShots(*body);

        // The tool bar's pop-ups and the blackboard.
        auto bar = body->settingToolView;
        tapOn(*bar->eyeButon);
        shoot("display-toggles");
        tapAt(60, shell::AppStr::H - 400);
        tapOn(*bar->newButton);
        shoot("new-experiment-confirmation");
        tapAt(60, shell::AppStr::H - 400);
        // The share menu has no button on the desktop.
        tapOn(*body->circuitDiagramView->currentCircuitDiagramBg);
        wait(0.8);
        shoot("blackboard-open");
        tapOn(*body->circuitDiagramView->currentCircuitDiagramBg);
        wait(0.8);

        // Popups.
        popup(
            "settings", [&] { popups->showSetting(); }, [&] { return closePopup(popups->setting()); });
        popup(
            "save-experiment", [&] { popups->showMyExperimentCreate(); },
            [&] { return closePopup(popups->myExperimentCreate()); });
        popup(
            "my-experiments", [&] { popups->showMyEquipment(); },
            [&] { return closePopup(popups->myEquipment()); });
        popup(
            "login", [&] { popups->showLoginRegister(); }, [&] { return closePopup(popups->loginPopup()); });
        popup(
            "personal-centre", [&] { popups->showPersonalCenter(); },
            [&] { return closePopup(popups->personalCenter()); });

        // Alerts and prompts.
        using popups::command::AlertViewCommand;
        popup(
            "alert",
            [] {
                const auto& locale = shell::Locale::getInstance();
                AlertViewCommand::show(nullptr, locale.getProperty("login_failed"),
                                       locale.getProperty("connect_error"));
            },
            [] { return AlertViewCommand::hide(), true; });
        popup(
            "alert-login-succeeded",
            [] { AlertViewCommand::show(AlertViewCommand::loginSucceedAlertView()); },
            [] { return AlertViewCommand::hide(), true; });
        popup(
            "alert-register-succeeded",
            [] { AlertViewCommand::show(AlertViewCommand::registerSucceedAlertView()); },
            [] { return AlertViewCommand::hide(), true; });
        popup(
            "alert-sign-out",
            // As the settings' sign-out entry shows it: the question is the body.
            [] {
                AlertViewCommand::show(AlertViewCommand::quitAndSwitchUserAlertView(), "",
                                       shell::Locale::getInstance().getProperty("log_out"));
            },
            [] { return AlertViewCommand::hide(), true; });
        popup(
            "prompt",
            [] { AlertViewCommand::popUpPrompts(shell::Locale::getInstance().getProperty("net_error"), 0); },
            [] { return AlertViewCommand::hide(), true; });
    }

    // What a student reads over the bench: alerts and prompts whose texts wrap,
    // the lamp's panel on its editor page and burnt, the display toggles on and
    // off; each over the wired bench, where wires would show through a box that
    // lets them.
    void readingShots(laboratory::view::BodyView& body) {
        using popups::command::AlertViewCommand;
        const auto text = [](const char* key) { return shell::Locale::getInstance().getProperty(key); };
        popup(
            "alert-wrapped-body",
            [&] { AlertViewCommand::show(nullptr, text("login_failed"), text("android_not_link_net_tip")); },
            [] { return AlertViewCommand::hide(), true; });
        popup(
            "prompt-failure-face",
            [&] {
                AlertViewCommand::popUpPrompts(text("your_password_is_wrong"), 0,
                                               popups::view::alert::AlertIconAssets::failureFace());
            },
            [] { return AlertViewCommand::hide(), true; });

        if (mLamp) {
            send(shell::AppStr::SHOW_PROPERTYSET, mLamp);
            wait(0.4);
            if (auto panel = lampPanel(body)) {
                tapOn(*panel->editBtn);
                wait(0.8);
                shoot("property-panel-lamp-editor");
                tapOn(*panel->cancelBtn);
                wait(0.8);
            }
            tapAt(60, shell::AppStr::H - 400);
            // Burnt, the panel offers Delete, Repair and Edit side by side.
            auto* lamp =
                dynamic_cast<circuit::experimentalapparatus::BASEElectricity*>(mLamp->component().get());
            if (lamp) {
                lamp->broken(platform::lang::Value(true));
                wait(1.5);
                send(shell::AppStr::SHOW_PROPERTYSET, mLamp);
                wait(0.4);
                shoot("property-panel-lamp-burnt");
                tapAt(60, shell::AppStr::H - 400);
                lamp->repairE();
                wait(0.4);
            }
        }

        // Low on the bench, the panel stands above its apparatus: its page dots
        // hang below the value.
        if (mLampAndHolder) {
            send(shell::AppStr::SHOW_PROPERTYSET, mLampAndHolder);
            wait(0.4);
            shoot("property-panel-above");
            tapAt(60, shell::AppStr::H - 400);
        }

        auto bar = body.settingToolView;
        tapOn(*bar->eyeButon);
        if (auto view = bar->eyeAlertView) {
            for (int i = 0; i < view->numChildren(); ++i)
                if (auto row = std::dynamic_pointer_cast<laboratory::view::component::ZVLabelToggleSwitch>(
                        view->getChildAt(i)))
                    tapOn(*row->toggleSwitch);
            wait(0.6);
            shoot("display-toggles-off");
            for (int i = 0; i < view->numChildren(); ++i)
                if (auto row = std::dynamic_pointer_cast<laboratory::view::component::ZVLabelToggleSwitch>(
                        view->getChildAt(i)))
                    tapOn(*row->toggleSwitch);
            wait(0.6);
        }
        tapAt(60, shell::AppStr::H - 400);
    }

    std::shared_ptr<laboratory::view::property::PropertySet> lampPanel(laboratory::view::BodyView& body) {
        for (int i = body.numChildren() - 1; i >= 0; --i)
            if (auto panel =
                    std::dynamic_pointer_cast<laboratory::view::property::PropertySet>(body.getChildAt(i)))
                return panel;
        return nullptr;
    }

    // Each tab's list scrolled to its end: its last row and the names on it
    // stand whole above the window's bottom edge.
    void toolboxAtFullScroll(laboratory::view::equipment_tool::EquipmentToolView& toolbox) {
        const auto atEnd = [this](laboratory::view::equipment_tool::EquipmentToolNavigationAbstract& list,
                                  const std::string& name) {
            list.setVerticalScrollPosition(list.maxVerticalScrollPosition());
            wait(0.2);
            shoot(name);
            list.setVerticalScrollPosition(0);
        };
        atEnd(*toolbox.equipmentToolNavigationBasic, "toolbox-first-tab-end");
        toolbox.tabBar->setSelectedIndex(1);
        wait(0.6);
        atEnd(*toolbox.equipmentToolNavigationSenior, "toolbox-second-tab-end");
        toolbox.tabBar->setSelectedIndex(0);
        wait(0.6);
    }

    // The tool bar's clear and then its undo, tapped as a student taps them:
    // the empty bench, then what the undo brings back.
    void clearAndUndo(laboratory::view::BodyView& body) {
        auto bar = body.settingToolView;
        tapOn(*bar->deleteButton);
        wait(0.4);
        shoot("bench-after-clear");
        tapOn(*bar->undoButton);
        wait(0.4);
        shoot("bench-after-clear-undo");
    }

    template <typename Open, typename Close> void popup(const std::string& name, Open open, Close close) {
        try {
            open();
            wait(0.6);
            shoot(name);
            close();
            wait(0.6);
        } catch (const platform::lang::Error& e) {
            std::fprintf(stderr, "lab-gallery: %s: %s\n", name.c_str(), e.message().c_str());
            ++mFailures;
        }
    }
    template <typename Popup> static bool closePopup(const std::shared_ptr<Popup>& popup) {
        if (popup) popup->removeFromDisplayList();
        return true;
    }

    // The kinds in a grid of cells over the bench, each centred in its cell,
    // three rows under the header and clear of the toolbox and the tool bar.
    void place(laboratory::view::BodyView& body, std::initializer_list<const char*> kinds) {
        constexpr double cellWidth = 380, cellHeight = 330, left = 40, top = 130;
        int index = 0;
        for (const char* kind : kinds) {
            EquipmentShellPtr shell = body.addEquipmentShell(std::string(PREFIX) + kind);
            if (!shell) continue;
            frames(2);
            const auto bounds = shell->getBounds(shell.get());
            const double cellX = left + (index % 4) * cellWidth, cellY = top + (index / 4) * cellHeight;
            shell->setX(cellX + (cellWidth - bounds.width) / 2 - bounds.x);
            shell->setY(cellY + (cellHeight - bounds.height) / 2 - bounds.y);
            ++index;
            const std::string name = kind;
            if (name == "ElecLamp") mLamp = shell;
            if (name == "DryBattery") mCell = shell;
            if (name == "ElecResistance") mResistor = shell;
            if (name == "Battery") mBattery = shell;
            if (name == "BatteryHolder") mHolder = shell;
            if (name == "ElecPowerStudent") mSupply = shell;
            if (name == "ElecLampAndHolder") mLampAndHolder = shell;
        }
        frames(10);
    }

    // The meters as a student wires them: the multimeter in series on amperes,
    // across a cell on volts and across a lone resistor on ohms, both school
    // meters wired as marked; then a lead off the ohmmeter and long readings;
    // then a burnt school voltmeter with its panel.
    void meterShots(laboratory::view::BodyView& body) {
        clearBench(body, false);
        auto cellA = standAt(body, "DryBattery", 0, 0), resistorA = standAt(body, "ElecResistance", 1, 0);
        auto amps = standAt(body, "UniversalMetre", 2, 0);
        auto cellB = standAt(body, "DryBattery", 0, 1), volts = standAt(body, "UniversalMetre", 1, 1);
        auto resistorB = standAt(body, "ElecResistance", 2, 1), ohms = standAt(body, "UniversalMetre", 3, 1);
        auto cellC = standAt(body, "DryBattery", 0, 2), resistorC = standAt(body, "ElecResistance", 1, 2);
        auto ammeter = standAt(body, "InlandAmpereMeter", 2, 2),
             voltmeter = standAt(body, "InlandVoltmeter", 3, 2);
        frames(10);
        // Current in at the red socket and at "3"; red and "3" on the + side.
        wire(body, cellA, "bposter0", resistorA, "bposter0", "ElecWireRed");
        wire(body, resistorA, "bposter1", amps, "bposter1", "ElecWireRed");
        wire(body, amps, "bposter0", cellA, "bposter1", "ElecWire");
        wire(body, volts, "bposter1", cellB, "bposter0", "ElecWireRed");
        wire(body, volts, "bposter0", cellB, "bposter1", "ElecWire");
        auto lead = wire(body, ohms, "bposter1", resistorB, "bposter1", "ElecWireRed");
        wire(body, ohms, "bposter0", resistorB, "bposter0", "ElecWire");
        wire(body, cellC, "bposter0", resistorC, "bposter0", "ElecWireRed");
        wire(body, resistorC, "bposter1", ammeter, "bposter2", "ElecWireRed");
        wire(body, ammeter, "bposter0", cellC, "bposter1", "ElecWire");
        wire(body, voltmeter, "bposter1", cellC, "bposter0", "ElecWireRed");
        wire(body, voltmeter, "bposter0", cellC, "bposter1", "ElecWire");
        turnKnob(amps, 180); // 200 mA
        turnKnob(volts, 36); // 20 V
        turnKnob(ohms, 324); // 200 ohm
        settleWires();
        shoot("meters-wired-as-marked");

        std::erase(mWires, dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire*>(
                               lead ? lead->component().get() : nullptr));
        send(shell::AppStr::DEL_ONE_EQUIPMENT, lead);
        turnKnob(amps, 126); // 200 uA: a reading too long for the window
        turnKnob(volts, 0);  // 200 mV
        wait(0.6);
        shoot("meters-lead-off-and-long-readings");

        // Burnt as a saved experiment brings it back.
        auto burnt = standAt(body, "InlandVoltmeter", 3, 0);
        auto record = platform::lang::Object::make();
        record->set("isDamage", platform::lang::Value(true));
        if (burnt) burnt->component()->setData(platform::lang::Value(record));
        wait(0.6);
        send(shell::AppStr::SHOW_COMMON_PROPERTYSET, burnt);
        wait(0.6);
        shoot("meters-burnt-school-meter-panel");
        tapAt(60, shell::AppStr::H - 400);
        clearBench(body, true);
    }

    // The household lesson on the supply's alternating output at 216 V: the
    // domestic energy meter in the main line and three 15 W, 220 V lamps in
    // parallel, each behind its own switch; the meter turning with one lamp
    // lit and with all three, the mark inside its window.
    void householdShots(laboratory::view::BodyView& body) {
        clearBench(body, false);
        auto supply = standAt(body, "ElecPowerStudent", 0, 0);
        auto meter = standAt(body, "InlandElecEnergy", 2, 0);
        EquipmentShellPtr switches[3], lamps[3];
        for (int i = 0; i < 3; ++i) {
            switches[i] = standAt(body, "ElecSinglePloeSingleThrowSwitch", i + 1, 1);
            lamps[i] = standAt(body, "ElecLamp", i + 1, 2);
            if (auto* lamp = dynamic_cast<circuit::experimentalapparatus::BASEElectricity*>(
                    lamps[i] ? lamps[i]->component().get() : nullptr))
                lamp->deassignData(platform::lang::Value(
                    platform::lang::Array::make({platform::lang::Value(15), platform::lang::Value(220)})));
        }
        frames(10);
        wire(body, supply, "bposter0", meter, "bposter0", "ElecWireRed");
        for (int i = 0; i < 3; ++i) {
            wire(body, meter, "bposter1", switches[i], "bposter0", "ElecWireRed");
            wire(body, switches[i], "bposter1", lamps[i], "lightPoster0", "ElecWireRed");
            // A supply's post holds one wire: the lamps' returns join before it.
            if (i < 2) wire(body, lamps[i], "lightPoster1", lamps[i + 1], "lightPoster1", "ElecWireBlue");
        }
        wire(body, lamps[2], "lightPoster1", supply, "bposter1", "ElecWireBlue");
        auto* power = dynamic_cast<circuit::experimentalapparatus::electricity::ElecPowerStudent*>(
            supply ? supply->component().get() : nullptr);
        if (!power) return;
        // The knob turned to 216 V, then the power switched on.
        power->now_ro = power->rangle_arr[0] * 216 / 240;
        power->ros->setRotation(power->lowLimit + power->now_ro);
        tapOn(*power->powobM);
        settleWires();
        tapSwitch(switches[0]);
        wait(3);
        shoot("household-meter-one-lamp");
        tapSwitch(switches[1]);
        wait(1);
        tapSwitch(switches[2]);
        wait(3);
        shoot("household-meter-three-lamps");
        clearBench(body, true);
    }

    // An empty bench, with the blackboard folded away for room or back in its place.
    void clearBench(laboratory::view::BodyView& body, bool blackboard) {
        const auto fold = [](bool shown) {
            app::PhysicsFacade::getInstance()->sendNotification(shell::AppStr::LOGO_BUTTON_TRIGGERED,
                                                                platform::lang::Value(shown));
        };
        if (!blackboard) fold(false);
        body.equipmentRemoveChildren();
        mWires.clear();
        frames(3);
        if (!blackboard) return;
        fold(true);
        wait(0.6);
    }

    // Panels of apparatus at the screen's edges, wholly on the screen with
    // their pointer at the apparatus: a battery at the left edge (first page,
    // then digits typed in its editor), a cell in the top left corner (the
    // small panel, below it), a voltmeter at the right edge with the toolbox
    // out of the way; then the supply's read-out on both rows, the knob at
    // its widest values.
    void edgeShots(laboratory::view::BodyView& body) {
        app::PhysicsFacade::getInstance()->sendNotification(shell::AppStr::LOGO_BUTTON_TRIGGERED,
                                                            platform::lang::Value(false));
        wait(0.6);
        const double H = shell::AppStr::H, W = shell::AppStr::WW;
        auto battery = atEdge(body, "Battery", -1, 0);
        send(shell::AppStr::SHOW_PROPERTYSET, battery);
        wait(0.4);
        shoot("panel-at-left-edge");
        if (auto panel = lampPanel(body)) {
            tapOn(*panel->editBtn);
            wait(0.8);
            tapOn(*panel->textInput1);
            panel->textInput1->setText("");
            frames(2);
            if (auto* editor = dynamic_cast<ui::controls::text::TextFieldTextEditor*>(
                    panel->textInput1->textEditor().get()))
                editor->textField()->typeText("12.5");
            wait(0.2);
            shoot("panel-at-left-edge-editor-typing");
            tapOn(*panel->cancelBtn);
            wait(0.8);
        }
        tapAt(W / 2, H - 400);
        atEdge(body, "DryBattery", -1, -1);
        send(shell::AppStr::SHOW_COMMON_PROPERTYSET, lastShell(body));
        wait(0.4);
        shoot("small-panel-at-top-left-corner");
        tapAt(W / 2, H - 400);

        auto toolbox = body.equipmentToolView;
        tapOn(*toolbox->hideButton);
        wait(0.8);
        auto voltmeter = atEdge(body, "ElecVoltmeter", 1, 0);
        send(shell::AppStr::SHOW_PROPERTYSET, voltmeter);
        wait(0.4);
        shoot("panel-at-right-edge-toolbox-hidden");
        tapAt(W / 2, H - 400);
        atEdge(body, "ElecVoltmeter", 1, 1);
        send(shell::AppStr::SHOW_PROPERTYSET, lastShell(body));
        wait(0.4);
        shoot("panel-at-bottom-right-corner");
        tapAt(W / 2, H - 400);
        tapOn(*toolbox->hideButton);
        wait(0.8);
        body.equipmentRemoveChildren();
        frames(3);

        // The supply: alternating on its lower row at 216 V, direct on its
        // upper row (wired there) at 20 V.
        auto ac = standAt(body, "ElecPowerStudent", 0, 1);
        auto dc = standAt(body, "ElecPowerStudent", 2, 1);
        auto load = standAt(body, "ElecResistance", 2, 2);
        frames(4);
        if (dc && load) wire(body, dc, "bposter2", load, "bposter0", "ElecWireRed");
        frames(4);
        for (const auto& [shell, volts] : {std::pair{ac, 216.0}, std::pair{dc, 20.0}}) {
            auto* supply = dynamic_cast<circuit::experimentalapparatus::electricity::ElecPowerStudent*>(
                shell ? shell->component().get() : nullptr);
            if (!supply) continue;
            const double full = supply->power_mode != 0 ? 240 : 20;
            supply->now_ro = supply->maxValue * volts / full;
            supply->ros->setRotation(supply->lowLimit + supply->now_ro);
            tapOn(*supply->powobM);
        }
        wait(0.4);
        shoot("supply-read-out-both-rows");
        clearBench(body, true);
    }

    // A new apparatus of `kind` against the screen's edges: -1 the left or
    // top edge (under the header bar), 1 the right or bottom one, 0 midway.
    EquipmentShellPtr atEdge(laboratory::view::BodyView& body, const char* kind, int across, int down) {
        EquipmentShellPtr shell = body.addEquipmentShell(std::string(PREFIX) + kind);
        if (!shell) return shell;
        frames(2);
        const auto b = shell->getBounds(shell->parent());
        const double W = shell::AppStr::WW, H = shell::AppStr::H, top = shell::AppStr::HEADER_VIEW_HEIGHT;
        const double x = across < 0 ? 0 : across > 0 ? W - b.width : (W - b.width) / 2;
        const double y = down < 0 ? top : down > 0 ? H - b.height : (top + H - b.height) / 2;
        shell->setX(shell->x() + x - b.x);
        shell->setY(shell->y() + y - b.y);
        frames(2);
        return shell;
    }
    static EquipmentShellPtr lastShell(laboratory::view::BodyView& body) {
        auto& bench = *body.equipmentContainer;
        return bench.numChildren() ? std::dynamic_pointer_cast<laboratory::view::equipment::EquipmentShell>(
                                         bench.getChildAt(bench.numChildren() - 1))
                                   : nullptr;
    }

    // A tap on a knife switch's handle.
    void tapSwitch(const EquipmentShellPtr& shell) {
        auto* knife =
            dynamic_cast<circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch*>(
                shell ? shell->component().get() : nullptr);
        if (knife) tapOn(*knife->btn);
    }

    // One apparatus centred in a cell of the grid that `place` uses.
    EquipmentShellPtr standAt(laboratory::view::BodyView& body, const char* kind, int column, int row) {
        constexpr double cellWidth = 380, cellHeight = 330, left = 40, top = 130;
        EquipmentShellPtr shell = body.addEquipmentShell(std::string(PREFIX) + kind);
        if (!shell) return shell;
        frames(2);
        const auto bounds = shell->getBounds(shell.get());
        shell->setX(left + column * cellWidth + (cellWidth - bounds.width) / 2 - bounds.x);
        shell->setY(top + row * cellHeight + (cellHeight - bounds.height) / 2 - bounds.y);
        return shell;
    }

    static void turnKnob(const EquipmentShellPtr& shell, double degrees) {
        auto* meter = dynamic_cast<circuit::experimentalapparatus::electricity::UniversalMetre*>(
            shell ? shell->component().get() : nullptr);
        if (!meter) return;
        meter->angle = degrees;
        meter->change_type();
    }

    // Wires dropped straight on their posts swing as after a drag until they hang.
    void settleWires() {
        for (int i = 0; i < 240; ++i) {
            for (auto* w : mWires)
                w->followLinkObj();
            frames(1);
        }
    }

    // Wires whose ends lie on the rated apparatus's posts, as a student binds them.
    void bindWires(laboratory::view::BodyView& body) {
        if (mLamp && mCell) mWire = wire(body, mCell, "bposter0", mLamp, "lightPoster0", "ElecWire");
        if (mLamp && mResistor) wire(body, mLamp, "lightPoster1", mResistor, "bposter0", "ElecWireRed");
        if (mCell && mBattery) wire(body, mCell, "bposter1", mBattery, "bposter1", "ElecWireBlue");
        if (mLamp && mHolder) wire(body, mLamp, "lightPoster0", mHolder, "bposter0", "ElecWire");
        // Dropped straight on their posts, the wires swing as after a drag until
        // they hang between them.
        for (int i = 0; i < 240; ++i) {
            for (auto* w : mWires)
                w->followLinkObj();
            frames(1);
        }
    }

    // A second wire end dragged onto a supply post that already holds one: held
    // over the post, then let go, when it springs back to where it was taken.
    void refusedWireEnd(laboratory::view::BodyView& body) {
        if (!mSupply || !mLamp) return;
        wire(body, mSupply, "bposter1", mLamp, "lightPoster1", "ElecWireBlue");
        EquipmentShellPtr shell = body.addEquipmentShell(std::string(PREFIX) + "ElecWireRed");
        auto* w = shell ? dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire*>(
                              shell->component().get())
                        : nullptr;
        auto* supply =
            dynamic_cast<circuit::experimentalapparatus::BASEElectricity*>(mSupply->component().get());
        auto post = supply ? supply->posterMember("bposter1").sprite : nullptr;
        if (!w || !post) return;
        const auto stage = mEntry->scene()->stage();
        const auto s = mSupply->getBounds(shell->parent());
        shell->setX(s.x + s.width / 2);
        shell->setY(s.y + s.height + 60);
        frames(2);
        const auto from = w->h2_mc->getBounds(stage.get());
        const auto to = post->getBounds(stage.get());
        auto touches = mEntry->scene()->touchProcessor();
        touches->enqueue(0, "began", from.x + from.width / 2, from.y + from.height / 2);
        frames(2);
        touches->enqueue(0, "moved", to.x + to.width / 2, to.y + to.height / 2);
        wait(0.4);
        shoot("wire-end-refused-held");
        touches->enqueue(0, "ended", to.x + to.width / 2, to.y + to.height / 2);
        wait(0.6);
        shoot("wire-end-refused-let-go");
        for (int i = 0; i < 60; ++i) {
            w->followLinkObj();
            frames(1);
        }
    }

    EquipmentShellPtr wire(laboratory::view::BodyView& body, const EquipmentShellPtr& from,
                           const char* fromPost, const EquipmentShellPtr& to, const char* toPost,
                           const char* kind) {
        EquipmentShellPtr shell = body.addEquipmentShell(std::string(PREFIX) + kind);
        auto* w = shell ? dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire*>(
                              shell->component().get())
                        : nullptr;
        if (!w) return shell;
        // The wire's own place (where its panel opens) between the two apparatus.
        const auto a = from->getBounds(shell->parent()), b = to->getBounds(shell->parent());
        shell->setX((a.x + a.width / 2 + b.x + b.width / 2) / 2);
        shell->setY((a.y + a.height / 2 + b.y + b.height / 2) / 2);
        bind(*w, *w->h1_mc, from, fromPost);
        bind(*w, *w->h2_mc, to, toPost);
        mWires.push_back(w);
        return shell;
    }

    void bind(circuit::experimentalapparatus::electricity::ElecWire& w,
              circuit::experimentalapparatus::utils::DynamicMovieClip& end, const EquipmentShellPtr& target,
              const char* post) {
        auto* electricity =
            dynamic_cast<circuit::experimentalapparatus::BASEElectricity*>(target->component().get());
        auto sprite = electricity ? electricity->posterMember(post).sprite : nullptr;
        if (!sprite) {
            std::fprintf(stderr, "lab-gallery: no post %s\n", post);
            return;
        }
        const auto stage = mEntry->scene()->stage();
        const auto b = sprite->getBounds(stage.get());
        const auto local = w.globalToLocal(platform::geom::Point(b.x + b.width / 2, b.y + b.height / 2));
        end.setX(local.x);
        end.setY(local.y);
        if (auto binder = end.bindinger.lock()) end.isNearToBinding = binder->nearToBinding();
    }

    std::shared_ptr<laboratory::view::BodyView> bench() {
        auto m = app::PhysicsFacade::getInstance()->retrieveMediator("BodyMediator");
        return m ? m->getViewComponent().asNative<laboratory::view::BodyView>() : nullptr;
    }
    template <typename M> std::shared_ptr<M> mediator(const char* name) {
        return std::dynamic_pointer_cast<M>(app::PhysicsFacade::getInstance()->retrieveMediator(name));
    }
    static void send(const char* name, const EquipmentShellPtr& shell) {
        app::PhysicsFacade::getInstance()->sendNotification(name, platform::lang::Value(shell));
    }

    // A tap of one finger at a point of the logical stage.
    void tapAt(double x, double y) {
        auto touches = mEntry->scene()->touchProcessor();
        touches->enqueue(0, "began", x, y);
        frames(2);
        touches->enqueue(0, "ended", x, y);
        wait(0.4);
    }
    void tapOn(const scene::display::DisplayObject& object) {
        const auto b = object.getBounds(mEntry->scene()->stage().get());
        tapAt(b.x + b.width / 2, b.y + b.height / 2);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            mRuntime->advanceToNextFrame();
    }
    void wait(double seconds) { frames(static_cast<int>(seconds * 60) + 2); }
    template <typename Done> bool framesUntil(Done done) {
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            mRuntime->advanceToNextFrame();
        }
        return false;
    }

    void shoot(const std::string& name) {
        frames(3);
        const std::string path = (std::filesystem::path(mArguments.out) / (mPrefix + name + ".png")).string();
        bool written = false;
        mRuntime->requestScreenshot(path, [&written](bool ok) { written = ok; });
        frames(1);
        if (!written) {
            std::fprintf(stderr, "lab-gallery: could not write %s\n", path.c_str());
            ++mFailures;
        }
    }

    Arguments mArguments;
    std::string mPrefix;
    platform::Runtime* mRuntime = nullptr;
    std::shared_ptr<app::PhysicsMain> mEntry;
    EquipmentShellPtr mLamp, mCell, mResistor, mBattery, mHolder, mWire, mSupply, mLampAndHolder;
    std::vector<circuit::experimentalapparatus::electricity::ElecWire*> mWires;
    int mFailures = 0;
};

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parse(argc, argv, arguments)) return usage();
    std::error_code error;
    std::filesystem::create_directories(arguments.out, error);
    if (error) {
        std::fprintf(stderr, "lab-gallery: cannot make %s\n", arguments.out.c_str());
        return 1;
    }
    if (arguments.lang.empty() || arguments.width == 0) {
        int status = 0;
        for (const char* lang : {"zh_CN", "en_US"})
            for (const char* size : {"1024x768", "1280x800"})
                if (runChild(argv[0], arguments.out, lang, size) != 0) status = 1;
        return status;
    }

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::system::Settings settings;
    settings.lang = arguments.lang;
    settings.headless = true;
    // A storage folder of its own: no experiment or account of the user's shows.
    settings.storage = (std::filesystem::path(arguments.out) / ("storage-" + arguments.lang)).string();
    platform::system::Settings::setCurrent(settings);
    using platform::filesystem::File;
    File::setApplicationDirectory(File::defaultApplicationDirectory());
    File::setApplicationStorageDirectory(std::filesystem::absolute(settings.storage).string());
    shell::Locale::TYPE = arguments.lang;
    app::registerAppClasses();
    app::installStartupHooks();
    try {
        return Gallery(arguments).run();
    } catch (const platform::lang::Error& e) {
        std::fprintf(stderr, "lab-gallery: %s\n", e.message().c_str());
        return 1;
    }
}

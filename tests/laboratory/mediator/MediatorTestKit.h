#pragma once

// The laboratory screen whole with its mediator, by notification: the real
// screen on the start-up atlases, the data, configuration and share proxies,
// the history command and the tab command bound as the facade binds them.
#include "../LabScreenKit.h"

#include "circuit/experimentalapparatus/ApparatusTestKit.h"
#include "laboratory/command/EquipmentToolTabBarChangeCommand.h"
#include "laboratory/command/UndoRestoreCommand.h"
#include "laboratory/mediator/BodyMediator.h"
#include "laboratory/view/BodyView.h"
#include "laboratory/view/equipment/EquipmentShell.h"
#include "model/proxy/ConfigProxy.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "model/proxy/ThridPartyProxy.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Object.h"
#include "shell/Locale.h"
#include "shell/base/BaseEquipment.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>

namespace mediatortest {

using laboratory::view::equipment::EquipmentShell;
using laboratory::view::equipment::EquipmentShellPtr;
using platform::lang::Object;
using platform::lang::Value;
using shell::AppStr;

class MediatorFixture : public labscreentest::LabScreenFixture {
  protected:
    MediatorFixture() {
        addApparatusFont();
        facade = shell::mvc::Facade::getInstance();
        data = std::make_shared<model::proxy::PhysicsDataProxy>();
        facade->registerProxy(data);
        facade->registerProxy(std::make_shared<model::proxy::ThridPartyProxy>());
        facade->registerCommand(AppStr::UNDO_RESTORE_COMMAND,
                                laboratory::command::UndoRestoreCommand::staticClassInfo());
        facade->registerCommand(AppStr::EQUIPMENT_TOOL_TAB_BAR_CHANGE_COMMAND,
                                laboratory::command::EquipmentToolTabBarChangeCommand::staticClassInfo());
    }
    ~MediatorFixture() override {
        if (screen) {
            screen->removeFromParent();
            screen->equipmentRemoveChildren();
        }
    }

    // The screen made, its mediator registered, then the screen put on the stage,
    // with the bundle's configuration or `config`.
    void start(std::shared_ptr<model::proxy::ConfigProxy> config = nullptr) {
        facade->registerProxy(config ? config : std::make_shared<model::proxy::ConfigProxy>());
        screen = std::make_shared<laboratory::view::BodyView>();
        // As start-up does when it makes the screen.
        screen->setSolver(&solver);
        mediator = std::make_shared<laboratory::mediator::BodyMediator>(Value(screen));
        facade->registerMediator(mediator);
        under->addChild(screen);
        frames();
    }

    // The configuration read from `xml` in place of the bundle's file.
    static std::shared_ptr<model::proxy::ConfigProxy> configFrom(const std::string& xml) {
        // The language table is read from the bundle before the folder changes.
        shell::Locale::getInstance().getProperty("tab_basic");
        test::TempFolder folder;
        test::TempFolder::write(folder.path() + "/conf/conf-elec.xml", xml);
        platform::filesystem::File::setApplicationDirectory(folder.path());
        std::shared_ptr<model::proxy::ConfigProxy> config;
        try {
            config = std::make_shared<model::proxy::ConfigProxy>();
        } catch (...) {
            // A catch, not a scope guard: setting the folder copies a string.
            platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
            throw;
        }
        platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
        return config;
    }

    // An apparatus from the toolbox, dropped with its centre at (x, y).
    EquipmentShellPtr add(const std::string& kind, double x = 800, double y = 700) {
        const int before = bench().numChildren();
        facade->sendNotification(
            AppStr::ADD_EQUIPMENT_TO_EQUIPMENT_SHELL,
            Value(Object::make(
                {{"definitionName", Value(kind)},
                 {"footholdGlobalPoint", Value(Object::make({{"x", Value(x)}, {"y", Value(y)}}))},
                 {"dragDistance", Value(30)}})));
        if (bench().numChildren() == before) return nullptr;
        return std::dynamic_pointer_cast<EquipmentShell>(bench().getChildAt(bench().numChildren() - 1));
    }
    shell::base::BaseEquipment& bench() { return *screen->equipmentContainer; }
    int shells() { return bench().numChildren(); }
    // The classes of a snapshot's records, in order.
    static std::string kindsOf(const Value& snapshot) {
        if (!snapshot.isArray()) return "-";
        std::string out;
        for (uint32_t i = 0; i < snapshot.asArray()->length(); ++i) {
            const std::string kind = snapshot.asArray()->get(i).get("classType").toString();
            out += (out.empty() ? "" : " ") + kind.substr(kind.find("::") + 2);
        }
        return out;
    }
    Value lastSnapshot() const {
        return data->undoArray->length() ? data->undoArray->get(data->undoArray->length() - 1) : Value();
    }

    apparatustest::RecordingSolver solver;
    std::shared_ptr<shell::mvc::IFacade> facade;
    std::shared_ptr<model::proxy::PhysicsDataProxy> data;
    std::shared_ptr<laboratory::view::BodyView> screen;
    std::shared_ptr<laboratory::mediator::BodyMediator> mediator;
};

inline const std::string CELL = "experimentalApparatus.Electricity::Battery";
inline const std::string DRY_CELL = "experimentalApparatus.Electricity::DryBattery";
inline const std::string METER = "experimentalApparatus.Electricity::InlandVoltmeter";
inline const std::string METER_PANEL = "cn.com.zelvor.physics.view.property::MinPropertySet";

} // namespace mediatortest

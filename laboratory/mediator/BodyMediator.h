#pragma once

#include "platform/lang/Array.h"
#include "platform/lang/Value.h"
#include "shell/mvc/Mediator.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace model::proxy {
class PhysicsDataProxy;
}
namespace scene::display {
class DisplayObject;
}
namespace shell::interfaces {
class IPropertySet;
}

namespace laboratory::view {
class BodyView;
namespace equipment {
class EquipmentShell;
}
} // namespace laboratory::view

namespace laboratory::mediator {

class EquipmentToolMediator;
class SettingToolMediator;

// The go-between of the laboratory screen: turns the notifications of the
// toolbox, the panels, the tool bar and the header into changes of the bench,
// asks the undo history for a snapshot after an apparatus is added or changed
// and before one is deleted, and puts the bench back to the snapshot the
// history announces.
//
// A snapshot request re-enters this mediator: the history answers with
// "REDO_UNDO_DATE_UPDATE" before the request returns.
class BodyMediator : public shell::mvc::Mediator {
  public:
    static constexpr const char* NAME = "BodyMediator";
    static constexpr const char* DEFAULT_PROPERTY_SET = "DEFAULT_PROPERTY_SET";
    static constexpr const char* ELEC_PROPERTY_SET = "ELEC_PROPERTY_SET";

    explicit BodyMediator(platform::lang::Value viewComponent = platform::lang::Value::null());
    ~BodyMediator() override;

    static platform::lang::ClassInfo& staticClassInfo();

    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The view component as the laboratory screen; null when it is none.
    std::shared_ptr<view::BodyView> view() const;

    void onRegister() override;
    std::vector<std::string> listNotificationInterests() override;
    void handleNotification(const shell::mvc::INotificationPtr& notification) override;

    // The bench snapshot: one record per shell, backmost first; null without a screen.
    platform::lang::ArrayPtr getEquipmentShellDataArray();

    // Keeps `pset` under `className` unless a panel is kept there; without
    // `pset` the panel is made by class name (an unknown name throws the
    // lookup's error).
    void addCustomPropertySet(const std::string& className,
                              std::shared_ptr<shell::interfaces::IPropertySet> pset = nullptr);
    // The panel kept under `className` (DEFAULT_PROPERTY_SET when empty); null when none.
    std::shared_ptr<shell::interfaces::IPropertySet> getCustomPropertySet(const std::string& className = "");

    void show_propertyset(const std::shared_ptr<view::equipment::EquipmentShell>& shell);
    void show_propertyset1(const std::shared_ptr<view::equipment::EquipmentShell>& shell1);
    void clearAndNewProjectHandler(const std::string& type);
    void updateUndoButtonAndRestoreButtonEnabled();
    void equipmentVolume();

    std::shared_ptr<SettingToolMediator> settingToolMediator;
    std::shared_ptr<EquipmentToolMediator> equipmentToolMediator;
    // Belongs to the accounts layer above; kept by name only.
    shell::mvc::IMediatorPtr headerMediator;
    std::shared_ptr<model::proxy::PhysicsDataProxy> physicsDataProxy;
    std::unordered_map<std::string, std::shared_ptr<shell::interfaces::IPropertySet>> setDict;
    // The bench kept while the screen is off the stage; null until it first leaves.
    platform::lang::ArrayPtr equipmentShellDataArray;

  private:
    void addToStageHandler(const platform::lang::Value& event);
    void removeStageHandler(const platform::lang::Value& event);
    // Asks the history to record the bench as it is now.
    void takeSnapshot();
    // Empties the bench as one step of the history: the bench before it
    // (kept only where the history does not show it already), then the empty bench.
    void clearAsStep();
    // Both panels' steps; `full` for the panel of apparatus with a value list.
    void showPanel(const std::shared_ptr<view::equipment::EquipmentShell>& shell, bool full);
    // The key of the apparatus's own panel, else DEFAULT_PROPERTY_SET.
    static std::string customPanelKey(view::equipment::EquipmentShell& shell);
};

} // namespace laboratory::mediator

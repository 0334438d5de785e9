#pragma once

#include "platform/lang/XML.h"
#include "shell/mvc/Proxy.h"
#include "ui/data/ListCollection.h"

#include <memory>
#include <string>

namespace model::proxy {

// The few choices of the laboratory's interface that the bundle's
// configuration makes: the toolbox's tab labels, the command run when the tab
// changes, and the rows of the display-toggle popup.
class ConfigProxy : public shell::mvc::Proxy {
  public:
    static constexpr const char* NAME = "configProxy";
    static constexpr const char* FILE = "app:///conf/conf-elec.xml";

    // Reads the configuration. A missing or malformed file throws an error that
    // names the file: the start-up cannot go on without it.
    ConfigProxy();
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // One item per tab, each an object whose `label` is the language table's
    // text of the configured key.
    std::shared_ptr<ui::data::ListCollection> getEquipmentToolTabBarCollection() const;
    // The qualified class name of the tab-change command; "" when not configured.
    std::string getEquipmentToolTabBarExecCommand() const;
    // The toggle rows (EyeDataVO); null when the list is switched off
    // (visible="false") or there is not exactly one eye_button.
    std::shared_ptr<ui::data::ListCollection> getEyeData() const;

  private:
    platform::lang::XMLPtr confXML;
};

} // namespace model::proxy

/*
 * Reads the configuration XML once, in the constructor, and answers from the parsed tree
 * afterwards. Construction either leaves an element in confXML or throws, so the getters use the
 * tree without checking it. Collections are built anew for each call, so changing one does not
 * alter the next.
 */
#include "model/proxy/ConfigProxy.h"

#include "model/vo/EyeDataVO.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/lang/XMLList.h"
#include "shell/FileLoadUtil.h"
#include "shell/Locale.h"

namespace model::proxy {

using platform::lang::Value;

ConfigProxy::ConfigProxy() : shell::mvc::Proxy(std::string(NAME)) {
    auto bytes = shell::FileLoadUtil::load(FILE);
    if (!bytes) throw platform::lang::IOError(std::string("The configuration file ") + FILE + " is missing");
    try {
        confXML = platform::lang::XML::parse(bytes->toString());
    } catch (const platform::lang::Error& e) {
        throw platform::lang::IOError(std::string("The configuration file ") + FILE +
                                      " is not well-formed XML: " + e.message());
    }
    if (std::string(confXML->nodeKind()) != platform::lang::XML::ELEMENT)
        throw platform::lang::IOError(std::string("The configuration file ") + FILE + " holds no element");
}

platform::lang::ClassInfo& ConfigProxy::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.model::ConfigProxy",
                                          &shell::mvc::Proxy::staticClassInfo());
    return info;
}

std::shared_ptr<ui::data::ListCollection> ConfigProxy::getEquipmentToolTabBarCollection() const {
    auto items = platform::lang::Array::make();
    auto labels = confXML->child("equipment_tool")->child("labels")->child("label");
    for (const auto& label : *labels) {
        auto item = platform::lang::Object::make();
        // The configured text is a key, looked up at call time; a collection fetched earlier keeps
        // the wording it was built with.
        item->set("label", Value(shell::Locale::getInstance().getProperty(label->toString())));
        items->push(Value(item));
    }
    return std::make_shared<ui::data::ListCollection>(Value(items));
}

std::string ConfigProxy::getEquipmentToolTabBarExecCommand() const {
    return confXML->child("equipment_tool")->attribute("execute")->toString();
}

std::shared_ptr<ui::data::ListCollection> ConfigProxy::getEyeData() const {
    auto buttons = confXML->child("setting")->child("eye_button");
    if (buttons->length() != 1) return nullptr;
    auto button = buttons->at(0);
    // Only the exact text "false" hides the list; a button without the attribute still shows it.
    if (button->attributeValue("visible") == "false" && button->attribute("visible")->length() == 1)
        return nullptr;
    // A button without data rows gives an empty collection, which differs from the null that means
    // there is no list.
    auto rows = std::make_shared<ui::data::ListCollection>();
    // The list is held by name: a range over a temporary's target would dangle.
    const auto data = button->elements("data");
    for (const auto& row : *data)
        rows->addItem(Value(std::make_shared<vo::EyeDataVO>(row->attributeValue("label"),
                                                            row->attributeValue("broadCastString"))));
    return rows;
}

} // namespace model::proxy

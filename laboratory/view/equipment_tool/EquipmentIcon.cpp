/*
 * Builds a toolbox tile from a catalogue record: plate, picture and name are stacked as children,
 * while the second picture is made but left without a parent until a pull lifts it. The name is
 * set, measured and, if too wide, wrapped and shrunk before it is placed, since its position
 * depends on its final bounds.
 */
#include "laboratory/view/equipment_tool/EquipmentIcon.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/XML.h"
#include "scene/display/Image.h"
#include "scene/text/TextField.h"
#include "shell/Locale.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseScale9Image.h"

namespace laboratory::view::equipment_tool {

using shell::TextureStr;

namespace {

// A record without an `xml` element gives an empty text, which leaves the name blank.
std::string itemAttribute(const platform::lang::Value& record, std::string_view name) {
    auto xml = record.get("xml").asNative<platform::lang::XML>();
    return xml ? xml->attributeValue(name) : std::string();
}

} // namespace

platform::lang::ClassInfo& EquipmentIcon::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.equipmentTool::EquipmentIcon",
                                          &shell::base::BaseSprite::staticClassInfo());
    return info;
}

EquipmentIcon::EquipmentIcon(platform::lang::Value record) : dataObject(std::move(record)) {
    bg = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(TextureStr::TEXTURE_ATLAS1, "equipment_icon_bg"), 1);
    bg->setWidth(206);
    bg->setHeight(206);
    addChild(bg);

    // Read from the member, as `record` was moved from in the initializer list.
    const std::string iconName = dataObject.get("icon").toString();
    icon = getImage(TextureStr::COMMON_ATLAS, iconName);
    icon->setTouchable(false);
    icon->setX(bg->width() * 0.5 - icon->width() * 0.5);
    // Raised 30 above the middle to leave room for the name below.
    icon->setY(bg->height() * 0.5 - icon->height() * 0.5 - 30);
    icon->setSmoothing("trilinear");
    addChild(icon);
    // A display object has one parent at a time, so the lifted picture must be a second image for
    // the tile to keep its own.
    dragIcon = getImage(TextureStr::COMMON_ATLAS, iconName);
    dragIcon->setTouchable(false);
    dragIcon->setSmoothing("trilinear");

    nameTextField = std::make_shared<scene::text::TextField>(1, 1, "", "Verdana", 25, 0xFFFFFF, false);
    nameTextField->setHAlign("center");
    nameTextField->setVAlign("center");
    // In a language other than these two the name stays empty.
    if (shell::Locale::TYPE == "en_US")
        nameTextField->setText(itemAttribute(dataObject, "ename"));
    else if (shell::Locale::TYPE == "zh_CN")
        nameTextField->setText(itemAttribute(dataObject, "name"));
    nameTextField->setAutoSize("bothDirections");
    nameTextField->setTouchable(false);
    if (shell::Locale::TYPE == "en_US") nameTextField->setFontSize(20);
    // Every tile keeps the size of its skin, so that the list lays two columns
    // in either language: a name wider than the tile wraps inside it, and a
    // single word still too wide is drawn smaller until it fits.
    const double room = bg->width() - 2 * LABEL_MARGIN;
    // The plate is 206 wide, so a name has 206 - 2 * 10 = 186; a narrower one keeps its size and
    // single line.
    if (nameTextField->textBounds().width > room) {
        nameTextField->setAutoSize("vertical");
        nameTextField->setWidth(room);
        // Shrinks by one size at a time until the text is at most 182 wide. The floor of 14 ends
        // the loop even for a word that still does not fit.
        while (nameTextField->textBounds().width > room - 4 && nameTextField->fontSize() > MIN_LABEL_SIZE)
            nameTextField->setFontSize(nameTextField->fontSize() - 1);
    }
    // Placed by what is drawn: centred, its last line 20 above the tile's foot.
    const auto bounds = nameTextField->textBounds();
    nameTextField->setX(bg->width() / 2 - nameTextField->width() / 2);
    // With bounds.y 2 and a height of 30, y is 206 - 20 - 32 = 154, and the text ends at 186.
    nameTextField->setY(bg->height() - 20 - (bounds.y + bounds.height));
    addChild(nameTextField);
}

std::string EquipmentIcon::definitionName() const {
    return itemAttribute(dataObject, "definitionName");
}

} // namespace laboratory::view::equipment_tool

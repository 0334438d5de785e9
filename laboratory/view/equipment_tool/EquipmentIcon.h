#pragma once

#include "platform/lang/Value.h"
#include "scene/display/Forward.h"
#include "scene/text/Forward.h"
#include "shell/base/BaseSprite.h"

#include <memory>
#include <string>

namespace shell::base {
class BaseScale9Image;
}

namespace laboratory::view::equipment_tool {

// One tile of the toolbox: the apparatus's picture on its plate with its name
// in the student's language, and a second copy of the picture that follows
// the finger while the apparatus is pulled onto the bench.
class EquipmentIcon : public shell::base::BaseSprite {
  public:
    // `dataObject`: an item record of the catalogue (`xml`, `sortId`, `id`,
    // `icon`, `definitionName`).
    explicit EquipmentIcon(platform::lang::Value dataObject);

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Space kept between a name and the tile's sides, and the smallest size a
    // name is drawn at to fit.
    static constexpr double LABEL_MARGIN = 10;
    static constexpr double MIN_LABEL_SIZE = 14;

    // The catalogue item's apparatus class name.
    std::string definitionName() const;

    std::shared_ptr<scene::display::Image> icon;
    std::shared_ptr<scene::display::Image> dragIcon;
    std::shared_ptr<shell::base::BaseScale9Image> bg;
    std::shared_ptr<scene::text::TextField> nameTextField;
    platform::lang::Value dataObject;
};

using EquipmentIconPtr = std::shared_ptr<EquipmentIcon>;

} // namespace laboratory::view::equipment_tool

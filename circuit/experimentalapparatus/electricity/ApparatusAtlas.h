#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "platform/geom/Rectangle.h"
#include "scene/display/Forward.h"
#include "scene/textures/Forward.h"
#include "shell/base/Raised.h"

#include <memory>
#include <string>
#include <vector>

namespace circuit::experimentalapparatus::electricity {

// An apparatus kind's embedded atlas, registered under its key on first use
// (a repeated registration uploads nothing), and the pieces made from it.
class ApparatusAtlas {
  public:
    // `embedded` names the embedded pair "<embedded>_atf" / "<embedded>_xml";
    // `page` names another page kind ("_png").
    ApparatusAtlas(std::string key, const std::string& embedded, const char* page = "_atf");

    scene::textures::TexturePtr texture(const std::string& name) const;
    std::vector<scene::textures::TexturePtr> textures(const std::string& prefix) const;
    std::shared_ptr<scene::display::Image> image(const std::string& name) const;
    // Image `name` drawn over the wires lying on its apparatus (a control's picture).
    std::shared_ptr<shell::base::Raised<scene::display::Image>> raisedImage(const std::string& name) const;
    // The part `part` of image `name` (in the image's own coordinates, as
    // drawn, trimmed or not), drawn over the wires: the handle of a switch's
    // blade, whose hinge must stay under the base that covers it. It stands
    // where that part stands in the image, and must meet what is drawn.
    std::shared_ptr<shell::base::Raised<scene::display::Image>>
    raisedPiece(const std::string& name, const platform::geom::Rectangle& part) const;
    // A terminal post: an open sprite named `name` holding image `imageName`.
    utils::DynamicSpritePtr poster(const std::string& imageName, const std::string& name) const;

  private:
    std::string mKey;
};

} // namespace circuit::experimentalapparatus::electricity

#pragma once

#include "circuit/Elect_Update.h"
#include "laboratory/command/UndoRestoreCommand.h"
#include "laboratory/mediator/BodyMediator.h"
#include "laboratory/view/BodyView.h"
#include "model/proxy/ConfigProxy.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "model/proxy/ThridPartyProxy.h"
#include "platform/lang/Value.h"
#include "popups/view/HeaderView.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/UnderLevelContainer.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "shell/AppStr.h"
#include "shell/mvc/Facade.h"

#include <memory>

namespace bench {

// The scene root as the screen and the popups see it: the stage's first
// child, holding the one solver and the two layers.
class LaboratoryRoot : public scene::display::Sprite {
  public:
    circuit::Elect_Update solver;
};

// The laboratory screen as start-up stands it up, for the benchmarks that
// time it whole: the root with its backdrop and layers, the controller's
// proxies and history command, the screen with its mediator and the header.
struct LaboratoryLayers {
    // On `stage`, made `width` by `height` units (the stage height `H`).
    void standUp(const std::shared_ptr<scene::display::Stage>& stage, double width, double height) {
        shell::AppStr::H = height;
        stage->setStageWidth(width);
        stage->setStageHeight(height);
        shell::AppStr::sceneStage = stage;
        stage->addChildAt(root, 0);
        root->addChild(std::make_shared<scene::display::Quad>(width, height, 0x2b3440));
        root->addChild(under);
        root->addChild(top);
        popups::view::ModalLayers::attach(top, under);
        facade = shell::mvc::Facade::getInstance();
        facade->registerProxy(std::make_shared<model::proxy::PhysicsDataProxy>());
        facade->registerProxy(std::make_shared<model::proxy::ConfigProxy>());
        facade->registerProxy(std::make_shared<model::proxy::ThridPartyProxy>());
        facade->registerCommand(shell::AppStr::UNDO_RESTORE_COMMAND,
                                laboratory::command::UndoRestoreCommand::staticClassInfo());
        body = std::make_shared<laboratory::view::BodyView>();
        // As start-up does when it makes the screen.
        body->setSolver(&root->solver);
        facade->registerMediator(
            std::make_shared<laboratory::mediator::BodyMediator>(platform::lang::Value(body)));
        under->addChild(body);
        under->addChild(std::make_shared<popups::view::HeaderView>());
    }

    std::shared_ptr<LaboratoryRoot> root = std::make_shared<LaboratoryRoot>();
    std::shared_ptr<popups::view::TopLevelContainer> top =
        std::make_shared<popups::view::TopLevelContainer>();
    std::shared_ptr<popups::view::UnderLevelContainer> under =
        std::make_shared<popups::view::UnderLevelContainer>();
    std::shared_ptr<laboratory::view::BodyView> body;
    std::shared_ptr<shell::mvc::IFacade> facade;
};

} // namespace bench

#include "popups/PopupsClasses.h"
#include "model/ModelClasses.h"
#include "tween/TweenClasses.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "popups/view/ExperimentView.h"
#include "popups/view/HeaderView.h"
#include "popups/view/Loading.h"
#include "popups/view/MyExperimentCreatePopup.h"
#include "popups/view/MyExperimentPopup.h"
#include "popups/view/PopupViewAbstract.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/UnderLevelContainer.h"
#include "popups/view/alert/AlertViewAbstract.h"
#include "popups/view/alert/PromptsAlertView.h"

namespace popups {

void registerPopupsClasses() {
    // The layers this one stands on first (its line of the layer table).
    model::registerModelClasses();
    tween::registerTweenClasses();

    // No factories: each needs the start-up atlases, or is made in two steps.
    auto& registry = platform::lang::ClassRegistry::instance();
    registry.enter<view::TopLevelContainer>();
    registry.enter<view::UnderLevelContainer>();
    registry.enter<view::Loading>();
    registry.enter<view::PopupViewAbstract>();
    registry.enter<view::HeaderView>();
    registry.enter<view::alert::AlertViewAbstract>();
    registry.enter<view::alert::PromptsAlertView>();
    registry.enter<view::MyExperimentCreatePopup>();
    registry.enter<view::MyExperimentPopup>();
    registry.enter<view::ExperimentView>();
}

} // namespace popups

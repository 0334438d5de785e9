#include "popups/PopupsClasses.h"
#include "model/ModelClasses.h"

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
    // The layers below first: a program enters its top layer and has them all.
    model::registerModelClasses();

    auto& registry = platform::lang::ClassRegistry::instance();
    // No factories: each needs the start-up atlases, or is made in two steps.
    registry.add(view::TopLevelContainer::staticClassInfo());
    registry.add(view::UnderLevelContainer::staticClassInfo());
    registry.add(view::Loading::staticClassInfo());
    registry.add(view::PopupViewAbstract::staticClassInfo());
    registry.add(view::HeaderView::staticClassInfo());
    registry.add(view::alert::AlertViewAbstract::staticClassInfo());
    registry.add(view::alert::PromptsAlertView::staticClassInfo());
    registry.add(view::MyExperimentCreatePopup::staticClassInfo());
    registry.add(view::MyExperimentPopup::staticClassInfo());
    registry.add(view::ExperimentView::staticClassInfo());
}

} // namespace popups

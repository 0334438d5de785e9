#pragma once

#include "platform/geom/Point.h"
#include "popups/view/PopupViewAbstract.h"
#include "scene/events/Forward.h"

#include <memory>
#include <string>

namespace model::proxy {
class PhysicsDataProxy;
}

namespace popups::view {

class ExperimentView;

// The list of the experiments the current user saved on this device, newest
// at the top. A tap on a row's picture opens that experiment and closes the
// popup; a tap on its delete button deletes it while the row shrinks away.
// It reads the experiment files itself, through the experiment proxy.
//
// Make it with PopupViewAbstract::create<MyExperimentPopup>(). The popup
// mediator calls loginView before each opening while the popup is not shown.
class MyExperimentPopup : public PopupViewAbstract {
  public:
    // A touch that moves this far or more between its start and its end is a
    // drag or a scroll, not a tap.
    static constexpr double TAP_DISTANCE = 15;
    static constexpr double DELETE_SECONDS = 0.3;

    MyExperimentPopup();
    ~MyExperimentPopup() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Rebuilds the list from the stored experiments of the current user.
    void loginView();
    // Replaces the list by one centred message.
    void messageView(const std::string& text);

  protected:
    void initialize() override;

  private:
    void rowTouched(const std::shared_ptr<ExperimentView>& row, scene::events::TouchEvent& event);
    void open(const std::shared_ptr<ExperimentView>& row);
    void remove(const std::shared_ptr<ExperimentView>& row);

    std::shared_ptr<model::proxy::PhysicsDataProxy> physicsDataProxy;
    // Where the last touch on any row of the listing began, in stage units.
    platform::geom::Point mBeginPoint;
};

} // namespace popups::view

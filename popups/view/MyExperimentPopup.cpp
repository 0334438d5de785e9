#include "popups/view/MyExperimentPopup.h"

#include "model/data/ExperimentData.h"
#include "model/data/UserData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "model/utils/AnalyticsEvent.h"
#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/media/Sound.h"
#include "popups/view/ExperimentView.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "scene/text/TextField.h"
#include "shell/AppStr.h"
#include "shell/base/BasePanelScreen.h"
#include "shell/mvc/Facade.h"
#include "tween/FullTween.h"
#include "ui/layout/VerticalLayout.h"

#include <cmath>

namespace popups::view {

using platform::lang::Function;
using platform::lang::Value;

MyExperimentPopup::MyExperimentPopup() = default;

MyExperimentPopup::~MyExperimentPopup() = default;

platform::lang::ClassInfo& MyExperimentPopup::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::MyExperimentPopup",
                                          &PopupViewAbstract::staticClassInfo());
    return info;
}

void MyExperimentPopup::initialize() {
    physicsDataProxy = std::dynamic_pointer_cast<model::proxy::PhysicsDataProxy>(
        shell::mvc::Facade::getInstance()->retrieveProxy(model::proxy::PhysicsDataProxy::NAME));
    PopupViewAbstract::initialize();
    setTitleTextFieldText(getLocaleString("my_experiments"));
    setRightButtonLabel(getLocaleString("close"));
    auto layout = std::make_shared<ui::layout::VerticalLayout>();
    layout->setGap(0);
    layout->setHorizontalAlign("center");
    bodyScrollContainer->setLayout(layout);
}

void MyExperimentPopup::loginView() {
    std::vector<std::shared_ptr<model::data::ExperimentData>> records;
    if (physicsDataProxy)
        records = physicsDataProxy->getExperimentDataVector(model::data::UserData::getInstance()->userid());
    if (records.empty()) {
        messageView(getLocaleString("you_have_not_saved_experiments"));
        return;
    }
    bodyScrollContainer->removeChildren(0, -1, true);
    std::weak_ptr<MyExperimentPopup> weak = std::static_pointer_cast<MyExperimentPopup>(shared_from_this());
    for (const auto& record : records) {
        if (!record) continue;
        auto row = ExperimentView::make(record);
        bodyScrollContainer->addChildAt(row, 0);
        std::weak_ptr<ExperimentView> weakRow = row;
        row->addEventListener(scene::events::TouchEvent::TOUCH,
                              Function::fromLambda([weak, weakRow](Value event) {
                                  auto self = weak.lock();
                                  auto touched = weakRow.lock();
                                  auto e = event.asNative<scene::events::TouchEvent>();
                                  if (self && touched && e) self->rowTouched(touched, *e);
                              }));
    }
    bodyScrollContainer->readjustLayout();
}

void MyExperimentPopup::messageView(const std::string& text) {
    bodyScrollContainer->removeChildren(0, -1, false);
    auto message = std::make_shared<scene::text::TextField>(
        static_cast<int32_t>(bodyScrollContainer->width()),
        static_cast<int32_t>(bodyScrollContainer->height()), text, "Verdana", 44, 0, true);
    message->setHAlign("center");
    message->setVAlign("center");
    bodyScrollContainer->addChild(message);
}

void MyExperimentPopup::rowTouched(const std::shared_ptr<ExperimentView>& row,
                                   scene::events::TouchEvent& event) {
    auto touch = event.getTouch(row.get());
    if (!touch) return;
    if (touch->phase() == scene::events::TouchPhase::BEGAN) {
        mBeginPoint = platform::geom::Point(touch->globalX(), touch->globalY());
        return;
    }
    if (touch->phase() != scene::events::TouchPhase::ENDED) return;
    if (std::hypot(touch->globalX() - mBeginPoint.x, touch->globalY() - mBeginPoint.y) >= TAP_DISTANCE)
        return;
    auto* target = dynamic_cast<scene::display::DisplayObject*>(event.targetPointer());
    // As a touch sees it: the delete button answers for its skins.
    auto* hit = target ? target->hitTest(platform::geom::Point(0, 0), true) : nullptr;
    if (!hit) return;
    if (hit->name() == ExperimentView::IMAGE_NAME)
        open(row);
    else if (hit->name() == ExperimentView::DELETE_BUTTON_NAME)
        remove(row);
}

void MyExperimentPopup::open(const std::shared_ptr<ExperimentView>& row) {
    // Closing the popup takes the row off the stage, and the row disposes
    // itself there: `row` keeps it alive until this call ends.
    auto facade = shell::mvc::Facade::getInstance();
    try {
        facade->sendNotification(shell::AppStr::OPEN_EXPERIMENT_COMMAND, Value(row->experimentData));
    } catch (const platform::lang::Error& e) {
        // A record the opening refuses (a hostile name) changes nothing; the list stays.
        platform::trace("experiment not opened: " + e.message());
        return;
    }
    removeFromDisplayList();
    facade->sendNotification(
        shell::AppStr::SEND_ANALYTICS,
        Value(platform::lang::Object::make(
            {{"command", Value(model::utils::AnalyticsEvent::BTNCLICK_ELEC2)},
             {"label", Value(model::utils::AnalyticsEvent::BTNCLICK_ELEC2_BY_MY_EXPERIMENT_CLICK)}})));
}

void MyExperimentPopup::remove(const std::shared_ptr<ExperimentView>& row) {
    // A shrinking row takes no more taps: a second delete would restart the tween from a
    // moved pivot, and an opening would load the experiment whose file is about to go.
    if (!row->touchable()) return;
    platform::trace("deleteButton");
    const std::string name = row->experimentData->name().value_or("");
    if (!model::proxy::PhysicsDataProxy::isExperimentName(name)) {
        // Such a name never reaches a path: the row stays and nothing is deleted.
        platform::trace("experiment not deleted: its name \"" + name.substr(0, 40) + "\" is no time stamp");
        return;
    }
    if (shell::AppStr::VOLUME == 1)
        if (auto sound = getSound("delete_sound")) sound->play(0, 0);
    row->setTouchable(false);
    row->setPivotX(row->width());
    row->setPivotY(row->height());
    // The file belongs to the user whose list this is, even if the user changes mid-tween.
    const int32_t userId = model::data::UserData::getInstance()->userid();
    auto proxy = physicsDataProxy;
    std::weak_ptr<shell::base::BasePanelScreen> body = bodyScrollContainer;
    auto vars =
        platform::lang::Object::make({{"scaleX", Value(0)}, {"scaleY", Value(0)}, {"autoAlpha", Value(0)}});
    vars->set("onUpdate", Value(Function::make(0, [body](auto) {
                  if (auto b = body.lock()) b->readjustLayout();
                  return Value();
              })));
    // The tween holds the row; the popup may be closed (and the row disposed) before it ends,
    // and the file is deleted all the same.
    vars->set("onComplete", Value(Function::make(0, [row, proxy, name, userId](auto) {
                  try {
                      if (proxy) proxy->deleteExperimentData(name, userId);
                  } catch (const platform::lang::Error& e) {
                      platform::trace("experiment file not deleted: " + e.message());
                  }
                  row->removeFromParent();
                  return Value();
              })));
    tween::FullTween::to(Value(row), DELETE_SECONDS, Value(vars));
}

} // namespace popups::view

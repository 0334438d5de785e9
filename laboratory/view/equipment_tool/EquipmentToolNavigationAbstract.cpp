/*
 * Turns catalogue elements into records, sorts them and lays out a tile for each; one touch
 * handler then serves all the tiles. The records must be filled before this class's own loginView
 * runs, which the Basic and Senior tabs do through fillFromItems. The state of a touch lives in
 * members shared by the tiles and set afresh by "began". From there "moved" decides whether the
 * picture is lifted and carries it along, and "ended" puts it away and sends the request.
 */
#include "laboratory/view/equipment_tool/EquipmentToolNavigationAbstract.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/TopLevelContainer.h"
#include "scene/display/Image.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "shell/AppStr.h"
#include "shell/mvc/Facade.h"
#include "ui/layout/TiledRowsLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace laboratory::view::equipment_tool {

using platform::lang::Object;
using platform::lang::Value;

namespace {

// How far the finger must be from where it pressed, in the picture's own coordinates, before a
// pull can start.
constexpr double kDragThreshold = 15;

} // namespace

platform::lang::ClassInfo& EquipmentToolNavigationAbstract::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.view.equipmentTool::EquipmentToolNavigationAbstract",
        &shell::base::BasePanelScreen::staticClassInfo());
    return info;
}

EquipmentToolNavigationAbstract::EquipmentToolNavigationAbstract(double ww, double hh)
    : dragDistance(NAN), dragAngle(NAN) {
    setWidth(ww);
    setHeight(hh);
}

// Attributes are kept as texts; `sortId` becomes a number only when the records are compared.
std::vector<Value> EquipmentToolNavigationAbstract::transformData(const platform::lang::XMLListPtr& list) {
    std::vector<Value> records;
    if (!list) return records;
    for (const auto& element : *list) {
        records.push_back(
            Value(Object::make({{"xml", Value(element)},
                                {"sortId", Value(element->attributeValue("sortId"))},
                                {"id", Value(element->attributeValue("id"))},
                                {"icon", Value(element->attributeValue("icon"))},
                                {"definitionName", Value(element->attributeValue("definitionName"))}})));
    }
    return records;
}

// loginView is virtual, so a tab that overrides it refills its records from the new list before
// the tiles are made.
void EquipmentToolNavigationAbstract::updateView(const platform::lang::XMLListPtr& list) {
    xmlList = list;
    loginView();
}

void EquipmentToolNavigationAbstract::fillFromItems() {
    equipmentXMLDataArray = transformData(xmlList);
    // Named with its class on purpose: an override of loginView calls this method, and a virtual
    // call here would come back to it without end.
    EquipmentToolNavigationAbstract::loginView();
}

void EquipmentToolNavigationAbstract::loginView() {
    tiledRowsLayout = std::make_shared<ui::layout::TiledRowsLayout>();
    tiledRowsLayout->setHorizontalGap(gap);
    tiledRowsLayout->setVerticalGap(gap);
    tiledRowsLayout->setPaddingTop(topAndBottomHeight);
    tiledRowsLayout->setPaddingBottom(topAndBottomHeight);
    tiledRowsLayout->setUseSquareTiles(false);
    setLayout(tiledRowsLayout);
    // Without a list the layout is still set, but the tiles already shown stay.
    if (!xmlList) return;
    removeChildren(0, -1, true);
    equipmentIconVector.clear();
    // Numbers, not texts: "10" comes after "9". Items without a number go last.
    std::stable_sort(equipmentXMLDataArray.begin(), equipmentXMLDataArray.end(),
                     [](const Value& a, const Value& b) {
                         const double x = a.get("sortId").toNumber(), y = b.get("sortId").toNumber();
                         // NaN compares false with everything, which would break the strict
                         // ordering the sort needs. Here an item without a number is never before
                         // another, and a numbered one is before it: "10", "", "9" become "9",
                         // "10", "". Equal numbers keep catalogue order.
                         if (std::isnan(x)) return false;
                         return std::isnan(y) || x < y;
                     });
    const auto handler =
        platform::lang::Function::bind(this, &EquipmentToolNavigationAbstract::toolLibIconTouch);
    for (i = 0; i < static_cast<int>(equipmentXMLDataArray.size()); ++i) {
        auto icon = std::make_shared<EquipmentIcon>(equipmentXMLDataArray[i]);
        addChild(icon);
        icon->addEventListener("touch", handler);
        equipmentIconVector.push_back(icon);
    }
}

void EquipmentToolNavigationAbstract::requestApparatus(const std::string& definitionName, double x, double y,
                                                       double distance) {
    shell::mvc::Facade::getInstance()->sendNotification(
        shell::AppStr::ADD_EQUIPMENT_TO_EQUIPMENT_SHELL,
        Value(Object::make({{"definitionName", Value(definitionName)},
                            {"footholdGlobalPoint", Value(Object::make({{"x", Value(x)}, {"y", Value(y)}}))},
                            {"dragDistance", Value(distance)}})));
}

void EquipmentToolNavigationAbstract::toolLibIconTouch(const Value& e) {
    auto event = e.asNative<scene::events::TouchEvent>();
    if (!event) return;
    auto* tile = dynamic_cast<EquipmentIcon*>(event->currentTargetPointer());
    if (!tile) return;
    auto touch = event->getTouch(tile);
    if (!touch) return;
    auto& dragIcon = *tile->dragIcon;
    const auto& phase = touch->phase();
    if (phase == "began") {
        // Stands for "not moved yet": a "moved" phase replaces it by a distance of 0 or more, and
        // "ended" takes a remaining -1 for a tap.
        dragDistance = -1;
        dragAngle = -1;
        // The grabbed point becomes the pivot, so the lifted picture hangs from the finger at the
        // spot where it was pressed.
        dragIconPivotPoint = touch->getLocation(*tile->icon);
        dragIcon.setPivotX(dragIconPivotPoint.x);
        dragIcon.setPivotY(dragIconPivotPoint.y);
        allowReflection = true;
    } else if (phase == "moved") {
        const auto loc = touch->getLocation(*tile->icon);
        dragDistance = platform::geom::Point::distance(dragIconPivotPoint, loc);
        // The tests below only decide whether to lift the picture; once it has a parent, it
        // follows the finger in any direction.
        if (!dragIcon.parent()) {
            if (dragDistance < kDragThreshold) return;
            // The direction of the latest step, not of the whole way: 10 left and 2 down gives
            // about 169 degrees, straight up gives -90.
            dragAngle = std::atan2(touch->globalY() - touch->previousGlobalY(),
                                   touch->globalX() - touch->previousGlobalX()) *
                        180 / std::numbers::pi;
            // Passes within 45 degrees of straight left, and only while the finger is not to the
            // right of where it pressed.
            if (std::fabs(dragAngle) < 135 || dragIconPivotPoint.x < loc.x) {
                // One step past the threshold in another direction rules out a pull until the next
                // "began", so a scroll that later drifts left lifts nothing.
                allowReflection = false;
                return;
            }
            if (!allowReflection) return;
            if (auto top = popups::view::ModalLayers::top()) top->addChild(tile->dragIcon);
            // The touch pulls an apparatus out now: the list stands still for
            // the rest of it, or the finger's vertical motion would scroll
            // another kind under the next pull.
            stopScrolling();
        }
        if (auto* layer = dragIcon.parent()) {
            // Taken in the coordinates of the layer that holds the picture, which differ from the
            // tile's.
            dragIconDragPoint = touch->getLocation(*layer);
            dragIcon.setX(dragIconDragPoint.x);
            dragIcon.setY(dragIconDragPoint.y);
        }
    } else if (phase == "ended") {
        // Released at or right of the bench edge, the picture is put away and nothing is asked
        // for.
        if (dragIcon.parent()) {
            dragIcon.removeFromParent();
            if (touch->globalX() < BENCH_EDGE_X)
                requestApparatus(tile->definitionName(), touch->globalX(), touch->globalY(), dragDistance);
        }
        if (dragDistance == -1) requestApparatus(tile->definitionName(), 1024, shell::AppStr::H / 2.0, -1);
    }
}

} // namespace laboratory::view::equipment_tool

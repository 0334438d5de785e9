/*
 * Builds the toolbox panel: tabs above two apparatus lists in one clipped container, and a button
 * that shows or hides the panel. Both lists exist from the start; showing one moves it to the
 * middle and the other out to the side. Whether the panel is out is known by the drag-drop
 * control, whose flag decides if the lists slide or are placed at once and what the button does
 * next. The head's height starts at 120, is replaced by the tab skin's in makeTab, and
 * tabBarCreated then places the button again.
 */
#include "laboratory/view/equipment_tool/EquipmentToolView.h"

#include "model/proxy/PhysicsDataProxy.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "platform/text/TextFormat.h"
#include "scene/display/Image.h"
#include "shell/AppStr.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseScale9Image.h"
#include "tween/FullTween.h"
#include "ui/controls/text/TextFieldTextRenderer.h"
#include "ui/events/UIEventType.h"

#include <algorithm>
#include <array>

namespace laboratory::view::equipment_tool {

using platform::lang::Function;
using platform::lang::Object;
using platform::lang::Value;
using shell::TextureStr;

namespace {

constexpr double kTabWidth = 237;
constexpr double kNaviSeconds = 0.3;
constexpr std::array<const char*, 2> kTabDefaultSkins = {"equipment_tool_button_down1",
                                                         "equipment_tool_button_down2"};
constexpr std::array<const char*, 2> kTabSelectedSkins = {"equipment_tool_button_up1",
                                                          "equipment_tool_button_up2"};

// Null when the catalogue is not there; the list given it then makes no tiles.
platform::lang::XMLListPtr catalogueGroup(const char* group) {
    auto catalogue = model::proxy::PhysicsDataProxy::EXPERIMENT_XML();
    return catalogue ? catalogue->child("menu")->child(group) : nullptr;
}

} // namespace

platform::lang::ClassInfo& EquipmentToolView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.equipmentTool::EquipmentToolView",
                                          &shell::base::BaseSprite::staticClassInfo());
    return info;
}

// The way to make a panel: the control is given a shared pointer to the view, which does not exist
// yet while the constructor runs. The button also gets its first icons here.
std::shared_ptr<EquipmentToolView> EquipmentToolView::create() {
    auto view = std::make_shared<EquipmentToolView>();
    view->equipmentToolViewDragDropControl->addDragDrop(view);
    view->hideBtnShow(1);
    return view;
}

EquipmentToolView::EquipmentToolView() {
    // A provisional height, used until makeTab has measured a skin.
    headHeight = 120;
    hh = shell::AppStr::H;
    contentContainer = std::make_shared<scene::display::Sprite>();
    contentContainer->setY(headHeight);

    background = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(TextureStr::TEXTURE_ATLAS1, "equipment_tool_bg"), 1);
    background->setWidth(WIDTH);
    background->setY(0);
    background->setName(BG_NAME);
    addChildAt(background, 0);

    hideButton = std::make_shared<ui::controls::ToggleButton>();

    tabBar = std::make_shared<ui::controls::TabBar>();
    tabBar->setGap(0);
    tabBar->setTabFactory(Function::bind(this, &EquipmentToolView::makeTab));
    tabBar->addEventListener(ui::events::UIEventType::CREATION_COMPLETE,
                             Function::bind(this, &EquipmentToolView::tabBarCreated));
    addChild(tabBar);

    equipmentToolNavigationBasic = std::make_shared<EquipmentToolNavigationBasic>(459, hh);
    // Set before loginView, which makes its records from it.
    equipmentToolNavigationBasic->xmlList = catalogueGroup("free");
    equipmentToolNavigationBasic->loginView();
    // Centres the list on the line where the two tabs meet: 237 - 459 / 2 = 7.5.
    equipmentToolNavigationBasic->setX(kTabWidth - equipmentToolNavigationBasic->width() / 2);
    equipmentToolNavigationBasic->setY(0);
    contentContainer->addChild(equipmentToolNavigationBasic);

    equipmentToolNavigationSenior = std::make_shared<EquipmentToolNavigationSenior>(459, hh - 125);
    equipmentToolNavigationSenior->xmlList = catalogueGroup("paid");
    equipmentToolNavigationSenior->loginView();
    // Starts at the right edge of the clip, out of sight until showSeniorNavi brings it in.
    equipmentToolNavigationSenior->setX(WIDTH);
    equipmentToolNavigationSenior->setY(0);
    contentContainer->addChild(equipmentToolNavigationSenior);

    addChild(contentContainer);
    addChild(hideButton);
    // Sizes the background and both lists, so it must come after they are made.
    layoutListArea(hh);
    // Showing a list or toggling the panel reads this control, so none of that may happen earlier
    // in the constructor.
    equipmentToolViewDragDropControl = std::make_shared<control::EquipmentToolViewDragDropControl>();
}

Value EquipmentToolView::makeTab() {
    auto tab = std::make_shared<ui::controls::ToggleButton>();
    // Skins exist for two tabs; any further tab looks like the second.
    const size_t skin = std::min<size_t>(static_cast<size_t>(tabsMade), kTabDefaultSkins.size() - 1);
    auto up = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(TextureStr::TEXTURE_ATLAS1, kTabDefaultSkins[skin]), 1);
    up->setWidth(kTabWidth);
    tab->setDefaultSkin(up);
    headHeight = up->height();
    auto selected = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(TextureStr::TEXTURE_ATLAS1, kTabSelectedSkins[skin]), 1);
    selected->setWidth(kTabWidth);
    tab->setDefaultSelectedSkin(selected);
    ++tabsMade;
    // One factory serves the tabs of every panel; it captures nothing, so it can outlive the view
    // that first made it.
    static const auto labelFactory = Function::make(0, [](auto) {
        auto renderer = std::make_shared<ui::controls::text::TextFieldTextRenderer>();
        renderer->setTextFormat(std::make_shared<platform::text::TextFormat>("", 30, 0xFFFFFF));
        return Value(renderer);
    });
    tab->setLabelFactory(labelFactory);
    return Value(tab);
}

void EquipmentToolView::tabBarCreated(const Value&) {
    tabBar->removeEventListener(ui::events::UIEventType::CREATION_COMPLETE,
                                Function::bind(this, &EquipmentToolView::tabBarCreated));
    tabBar->setX(0);
    tabBar->setY(0);
    tabBar->setHeight(headHeight);
    // The tabs' height has just replaced the one the hide button was placed
    // by; left there, the button would jump at its first slide.
    placeHideButton();
}

// Gives the clip, the background and both lists their heights together. The background also covers
// the head above the container: with the container at 120, a height of 1000 makes it 1120.
void EquipmentToolView::layoutListArea(double height) {
    hh = height;
    const platform::geom::Rectangle clip(0, 0, WIDTH, hh);
    contentContainer->setClipRect(&clip);
    background->setHeight(hh + contentContainer->y());
    equipmentToolNavigationBasic->setHeight(hh);
    equipmentToolNavigationSenior->setHeight(hh - 125);
}

void EquipmentToolView::fitStageHeight() {
    // At least 1, so that the lists' area is never given a zero or negative stage height.
    const double stageHeight = std::max(shell::AppStr::H, 1);
    layoutListArea(stageHeight);
    placeHideButton();
    // What is left from the panel's own top down to the stage's foot: a stage of 1000 and a y of
    // 100 give 900. A panel at or below the foot keeps its height.
    const double band = stageHeight - y();
    if (band > 0) setHeight(band);
}

void EquipmentToolView::placeHideButton() {
    const auto icon = hideButton->selectedUpIcon();
    // Centred on the list area and moved down by the head: with hh 1000, an icon 80 high and a
    // head of 120, y is 500 - 40 + 120 = 580. Without an icon its height counts as 0.
    hideButton->setY(hh / 2 - (icon ? icon->height() : 0) / 2 + headHeight);
}

// `num` 1 picks the right-hand icons, any other value the left-hand ones; x changes with them.
void EquipmentToolView::hideBtnShow(int num) {
    const auto image = [this](const char* name) { return getImage(TextureStr::TEXTURE_ATLAS1, name); };
    const bool in = num == 1;
    auto selectedUp = image(in ? "equipment_tool_view_up(right)" : "equipment_tool_view_up(left)");
    hideButton->setSelectedUpIcon(selectedUp);
    hideButton->setDefaultSkin(
        image(in ? "equipment_tool_view_down(right)" : "equipment_tool_view_up(left)"));
    hideButton->setSelectedDownIcon(image("equipment_tool_view_down(right)"));
    hideButton->setX(in ? -20 : -37);
    // Comes after the icon is set, as the button is centred by that icon's height.
    placeHideButton();
}

// Moves both lists together, so that one leaves as the other arrives; without `tween` they stand
// at their new places at once.
void EquipmentToolView::placeLists(double basicX, double seniorX, bool tween) {
    if (tween) {
        tween::FullTween::to(Value(equipmentToolNavigationBasic), kNaviSeconds,
                             Value(Object::make({{"x", Value(basicX)}})));
        tween::FullTween::to(Value(equipmentToolNavigationSenior), kNaviSeconds,
                             Value(Object::make({{"x", Value(seniorX)}})));
    } else {
        equipmentToolNavigationBasic->setX(basicX);
        equipmentToolNavigationSenior->setX(seniorX);
    }
}

// The flag is read before the panel is told to show itself: lists slide in a panel already out,
// while a hidden one comes out with the right list in place.
void EquipmentToolView::showBasicNavi() {
    placeLists(kTabWidth - equipmentToolNavigationBasic->width() / 2, WIDTH,
               equipmentToolViewDragDropControl->toolScrollContainerIsShow);
    equipmentToolViewDragDropControl->showToolScrollContainer();
}

// Mirrors showBasicNavi: the first list leaves to the left and the second takes the middle, so the
// lists move the same way as the tabs are ordered.
void EquipmentToolView::showSeniorNavi() {
    placeLists(-WIDTH, kTabWidth - equipmentToolNavigationSenior->width() / 2,
               equipmentToolViewDragDropControl->toolScrollContainerIsShow);
    equipmentToolViewDragDropControl->showToolScrollContainer();
}

// Goes by the control's own flag, so it stays right when showing a list has brought the panel out
// in between.
void EquipmentToolView::toggleHideButton() {
    if (equipmentToolViewDragDropControl->toolScrollContainerIsShow)
        equipmentToolViewDragDropControl->hideToolScrollContainer();
    else
        equipmentToolViewDragDropControl->showToolScrollContainer();
}

void EquipmentToolView::showToolScrollContainer() {
    equipmentToolViewDragDropControl->showToolScrollContainer();
}

} // namespace laboratory::view::equipment_tool

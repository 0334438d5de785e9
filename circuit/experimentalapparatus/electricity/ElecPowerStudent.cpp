#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "gesture/GestureManager.h"
#include "gesture/data/GestureVars.h"
#include "gesture/data/PanGesture.h"
#include "gesture/events/VornGestureEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Object.h"
#include "scene/animation/Juggler.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/events/Event.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "shell/base/Raised.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Function;
using platform::lang::Value;

namespace {

constexpr const char* kElecPowerStudentLayout =
    R"({"instance3":{"x":0,"y":0,"pivotX":0,"pivotY":0,"ww":74.3,"hh":51.65},)"
    R"("bposter0":{"x":126.7,"y":134.75,"pivotX":47.95,"pivotY":37.35,"ww":79.2,"hh":66.7},)"
    R"("powob":{"x":54.1,"y":166,"pivotX":0,"pivotY":0,"ww":92.85,"hh":64.55},)"
    R"("mt":{"x":375.85,"y":171.6,"pivotX":2,"pivotY":2,"ww":55.95,"hh":24.75},)"
    R"("limit":{"x":276.4,"y":160.3,"pivotX":0,"pivotY":0,"ww":107.8,"hh":16.15},)"
    R"("gai":{"x":330,"y":123,"pivotX":31,"pivotY":31,"ww":62,"hh":62},)"
    R"("bg":{"x":0,"y":-12.3,"pivotX":0,"pivotY":0,"ww":464,"hh":247},)"
    R"("proSet":{"x":241.9,"y":4,"pivotX":22.4,"pivotY":39.25,"ww":44.8,"hh":39.25},)"
    R"("showt":{"x":31.7,"y":-28.6,"pivotX":2,"pivotY":2,"ww":140.35,"hh":29.9},)"
    R"("ros":{"x":330,"y":110.25,"pivotX":54,"pivotY":54,"ww":108,"hh":108},)"
    R"("bposter2":{"x":125.3,"y":64.65,"pivotX":53.4,"pivotY":39.95,"ww":79.2,"hh":70.4},)"
    R"("instance4":{"x":0,"y":0,"pivotX":0,"pivotY":0,"ww":65,"hh":33},)"
    R"("bposter3":{"x":206.7,"y":68.45,"pivotX":30.7,"pivotY":41.65,"ww":86.4,"hh":70.3},)"
    R"("bposter1":{"x":206.35,"y":134.5,"pivotX":32.9,"pivotY":36.95,"ww":79.2,"hh":73.9}})";

// The read-out's window in the case's picture, in the supply's coordinates
// (the case stands 12.3 above the origin), and where the digits of a read-out
// label stand in it: from 6 below its top, 28 high.
constexpr double kReadoutWindowX = 66, kReadoutWindowY = 6 - 12.3;
constexpr double kReadoutWindowWidth = 188, kReadoutWindowHeight = 37;
constexpr double kReadoutInkTop = 6;
constexpr double kReadoutInk = 28;

// The output parts are near-ideal sources.
constexpr double kOutputOhm = 0.000001;

// A saved number that is none reads as 0: the file is outside input.
double finiteOr0(const Value& v) {
    const double d = v.toNumber();
    return std::isfinite(d) ? d : 0;
}

// A saved text, or `fallback` where the record has none.
std::string textOr(const Value& v, const std::optional<std::string>& fallback) {
    return v.isString() ? v.toString() : fallback.value_or("");
}

std::string volts(double v) {
    return platform::lang::NumberFormat::toString(v) + "V";
}

// The knob's angle comes out of a rotation and may miss a whole volt by a
// rounding error; a knob on the 4 V mark reads 4 V, not 5.
constexpr double kVoltSlack = 1e-9;

} // namespace

ElecPowerStudent::ElecPowerStudent()
    : showt(std::make_shared<shell::base::ZvLabel>()), mt(std::make_shared<shell::base::ZvLabel>()) {
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameTerminal("bposter2", bposter2);
    nameTerminal("bposter3", bposter3);
    nameLayout("mt", mt);
    nameLayout("limit", limit);
    nameLayout("gai", gai);
    nameLayout("bg", mBody);
    nameLayout("showt", showt);
    nameLayout("ros", ros);
    ApparatusAtlas atlas("ELEC_POWERSTUDENT", "ElecPowerStudent");
    xyMessage = kElecPowerStudentLayout;
    setCategory(ApparatusCategory::isPower);

    powobM =
        std::make_shared<shell::base::Raised<scene::display::MovieClip>>(atlas.textures("powob000"), 12.0);
    if (auto* juggler = scene::core::CurrentDriver::juggler()) juggler->add(powobM);
    powobM->stop();
    powobM->setX(54);
    powobM->setY(166);
    powobM->setName("button1");

    bposter0 = atlas.poster("bposter00000", "bposter0");
    bposter1 = atlas.poster("bposter10000", "bposter1");
    bposter2 = atlas.poster("bposter20000", "bposter2");
    bposter3 = atlas.poster("bposter30000", "bposter3");

    bar1_ = std::make_shared<BaseElecResistance>(this);
    bposter0->bindinger = addBinPoster(bposter0, "bposter0", bar1_.get());
    bposter1->bindinger = addBinPoster(bposter1, "bposter1", bar1_.get());
    bar1_->set_bposter(bposter0, bposter1, kOutputOhm);
    mZuheCompArr.push_back(bar1_.get());
    bar2_ = std::make_shared<BaseElecResistance>(this);
    bposter2->bindinger = addBinPoster(bposter2, "bposter2", bar2_.get());
    bposter3->bindinger = addBinPoster(bposter3, "bposter3", bar2_.get());
    bar2_->set_bposter(bposter2, bposter3, kOutputOhm);
    mZuheCompArr.push_back(bar2_.get());
    bar1_->isBreak = true;

    ros = atlas.raisedImage("ros0000");
    showt->setWidth(140);
    showt->setSize(35);
    showt->setHeight(30);
    showt->setAlign("center");
    showt->setText(std::string("0.00 V"));
    Power = 0;
    mt->setWidth(60);
    mt->setSize(24);
    mt->setColor(0x535964);
    // "240V" in the program's font is a little wider than the 60 units the
    // label has: closer letters keep it whole.
    mt->setLetterSpacing(-2);
    mt->setText(std::string("240V"));
    limit = atlas.image("limit0000");
    addChild(limit);
    mBody = atlas.image("bg0000");
    addChild(mBody);
    gai = atlas.raisedImage("gai0000");
    gai->setTouchable(false);
    // The knob with its cap, and the power button, stand over the wires
    // lying on the supply, and take the finger before them.
    mRaised = {RaisedControl{ros.get(), {ros.get(), gai.get()}}, RaisedControl{powobM.get(), {powobM.get()}}};

    for (const auto& post : {bposter0, bposter1, bposter2, bposter3})
        addChild(post);
    addChild(ros);
    addChild(showt);
    addChild(powobM);
    addChild(gai);
    addChild(mt);
    updateXY();
    mt->setY(mt->y() + 15);
    // The read-out in the middle of the case's window over the terminals: the
    // layout would put it half above the case.
    showt->setPivotX(0);
    showt->setPivotY(0);
    showt->setX(kReadoutWindowX + (kReadoutWindowWidth - showt->width()) / 2);
    showt->setY(kReadoutWindowY + (kReadoutWindowHeight - kReadoutInk) / 2 - kReadoutInkTop);

    const auto all = posts();
    for (size_t i = 0; i < all.size(); ++i) {
        def_x_arr[i] = {all[i]->x(), all[i]->y()};
        all[i]->setAlpha(1);
    }

    powobM->addEventListener("touch", Function::bind(this, &ElecPowerStudent::powobClick));
    mCheck = Function::bind(this, &ElecPowerStudent::check_blank);
    addEventListener(scene::events::Event::ENTER_FRAME, mCheck);
    mStep = Function::bind(this, &ElecPowerStudent::onFrame);
    addEventListener(scene::events::Event::ENTER_FRAME, mStep);

    rosPan = gesture::data::PanGesture::create(Function::bind(this, &ElecPowerStudent::rosBegan),
                                               Function::bind(this, &ElecPowerStudent::rosChange),
                                               Function::bind(this, &ElecPowerStudent::rosEnd));
    auto vars = gesture::data::GestureVars::create();
    vars->_set("pan", Value(rosPan));
    gesture::GestureManager::add(ros, vars->vars(), false);

    // The knob stops where it points at the scale's top corners.
    const double a1 = std::atan2(limit->y() - ros->y(), limit->x() - ros->x());
    lowLimit = a1 + std::numbers::pi / 2 - 2 * std::numbers::pi;
    const double a2 = std::atan2(limit->y() - ros->y(), limit->x() + limit->width() - ros->x());
    upperLimit = a2 + std::numbers::pi / 2;
    ros->setRotation(lowLimit);
    maxValue = upperLimit - lowLimit;
    rangle_arr[0] = maxValue;

    showt->setVisible(false);
    anode = bposter1;
    negative = bposter0;
}

ElecPowerStudent::~ElecPowerStudent() {
    if (auto* juggler = scene::core::CurrentDriver::juggler()) juggler->remove(powobM.get());
}

platform::lang::ClassInfo& ElecPowerStudent::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecPowerStudent",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecPowerStudent::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecPowerStudent>(); });
}

std::array<utils::DynamicSprite*, 4> ElecPowerStudent::posts() const {
    return {bposter0.get(), bposter1.get(), bposter2.get(), bposter3.get()};
}

void ElecPowerStudent::setValidPower(double value) {
    _validPower = value;
    maxPowerArr = {value, -value};
}

void ElecPowerStudent::start_jp() {
    mStepping = true;
}

void ElecPowerStudent::stop_jp() {
    mStepping = false;
}

void ElecPowerStudent::onFrame(const scene::events::EventPtr& e) {
    if (mStepping) timerHandle(e);
}

void ElecPowerStudent::timerHandle(const scene::events::EventPtr&) {
    const bool old = flagT;
    flagT = !old;
    double value = 0;
    if (power_mode != 0) {
        value = old ? maxPowerArr[1] : maxPowerArr[0];
    } else {
        value = validPower();
        bar2_->Power = value;
    }
    bar1_->Power = value;
    diyChanged();
}

double ElecPowerStudent::knobVolts() const {
    const double range = power_mode != 0 ? rangle_arr[2] : rangle_arr[1];
    return std::ceil(now_ro / rangle_arr[0] * range - kVoltSlack);
}

// Reads the knob by the same rule as turning it: the power button, a change of
// range and a rebuild keep the voltage the student turned to.
void ElecPowerStudent::open_jiao() {
    setValidPower(knobVolts());
    if (power_mode != 0) {
        send_AC = true;
        mt->setText(std::string("240V"));
    } else {
        mt->setText(std::string("20V"));
        send_AC = false;
        bar2_->Power = validPower();
        bar1_->Power = validPower();
    }
    showt->setText(volts(validPower()));
}

void ElecPowerStudent::powobClick(const scene::events::EventPtr& e) {
    open_jiao();
    auto* event = dynamic_cast<scene::events::TouchEvent*>(e.get());
    const auto touch = event ? event->getTouch(powobM.get()) : nullptr;
    if (!touch || !powobM->hitTest(touch->getLocation(*powobM), true) ||
        touch->phase() != scene::events::TouchPhase::ENDED)
        return;
    power_open = !power_open;
    bar1_->isBreak = !power_open;
    powobM->setCurrentFrame(power_open ? 1 : 0);
    showt->setVisible(power_open);
    timerHandle();
    diyChanged();
}

void ElecPowerStudent::check_blank(const scene::events::EventPtr&) {
    for (const auto& terminal : bPsArr)
        if (!terminal->friendPostersArr.empty()) return;
    const auto all = posts();
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->setX(def_x_arr[i].x);
        all[i]->setY(def_x_arr[i].y);
    }
    mLHave = false;
    mRHave = false;
    power_mode = 1;
    open_jiao();
}

std::string ElecPowerStudent::get_group(Terminal* x_bindinger) {
    if (x_bindinger == bposter1->bindinger.lock().get() || x_bindinger == bposter0->bindinger.lock().get())
        return "right";
    return "left";
}

Terminal* ElecPowerStudent::qie(const std::string& x_where, Terminal* x_bindinger) {
    if (x_where == "left") {
        power_mode = 0;
        mLHave = true;
        bposter2->setY(def_x_arr[0].y);
        bposter0->setY(def_x_arr[2].y);
        bposter3->setY(def_x_arr[1].y);
        bposter1->setY(def_x_arr[3].y);
        mIsFan = true;
        open_jiao();
        if (x_bindinger == bposter3->bindinger.lock().get()) return bposter1->bindinger.lock().get();
        return bposter0->bindinger.lock().get();
    }
    power_mode = bposter0->y() == def_x_arr[0].y ? 1 : 0;
    open_jiao();
    if (!mIsFan) mRHave = true;
    return x_bindinger;
}

double ElecPowerStudent::touchAngle(const gesture::events::VornGestureEvent& e) const {
    auto* manager = e.gm();
    const auto touch = manager ? manager->getTouch() : nullptr;
    if (!touch) return NAN;
    const auto p = touch->getLocation(*this);
    return std::atan2(p.y - ros->y(), p.x - ros->x());
}

void ElecPowerStudent::rosBegan(const std::shared_ptr<gesture::events::VornGestureEvent>& e) {
    setCannotSystemDrag(true);
    if (e) downAng = touchAngle(*e);
}

void ElecPowerStudent::rosChange(const std::shared_ptr<gesture::events::VornGestureEvent>& e) {
    if (!e) return;
    const double angle = touchAngle(*e);
    if (std::isnan(angle)) return;
    // A drag that began without a touch has no start angle: this move becomes it.
    if (std::isnan(downAng)) downAng = angle;
    ros->setRotation(ros->rotation() + (angle - downAng));
    downAng = angle;
    // The scene graph has already wrapped the rotation into -pi..pi: a step
    // past -pi comes out near +pi and stops at the upper end.
    if (ros->rotation() < lowLimit)
        ros->setRotation(lowLimit);
    else if (ros->rotation() > upperLimit)
        ros->setRotation(upperLimit);
    now_ro = ros->rotation() - lowLimit;
    // Any part of a volt turned counts as the next whole volt.
    setValidPower(knobVolts());
    showt->setText(volts(validPower()));
    timerHandle();
}

void ElecPowerStudent::rosEnd(const std::shared_ptr<gesture::events::VornGestureEvent>&) {
    setCannotSystemDrag(false);
}

platform::lang::ObjectPtr ElecPowerStudent::getData() {
    // Every frame puts an unwired supply back to its rows, the alternating
    // range and the rounded voltage. A step taken before that frame (the one
    // that places the supply) would differ from every later one in a setting
    // nobody touched, and undoing to it would change nothing that shows.
    if (stage()) check_blank();
    auto data = BASEElectricity::getData();
    data->set("rotation", Value(ros->rotation()));
    data->set("Power", Value(Power));
    data->set("showtText", Value(showt->text().value_or("")));
    data->set("power_open", Value(power_open));
    data->set("showtVisible", Value(showt->visible()));
    data->set("mtText", Value(mt->text().value_or("")));
    data->set("send_AC", Value(send_AC));
    data->set("showtText", Value(showt->text().value_or("")));
    data->set("currentFrame", Value(powobM->currentFrame()));
    data->set("validPower", Value(validPower()));
    data->set("power_mode", Value(power_mode));
    data->set("flagT", Value(flagT));
    data->set("now_ro", Value(now_ro));
    return data;
}

void ElecPowerStudent::setData(const Value& obj) {
    objectData = obj;
    ros->setRotation(finiteOr0(savedMember(obj, "rotation")));
    showt->setText(textOr(savedMember(obj, "showtText"), showt->text()));
    power_open = savedMember(obj, "power_open").toBoolean();
    showt->setVisible(savedMember(obj, "showtVisible").toBoolean());
    mt->setText(textOr(savedMember(obj, "mtText"), mt->text()));
    send_AC = savedMember(obj, "send_AC").toBoolean();
    showt->setText(textOr(savedMember(obj, "showtText"), showt->text()));
    powobM->setCurrentFrame(
        std::clamp(savedMember(obj, "currentFrame").toInt32(), 0, powobM->numFrames() - 1));
    setValidPower(finiteOr0(savedMember(obj, "validPower")));
    Power = finiteOr0(savedMember(obj, "Power"));
    power_mode = savedMember(obj, "power_mode").toInt32();
    flagT = savedMember(obj, "flagT").toBoolean();
    // The knob turns only across the scale; an angle beyond it would open the
    // supply at an infinite voltage.
    now_ro = std::clamp(finiteOr0(savedMember(obj, "now_ro")), 0.0, rangle_arr[0]);
    diyChanged();
    if (savedMember(obj, "power_open").toBoolean()) {
        bar1_->isBreak = false;
        timerHandle();
        open_jiao();
    }
    diyChanged();
}

void ElecPowerStudent::removed(const scene::events::EventPtr& e) {
    gesture::GestureManager::removeAll(ros);
    stop_jp();
    removeEventListener(scene::events::Event::ENTER_FRAME, mCheck);
    if (auto* juggler = scene::core::CurrentDriver::juggler()) juggler->remove(powobM.get());
    BASEElectricity::removed(e);
}

std::vector<const scene::display::DisplayObject*> ElecPowerStudent::readOuts() const {
    return {showt.get(), mt.get()};
}

} // namespace circuit::experimentalapparatus::electricity

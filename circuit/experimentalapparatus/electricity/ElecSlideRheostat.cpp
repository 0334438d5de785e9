/*
 * Turns the place of a dragged slider and a chosen total resistance into six branch resistances,
 * and asks for a new solve when either changes. Both ways in, a pan on the slider and a choice of
 * option, meet in set_poster_connect(), which reads `res` and fills `mLinks`; diyChanged() must
 * come after it, so that the new values are there to be solved. A restored record takes the
 * option's path too, once the slider's place has been set. The constructor has to build the
 * pictures before it measures the track or attaches the gesture.
 */
#include "circuit/experimentalapparatus/electricity/ElecSlideRheostat.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "gesture/GestureManager.h"
#include "gesture/data/GestureVars.h"
#include "gesture/data/PanGesture.h"
#include "gesture/events/VornGestureEvent.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"

#include <algorithm>
#include <cmath>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Function;
using platform::lang::Value;

namespace {

// The posts stand where the picture draws them (the upper two on the ends of
// the bar): a bound wire end goes to its post's point.
constexpr const char* kRheostatLayout = R"({"proSet":{"x":238,"y":-27.45,"pivotX":8,"pivotY":17},)"
                                        R"("slidPoster3":{"x":437.1,"y":11,"pivotX":17,"pivotY":29},)"
                                        R"("limit":{"x":93,"y":10.55,"pivotX":0,"pivotY":0},)"
                                        R"("label":{"x":78.5,"y":168.55,"pivotX":0,"pivotY":0},)"
                                        R"("slidPoster1":{"x":414.1,"y":103.95,"pivotX":20.8,"pivotY":27},)"
                                        R"("drager":{"x":96.1,"y":14,"pivotX":30,"pivotY":42.05},)"
                                        R"("slidPoster0":{"x":70.95,"y":104.65,"pivotX":27.9,"pivotY":26.3},)"
                                        R"("slidPoster2":{"x":49.15,"y":11,"pivotX":26.4,"pivotY":27},)"
                                        R"("ElecSlideRheostat":{"x":0,"y":0,"pivotX":0,"pivotY":0}})";

// The same x as "drager" has in kRheostatLayout; setData() falls back on it, so the two must
// change together.
constexpr double kDragerX = 96.1;
constexpr double kLeastOhm = 0.000001;

// The number sits alone in an array because deassignData() reads its resistance from element 0 of
// what it is given.
Value rheostatOption(const char* text, double ohms) {
    auto record = platform::lang::Object::make();
    record->set("label", Value(text));
    record->set("data", Value(platform::lang::Array::make({Value(ohms)})));
    return Value(record);
}

} // namespace

ElecSlideRheostat::ElecSlideRheostat()
    : label(std::make_shared<shell::base::ZvLabel>()), mLinks(6, kLeastOhm) {
    // The rating stays readable over the wires bound to the posts beside it.
    label->setRaised(true);
    nameTerminal("slidPoster0", slidPoster0);
    nameTerminal("slidPoster1", slidPoster1);
    nameTerminal("slidPoster2", slidPoster2);
    nameTerminal("slidPoster3", slidPoster3);
    namePoster("slidPoster4", slidPoster4);
    nameLayout("drager", drager);
    nameLayout("limit", limit);
    nameLayout("label", label);
    numerical = Value(
        platform::lang::Array::make({rheostatOption("20Ω", 20), rheostatOption("50Ω", 50),
                                     rheostatOption("100Ω", 100), rheostatOption("200Ω", 200), Value(0)}));
    xyMessage = kRheostatLayout;
    setCategory(ApparatusCategory::isConductor);
    ApparatusAtlas atlas("ELEC_SLIDERHEOSTAT", "ElecSlideRheostat");
    addChild(atlas.image("ElecSlideRheostat0000"));
    drager = atlas.raisedImage("drager0000");
    drager->setName("drager");
    // The slider is both the touch target and the picture to raise. These are raw pointers, so
    // this entry must be filled again if `drager` is ever replaced.
    mRaised[0] = {drager.get(), {drager.get()}};
    limit = atlas.image("limit0000");
    limit->setName("limit");
    addChild(limit);
    // The track's length, kept as the divisor of `per` and as the reach of the slider to the right
    // of limit->x().
    maxlimit = limit->width();
    slidPoster0 = atlas.poster("slidPoster00000", "slidPoster0");
    slidPoster1 = atlas.poster("slidPoster10000", "slidPoster1");
    slidPoster2 = atlas.poster("slidPoster20000", "slidPoster2");
    slidPoster3 = atlas.poster("slidPoster30000", "slidPoster3");
    slidPoster4->setName("slidPoster4");
    // `bindinger` does not own its terminal (readers have to lock() it), so `mSliderTerminal`
    // holds the owning reference for the contact.
    mSliderTerminal = std::make_shared<Terminal>(this, slidPoster4, "slidPoster4");
    slidPoster4->bindinger = mSliderTerminal;
    for (const auto& post : {slidPoster0, slidPoster1, slidPoster2, slidPoster3})
        post->bindinger = addBinPoster(post, post->name());
    for (const char* spare : {"bper04", "bper15", "bper26", "bper37"})
        addBinPoster(mSpare, spare);
    // With `res` at 20 this gives 1e-6, 1e-6, 20, 20, 20 and 1e-6 ohm, so the links are usable
    // before any option or drag arrives.
    set_poster_connect(0);
    per = (drager->x() - limit->x()) / maxlimit;
    for (const auto& post : {slidPoster0, slidPoster1, slidPoster2, slidPoster3})
        addChild(post);
    // Added after the posts, so that the slider is drawn above them.
    addChild(drager);
    addChild(label);
    label->setSize(30);
    label->setAlign("center");
    label->setWidth(limit->width());
    label->setText("20Ω");
    updateXY();
    // Must follow updateXY(), since the layout has its own x for the label, 78.5. At the track's x
    // of 93 and with the track's width, the centred text stands over the middle of the track.
    label->setX(limit->x());

    pan = gesture::data::PanGesture::create(Function::bind(this, &ElecSlideRheostat::panBeginHandler),
                                            Function::bind(this, &ElecSlideRheostat::panChangeHandler),
                                            Function::bind(this, &ElecSlideRheostat::panEndHandler));
    auto vars = gesture::data::GestureVars::create();
    vars->onPan(pan);
    gesture::GestureManager::add(drager, vars->vars(), false);
}

platform::lang::ClassInfo& ElecSlideRheostat::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::ElecSlideRheostat",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void ElecSlideRheostat::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecSlideRheostat>(); });
}

bool ElecSlideRheostat::declares(Member member) const {
    return member == Member::bindWire || BASEElectricity::declares(member);
}

// Entries 0 and 5 grow with the slider's place while 3 and 4 shrink, each such pair adding up to
// R, and entry 1 stays at 1e-6. At x_per 0.25 and 20 ohm the six are 5, 1e-6, 20, 15, 15 and 5.
// Only an exact 0 or NaN is replaced: an x_per outside 0 to 1 would leave a negative entry, so
// callers must keep it in range.
void ElecSlideRheostat::set_poster_connect(double x_per) {
    const double R = res;
    const double values[6] = {x_per * R, kLeastOhm, R, (1 - x_per) * R, (1 - x_per) * R, x_per * R};
    // A branch of no resistance (or none at all) would be a short the solver
    // cannot take: the least resistance of a conductor stands in.
    for (size_t i = 0; i < 6; ++i)
        mLinks[i] = values[i] == 0 || std::isnan(values[i]) ? kLeastOhm : values[i];
}

// `res` has to be set before set_poster_connect(), which reads it, while the slider stays where it
// is. The index is looked up by the text just put on the label, so that text must be spelled like
// the option labels, such as "50Ω".
void ElecSlideRheostat::deassignData(const Value& dat, bool) {
    const Value ohms = dat.isArray() && dat.asArray()->length() > 0 ? dat.asArray()->get(0) : Value();
    label->setText(ohms.toString() + "Ω");
    res = ohms.toNumber();
    set_poster_connect(per);
    diyChanged();
    numIndex = dataIndex(*label->text());
}

// The flag set here stays set for the whole pan and is cleared in panEndHandler().
void ElecSlideRheostat::panBeginHandler(const std::shared_ptr<gesture::events::VornGestureEvent>&) {
    diyChanged();
    setCannotSystemDrag(true);
}

void ElecSlideRheostat::panChangeHandler(const std::shared_ptr<gesture::events::VornGestureEvent>& event) {
    // The step since the last event, added to the slider's present x; a missing or non-finite step
    // counts as 0, so the position never turns into NaN.
    const double dx = event && std::isfinite(event->dx) ? event->dx : 0;
    drager->setX(std::clamp(drager->x() + dx, limit->x(), limit->x() + maxlimit));
    // Taken from the clamped position, so it stays within 0 and 1: on a track 300 long starting at
    // 93, a slider at 168 gives 75 / 300 = 0.25.
    per = (drager->x() - limit->x()) / maxlimit;
    set_poster_connect(per);
    diyChanged();
}

void ElecSlideRheostat::panEndHandler(const std::shared_ptr<gesture::events::VornGestureEvent>&) {
    setCannotSystemDrag(false);
}

void ElecSlideRheostat::bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) {
    const utils::DynamicSpritePtr posts[] = {slidPoster0, slidPoster1, slidPoster2, slidPoster3};
    // Posts 0 to 3 select frames 6 to 9, so a wire on `slidPoster2` shows frame 8. The match is by
    // terminal identity, and a terminal of none of the four leaves the frame as it was.
    for (int i = 0; i < 4; ++i)
        if (bindPoster == posts[i]->bindinger.lock().get()) wireHead->setCurrentFrame(6 + i);
    wireHead->setAlpha(1.0);
    dragIng();
}

// The resistance itself is not written: `numIndex` stands for it, and setData() finds the ohms
// again through the options.
platform::lang::ObjectPtr ElecSlideRheostat::getData() {
    auto data = BASEElectricity::getData();
    data->set("numIndex", Value(numIndex));
    data->set("per", Value(per));
    data->set("dragerX", Value(drager->x()));
    return data;
}

void ElecSlideRheostat::setData(const Value& obj) {
    objectData = obj;
    auto saved = [&](std::string_view key) { return savedMember(obj, key).toNumber(); };
    // A saved file is outside input. A place that is no number restores the new
    // slider's; one beyond the track is held at its end, or the solver would get
    // a negative resistance.
    const double savedPer = saved("per");
    const double savedX = saved("dragerX");
    // Set before deassignData() runs, because that call computes the links from `per`. A saved 1.4
    // becomes 1, which at 50 ohm makes entries 3 and 4 zero and so 1e-6.
    per = std::isfinite(savedPer) ? std::clamp(savedPer, 0.0, 1.0) : 0;
    drager->setX(std::isfinite(savedX) ? std::clamp(savedX, limit->x(), limit->x() + maxlimit) : kDragerX);
    // An index that yields no option falls back to 20 ohm. `numIndex` is not assigned here;
    // deassignData() derives it again from the label.
    Value data = savedOptionData(savedMember(obj, "numIndex"));
    if (data.isNullish()) data = Value(platform::lang::Array::make({Value(20)}));
    deassignData(data, true);
}

void ElecSlideRheostat::removed(const scene::events::EventPtr&) {
    // Only the slider's gesture goes: the rheostat keeps the rest of its state.
    gesture::GestureManager::removeAll(drager);
}

// The pointer is borrowed: `label` keeps the ownership, so the result must not outlive this
// object.
std::vector<const scene::display::DisplayObject*> ElecSlideRheostat::readOuts() const {
    return {label.get()};
}

} // namespace circuit::experimentalapparatus::electricity

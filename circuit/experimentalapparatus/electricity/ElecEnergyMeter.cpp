#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "platform/lang/Array.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "scene/display/Sprite.h"
#include "scene/events/Event.h"

#include <algorithm>
#include <cmath>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

// The disc turns speed / kFramesPerTurn turns per frame.
constexpr double kFramesPerTurn = 900;
constexpr double kSpeedPerVolt = 2e9;
constexpr uint32_t kDigits = 6;
constexpr double kDigitGap = 25;
constexpr uint32_t kDigitSize = 40;

} // namespace

ElecEnergyMeter::ElecEnergyMeter(const Face& face) : mFace(face) {
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameLayout("speed_head", speed_head);
    Resistance = 0.000001;
    setCategory(ApparatusCategory::isWorker);
    xyMessage = face.layout;
    ApparatusAtlas atlas(face.atlasKey, face.embedded);
    speed_head = atlas.poster(face.mark, "speed_head");
    bposter0 = atlas.poster(face.terminal0, "bposter0");
    bposter1 = atlas.poster(face.terminal1, "bposter1");
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    mBody = atlas.image(face.body);
    addChild(mBody);
    addChild(bposter0);
    addChild(bposter1);
    addChild(speed_head);
    updateXY();
    speed_head->xx = speed_head->x();
    numericalValue(kDigits, kDigitGap, face.counterX, face.counterY);
    mStep = platform::lang::Function::bind(this, &ElecEnergyMeter::onFrame);
    addEventListener(scene::events::Event::ENTER_FRAME, mStep);
}

ElecEnergyMeter::~ElecEnergyMeter() = default;

bool ElecEnergyMeter::declares(Member member) const {
    return member == Member::setWorkPower || member == Member::setWorkEnergy ||
           BASEElectricity::declares(member);
}

std::shared_ptr<scene::display::Sprite> ElecEnergyMeter::numericalValue(uint32_t n, double gap, double xx,
                                                                        double yy) {
    auto counter = std::make_shared<scene::display::Sprite>();
    counter->setX(xx);
    counter->setY(yy);
    addChild(counter);
    arr.clear();
    for (uint32_t i = 0; i < n; ++i) {
        auto digit = std::make_shared<shell::base::ZvLabel>();
        arr.push_back(digit);
        digit->setSize(kDigitSize);
        digit->setText(std::string(mFace.digit));
        digit->setX(i * gap);
        counter->addChild(digit);
    }
    std::reverse(arr.begin(), arr.end());
    return counter;
}

void ElecEnergyMeter::setWorkEnergy(double x_P) {
    const double speed = (mAlternating ? std::fabs(x_P) : x_P) * kSpeedPerVolt;
    if (speed != 0) {
        now_speed = speed;
        stop_animation();
        mTurning = true;
        if (mFace.startMarksTurned) energyIsHas = true;
    } else {
        stop_animation();
    }
}

void ElecEnergyMeter::stop_animation() {
    mTurning = false;
}

void ElecEnergyMeter::onFrame(const scene::events::EventPtr& e) {
    if (mTurning) start_animation(e);
}

void ElecEnergyMeter::start_animation(const scene::events::EventPtr&) {
    // A restored meter turns before it has a speed; so would a solve that gave
    // no number. Either step would make the travel NaN for good.
    if (!std::isfinite(now_speed)) return;
    const double turn = speed_arr[1] - speed_arr[0];
    const double before = all_length;
    all_length += turn * now_speed / kFramesPerTurn;
    const double t = std::fmod(all_length, turn);
    double x = t + speed_arr[0] + speed_head->xx;
    if (mFace.markStaysRight) x = std::max(x, speed_head->xx);
    speed_head->setX(x);
    speed_head->setVisible(x <= speed_head->xx + turn / 2);
    // Turns are counted from the travel, not from the mark, which a fast disc
    // carries past the window between two frames: every whole turn the travel
    // passed forwards this frame. Travel backwards counts nothing.
    const double turns = std::floor(all_length / turn) - std::floor(before / turn);
    if (!(turns > 0)) return;
    const double counted = lap_n;
    lap_n += turns;
    // Digit i advances once for every multiple of 10^(i+1) the count passed.
    double power = 10;
    for (const auto& digit : arr) {
        const double steps = std::floor(lap_n / power) - std::floor(counted / power);
        if (steps > 0) advanceDigit(*digit, steps);
        power *= 10;
    }
}

void ElecEnergyMeter::advanceDigit(shell::base::ZvLabel& digit, double steps) {
    // A digit that is no number (a damaged file) counts on from 0.
    const double value = platform::lang::NumberFormat::parseInt(digit.text().value_or(""));
    // One beyond a digit's range either way wraps to 0, tested before the
    // cast: a saved "99999999999" would not fit an int.
    const double first = value > -1 && value < 9 ? std::trunc(value) + 1 : 0;
    digit.setText(std::to_string(static_cast<int>(std::fmod(first + steps - 1, 10))));
}

platform::lang::ArrayPtr ElecEnergyMeter::digitTexts() const {
    auto texts = platform::lang::Array::make();
    for (const auto& digit : arr)
        texts->push(digit->text() ? Value(*digit->text()) : Value::null());
    return texts;
}

void ElecEnergyMeter::setDigitTexts(const Value& texts) {
    for (size_t i = 0; i < arr.size(); ++i) {
        const Value text = texts.isArray() ? texts.asArray()->get(static_cast<uint32_t>(i)) : Value();
        if (text.isNullish())
            arr[i]->setText(std::nullopt);
        else
            arr[i]->setText(text.toString());
    }
}

platform::lang::ObjectPtr ElecEnergyMeter::getData() {
    auto data = BASEElectricity::getData();
    data->set("lap_n", Value(lap_n));
    data->set("energyIsHas", Value(energyIsHas));
    data->set("labelTextArray", Value(digitTexts()));
    return data;
}

void ElecEnergyMeter::setData(const Value& obj) {
    objectData = obj;
    // A saved count that is no number restarts at 0 rather than never counting again.
    const double laps = savedMember(obj, "lap_n").toNumber();
    lap_n = std::isfinite(laps) ? laps : 0;
    setDigitTexts(savedMember(obj, "labelTextArray"));
    if (savedMember(obj, "energyIsHas").toBoolean()) {
        stop_animation();
        mTurning = true;
    }
}

Value ElecEnergyMeter::ownMotion() const {
    // `energyIsHas` is no motion: the history tells steps apart by it, and a
    // meter that took it on from a later step would make the next touch a step.
    return Value(platform::lang::Object::make({{"lap_n", Value(lap_n)},
                                               {"labelTextArray", Value(digitTexts())},
                                               {"all_length", Value(all_length)},
                                               {"markX", Value(speed_head->x())},
                                               {"markShown", Value(speed_head->visible())}}));
}

void ElecEnergyMeter::runOn(const Value& motion) {
    if (!motion.isObject()) return;
    lap_n = motion.get("lap_n").toNumber();
    setDigitTexts(motion.get("labelTextArray"));
    all_length = motion.get("all_length").toNumber();
    speed_head->setX(motion.get("markX").toNumber());
    speed_head->setVisible(motion.get("markShown").toBoolean());
}

} // namespace circuit::experimentalapparatus::electricity

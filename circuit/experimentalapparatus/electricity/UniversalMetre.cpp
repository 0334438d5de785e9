/*
 * Simulates a multimeter with a rotary range knob. A touch turns the knob; when the finger lifts,
 * change_type snaps it to the nearest entry of ro_arr, which sets the range label, the readout
 * colour and, through change_mode, the quantity measured. The setWork methods drop results that do
 * not match the mode; the rest go to print, which scales by the entry's factor, and on to show,
 * which fits the text to the window. The position index and the mode link the two halves, and a
 * saved meter is restored by running change_type on its stored angle.
 */
#include "circuit/experimentalapparatus/electricity/UniversalMetre.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DisplayUtil.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Object.h"
#include "platform/utils/Timing.h"
#include "scene/display/Image.h"
#include "scene/display/Sprite.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "scene/text/BitmapChar.h"
#include "scene/text/BitmapFont.h"
#include "scene/text/TextField.h"
#include "scene/utils/Deg2Rad.h"
#include "scene/utils/Rad2Deg.h"
#include "shell/TextureStr.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/base/Raised.h"
#include "shell/manager/RManager.h"
#include "tween/FullTween.h"
#include "ui/controls/text/BitmapFontTextRenderer.h"

#include <cmath>
#include <string_view>

namespace circuit::experimentalapparatus::electricity {

using platform::lang::Value;

namespace {

constexpr const char* kUniversalMetreLayout =
    R"({"proSet":{"x":116.5,"y":-25.45,"pivotX":13.35,"pivotY":20.3},)"
    R"("miaoshuu":{"x":239.1,"y":4,"pivotX":0,"pivotY":0},)"
    R"("bg":{"x":0,"y":0,"pivotX":0,"pivotY":0},)"
    R"("bposter0":{"x":49.35,"y":290,"pivotX":25,"pivotY":25},)"
    R"("bposter1":{"x":188.35,"y":290,"pivotX":25,"pivotY":25},)"
    R"("rotationButton":{"x":119.5,"y":172.55,"pivotX":68.5,"pivotY":67.5}})";

constexpr const char* kMultimeterCategory = "多用电表";
// Compared with the kind text of the table's entries, so the two spellings must stay the same.
constexpr std::string_view kAlternatingVolts = "交流voltage";

// The range bubble keeps this far inside the case's edges, clear of its
// rounded corners.
constexpr double kCaseMargin = 8;
// The range text stands this far above the bubble's middle, clear of its tip.
constexpr double kTextLift = 6.5;
constexpr double kReadoutSize = 28;
constexpr const char* kOverRange = "OL";

void fadeRangeLabel(const scene::display::DisplayObjectPtr& target, double alpha, double seconds) {
    tween::FullTween::to(Value(target), seconds, Value(platform::lang::Object::make({{"autoAlpha", alpha}})));
}

} // namespace

// Each usable entry holds its angle in degrees, its largest value in the base unit, the factor
// from base to shown unit, the kind and the unit; 0.2 with factor 1000 is the 200 mV position.
// These entries stand 18 degrees apart, and twenty of them fill the circle. The order matters,
// because mytype is an index into this table.
const std::array<UniversalMetre::Position, 21>& UniversalMetre::ro_arr() {
    static const std::array<Position, 21> table = {{
        {false, 252, 0.2, 1000, "voltage", "mV"},
        {true},
        {false, 270, 0.2, 1000, "voltage", "mV"},
        {false, 288, 2, 1, "voltage", "V"},
        {false, 306, 20, 1, "voltage", "V"},
        {false, 324, 200, 1, "voltage", "V"},
        {false, 342, 1000, 1, "voltage", "V"},
        {false, 0, 750, 1, "交流voltage", "V"},
        {false, 18, 200, 1, "交流voltage", "V"},
        {false, 36, 0.0002, 1000000, "electricity", "uA"},
        {false, 54, 0.002, 1000, "electricity", "mA"},
        {false, 72, 0.02, 1000, "electricity", "mA"},
        {false, 90, 0.2, 1000, "electricity", "mA"},
        {false, 108, 2, 1, "electricity", "A"},
        {false, 126, 10, 1, "electricity", "A"},
        {false, 144, 20000000, 0.000001, "resistance", "MΩ"},
        {false, 162, 2000000, 0.000001, "resistance", "MΩ"},
        {false, 180, 200000, 0.001, "resistance", "KΩ"},
        {false, 198, 20000, 0.001, "resistance", "KΩ"},
        {false, 216, 2000, 0.001, "resistance", "KΩ"},
        {false, 234, 200, 1, "resistance", "Ω"},
    }};
    return table;
}

// Direct and alternating volts both give 0, as does a kind not listed here; the setWork methods
// test for these same numbers.
int UniversalMetre::modeOf(const Position& p) {
    const std::string_view kind = p.kind;
    if (kind == "electricity") return 1;
    if (kind == "resistance") return 2;
    return 0;
}

UniversalMetre::UniversalMetre() {
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameLayout("rotationButton", rotationButton);
    // Set before the posts are made, since a Terminal copies its body's category into body_name in
    // its constructor.
    setCategory("voltage表");
    ApparatusAtlas atlas(shell::TextureStr::UNIVERSAL_METRE, "UniversalMetre");
    xyMessage = kUniversalMetreLayout;
    Power = 0;
    bposter0 = atlas.poster("bposter0", "bposter0");
    bposter1 = atlas.poster("bposter1", "bposter1");
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    auto bg = atlas.image("bg");
    addChild(bg);
    addChild(bposter0);
    addChild(bposter1);
    rotationButton = utils::DisplayUtil::createDynamicSprite(atlas.raisedImage("rotationButton"));
    rotationButton->setName("rotationButton");
    addChild(rotationButton);

    mAdded = platform::lang::Function::bind(this, &UniversalMetre::qvr_add);
    addEventListener("addedToStage", mAdded);
    addEventListener("removedFromStage", platform::lang::Function::bind(this, &UniversalMetre::qvr_remove2));
    rotationButton->addEventListener(
        "touch", platform::lang::Function::bind(this, &UniversalMetre::rotationButtonTouch));

    miaoshu = std::make_shared<shell::base::Raised<scene::display::Sprite>>();
    auto bubble = atlas.image("miaoshu");
    // The bubble is centred over the container's origin, with its lower edge half the knob's
    // height above it. The container is later laid on the knob's position, so rotating it carries
    // the bubble round the knob.
    bubble->setX(-bubble->width() / 2);
    bubble->setY(-rotationButton->height() / 2 - bubble->height());
    mstext = std::make_shared<scene::text::TextField>(static_cast<int32_t>(bubble->width()),
                                                      static_cast<int32_t>(bubble->height()), "100\nA",
                                                      "verdana", 18, 0xFFFFFF, false);
    mstext->alignPivot("center", "center");
    mstext->setX(0);
    mstext->setY(bubble->y() + bubble->height() / 2 - kTextLift);
    mstext->setName("mstext");
    mBubble = bubble;
    mBubbleRise = -bubble->y();
    miaoshu->addChild(bubble);
    miaoshu->addChild(mstext);
    miaoshu->setAlpha(0);
    miaoshu->setTouchable(false);
    // The knob stands over the wires lying on the meter and takes the finger
    // before them; the range bubble, which comes in over the knob, with it.
    mRaised[0] = {rotationButton.get(), {rotationButton->getChildAt(0).get(), miaoshu.get()}};

    using shell::assets::EmbeddedAsset;
    auto& resources = shell::manager::RManager::getInstance();
    resources.addBitmapFont("UniversalMetreWorld", Value(EmbeddedAsset::get("UniversalMetreWorld_png")),
                            Value(EmbeddedAsset::get("UniversalMetreWorld_fnt")));
    bf = resources.getBitmapFont("UniversalMetreWorld");

    mFactory = platform::lang::Function::bind(this, &UniversalMetre::textRendererFactory);
    textOutput = std::make_shared<ui::controls::Label>();
    textOutput->setTextRendererFactory(mFactory);
    textOutput->setText("123456789");
    textOutput->setWidth(bg->width() - 60);
    textOutput->setHeight(44);
    textOutput->setX(bg->x() + 30);
    textOutput->setY(bg->y() + 20);
    addChild(textOutput);
    addChild(miaoshu);

    // The order counts: the layout is applied, the label is then put where the knob stands, and
    // keepRangeOnCase needs both that place and the case's bounds.
    updateXY();
    miaoshu->setX(rotationButton->x());
    miaoshu->setY(rotationButton->y());
    mCase = bg->getBounds(this);
    keepRangeOnCase();
}

// Starts from the full rise on each call and lowers it one unit at a time until bubble and text
// fit, so a position with room gets the full rise back. The search ends, fitting or not, once the
// bubble's lower edge reaches the container's origin: with a height of 60 and a full rise of
// 130.5, the smallest possible result is 59.5.
void UniversalMetre::keepRangeOnCase() {
    if (!mBubble) return;
    // The bubble stands out along the knob's pointer, just beyond the knob;
    // towards the case's sides there is less room, and it comes in over the
    // knob as far as it must to stay on the case.
    const double w = mBubble->width(), h = mBubble->height();
    const double a = miaoshu->rotation();
    const double c = std::cos(a), s = std::sin(a);
    const auto inside = [&](double px, double py) {
        return px >= mCase.x + kCaseMargin && px <= mCase.right() - kCaseMargin &&
               py >= mCase.y + kCaseMargin && py <= mCase.bottom() - kCaseMargin;
    };
    // The bubble turns with the knob; its text stands upright in its middle.
    const double tw = mstext->width(), th = mstext->height();
    const auto fits = [&](double rise) {
        for (const double x : {-w / 2, w / 2})
            for (const double y : {-rise, h - rise})
                if (!inside(miaoshu->x() + x * c - y * s, miaoshu->y() + x * s + y * c)) return false;
        // The distance from the container's origin to the text's centre along the pointer. The
        // text stays upright, so its box is tested with plain width and height around the turned
        // centre.
        const double middle = rise - h / 2 + kTextLift;
        const double mx = miaoshu->x() + middle * s, my = miaoshu->y() - middle * c;
        return inside(mx - tw / 2, my - th / 2) && inside(mx + tw / 2, my + th / 2);
    };
    double rise = mBubbleRise;
    while (rise > h && !fits(rise))
        rise -= 1;
    mBubble->setY(-rise);
    mstext->setY(mBubble->y() + h / 2 - kTextLift);
}

UniversalMetre::~UniversalMetre() {
    cancelTimers();
}

platform::lang::ClassInfo& UniversalMetre::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::UniversalMetre",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void UniversalMetre::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<UniversalMetre>(); });
}

bool UniversalMetre::declares(Member member) const {
    return member == Member::setWorkPower || member == Member::setWorkElec || member == Member::setWorkRes ||
           member == Member::setDef || member == Member::reContent || BASEElectricity::declares(member);
}

bool UniversalMetre::is_reverse(const scene::display::DisplayObject* x_from,
                                const scene::display::DisplayObject* x_to, const std::string&) const {
    return x_from == bposter0.get() && x_to == bposter1.get();
}

// The renderer takes its size and colour at the moment it is made, so a later change to
// mReadoutSize or font_color shows only once the label is given the factory again.
Value UniversalMetre::textRendererFactory() {
    auto renderer = std::make_shared<ui::controls::text::BitmapFontTextRenderer>();
    renderer->setSmoothing("trilinear");
    bitmapFontTextFormat =
        std::make_shared<ui::text::BitmapFontTextFormat>(bf, mReadoutSize, font_color, "right");
    renderer->setTextFormat(bitmapFontTextFormat);
    return Value(std::static_pointer_cast<platform::lang::NativeObject>(renderer));
}

void UniversalMetre::qvr_add(const scene::events::EventPtr&) {
    change_mode(0);
}

// After the first removal, adding the meter again no longer runs qvr_add, which would set the mode
// back to 0.
void UniversalMetre::qvr_remove2(const scene::events::EventPtr&) {
    removeEventListener("addedToStage", mAdded);
}

void UniversalMetre::removed(const scene::events::EventPtr& e) {
    // A meter taken off the bench must not be touched by its label timers.
    cancelTimers();
    BASEElectricity::removed(e);
}

void UniversalMetre::cancelTimers() {
    platform::utils::clearTimeout(sett);
    platform::utils::clearTimeout(sett1);
    sett = 0;
    sett1 = 0;
}

void UniversalMetre::rotationButtonTouch(const scene::events::EventPtr& e) {
    auto* event = dynamic_cast<scene::events::TouchEvent*>(e.get());
    if (!event) return;
    const auto touch = event->getTouch(this);
    if (!touch) return;
    const platform::geom::Point p = touch->getLocation(*this);
    // The direction from the knob to the finger in radians, taken in the meter's own space so that
    // the knob's turning does not affect it.
    const double direction = std::atan2(p.y - rotationButton->y(), p.x - rotationButton->x());
    using scene::events::TouchPhase;
    const std::string_view phase = touch->phase();
    if (phase == TouchPhase::BEGAN) {
        setCannotSystemDrag(true);
        prew_angle = direction;
        fadeRangeLabel(miaoshu, 0, 0.4);
    } else if (phase == TouchPhase::MOVED) {
        angle = direction;
        // Adds the change in direction, so the knob does not jump to the finger on touch. Where
        // atan2 wraps, a step from 3.1 to -3.1 adds -6.2, which leaves the same orientation as the
        // real step of about 0.083.
        rotationButton->setRotation(rotationButton->rotation() + (angle - prew_angle));
        prew_angle = angle;
    } else if (phase == TouchPhase::ENDED) {
        // During the drag, angle held a direction in radians; change_type wants the knob's
        // rotation in degrees.
        angle = scene::utils::rad2deg(rotationButton->rotation());
        setCannotSystemDrag(false);
        change_type();
        fadeRangeLabel(miaoshu, 1, 0.5);
        // Drops the timer of an earlier turn, which would otherwise hide the label before its two
        // seconds are over.
        platform::utils::clearTimeout(sett);
        auto life = std::weak_ptr<void>(lifeToken());
        sett = platform::utils::setTimeout(
            [this, life] {
                if (life.expired()) return;
                sett = 0;
                fadeRangeLabel(miaoshu, 0, 0.5);
            },
            2000);
    }
}

void UniversalMetre::change_type() {
    // Taking off offset gives the angle on the table's scale. The 8 moves the wrap point just
    // below zero: -5 becomes 3 and goes back to -5, nearest to the entry at 0, while -10 becomes
    // -2, then 358, and ends as 350, nearest to 342.
    double a = angle - offset + 8;
    if (a <= 0) a += 360;
    const double target = a - 8;
    const auto& table = ro_arr();
    size_t kept = 0;
    double best = 9999;
    for (size_t i = 0; i < table.size(); ++i) {
        // An entry marked next has no angle set and must not be chosen; skipping it here leaves
        // the other indexes unchanged.
        if (table[i].next) continue;
        const double distance = std::fabs(table[i].angle - target);
        // Strictly less, so a tie keeps the earlier entry: at 9 degrees, 0 wins over 18.
        if (distance < best) {
            best = distance;
            kept = i;
        }
    }
    mytype = static_cast<double>(kept);
    const Position& entry = table[kept];
    rotationButton->setRotation(scene::utils::deg2rad(entry.angle + offset));
    miaoshu->setRotation(rotationButton->rotation());
    keepRangeOnCase();

    const std::string unit = entry.unit;
    platform::utils::clearTimeout(sett1);
    auto life = std::weak_ptr<void>(lifeToken());
    sett1 = platform::utils::setTimeout(
        [this, life, unit] {
            if (life.expired()) return;
            sett1 = 0;
            const std::string_view u = unit;
            if (u.ends_with("A"))
                font_color = 0x8AF831;
            else if (u.ends_with("V"))
                font_color = 0xFFFF00;
            else if (u.ends_with("Ω"))
                font_color = 0x88C6FF;
            textOutput->setTextRendererFactory(nullptr);
            textOutput->setTextRendererFactory(mFactory);
        },
        10);

    mstext->setText(platform::lang::NumberFormat::toString(entry.range * entry.factor) + "\n" + unit);
    mstext->setRotation(-rotationButton->rotation());

    // change_mode calls diyChanged itself, so either path announces the new position once, even
    // when just the range has changed.
    const int wanted = modeOf(entry);
    if (mode == wanted)
        diyChanged();
    else
        change_mode(wanted);
}

// On ohms the category becomes isPower, otherwise the multimeter's own. Mode and category are set
// before diyChanged, so that whatever reacts to it finds both up to date.
void UniversalMetre::change_mode(int n) {
    mode = n;
    setCategory(n == 2 ? ApparatusCategory::isPower : kMultimeterCategory);
    diyChanged();
}

double UniversalMetre::field(Field f) const {
    if (f == Field::mode) return mode;
    if (f == Field::alternating) return mAlternating ? 1 : 0;
    return 0;
}

// Writes to other fields are ignored; the mode changes through change_mode, which keeps the
// category in step.
void UniversalMetre::setField(Field f, double value) {
    if (f == Field::alternating) mAlternating = value != 0;
}

bool UniversalMetre::onAlternatingVolts() const {
    return std::string_view(ro_arr()[static_cast<size_t>(mytype)].kind) == kAlternatingVolts;
}

void UniversalMetre::print(double n) {
    const Position& entry = ro_arr()[static_cast<size_t>(mytype)];
    // With 0.0153 A on the 0.02 A position, the factor 1000 gives 15.3000. A text of -0.0000 then
    // loses its sign, while -0.0012 keeps it.
    std::string text = platform::lang::NumberFormat::toFixed(n * entry.factor, 4);
    // A value that rounds to nothing has no sign: a solve leaves a few 1e-16 V
    // across a lamp with no return path.
    if (text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    show(text);
}

void UniversalMetre::show(const std::string& text) {
    textOutput->setText(text);
    // A long reading shrinks rather than losing its last digits to the
    // window's edge.
    double width = 0;
    // Sums the glyph advances at the font's own size, then scales them to the full readout size,
    // so a short text after a long one returns to 28. A width of 250 in a room of 200 gives 28 *
    // 200 / 250 = 22.4.
    for (const char c : text)
        if (const auto* glyph = bf->getChar(static_cast<unsigned char>(c))) width += glyph->xAdvance();
    width *= kReadoutSize / bf->size();
    const double room = textOutput->width();
    const double size = width > room ? kReadoutSize * room / width : kReadoutSize;
    if (size == mReadoutSize) return;
    mReadoutSize = size;
    textOutput->setTextRendererFactory(nullptr);
    textOutput->setTextRendererFactory(mFactory);
}

// The branch runs from COM to the red socket, so the solver's voltage is
// COM's potential minus red's and its current flows from COM to red; the
// meter shows them the way its sockets are marked.
void UniversalMetre::setWorkPower(double n) {
    if (mode != 0) return;
    // The alternating output changes sign on every frame; an alternating-volt
    // position shows its size, as a household meter does. On direct current
    // it reads like the direct-volt positions.
    print(mAlternating && onAlternatingVolts() ? std::fabs(n) : -n);
}

void UniversalMetre::setWorkElec(double n) {
    if (mode == 1) print(-n);
}

// A NaN does not count as greater than the range, so the isfinite test is what sends it to the
// over-range mark. A value equal to the range is still printed.
void UniversalMetre::setWorkRes(double n) {
    if (mode != 2) return;
    // Beyond the position's range, an open circuit included, the meter shows
    // its over-range mark instead of a number a student could take for a
    // reading.
    if (n > ro_arr()[static_cast<size_t>(mytype)].range || !std::isfinite(n))
        show(kOverRange);
    else
        print(n);
}

void UniversalMetre::setDef() {
    // A meter left out of the solve has a lead off: on ohms that is an open
    // circuit, not a short.
    show(mode == 2 ? kOverRange : "0");
}

void UniversalMetre::reContent() {
    // Goes through mode 0 first; change_type then snaps to the stored angle again and, if that
    // position measures something else, changes the mode back.
    change_mode(0);
    change_type();
}

platform::lang::ObjectPtr UniversalMetre::getData() {
    auto data = BASEElectricity::getData();
    // Both describe the same rotation, in radians and in degrees; setData needs both to be finite.
    data->set("rotation", Value(rotationButton->rotation()));
    data->set("angle", Value(scene::utils::rad2deg(rotationButton->rotation())));
    return data;
}

void UniversalMetre::setData(const Value& obj) {
    BASEElectricity::setData(obj);
    const double rotation = savedMember(obj, "rotation").toNumber();
    const double degrees = savedMember(obj, "angle").toNumber();
    if (std::isfinite(rotation) && std::isfinite(degrees)) {
        rotationButton->setRotation(rotation);
        // change_type works from angle and then sets the rotation itself, so the degrees decide
        // which position is restored.
        angle = degrees;
    } else {
        // A damaged record: the knob a new meter has.
        rotationButton->setRotation(0);
        angle = 352;
    }
    change_type();
}

std::vector<const scene::display::DisplayObject*> UniversalMetre::readOuts() const {
    return {textOutput.get()};
}

} // namespace circuit::experimentalapparatus::electricity

// What a press on the bench takes, through the stage's own touch handling:
// a wire end only where its clip is drawn or near its post, a control the
// student works before any wire end or cord lying over it, and a wire end
// taken beside its post keeps where the finger took it.
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeDoubleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSlideRheostat.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/electricity/UniversalMetre.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "shell/base/ZvLabel.h"
#include "ui/PixelProbe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace labtest {
namespace {

using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::electricity::ElecPowerStudent;
using circuit::experimentalapparatus::electricity::ElecSinglePloeDoubleThrowSwitch;
using circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch;
using circuit::experimentalapparatus::electricity::ElecSlideRheostat;
using circuit::experimentalapparatus::electricity::ElecWire;
using circuit::experimentalapparatus::electricity::Terminal;
using circuit::experimentalapparatus::electricity::UniversalMetre;
using circuit::experimentalapparatus::utils::DynamicMovieClip;
using platform::geom::Point;
using scene::display::DisplayObject;

std::string kind(const char* name) {
    return std::string("experimentalApparatus.Electricity::") + name;
}

class BenchPressTest : public LabBenchFixture {
  protected:
    static Point stageOf(const DisplayObject& o) { return o.parent()->localToGlobal(Point(o.x(), o.y())); }
    Point middleOf(const DisplayObject& o) const {
        const auto b = o.getBounds(driver->stage().get());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    void drag(const Point& from, const Point& to, int steps = 4) {
        press(from.x, from.y);
        for (int i = 1; i <= steps; ++i)
            move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        release(to.x, to.y);
    }
    // A fresh bench with `classType` at (500, 500).
    BASEElectricity& place(const std::string& classType, EquipmentShellPtr& shell) {
        body->equipmentRemoveChildren();
        notified.clear();
        shell = add(classType.c_str(), 500, 500);
        frames(1);
        return dynamic_cast<BASEElectricity&>(*shell->component());
    }
    // A wire pulled out after the apparatus, lying over it.
    ElecWire& pullWire() { return dynamic_cast<ElecWire&>(*add(WIRE, 100, 200)->component()); }
    // Lets a wire whose ends were set settle into its sag.
    void settle(ElecWire& wire) {
        for (int i = 0; i < 6; ++i) {
            wire.followLinkObj();
            frames(21);
        }
    }
    // The rating label drawn over the bench, somewhere in `o`; null without one.
    static shell::base::ZvLabel* ratingLabel(const DisplayObject& o) {
        if (auto* label = dynamic_cast<shell::base::ZvLabel*>(const_cast<DisplayObject*>(&o)))
            return label->raised() ? label : nullptr;
        if (const auto* container = dynamic_cast<const scene::display::DisplayObjectContainer*>(&o))
            for (const auto& child : container->children())
                if (auto* label = ratingLabel(*child)) return label;
        return nullptr;
    }
    // Whether a panel was asked for the shell holding `apparatus`.
    bool panelAskedFor(const DisplayObject& apparatus) const {
        for (const Notified& n : notified)
            if (n.name == shell::AppStr::SHOW_PROPERTYSET || n.name == shell::AppStr::SHOW_COMMON_PROPERTYSET)
                if (const auto shell = n.body.asNative<EquipmentShell>();
                    shell && shell->component().get() == &apparatus)
                    return true;
        return false;
    }
};

// A resistor, a diode, a gate and a dry cell, every terminal wired: a press on
// the body's centre or halfway from it to a post moves the part, and every end
// stays bound and goes with it; a press on a post's clip takes that end.
TEST_F(BenchPressTest, APressOnASmallWiredPartsBodyMovesItAndAPressOnAClipTakesTheEnd) {
    struct Small {
        const char* name;
        const char* body; // the picture of its body
    };
    for (const auto& [name, bodyPicture] : {Small{"ElecResistance", "bg"}, Small{"ElecTwo", "bg"},
                                            Small{"ElecAnd", "bg0000"}, Small{"DryBattery", "power"}}) {
        // The points pressed: the body's centre, then halfway to each post.
        std::vector<std::string> where{"the body's centre"};
        {
            EquipmentShellPtr shell;
            BASEElectricity& apparatus = place(kind(name), shell);
            for (const auto& terminal : apparatus.bPsArr)
                if (terminal->name && terminal->binPoster()->stage()) where.push_back(*terminal->name);
        }
        for (size_t w = 0; w < where.size(); ++w) {
            SCOPED_TRACE(std::string(name) + ", pressed at " +
                         (w == 0 ? where[w] : "halfway to " + where[w]));
            EquipmentShellPtr shell;
            BASEElectricity& apparatus = place(kind(name), shell);
            std::vector<std::pair<DynamicMovieClip*, DisplayObject*>> ends;
            for (size_t i = 1; i < where.size(); ++i) {
                ElecWire& wire = pullWire();
                ASSERT_TRUE(apparatustest::layWireEnd(wire, *wire.h1_mc, apparatus, where[i]));
                ends.emplace_back(wire.h1_mc.get(), apparatus.posterMember(where[i]).sprite.get());
            }
            frames(2);
            const auto picture = apparatus.getChildByName(bodyPicture);
            ASSERT_TRUE(picture);
            const Point centre = middleOf(*picture);
            Point p = centre;
            if (w > 0) {
                const Point post = stageOf(*apparatus.posterMember(where[w]).sprite);
                p = Point((centre.x + post.x) / 2, (centre.y + post.y) / 2);
            }
            const Point x0(shell->x(), shell->y());
            drag(p, {p.x + 90, p.y + 60});
            EXPECT_NEAR(shell->x(), x0.x + 90, 1e-6) << "the part moves with the finger";
            EXPECT_NEAR(shell->y(), x0.y + 60, 1e-6);
            for (const auto& [end, post] : ends) {
                EXPECT_TRUE(end->bound()) << "every end stays bound";
                EXPECT_NEAR(stageOf(*end).x, stageOf(*post).x, 1e-6) << "and goes with its post";
                EXPECT_NEAR(stageOf(*end).y, stageOf(*post).y, 1e-6);
            }
            if (w == 0) continue;
            // On the clip of the post halfway to which the press was.
            DynamicMovieClip& end = *ends[w - 1].first;
            const Point clip = stageOf(end);
            const Point moved(shell->x(), shell->y());
            drag(clip, {clip.x + 300, clip.y + 400});
            EXPECT_FALSE(end.bound()) << "a press on the clip takes the end";
            EXPECT_NEAR(stageOf(end).x, clip.x + 300, 1e-6);
            EXPECT_EQ(shell->x(), moved.x) << "and leaves the part";
            EXPECT_EQ(shell->y(), moved.y);
        }
    }
}

// A control the student works, where a finger starts on it, and what working it changes.
struct Control {
    const char* name;
    std::string classType;
    // Readies the apparatus (a switch closed or thrown right).
    std::function<void(BASEElectricity&)> ready;
    // A stage point on the control, 10 below the edge the wire end lies on.
    std::function<Point(BASEElectricity&)> at;
    // Works the control from `at`.
    std::function<void(const Point&)> work;
    // What working it changes.
    std::function<double(BASEElectricity&)> state;
    // The control's picture, and what to hide to see the bench without it.
    std::function<DisplayObject&(BASEElectricity&)> picture;
    std::function<std::vector<DisplayObject*>(BASEElectricity&)> hide;
};

class ControlPressTest : public BenchPressTest {
  protected:
    ControlPressTest() {
        loadStartupAssets();
        layer->addChildAt(std::make_shared<scene::display::Quad>(2048, 1536, 0x2b3440), 0);
    }

    static Point on(const DisplayObject& o, double x, double y) { return o.localToGlobal(Point(x, y)); }
    // A drag a quarter turn clockwise about `hub`, from `from` above it.
    void turn(const Point& hub, const Point& from) {
        const double r = hub.y - from.y;
        press(from.x, from.y);
        for (int d = 10; d <= 90; d += 10) {
            const double a = d * std::numbers::pi / 180;
            move(hub.x + r * std::sin(a), hub.y - r * std::cos(a));
        }
        release(hub.x + r, hub.y);
    }

    std::vector<Control> controls() {
        const auto single = [](BASEElectricity& a) -> ElecSinglePloeSingleThrowSwitch& {
            return dynamic_cast<ElecSinglePloeSingleThrowSwitch&>(a);
        };
        const auto changeover = [](BASEElectricity& a) -> ElecSinglePloeDoubleThrowSwitch& {
            return dynamic_cast<ElecSinglePloeDoubleThrowSwitch&>(a);
        };
        const auto supply = [](BASEElectricity& a) -> ElecPowerStudent& {
            return dynamic_cast<ElecPowerStudent&>(a);
        };
        const auto meter = [](BASEElectricity& a) -> UniversalMetre& {
            return dynamic_cast<UniversalMetre&>(a);
        };
        const auto rheostat = [](BASEElectricity& a) -> ElecSlideRheostat& {
            return dynamic_cast<ElecSlideRheostat&>(a);
        };
        const auto closeSwitch = [single](BASEElectricity& a) { single(a).updata(0); };
        // Over the red handle, 12 into the touch area around it.
        const auto handle = [single](BASEElectricity& a) {
            return on(*single(a).grip, single(a).grip->width() / 2, -8);
        };
        const auto knifeOpen = [single](BASEElectricity& a) { return single(a).isBreak ? 1.0 : 0.0; };
        const auto blade = [single](BASEElectricity& a) -> DisplayObject& { return *single(a).grip; };
        const auto hideBlade = [single](BASEElectricity& a) {
            return std::vector<DisplayObject*>{single(a).ganMc.get()};
        };
        const auto knobHub = [supply](BASEElectricity& a) {
            return on(supply(a), supply(a).ros->x(), supply(a).ros->y());
        };
        const auto meterHub = [meter](BASEElectricity& a) {
            return on(meter(a), meter(a).rotationButton->x(), meter(a).rotationButton->y());
        };
        return {
            {"knife switch's handle, tapped", kind("ElecSinglePloeSingleThrowSwitch"), closeSwitch, handle,
             [this](const Point& p) { tap(p.x, p.y); }, knifeOpen, blade, hideBlade},
            {"knife switch's handle, dragged", kind("ElecSinglePloeSingleThrowSwitch"), closeSwitch, handle,
             [this](const Point& p) {
                 drag(p, {p.x - 60, p.y - 120});
             },
             knifeOpen, blade, hideBlade},
            {"changeover lever", kind("ElecSinglePloeDoubleThrowSwitch"),
             [changeover](BASEElectricity& a) {
                 changeover(a).setData(
                     platform::lang::Value(platform::lang::Object::make({{"rotation", Value(0)}})));
             },
             [changeover](BASEElectricity& a) {
                 const auto& grip = *changeover(a).grip;
                 return on(grip, grip.width() / 2, 12);
             },
             [this](const Point& p) {
                 drag(p, {p.x - 400, p.y + 60}, 8);
             },
             [changeover](BASEElectricity& a) { return changeover(a).type; },
             [changeover](BASEElectricity& a) -> DisplayObject& { return *changeover(a).grip; },
             [changeover](BASEElectricity& a) {
                 return std::vector<DisplayObject*>{changeover(a).ganMc.get()};
             }},
            {"supply's knob", kind("ElecPowerStudent"), nullptr,
             [knobHub](BASEElectricity& a) { return Point(knobHub(a).x, knobHub(a).y - 44); },
             [this](const Point& p) {
                 turn({p.x, p.y + 44}, p);
             },
             [supply](BASEElectricity& a) { return supply(a).validPower(); },
             [supply](BASEElectricity& a) -> DisplayObject& { return *supply(a).ros; },
             [supply](BASEElectricity& a) {
                 return std::vector<DisplayObject*>{supply(a).ros.get(), supply(a).gai.get()};
             }},
            {"supply's power button", kind("ElecPowerStudent"), nullptr,
             [supply](BASEElectricity& a) { return on(*supply(a).powobM, 46, 12); },
             [this](const Point& p) { tap(p.x, p.y); },
             [supply](BASEElectricity& a) { return supply(a).power_open ? 1.0 : 0.0; },
             [supply](BASEElectricity& a) -> DisplayObject& { return *supply(a).powobM; },
             [supply](BASEElectricity& a) { return std::vector<DisplayObject*>{supply(a).powobM.get()}; }},
            {"multimeter's knob", kind("UniversalMetre"), nullptr,
             [meterHub](BASEElectricity& a) { return Point(meterHub(a).x, meterHub(a).y - 56); },
             [this](const Point& p) {
                 turn({p.x, p.y + 56}, p);
             },
             [meter](BASEElectricity& a) { return meter(a).mytype; },
             [meter](BASEElectricity& a) -> DisplayObject& { return *meter(a).rotationButton; },
             [meter](BASEElectricity& a) {
                 return std::vector<DisplayObject*>{meter(a).rotationButton.get()};
             }},
            {"rheostat's slider", kind("ElecSlideRheostat"), nullptr,
             [rheostat](BASEElectricity& a) {
                 const auto b = rheostat(a).drager->getBounds(rheostat(a).stage());
                 return Point(b.x + b.width / 2, b.y + 12);
             },
             [this](const Point& p) {
                 drag(p, {p.x + 150, p.y});
             },
             [rheostat](BASEElectricity& a) { return rheostat(a).per; },
             [rheostat](BASEElectricity& a) -> DisplayObject& { return *rheostat(a).drager; },
             [rheostat](BASEElectricity& a) {
                 return std::vector<DisplayObject*>{rheostat(a).drager.get()};
             }},
        };
    }

    // A wire over the control: its end's post 10 above `at`, on the control's
    // edge, and its cord running down across the control.
    ElecWire& layOver(const Point& at) {
        ElecWire& wire = pullWire();
        const Point post = wire.globalToLocal(Point(at.x, at.y - 10));
        wire.h1_mc->setX(post.x);
        wire.h1_mc->setY(post.y);
        const Point far = wire.globalToLocal(Point(at.x, at.y + 260));
        wire.h2_mc->setX(far.x);
        wire.h2_mc->setY(far.y);
        settle(wire);
        return wire;
    }

    platform::display::BitmapData shoot() {
        frames(3);
        platform::display::BitmapData shot(2048, 1536, false, 0xFF000000);
        stage3D->context3D()->drawToBitmapData(shot);
        return shot;
    }
    static bool differs(const platform::display::BitmapData& a, const platform::display::BitmapData& b, int x,
                        int y) {
        return ui_test::channelDistance(ui_test::rgb(a, x, y), ui_test::rgb(b, x, y)) > 40;
    }
};

// A wire end and a cord over each control: a tap or a drag there works the
// control and asks for no wire panel; the end stays where it lay, and a press
// on its clip beside the control still takes it.
TEST_F(ControlPressTest, AControlTakesThePressBeforeAWireEndAndACordOverIt) {
    for (const Control& c : controls()) {
        SCOPED_TRACE(c.name);
        EquipmentShellPtr shell;
        BASEElectricity& apparatus = place(c.classType, shell);
        if (c.ready) c.ready(apparatus);
        frames(2);
        const Point p = c.at(apparatus);
        ElecWire& wire = layOver(p);
        DynamicMovieClip& end = *wire.h1_mc;
        const Point lies = stageOf(end);
        ASSERT_TRUE(end.hitTest(end.globalToLocal(p), true)) << "the end's clip lies over the press";
        const double before = c.state(apparatus);
        notified.clear();

        c.work(p);
        EXPECT_NE(c.state(apparatus), before) << "the control works";
        EXPECT_FALSE(panelAskedFor(wire)) << "no wire panel";
        EXPECT_EQ(stageOf(end).x, lies.x) << "the end stays where it lay";
        EXPECT_EQ(stageOf(end).y, lies.y);
        EXPECT_EQ(shell->x(), 500) << "the apparatus stays";

        // A point of the clip off the control, where the stage finds the end.
        const double worked = c.state(apparatus);
        std::optional<Point> beside;
        for (int d = 0; d < 360 && !beside; d += 15) {
            const double a = d * std::numbers::pi / 180;
            const Point q(lies.x + 15 * std::cos(a), lies.y + 15 * std::sin(a));
            if (driver->stage()->hitTest(q, true) == &end) beside = q;
        }
        if (!beside) {
            ADD_FAILURE() << "the clip shows beside the control";
            continue;
        }
        // Up and to the left, clear of every control (a loose end let go over
        // one would come to rest off it).
        drag(*beside, {beside->x - 200, beside->y - 150});
        EXPECT_NEAR(stageOf(end).x, lies.x - 200, 1e-6) << "a press on the clip beside takes the end";
        EXPECT_NEAR(stageOf(end).y, lies.y - 150, 1e-6);
        EXPECT_EQ(c.state(apparatus), worked) << "and leaves the control";
    }
}

// Another apparatus's rating label lies over each control, alone or with a
// wire end over the control too: a tap or a drag there works the control, and
// the apparatus the label belongs to neither moves nor asks for its panel.
TEST_F(ControlPressTest, AControlUnderAnotherApparatussRatingLabelTakesThePress) {
    for (const Control& c : controls())
        for (const char* labelled : {"ElecSlideRheostat", "ElecLamp"})
            for (const bool wired : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + " under a " + labelled + "'s label" +
                             (wired ? ", a wire end over it too" : ""));
                EquipmentShellPtr shell;
                BASEElectricity& apparatus = place(c.classType, shell);
                if (c.ready) c.ready(apparatus);
                frames(2);
                const Point p = c.at(apparatus);
                const auto* stage = driver->stage().get();
                std::optional<platform::geom::Rectangle> control;
                for (const auto& raised : apparatus.raisedControls())
                    if (raised.control->getBounds(stage).containsPoint(p))
                        control = raised.control->getBounds(stage);
                ASSERT_TRUE(control);
                // In front of the control's apparatus, the lower strip of its
                // label, which hangs below the rest of it, over the control's top.
                EquipmentShellPtr front = add(kind(labelled).c_str());
                frames(2);
                DisplayObject& owner = *front->component();
                shell::base::ZvLabel* label = ratingLabel(owner);
                ASSERT_TRUE(label);
                const auto box = label->getBounds(stage);
                front->setX(front->x() + p.x - (box.x + box.width / 2));
                front->setY(front->y() + control->y - 1 - box.y);
                const Point stands(front->x(), front->y());
                DynamicMovieClip* end = nullptr;
                if (wired) end = layOver(p).h1_mc.get();
                frames(2);
                ASSERT_TRUE(label->getBounds(stage).containsPoint(p)) << "the label lies over the press";
                const auto met = front->getBounds(stage).intersection(*control);
                ASSERT_TRUE(label->getBounds(stage).containsRect(met)) << "and nothing else of its apparatus";
                if (end) {
                    ASSERT_TRUE(end->hitTest(end->globalToLocal(p), true)) << "the end lies over it";
                }
                const double before = c.state(apparatus);
                notified.clear();

                c.work(p);
                EXPECT_NE(c.state(apparatus), before) << "the control works";
                EXPECT_FALSE(panelAskedFor(owner)) << "the label's apparatus asks for no panel";
                EXPECT_EQ(front->x(), stands.x) << "and stays";
                EXPECT_EQ(front->y(), stands.y);
                EXPECT_EQ(shell->x(), 500) << "the control's apparatus stays";
                if (end) {
                    EXPECT_FALSE(end->bound() || panelAskedFor(*end->parent())) << "the end is left alone";
                }
            }
}

// No point of an apparatus's rating label takes a press for the apparatus,
// neither for the stage's touches nor for the bench's pick: a press there
// reaches what lies under it.
TEST_F(BenchPressTest, ARatingLabelTakesNoPress) {
    for (const char* name : {"Battery", "DryBattery", "BatteryHolder", "ElecLamp", "ElecLampAndHolder",
                             "ElecResistance", "ElecSlideRheostat"}) {
        SCOPED_TRACE(name);
        EquipmentShellPtr shell;
        BASEElectricity& apparatus = place(kind(name), shell);
        frames(2);
        shell::base::ZvLabel* label = ratingLabel(apparatus);
        ASSERT_TRUE(label);
        const auto box = label->getBounds(driver->stage().get());
        ASSERT_GT(box.width * box.height, 100);
        int pressed = 0;
        for (double y = box.y + 1; y < box.bottom(); y += 4)
            for (double x = box.x + 1; x < box.right(); x += 4) {
                const Point q(x, y);
                for (DisplayObject* hit :
                     {driver->stage()->hitTest(q, true), shell->hitTest(shell->globalToLocal(q), false)})
                    if (hit && (hit == &apparatus || apparatus.contains(hit))) ++pressed;
            }
        EXPECT_EQ(pressed, 0) << "of the label's points, none takes a press";
    }
}

// A loose wire end let go over each control comes to rest off it, as little
// further as it must, where a press takes it again and leaves the control.
TEST_F(ControlPressTest, ALooseEndLetGoOverAControlCanBeTakenBack) {
    for (const Control& c : controls()) {
        SCOPED_TRACE(c.name);
        EquipmentShellPtr shell;
        // As it comes: a thrown lever and a closed handle lie within a drop's
        // reach of a post, where a drop binds.
        BASEElectricity& apparatus = place(c.classType, shell);
        frames(2);
        const auto* stage = driver->stage().get();
        const DisplayObject* control = nullptr;
        platform::geom::Rectangle on;
        // Of the control's points, the one farthest from every post: there a
        // drop binds to none. A slider at the end of its bar is worked once
        // to leave the posts there.
        Point p;
        double farthest = -1;
        for (int tries = 0; tries < 2 && farthest <= Terminal::connectMinDistanceNumber; ++tries) {
            if (tries) {
                c.work(c.at(apparatus));
                frames(2);
            }
            for (const auto& raised : apparatus.raisedControls())
                if (raised.control->getBounds(stage).containsPoint(c.at(apparatus))) control = raised.control;
            ASSERT_TRUE(control);
            on = control->getBounds(stage);
            const auto* group = dynamic_cast<const scene::display::DisplayObjectContainer*>(control);
            for (double y = on.y + 2; y < on.bottom(); y += 4)
                for (double x = on.x + 2; x < on.right(); x += 4) {
                    const DisplayObject* hit = driver->stage()->hitTest(Point(x, y), true);
                    if (hit != control && !(group && group->contains(hit))) continue;
                    double nearest = 1e9;
                    for (const auto& terminal : apparatus.bPsArr)
                        if (terminal->name && terminal->binPoster()->stage()) {
                            const Point post = middleOf(*terminal->binPoster());
                            nearest = std::min(nearest, std::hypot(x - post.x, y - post.y));
                        }
                    if (nearest > farthest) {
                        farthest = nearest;
                        p = Point(x, y);
                    }
                }
        }
        ASSERT_GT(farthest, Terminal::connectMinDistanceNumber);
        ElecWire& wire = pullWire();
        frames(2);
        DynamicMovieClip& end = *wire.h2_mc;
        drag(stageOf(end), p);
        frames(2);
        ASSERT_FALSE(end.bound()) << "let go loose";
        const Point rest = stageOf(end);
        EXPECT_FALSE(end.gripBox(stage).intersects(on)) << "it rests off the control";
        EXPECT_LE(std::hypot(rest.x - p.x, rest.y - p.y),
                  std::max(on.width, on.height) + 2 * DynamicMovieClip::kGripRadius + 2)
            << "no further than the control's far side";
        ASSERT_EQ(driver->stage()->hitTest(rest, true), &end) << "a press on its post takes it";

        const double worked = c.state(apparatus);
        drag(rest, {rest.x - 200, rest.y - 150});
        EXPECT_NEAR(stageOf(end).x, rest.x - 200, 1e-6) << "taken back";
        EXPECT_NEAR(stageOf(end).y, rest.y - 150, 1e-6);
        EXPECT_EQ(c.state(apparatus), worked) << "the control is left alone";
    }
}

// A loose end let go on the supply's knob as near its posts as a drop stays
// loose: the shortest way off the knob lies beside the posts, where the end
// would look plugged in, so it comes to rest clear of every post instead.
TEST_F(ControlPressTest, ALooseEndLetGoOnTheSupplysKnobRestsClearOfItsPosts) {
    EquipmentShellPtr shell;
    BASEElectricity& apparatus = place(kind("ElecPowerStudent"), shell);
    frames(2);
    const auto* stage = driver->stage().get();
    const DisplayObject& knob = *dynamic_cast<ElecPowerStudent&>(apparatus).ros;
    const platform::geom::Rectangle on = knob.getBounds(stage);
    const auto nearestPost = [&](const Point& at) {
        double nearest = 1e9;
        for (const auto& terminal : apparatus.bPsArr)
            if (terminal->name && terminal->binPoster()->stage()) {
                const Point post = middleOf(*terminal->binPoster());
                nearest = std::min(nearest, std::hypot(at.x - post.x, at.y - post.y));
            }
        return nearest;
    };
    // Of the knob's points out of a drop's reach of every post, the nearest to one.
    Point p;
    double nearest = 1e9;
    for (double y = on.y + 2; y < on.bottom(); y += 2)
        for (double x = on.x + 2; x < on.right(); x += 2) {
            if (driver->stage()->hitTest(Point(x, y), true) != &knob) continue;
            const double d = nearestPost(Point(x, y));
            if (d > Terminal::connectMinDistanceNumber + 4 && d < nearest) {
                nearest = d;
                p = Point(x, y);
            }
        }
    ASSERT_LT(nearest, 1e9);
    ElecWire& wire = pullWire();
    frames(2);
    DynamicMovieClip& end = *wire.h2_mc;
    drag(stageOf(end), p);
    frames(2);
    ASSERT_FALSE(end.bound()) << "let go loose";
    EXPECT_FALSE(end.gripBox(stage).intersects(on)) << "it rests off the knob";
    EXPECT_GT(nearestPost(stageOf(end)), Terminal::connectMinDistanceNumber)
        << "no post within a drop's reach, where it would look plugged in";
    const Point rest = stageOf(end);
    ASSERT_EQ(driver->stage()->hitTest(rest, true), &end) << "a press on its post takes it";
}

// Each control is drawn over the wire end and cord lying on it: where the
// control paints the bench without a wire, it paints it with one.
TEST_F(ControlPressTest, EachControlShowsOverTheWireOnIt) {
    for (const Control& c : controls()) {
        SCOPED_TRACE(c.name);
        EquipmentShellPtr shell;
        BASEElectricity& apparatus = place(c.classType, shell);
        if (c.ready) c.ready(apparatus);
        frames(2);
        ElecWire& wire = layOver(c.at(apparatus));
        const auto box = c.picture(apparatus).getBounds(driver->stage().get());
        const auto showControl = [&](bool shown) {
            for (DisplayObject* o : c.hide(apparatus))
                o->setVisible(shown);
        };
        const auto drawn = shoot();
        showControl(false);
        const auto noControl = shoot();
        wire.setVisible(false);
        const auto neither = shoot();
        showControl(true);
        const auto controlAlone = shoot();
        wire.setVisible(true);
        // Where the control paints the bench, and where the wire does.
        int own = 0, under = 0, shows = 0;
        for (int y = int(box.y); y < int(box.bottom()); ++y)
            for (int x = int(box.x); x < int(box.right()); ++x) {
                if (!differs(controlAlone, neither, x, y)) continue;
                ++own;
                if (!differs(noControl, neither, x, y)) continue;
                ++under;
                if (differs(drawn, controlAlone, x, y)) ++shows;
            }
        ASSERT_GT(own, 300);
        ASSERT_GT(under, 50) << "the wire lies on the control";
        EXPECT_LE(shows, under / 20) << "the control shows over the wire";
    }
}

// A tap beside a loose end's post, on its clip, leaves the end in place (its
// panel opens); a drag from there keeps the end where the finger took it.
TEST_F(BenchPressTest, ALooseEndStaysUnderATapAndKeepsItsOffsetFromTheDraggingFinger) {
    ElecWire& wire = pullWire();
    frames(2);
    DynamicMovieClip& end = *wire.h2_mc;
    const Point lies = stageOf(end);
    const Point grip(lies.x + 16, lies.y + 9);
    ASSERT_EQ(driver->stage()->hitTest(grip, true), &end);

    tap(grip.x, grip.y);
    EXPECT_EQ(stageOf(end).x, lies.x) << "a tap leaves the end where it lies";
    EXPECT_EQ(stageOf(end).y, lies.y);
    EXPECT_TRUE(panelAskedFor(wire));

    press(grip.x, grip.y);
    for (const Point& to : {Point(grip.x + 5, grip.y + 3), Point(900, 700), Point(1300, 400)}) {
        move(to.x, to.y);
        EXPECT_NEAR(stageOf(end).x - to.x, lies.x - grip.x, 1e-6) << "the end keeps its offset";
        EXPECT_NEAR(stageOf(end).y - to.y, lies.y - grip.y, 1e-6);
    }
    release(1300, 400);
    EXPECT_NEAR(stageOf(end).x, 1300 + lies.x - grip.x, 1e-6);
}

} // namespace
} // namespace labtest

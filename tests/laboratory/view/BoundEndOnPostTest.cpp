// A wire end bound to a terminal is drawn on the post the apparatus's picture
// shows there, for every kind the toolbox offers: where it was dropped, after
// its apparatus was dragged, and after the bench was saved and rebuilt (the
// road of undo, redo and opening an experiment).
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/lang/Object.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "scene/display/Stage.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace labtest {
namespace {

using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::geom::Point;

// Where each kind's picture draws each of its posts, in the apparatus's own
// coordinates, read off the drawings. The dry cell and the bare lamp have no
// posts: their rows hold the points on the cell's end caps, and the middles
// of the lamp's base and of its tip, where a wire is joined to them.
const std::map<std::string, std::map<std::string, Point>>& drawnPosts() {
    static const std::map<std::string, std::map<std::string, Point>> table = {
        {"DryBattery", {{"bposter0", {2, 24}}, {"bposter1", {130, 22}}}},
        {"Battery", {{"bposter0", {38, 22}}, {"bposter1", {160, 22}}}},
        {"BatteryHolder", {{"bposter0", {32, 58}}, {"bposter1", {350, 56}}}},
        {"ElecPowerStudent",
         {{"bposter0", {126.7, 134.75}},
          {"bposter1", {206.35, 134.5}},
          {"bposter2", {125.3, 64.65}},
          {"bposter3", {206.7, 68.45}}}},
        {"ElecLamp", {{"lightPoster0", {30.65, 53.85}}, {"lightPoster1", {30.65, 67.35}}}},
        {"ElecLampHolder", {{"lightPoster0", {24.5, 35}}, {"lightPoster1", {190.5, 35}}}},
        {"ElecLampAndHolder", {{"bposter0", {24.5, 35}}, {"bposter1", {190.5, 35}}}},
        {"ElecResistance", {{"bposter0", {70.1, 47.75}}, {"bposter1", {193.5, 46.5}}}},
        {"ElecSlideRheostat",
         {{"slidPoster0", {70.95, 104.65}},
          {"slidPoster1", {414.1, 103.95}},
          {"slidPoster2", {49.15, 11}},
          {"slidPoster3", {437.1, 11}}}},
        {"ElecSinglePloeSingleThrowSwitch", {{"bposter0", {12.65, 100.7}}, {"bposter1", {236, 100.7}}}},
        {"ElecSinglePloeDoubleThrowSwitch",
         {{"bposter0", {21.9, 104.6}}, {"bposter1", {192.85, 104.6}}, {"bposter2", {382.3, 104.6}}}},
        {"ElecAmpereMeter", {{"bposter0", {56.45, 232.5}}, {"bposter1", {227.2, 232.5}}}},
        {"ElecVoltmeter", {{"bposter0", {56.45, 232.5}}, {"bposter1", {227.2, 232.5}}}},
        {"ElecTwo", {{"bposter0", {17.1, 7.25}}, {"bposter1", {121.2, 7.25}}}},
        {"ElecAnd", {{"bposter0", {7, 35}}, {"bposter1", {8, 92}}, {"bposter2", {130, 62}}}},
        {"ElecOr", {{"bposter0", {8, 33}}, {"bposter1", {8, 93}}, {"bposter2", {132, 63}}}},
        {"InlandAmpereMeter", {{"bposter0", {80, 220}}, {"bposter1", {150, 220}}, {"bposter2", {225, 220}}}},
        {"InlandVoltmeter", {{"bposter0", {80, 220}}, {"bposter1", {150, 220}}, {"bposter2", {225, 220}}}},
        {"UniversalMetre", {{"bposter0", {49.35, 290}}, {"bposter1", {188.35, 290}}}},
        {"ElecEnergyEURO", {{"bposter0", {57.75, 215.9}}, {"bposter1", {146.5, 215.9}}}},
        {"ElecEnergyUSA", {{"bposter0", {60.55, 228.2}}, {"bposter1", {150.9, 228.2}}}},
        {"InlandElecEnergy", {{"bposter0", {60.55, 228.2}}, {"bposter1", {150.9, 228.2}}}},
        {"Capacitance", {{"bposter0", {4, 91.6}}, {"bposter1", {62, 91.6}}}},
    };
    return table;
}

class BoundEndOnPostTest : public LabBenchFixture {
  protected:
    static BASEElectricity& apparatusOf(const EquipmentShellPtr& shell) {
        return dynamic_cast<BASEElectricity&>(*shell->component());
    }
    // The middle of what the object draws, in stage coordinates.
    Point middleOf(const scene::display::DisplayObject& o) const {
        const auto b = o.getBounds(driver->stage().get());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // A point where a finger takes the apparatus itself: on no wire, no
    // button and not on the slider a rheostat raises over the wires.
    static bool onRaisedControl(const BASEElectricity& apparatus, const scene::display::DisplayObject* hit) {
        for (const auto& raised : apparatus.raisedControls()) {
            if (hit == raised.control) return true;
            for (const auto* picture : raised.pictures)
                if (picture && hit == picture) return true;
        }
        return false;
    }
    std::optional<Point> grip(const EquipmentShellPtr& shell) const {
        const auto b = shell->getBounds(driver->stage().get());
        for (double fy = 0.1; fy < 1; fy += 0.1)
            for (double fx = 0.1; fx < 1; fx += 0.1) {
                const Point p(b.x + b.width * fx, b.y + b.height * fy);
                auto* hit = driver->stage()->hitTest(p, true);
                if (hit && shell->contains(hit) && hit->name().find("button") == std::string::npos &&
                    !onRaisedControl(apparatusOf(shell), hit))
                    return p;
            }
        return std::nullopt;
    }
    void drag(const Point& from, const Point& to) {
        press(from.x, from.y);
        for (int i = 1; i <= 4; ++i)
            move(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
        release(to.x, to.y);
        frames(2);
    }
    // The wire's first end is bound and its clip is centred on `drawn` of
    // the apparatus.
    void expectOnPost(const EquipmentShellPtr& apparatus, const EquipmentShellPtr& wireShell,
                      const Point& drawn) {
        auto& wire = dynamic_cast<ElecWire&>(*wireShell->component());
        ASSERT_TRUE(wire.h1_mc->bound());
        const Point post = apparatusOf(apparatus).localToGlobal(drawn);
        const Point clip = middleOf(*wire.h1_mc);
        EXPECT_NEAR(clip.x, post.x, 2);
        EXPECT_NEAR(clip.y, post.y, 2);
    }
    // Binds a wire end to `post` of a new apparatus of `classType` and follows
    // it through a drag of the apparatus and a rebuild of the bench.
    void checkPost(const std::string& classType, const std::string& post, const Point& drawn) {
        body->equipmentRemoveChildren();
        EquipmentShellPtr shell = add(classType.c_str(), 600, 500);
        EquipmentShellPtr wireShell = add(WIRE, 300, 300);
        auto& wire = dynamic_cast<ElecWire&>(*wireShell->component());
        frames(1);
        ASSERT_TRUE(apparatustest::layWireEnd(wire, *wire.h1_mc, apparatusOf(shell), post));
        frames(1);
        {
            SCOPED_TRACE("where it was dropped");
            expectOnPost(shell, wireShell, drawn);
        }

        const auto from = grip(shell);
        ASSERT_TRUE(from) << "no point takes the apparatus";
        const double x = shell->x();
        drag(*from, {from->x + 150, from->y + 90});
        ASSERT_NE(shell->x(), x) << "the drag moved the apparatus";
        {
            SCOPED_TRACE("after a move");
            expectOnPost(shell, wireShell, drawn);
        }

        body->updateEquipmentContainer(Value(body->getEquipmentShellDataArray()));
        frames(1);
        ASSERT_EQ(body->equipmentContainer->numChildren(), 2);
        {
            SCOPED_TRACE("after a rebuild");
            expectOnPost(shellAt(0), shellAt(1), drawn);
        }
    }
};

TEST_F(BoundEndOnPostTest, EveryBoundEndIsDrawnOnItsPostAfterAMoveAndAfterARebuild) {
    auto catalogue = platform::lang::XML::parse(
        test::TempFolder::read(std::string(LAB_SOURCE_DIR) + "/assets/data/toolBox.xml"));
    const auto items = catalogue->child("menu")->at(0)->elements();
    int kinds = 0;
    for (const auto& item : *items) {
        const std::string classType = item->attributeValue("definitionName");
        const std::string name = classType.substr(classType.find("::") + 2);
        SCOPED_TRACE(name);
        body->equipmentRemoveChildren();
        if (apparatusOf(add(classType.c_str())).isWrie()) continue;
        ++kinds;
        const auto row = drawnPosts().find(name);
        ASSERT_NE(row, drawnPosts().end()) << "the table lacks this kind";
        for (const auto& [post, drawn] : row->second) {
            SCOPED_TRACE(post);
            checkPost(classType, post, drawn);
        }
    }
    EXPECT_EQ(kinds, 23);
}

// Posts that stood elsewhere before: an experiment saved then holds its bound
// ends at the posts' former points, and opens with each end on the post it was
// bound to, drawn there.
TEST_F(BoundEndOnPostTest, EndsSavedAtAPostsFormerPointOpenOnThatPost) {
    struct Former {
        const char* kind;
        const char* post;
        Point at; // the post's former point, in the apparatus's coordinates
    };
    const Former formers[] = {
        {"InlandAmpereMeter", "bposter0", {60, 200}},     {"InlandAmpereMeter", "bposter1", {130, 200}},
        {"InlandAmpereMeter", "bposter2", {205, 200}},    {"InlandVoltmeter", "bposter0", {60, 200}},
        {"InlandVoltmeter", "bposter2", {205, 200}},      {"BatteryHolder", "bposter0", {27.05, 52.4}},
        {"BatteryHolder", "bposter1", {345.9, 50.4}},     {"Battery", "bposter0", {38.35, 14.65}},
        {"Battery", "bposter1", {159.45, 14.65}},         {"ElecSlideRheostat", "slidPoster2", {49.15, 0}},
        {"ElecSlideRheostat", "slidPoster3", {437.1, 1}}, {"Capacitance", "bposter0", {1.85, 91.6}},
        {"Capacitance", "bposter1", {62.75, 91.6}},       {"ElecLamp", "lightPoster0", {11.5, 63.5}},
        {"ElecLamp", "lightPoster1", {28.5, 81.5}},
    };
    for (const Former& former : formers) {
        SCOPED_TRACE(std::string(former.kind) + " " + former.post);
        body->equipmentRemoveChildren();
        EquipmentShellPtr shell =
            add((std::string("experimentalApparatus.Electricity::") + former.kind).c_str(), 600, 500);
        EquipmentShellPtr wireShell = add(WIRE, 300, 300);
        auto& wire = dynamic_cast<ElecWire&>(*wireShell->component());
        frames(1);
        ASSERT_TRUE(apparatustest::layWireEnd(wire, *wire.h1_mc, apparatusOf(shell), former.post));
        const auto saved = body->getEquipmentShellDataArray();
        const Point end = wire.globalToLocal(apparatusOf(shell).localToGlobal(former.at));
        const auto item = saved->get(1).asObject();
        item->set("h1_x", Value(end.x));
        item->set("h1_y", Value(end.y));

        body->updateEquipmentContainer(Value(saved));
        frames(1);
        ASSERT_EQ(body->equipmentContainer->numChildren(), 2);
        auto& reopened = dynamic_cast<ElecWire&>(*shellAt(1)->component());
        ASSERT_TRUE(reopened.h1_mc->bound());
        const auto& partners = reopened.h1_mc->bindinger.lock()->friendPostersArr;
        EXPECT_TRUE(std::any_of(partners.begin(), partners.end(), [&](const auto* t) {
            return t->name == former.post;
        })) << "bound to the same post";
        expectOnPost(shellAt(0), shellAt(1), drawnPosts().at(former.kind).at(former.post));
    }
}

// The bare lamp's base and tip touch: an end dropped anywhere on the base
// binds to the base, anywhere on the tip to the tip.
TEST_F(BoundEndOnPostTest, AnEndDroppedOnTheBareLampsBaseOrTipBindsThere) {
    struct Drop {
        const char* where;
        Point at; // in the lamp's coordinates, on its picture
        const char* post;
    };
    // The brass base spans x 16.65 to 44.65 and y 43.85 to 63.85, the tip
    // below it narrows from x 22.65 to 38.65 at the top to 26.65 to 34.65 at
    // y 70.85.
    const Drop drops[] = {
        {"the base's middle", {30.65, 53.85}, "lightPoster0"},
        {"the base's top", {30.65, 45}, "lightPoster0"},
        {"the base's left side", {18, 55}, "lightPoster0"},
        {"the base's right side", {43, 55}, "lightPoster0"},
        {"low on the base", {30.65, 60}, "lightPoster0"},
        {"the tip's middle", {30.65, 67.35}, "lightPoster1"},
        {"the tip's point", {30.65, 70}, "lightPoster1"},
        {"the tip's left shoulder", {24.5, 64.5}, "lightPoster1"},
        {"the tip's right shoulder", {36.5, 64.5}, "lightPoster1"},
    };
    EquipmentShellPtr lamp = add(LAMP, 600, 500);
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.where);
        EquipmentShellPtr wireShell = add(WIRE, 300, 300);
        auto& wire = dynamic_cast<ElecWire&>(*wireShell->component());
        ASSERT_TRUE(apparatustest::layWireEnd(wire, *wire.h1_mc, apparatusOf(lamp).localToGlobal(drop.at)));
        const auto& partners = wire.h1_mc->bindinger.lock()->friendPostersArr;
        ASSERT_EQ(partners.size(), 1u);
        EXPECT_EQ(partners[0]->name, drop.post);
        body->deleteEquipment(wireShell);
    }
}

// Every post the apparatus shows is in the table above.
TEST_F(BoundEndOnPostTest, TheTableNamesEveryPostOfEveryKind) {
    for (const auto& [name, posts] : drawnPosts()) {
        SCOPED_TRACE(name);
        body->equipmentRemoveChildren();
        auto& apparatus = apparatusOf(add(("experimentalApparatus.Electricity::" + name).c_str()));
        std::set<std::string> shown;
        for (const auto& terminal : apparatus.bPsArr) {
            const auto sprite = terminal->binPoster();
            if (sprite && sprite->stage() && terminal->name && (sprite->x() != 0 || sprite->y() != 0))
                shown.insert(*terminal->name);
        }
        std::set<std::string> listed;
        for (const auto& entry : posts)
            listed.insert(entry.first);
        EXPECT_EQ(shown, listed);
    }
}

} // namespace
} // namespace labtest

// An apparatus deleted from the bench as its panel deletes it, solved by the
// real driver: the wire ends on its posts come free at once, join nothing, and
// the bench reads as the same bench rebuilt by an undo and a redo.
#include "MediatorTestKit.h"

#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace deletedends {

using namespace mediatortest;
using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::utils::DynamicMovieClip;
namespace el = circuit::experimentalapparatus::electricity;

const std::string AMMETER = "experimentalApparatus.Electricity::ElecAmpereMeter";
const std::string LAMP = "experimentalApparatus.Electricity::ElecLamp";
const std::string VOLTMETER = "experimentalApparatus.Electricity::ElecVoltmeter";
const std::string WIRE = "experimentalApparatus.Electricity::ElecWire";

class DeletedApparatusWireEndsTest : public MediatorFixture {
  protected:
    DeletedApparatusWireEndsTest() {
        start();
        screen->setSolver(&real);
    }
    // The apparatus hold this solver: they leave before it does.
    ~DeletedApparatusWireEndsTest() override { screen->equipmentRemoveChildren(); }

    static BASEElectricity& apparatus(const EquipmentShellPtr& shell) {
        return dynamic_cast<BASEElectricity&>(*shell->component());
    }
    // A new wire from post `from` of `a` to post `to` of `b`, both ends bound.
    std::shared_ptr<el::ElecWire> wire(const EquipmentShellPtr& a, const char* from,
                                       const EquipmentShellPtr& b, const char* to) {
        auto w = std::dynamic_pointer_cast<el::ElecWire>(add(WIRE, 1000, 1400)->component());
        EXPECT_TRUE(apparatustest::layWireEnd(*w, *w->h1_mc, apparatus(a), from)) << from;
        EXPECT_TRUE(apparatustest::layWireEnd(*w, *w->h2_mc, apparatus(b), to)) << to;
        return w;
    }
    // What the bench shows and reads, in bench order: the ammeter's reading,
    // each bulb's frame, each wire end's frame, visibility, partners and saved
    // flag, and the potential of every terminal.
    std::string state() {
        std::ostringstream out;
        for (int i = 0; i < shells(); ++i) {
            auto& a = apparatus(std::dynamic_pointer_cast<EquipmentShell>(bench().getChildAt(i)));
            out << a.classInfo().shortName();
            if (auto* meter = dynamic_cast<el::ElecAmpereMeter*>(&a))
                out << " reads " << *meter->title->text();
            if (auto* lamp = dynamic_cast<el::ElecLamp*>(&a)) out << " bulb " << lamp->lamp->currentFrame();
            if (auto* w = dynamic_cast<el::ElecWire*>(&a))
                for (const auto& end : {w->h1_mc, w->h2_mc})
                    out << " end frame " << end->currentFrame() << " alpha " << end->alpha() << " partners "
                        << end->bindinger.lock()->friendPostersArr.size() << " bound "
                        << end->isNearToBinding.value_or(false);
            for (const auto& t : a.bPsArr)
                out << " " << t->Un;
            out << "\n";
        }
        return out.str();
    }

    circuit::Elect_Update real;
};

// A dry cell drives an ammeter and lamps whose only way back to the cell is
// one post of the apparatus deleted. With one wire on that post the apparatus
// stands in the loop; with two or three its post is the joint where the lamps'
// returns meet the wire back to the cell.
TEST_F(DeletedApparatusWireEndsTest, TheEndsOnADeletedPostJoinNothingAndReadAsTheRebuiltBench) {
    struct Case {
        const char* name;
        const std::string& kind;
        const char* post;
        int wiresOnPost;
    };
    for (const Case& c : {Case{"a lamp in the loop, one wire on its post", LAMP, "lightPoster0", 1},
                          Case{"a voltmeter's post joining two wires", VOLTMETER, "bposter1", 2},
                          Case{"a lamp's post joining three wires", LAMP, "lightPoster1", 3}}) {
        SCOPED_TRACE(c.name);
        facade->sendNotification(AppStr::CLEAR_PROJECT_NOTIFICATION);
        auto cell = add(DRY_CELL, 300, 800);
        auto meter = add(AMMETER, 700, 400);
        std::vector<EquipmentShellPtr> lamps{add(LAMP, 1200, 300)};
        if (c.wiresOnPost == 3) lamps.push_back(add(LAMP, 1200, 800));
        auto doomed = add(c.kind, 1700, 1000);
        wire(cell, "bposter0", meter, "bposter0");
        for (const auto& lamp : lamps) {
            wire(meter, "bposter1", lamp, "lightPoster0");
            wire(lamp, "lightPoster1", doomed, c.post);
        }
        if (c.wiresOnPost == 1)
            wire(doomed, "lightPoster1", cell, "bposter1");
        else
            wire(doomed, c.post, cell, "bposter1");
        if (HasFailure()) return;
        apparatus(cell).diyChanged();
        // The ends lying on the post, and the frame each shows when free.
        std::vector<std::pair<std::shared_ptr<DynamicMovieClip>, int>> onPost;
        for (int i = 0; i < shells(); ++i) {
            auto w = std::dynamic_pointer_cast<el::ElecWire>(
                std::dynamic_pointer_cast<EquipmentShell>(bench().getChildAt(i))->component());
            if (!w) continue;
            for (const auto& [end, freeFrame] : {std::pair{w->h1_mc, 1}, std::pair{w->h2_mc, 0}})
                for (const auto* partner : end->bindinger.lock()->friendPostersArr)
                    if (partner->body == &apparatus(doomed) && partner->name == c.post)
                        onPost.emplace_back(end, freeFrame);
        }
        ASSERT_EQ(onPost.size(), static_cast<size_t>(c.wiresOnPost));
        ASSERT_NE(*dynamic_cast<el::ElecAmpereMeter&>(apparatus(meter)).title->text(), "0 A")
            << "the loop carries current";
        facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(screen->getEquipmentShellDataArray()),
                                 std::string(AppStr::SAVE_RESTORE_UNDO));

        facade->sendNotification(AppStr::DEL_ONE_EQUIPMENT, Value(doomed));
        doomed.reset();
        EXPECT_EQ(*dynamic_cast<el::ElecAmpereMeter&>(apparatus(meter)).title->text(), "0 A");
        for (const auto& lamp : lamps)
            EXPECT_EQ(dynamic_cast<el::ElecLamp&>(apparatus(lamp)).lamp->currentFrame(), 0);
        for (const auto& [end, freeFrame] : onPost) {
            EXPECT_TRUE(end->bindinger.lock()->friendPostersArr.empty());
            EXPECT_EQ(end->alpha(), 1);
            EXPECT_EQ(end->currentFrame(), freeFrame);
            EXPECT_FALSE(end->isNearToBinding.value_or(false));
        }
        const std::string deleted = state();

        for (const char* step : {AppStr::UNDO, AppStr::RESTORE})
            facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(), std::string(step));
        EXPECT_EQ(state(), deleted);
    }
}

} // namespace deletedends

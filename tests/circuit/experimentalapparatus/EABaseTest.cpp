#include "circuit/experimentalapparatus/EABase.h"

#include "ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "platform/lang/Error.h"

#include <algorithm>

using namespace apparatustest;
using circuit::experimentalapparatus::EABase;

namespace {

class EABaseTest : public BenchFixture {
  protected:
    size_t failTraces() const {
        return static_cast<size_t>(std::count(traces.begin(), traces.end(), "updateXY is fail"));
    }
};

// An apparatus whose category the test chooses.
class Named : public BASEElectricity {
  public:
    explicit Named(std::string category) { setCategory(std::move(category)); }
};

} // namespace

TEST_F(EABaseTest, LayoutAppliesNamedPartsSkipsOthersAndStopsAtTheFirstFault) {
    struct Case {
        const char* layout;
        platform::geom::Point post0; // x, y of bposter0 afterwards
        double pivot0X;
        platform::geom::Point proSet;
        size_t fails;
    };
    const Case cases[] = {
        // A drawing name that is no member is skipped; the others apply.
        {R"({"instance1":{"x":9,"y":9,"pivotX":1,"pivotY":1},"bposter0":{"x":5,"y":6,"pivotX":2,"pivotY":3}})",
         {5, 6},
         2,
         {0, 0},
         0},
        // "ww" and "hh" change nothing.
        {R"({"bposter0":{"x":5,"y":6,"pivotX":2,"pivotY":3,"ww":50,"hh":70}})", {5, 6}, 2, {0, 0}, 0},
        // A point takes x and y and no pivot.
        {R"({"proSet":{"x":11,"y":12,"pivotX":7,"pivotY":8}})", {20, 20}, 0, {11, 12}, 0},
        // Empty text is no JSON: one trace, parts stay where they were made.
        {"", {20, 20}, 0, {0, 0}, 1},
        // An entry that is no object stops the layout there; earlier entries stay.
        {R"({"bposter0":{"x":5,"y":6,"pivotX":2,"pivotY":3},"bposter1":7,"proSet":{"x":1,"y":1}})",
         {5, 6},
         2,
         {0, 0},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        traces.clear();
        auto apparatus = std::make_shared<PostApparatus>();
        apparatus->setLayout(c.layout);
        EXPECT_EQ(apparatus->sprites[0]->x(), c.post0.x);
        EXPECT_EQ(apparatus->sprites[0]->y(), c.post0.y);
        EXPECT_EQ(apparatus->sprites[0]->pivotX(), c.pivot0X);
        EXPECT_EQ(apparatus->proSet.x, c.proSet.x);
        EXPECT_EQ(apparatus->proSet.y, c.proSet.y);
        EXPECT_EQ(failTraces(), c.fails);
    }
}

TEST_F(EABaseTest, CategoryIsTheClassNameUntilAKindSetsOne) {
    EXPECT_EQ(std::make_shared<BASEElectricity>()->category(), "BASEElectricity");
    EXPECT_EQ(std::make_shared<EABase>()->category(), "EABase");
    EXPECT_EQ(std::make_shared<Named>("worker")->category(), "worker");
}

TEST_F(EABaseTest, RelationListsNamedCategoriesOnTheBenchTopmostFirst) {
    auto lowerHolder = std::make_shared<Named>("ElecLampHolder");
    auto lamp = std::make_shared<Named>("ElecLamp");
    auto upperHolder = std::make_shared<Named>("ElecLampHolder");
    auto filled = std::make_shared<Named>("worker");
    place(lowerHolder);
    place(lamp);
    place(upperHolder);
    place(filled);
    bench->addChild(std::make_shared<scene::display::Sprite>()); // no shell: skipped
    struct Case {
        const char* names;
        std::vector<EABasePtr> expected;
    };
    const Case cases[] = {
        {"[ElecLampHolder]", {upperHolder, lowerHolder}},
        {"[ElecLampHolder][ElecLamp]", {upperHolder, lamp, lowerHolder}},
        {"[ElecLamp]", {lamp}}, // the asker itself is included
        {"ElecLamp", {}},
        {"[Nothing]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        EXPECT_EQ(lamp->get_relation(c.names), c.expected);
    }
}

TEST_F(EABaseTest, RelationOffTheBenchIsATypeError) {
    auto loose = std::make_shared<Named>("ElecLamp");
    EXPECT_THROW(loose->get_relation("[ElecLamp]"), platform::lang::TypeError);
    auto inShellOnly = std::make_shared<TestShell>(loose);
    inShellOnly->addChild(loose);
    EXPECT_THROW(loose->get_relation("[ElecLamp]"), platform::lang::TypeError);
}

TEST_F(EABaseTest, ApparatusAreMadeByQualifiedNameAndUnknownNamesMakeNothing) {
    const auto wire = EABase::create("experimentalApparatus.Electricity::ElecWire");
    ASSERT_NE(wire, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<circuit::experimentalapparatus::electricity::ElecWire>(wire),
              nullptr);
    EXPECT_EQ(EABase::create("experimentalApparatus.Electricity::ElecNothing"), nullptr);
    // A registered class that is no apparatus is no apparatus either.
    EXPECT_EQ(EABase::create("experimentalApparatus.utils::DynamicSprite"), nullptr);
}

/*
 * Exercises a rheostat through its two inputs: the total, res, chosen from four options, and per,
 * the slider's place as a fraction of a track 320 long. Together they give six branch resistances,
 * which the tests read back. A drag moves the slider's picture, and per and the branches follow;
 * choosing an option changes the total and leaves the place alone. A saved record keeps per, the
 * slider's x and the option index as separate values, and restoring holds the first two within the
 * track.
 */
#include "circuit/experimentalapparatus/electricity/ElecSlideRheostat.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "gesture/GestureManager.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"

#include <cmath>
#include <vector>

using namespace apparatustest;
using circuit::experimentalapparatus::ApparatusKind;
using circuit::experimentalapparatus::EABase;
using circuit::experimentalapparatus::electricity::ElecSlideRheostat;
using platform::geom::Point;
using platform::lang::Value;
using scene::events::TouchPhase;

namespace {

class SlideRheostatTest : public BenchFixture {
  protected:
    SlideRheostatTest() { place(rh, 20, 60); }

    void touch(std::string_view phase, const Point& at) {
        driver->touchProcessor()->enqueue(0, phase, at.x, at.y);
        driver->touchProcessor()->advanceTime(0.016);
    }
    // Goes through the slider's own coordinates, so the point fits wherever the slider stands at
    // the time of the call.
    Point slider() const { return rh->drager->localToGlobal(Point(30, 15)); }
    std::vector<double> links() const { return *rh->link_resistanceArr(); }

    std::shared_ptr<ElecSlideRheostat> rh = std::make_shared<ElecSlideRheostat>();
};

Value rheostatRecord(std::initializer_list<std::pair<const char*, Value>> keys) {
    auto obj = platform::lang::Object::make();
    // Keys not given are absent from the record, which is how a missing option index is tried
    // below.
    for (const auto& [k, v] : keys)
        obj->set(k, v);
    return Value(obj);
}

} // namespace

TEST_F(SlideRheostatTest, ANewRheostatIsTwentyOhmsWithItsSliderAtTheLeft) {
    EXPECT_EQ(rh->kind(), ApparatusKind::ElecSlideRheostat);
    EXPECT_EQ(rh->category(), "conductor");
    EXPECT_NE(EABase::create("experimentalApparatus.Electricity::ElecSlideRheostat"), nullptr);
    EXPECT_EQ(rh->res, 20);
    EXPECT_EQ(rh->per, 0);
    EXPECT_EQ(rh->numIndex, 0u);
    EXPECT_EQ(*rh->label->text(), "20Ω");
    // The slider stands 3.1 past the track's start at 93 although per is 0: a new slider's x is a
    // value of its own, not worked out from per.
    EXPECT_EQ(rh->drager->x(), 96.1);
    EXPECT_EQ(rh->limit->x(), 93);
    EXPECT_EQ(rh->maxlimit, 320);
    EXPECT_EQ(rh->label->x(), 93);
    EXPECT_EQ(rh->label->width(), 320);
    EXPECT_EQ(links(), (std::vector<double>{1e-6, 1e-6, 20, 20, 20, 1e-6}));
    // The slider's contact is the solver's only: no wire end can find it.
    auto slider = rh->slidPoster4->bindinger.lock();
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->body, rh.get());
    for (const auto& t : rh->bPsArr)
        EXPECT_NE(t.get(), slider.get());
    // Four posts and the four spare terminals, whose post stays off the tree at (0, 0).
    ASSERT_EQ(rh->bPsArr.size(), 8u);
    for (size_t i = 4; i < 8; ++i) {
        const auto post = rh->bPsArr[i]->binPoster();
        EXPECT_FALSE(post->parent());
        EXPECT_EQ(post->x(), 0);
        EXPECT_EQ(post->y(), 0);
    }
    EXPECT_EQ(*rh->bPsArr[4]->name, "bper04");
    EXPECT_EQ(*rh->bPsArr[7]->name, "bper37");
}

TEST_F(SlideRheostatTest, TheBranchResistancesFollowTheSliderAndTheTotal) {
    struct Case {
        double per;
        double res;
        std::vector<double> links;
    };
    // Slots 0 and 5 are per times the total, slots 3 and 4 the rest, slot 2 the total itself. For
    // 0.25 of 200 that is 50, 150 and 200. A part that would be 0 becomes 1e-6, and so do the four
    // parts that depend on per when it is NaN, while the total stays 20.
    const Case cases[] = {
        {0, 20, {1e-6, 1e-6, 20, 20, 20, 1e-6}},
        {1, 20, {20, 1e-6, 20, 1e-6, 1e-6, 20}},
        {0.25, 200, {50, 1e-6, 200, 150, 150, 50}},
        {NAN, 20, {1e-6, 1e-6, 20, 1e-6, 1e-6, 1e-6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.per);
        rh->res = c.res;
        rh->set_poster_connect(c.per);
        EXPECT_EQ(links(), c.links);
    }
}

TEST_F(SlideRheostatTest, EachOptionSetsTheTotalAtTheSlidersPlaceAndReSolves) {
    // The place is set without a drag and must count in each choice: with 100 chosen, slot 4 is 75
    // and slot 5 is 25. Both fractions are exact in binary, so plain equality holds.
    rh->per = 0.25;
    const std::pair<double, const char*> options[] = {{20, "20Ω"}, {50, "50Ω"}, {100, "100Ω"}, {200, "200Ω"}};
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(options[i].second);
        solver.calls.clear();
        rh->deassignData(Value(platform::lang::Array::make({Value(options[i].first)})));
        EXPECT_EQ(rh->res, options[i].first);
        EXPECT_EQ(*rh->label->text(), options[i].second);
        EXPECT_EQ(rh->numIndex, i);
        EXPECT_EQ(links()[4], options[i].first * 0.75);
        EXPECT_EQ(links()[5], options[i].first * 0.25);
        EXPECT_EQ(solver.calls.size(), 1u);
    }
}

// The slider follows the finger along the track and stops at both ends.
TEST_F(SlideRheostatTest, DraggingTheSliderIsHeldAtBothEndsOfTheTrack) {
    Point at = slider();
    touch(TouchPhase::BEGAN, at);
    // Pressing alone solves nothing; the pan starts with the first move.
    EXPECT_TRUE(solver.calls.empty());
    at.x += 40;
    touch(TouchPhase::MOVED, at);
    EXPECT_TRUE(rh->refusesBenchDrag());
    EXPECT_DOUBLE_EQ(rh->drager->x(), 136.1);
    // An x of 136.1 is 43.1 past the track's start at 93, so per is about 0.135 and slot 5 about
    // 2.69 ohms.
    EXPECT_DOUBLE_EQ(rh->per, 43.1 / 320);
    EXPECT_DOUBLE_EQ(rh->link_resistanceArr()->at(5), 20 * 43.1 / 320);
    // The pan's start and its move each re-solve.
    EXPECT_EQ(solver.calls.size(), 2u);
    // The first push would reach 436.1 and is held at 413, which is 93 + 320; the second, wholly
    // beyond the end, must leave it there.
    for (double dx : {300.0, 200.0}) {
        at.x += dx;
        touch(TouchPhase::MOVED, at);
    }
    EXPECT_EQ(rh->drager->x(), 413);
    EXPECT_EQ(rh->per, 1);
    at.x -= 2000;
    touch(TouchPhase::MOVED, at);
    EXPECT_EQ(rh->drager->x(), 93);
    EXPECT_EQ(rh->per, 0);
    touch(TouchPhase::ENDED, at);
    EXPECT_FALSE(rh->refusesBenchDrag());
}

TEST_F(SlideRheostatTest, WireEndsShowFramesSixToNineOnTheFourPosts) {
    auto wire = std::make_shared<circuit::experimentalapparatus::electricity::ElecWire>();
    auto& end = *wire->h1_mc;
    // The fifth pass takes a spare terminal, which sets no frame: the end keeps the 1 it was
    // given, yet its alpha still becomes 1.
    for (size_t i = 0; i < 5; ++i) {
        end.setCurrentFrame(1);
        end.setAlpha(0.5);
        rh->bindWire(rh->bPsArr[i].get(), &end);
        EXPECT_EQ(end.currentFrame(), i < 4 ? int32_t(6 + i) : 1);
        EXPECT_EQ(end.alpha(), 1.0);
    }
}

// A saved file is outside input: a place that is no number restores the new
// slider's, one beyond the track its end, an unknown option the first.
TEST_F(SlideRheostatTest, SavedPlacesRestoreHeldOnTheTrack) {
    rh->deassignData(Value(platform::lang::Array::make({Value(100)})));
    // An x of 253 is 160 past 93, half of 320, so it agrees with the per of 0.5; both are set by
    // hand because assigning per moves no picture.
    rh->drager->setX(253);
    rh->per = 0.5;
    auto saved = rh->getData();
    EXPECT_EQ(saved->get("numIndex").toNumber(), 2);
    EXPECT_EQ(saved->get("per").toNumber(), 0.5);
    EXPECT_EQ(saved->get("dragerX").toNumber(), 253);

    struct Case {
        Value record;
        double per, x, res;
    };
    // Place and option are judged apart: in the second record an unusable place gives 0 and 96.1
    // while index 3 still gives 200 ohms. A number off the track goes to the nearer end instead,
    // so -50 gives 93 and not 96.1.
    const Case cases[] = {
        {Value(saved), 0.5, 253, 100},
        {rheostatRecord({{"per", Value(NAN)}, {"dragerX", Value("x")}, {"numIndex", Value(3)}}), 0, 96.1,
         200},
        {rheostatRecord({{"per", Value(2)}, {"dragerX", Value(1000)}, {"numIndex", Value(9)}}), 1, 413, 20},
        {rheostatRecord({{"per", Value(-1)}, {"dragerX", Value(-50)}}), 0, 93, 20},
    };
    for (const auto& c : cases) {
        auto again = std::make_shared<ElecSlideRheostat>();
        again->setData(c.record);
        EXPECT_EQ(again->per, c.per);
        EXPECT_DOUBLE_EQ(again->drager->x(), c.x);
        EXPECT_EQ(again->res, c.res);
        // With the slider at either end some branches would come to 0; the 1e-6 in their stead
        // keeps them above it.
        for (double r : *again->link_resistanceArr())
            EXPECT_GT(r, 0);
    }
}

TEST_F(SlideRheostatTest, LeavingTheBenchDetachesTheSlider) {
    // Checked first, so that the empty list below can be put down to leaving the bench.
    EXPECT_FALSE(gesture::GestureManager::managersOf(rh->drager.get()).empty());
    bench->removeChildren();
    EXPECT_TRUE(gesture::GestureManager::managersOf(rh->drager.get()).empty());
}

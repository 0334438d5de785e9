#include "circuit/experimentalapparatus/MemberTable.h"

#include "ApparatusTestKit.h"

#include "circuit/experimentalapparatus/utils/DynamicSprite.h"

using namespace apparatustest;
using circuit::experimentalapparatus::utils::DynamicSprite;

namespace {

class MemberTableTest : public BenchFixture {};

// A kind that names a terminal before it has a sprite, and a part under the
// name the base gives its point.
class LateTerminal : public BASEElectricity {
  public:
    LateTerminal() {
        nameTerminal("bposter0", post);
        nameLayout("proSet", marker);
    }
    void setLayout(std::string text) {
        xyMessage = std::move(text);
        updateXY();
    }

    std::shared_ptr<DynamicSprite> post;
    std::shared_ptr<DynamicSprite> marker = std::make_shared<DynamicSprite>();
};

} // namespace

TEST_F(MemberTableTest, NamedMemberAnswersTheSpriteItHoldsNowAndKindNamesWin) {
    LateTerminal kind;
    EXPECT_TRUE(kind.posterMember("bposter0").declared);
    EXPECT_EQ(kind.posterMember("bposter0").sprite, nullptr);
    EXPECT_FALSE(kind.posterMember("bposter1").declared);
    EXPECT_FALSE(kind.posterMember("proSet").declared);

    kind.post = std::make_shared<DynamicSprite>();
    EXPECT_EQ(kind.posterMember("bposter0").sprite, kind.post);
    const auto first = kind.post;
    kind.post = std::make_shared<DynamicSprite>();
    EXPECT_EQ(kind.posterMember("bposter0").sprite, kind.post);

    // The layout places the replacement, and "proSet" is the kind's sprite, not the base's point.
    kind.setLayout(
        R"({"bposter0":{"x":5,"y":6,"pivotX":0,"pivotY":0},"proSet":{"x":7,"y":8,"pivotX":1,"pivotY":2}})");
    EXPECT_EQ(kind.post->x(), 5);
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(kind.marker->y(), 8);
    EXPECT_EQ(kind.marker->pivotY(), 2);
    EXPECT_EQ(kind.proSet.x, 0);
    EXPECT_EQ(kind.proSet.y, 0);
}

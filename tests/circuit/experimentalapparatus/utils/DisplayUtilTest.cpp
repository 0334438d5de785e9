/*
 * Checks the starting state of the open sprite and movie clip types, whose extra members must be
 * recognisable as unset, and the texture lookups that supply their frames.
 */
#include "circuit/experimentalapparatus/utils/DisplayUtil.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "shell/manager/RManager.h"

#include <cmath>

using namespace apparatustest;
using circuit::experimentalapparatus::utils::DisplayUtil;
using circuit::experimentalapparatus::utils::DynamicMovieClip;

namespace {
class DisplayUtilTest : public BenchFixture {};
} // namespace

TEST_F(DisplayUtilTest, OpenSpritesWrapAPictureWhereItStands) {
    const auto empty = DisplayUtil::createDynamicSprite();
    EXPECT_EQ(empty->numChildren(), 0);
    EXPECT_TRUE(empty->bindinger.expired()) << "a member never set reads as absent";
    // NaN marks a coordinate never set, which a plain 0 could not be told from.
    EXPECT_TRUE(std::isnan(empty->xx));

    auto picture = std::make_shared<scene::display::Sprite>();
    picture->setX(5);
    picture->setY(7);
    const auto wrapped = DisplayUtil::createDynamicSprite(picture);
    ASSERT_EQ(wrapped->numChildren(), 1);
    EXPECT_EQ(wrapped->getChildAt(0), picture);
    EXPECT_EQ(picture->x(), 5);
    EXPECT_EQ(picture->y(), 7);

    // The terminal a post sprite carries is the apparatus's own.
    auto a = std::make_shared<PostApparatus>();
    // The sprite refers to the terminal weakly, so the comparison is by address with the one the
    // apparatus owns.
    EXPECT_EQ(a->sprites[0]->bindinger.lock().get(), &a->terminal(0));
}

TEST_F(DisplayUtilTest, OpenMovieClipsPlayAtTwelveFramesByDefault) {
    auto& manager = shell::manager::RManager::getInstance();
    // The temporary dies at once; the atlas stays registered with the manager.
    std::make_shared<circuit::experimentalapparatus::BASEElectricity>(); // registers the shared atlas
    const auto frames = manager.getTextures("BASE_ELECTRICITY", "installationTips");
    ASSERT_EQ(frames.size(), 20u);
    DynamicMovieClip clip(std::vector<scene::textures::TexturePtr>(frames.begin(), frames.begin() + 3));
    EXPECT_EQ(clip.fps(), 12);
    // An empty optional, which is different from a stored false.
    EXPECT_FALSE(clip.isNearToBinding.has_value());
    EXPECT_FALSE(clip.firstDrag);
    ASSERT_NE(manager.getTexture("BASE_ELECTRICITY", "tap0000"), nullptr);
    // "tap0" is the same hint under the name the lamp in its holder asks for.
    ASSERT_NE(manager.getTexture("BASE_ELECTRICITY", "tap0"), nullptr);
    // The lookup goes by prefix, so "tap0" finds both itself and "tap0000".
    EXPECT_EQ(manager.getTextures("BASE_ELECTRICITY", "tap0").size(), 2u);
}

// The start-up load on the bundle the build made, with a real headless GL context.
#include "ResourceTestKit.h"

#include "platform/lang/Error.h"
#include "scene/display/Image.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "support/ListenerSpy.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using shell::events::PreLoadEvent;
using shell::manager::RManager;

namespace {

class RManagerStartUp : public resourcetest::ResourceFixture {
  protected:
    explicit RManagerStartUp(resourcetest::StartUpLoad startUp = resourcetest::StartUpLoad::PerTest)
        : ResourceFixture(256, 256, startUp) {}

    // Makes the manager, listens as the entry object does, and runs the load.
    shell::interfaces::IRManager& load() {
        // The first call makes the manager and so begins its load. Listeners added afterwards
        // still see the first event, because the loop has not turned in between. A test must set
        // the locale and the bundle directory before it calls load().
        auto& manager = RManager::getInstance();
        manager.addEventListener(PreLoadEvent::PROGRESS, spy.listener("progress"));
        manager.addEventListener(PreLoadEvent::LOAD_COMPLETE, spy.listener("loadComplete"));
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // The wait gives up after 5000 turns of 1 ms.
        EXPECT_TRUE(turnUntil([&] { return spy.count("loadComplete") > 0; }));
        // Turns the loop for another 200 ms so that a second completion or late progress would
        // show up in the spy.
        runtime.advanceTime(200);
        return manager;
    }
    std::vector<double> progress() const {
        std::vector<double> out;
        for (const auto& call : spy.calls())
            if (call.tag == "progress") out.push_back(call.args[0].asNative<PreLoadEvent>()->progress);
        return out;
    }

    test::ListenerSpy spy;
};

} // namespace

TEST_F(RManagerStartUp, ReportsProgressInOrderThenCompletesOnceWithBothAtlases) {
    auto& manager = load();
    EXPECT_EQ(&RManager::getInstance(), &manager) << "one manager, one load";

    const auto tags = spy.tags();
    EXPECT_EQ(std::count(tags.begin(), tags.end(), "loadComplete"), 1);
    EXPECT_EQ(tags.back(), "loadComplete");
    const auto values = progress();
    ASSERT_GE(values.size(), 3u);
    EXPECT_EQ(values.front(), 0.0);
    // Equal neighbours pass; a step backwards does not.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // The end is told by the completion event, not by a progress of 1.
    EXPECT_LT(values.back(), 1.0);
    // 0.5 has an exact binary form, so comparing with == is reliable.
    EXPECT_EQ(std::count(values.begin(), values.end(), 0.5), 1);
    EXPECT_TRUE(std::isnan(spy.calls().back().args[0].asNative<PreLoadEvent>()->progress));

    EXPECT_NE(manager.getTextureByName("texture_atlas1"), nullptr);
    EXPECT_NE(manager.getTextureByName("common_atlas"), nullptr);
    EXPECT_EQ(manager.getTextureByName("common_atlas_en"), nullptr);
    EXPECT_NE(manager.getImage("textureAtlas1", "title_bg"), nullptr);
    EXPECT_NE(manager.getImage("commonAtlas", "ElecLamp"), nullptr);
    // ElementsAre fixes both number and order: textureAtlas1 first, then commonAtlas, each once.
    EXPECT_THAT(logged("complete, cost"),
                testing::ElementsAre(testing::StartsWith("add texture atlas [textureAtlas1] complete"),
                                     testing::StartsWith("add texture atlas [commonAtlas] complete")));
}

TEST_F(RManagerStartUp, EnglishReadsTheEnglishCommonAtlas) {
    // Must come before load(), which chooses the file by locale. The fixture's destructor puts
    // ZH_CN back.
    shell::Locale::TYPE = shell::Locale::EN_US;
    auto& manager = load();
    EXPECT_NE(manager.getTextureByName("common_atlas_en"), nullptr);
    EXPECT_EQ(manager.getTextureByName("common_atlas"), nullptr);
    // The atlas keeps its name in both languages; only the texture behind it differs, so callers
    // need not know the locale.
    EXPECT_NE(manager.getImage("commonAtlas", "ElecLamp"), nullptr);
}

TEST_F(RManagerStartUp, MissingAtlasFileStillCompletesWithTheErrorText) {
    // A bundle with the common atlas and the built-in XML, but no first texture.
    test::TempFolder bundle;
    for (const char* file :
         {"assets/common_atlas.atf", "assets/common_atlas.xml", "assets/texture_atlas1.xml"}) {
        const std::filesystem::path target = bundle / file;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(std::filesystem::path(LAB_BUNDLE_DIR) / file, target);
    }
    // Replaces the directory the fixture has set, before the manager starts to read.
    platform::filesystem::File::setApplicationDirectory(bundle.path());
    auto& manager = load();
    EXPECT_EQ(spy.count("loadComplete"), 1u);
    // The failed atlas is reported in the log alone; the completion event still comes once, and
    // the common atlas stays usable.
    EXPECT_THAT(logged("error"), testing::Contains("add texture atlas [textureAtlas1] error"));
    EXPECT_NE(manager.getImage("commonAtlas", "ElecLamp"), nullptr);
    try {
        manager.getImage("textureAtlas1", "title_bg");
        // Reached only when the lookup did not throw.
        ADD_FAILURE() << "a lookup in the missing atlas must fail";
    } catch (const platform::lang::Error& e) {
        EXPECT_EQ(e.message(), "Texture atlas not registered: textureAtlas1");
    }
}

TEST_F(RManagerStartUp, WithoutAGpuContextNothingIsKept) {
    driver.reset();
    // Without a driver the constructor fails. The load further down goes through the same
    // getInstance(), so the failed attempt must not leave an instance behind.
    EXPECT_ANY_THROW(RManager::getInstance());
    driver = std::make_shared<scene::core::SceneDriver>(
        &scene_test::emptyRootClass(), scene_test::nativeStage(width, height),
        std::make_shared<platform::geom::Rectangle>(0, 0, width, height), stage3D, "auto",
        platform::lang::Value("baseline"));
    // Turns the loop as the fixture does after making its driver, before the new one is used.
    runtime.advanceTime(2);
    load();
    EXPECT_EQ(spy.count("loadComplete"), 1u);
}

namespace {

class SharedStartUp : public RManagerStartUp {
  protected:
    SharedStartUp() : RManagerStartUp(resourcetest::StartUpLoad::Shared) {}
};

} // namespace

TEST_F(SharedStartUp, ANewManagerOnTheSameContextTakesTheEarlierTexturesAndCompletesAtOnce) {
    // Another shared test may already have filled the store, so the events of this first load are
    // not checked.
    const auto first = load().getTextureByName("texture_atlas1");
    ASSERT_NE(first, nullptr);

    // Drops the manager but not the shared textures; load() then makes a new one. The spy is
    // cleared so that it holds the events of the second load alone.
    shell::SingletonReset::resetAll();
    spy.clear();
    auto& again = load();
    EXPECT_EQ(spy.tags(), std::vector<std::string>{"loadComplete"}) << "nothing read, so no progress";
    EXPECT_EQ(again.getTextureByName("texture_atlas1"), first);
    EXPECT_NE(again.getImage("textureAtlas1", "title_bg"), nullptr);
    EXPECT_NE(again.getImage("commonAtlas", "ElecLamp"), nullptr);

    // Another language takes its own common atlas; with sharing off everything is read again.
    shell::Locale::TYPE = shell::Locale::EN_US;
    shell::SingletonReset::resetAll();
    spy.clear();
    EXPECT_NE(load().getTextureByName("common_atlas_en"), nullptr);
    // Sharing must be off before the new manager is made. The switch is static, but the next
    // fixture's constructor sets it again, so it does not leak into other tests.
    RManager::shareStartUpLoad(false);
    shell::SingletonReset::resetAll();
    spy.clear();
    load();
    EXPECT_FALSE(progress().empty());
    // A different texture under the same name proves that the file was uploaded again and not
    // taken from the earlier load.
    EXPECT_NE(RManager::getInstance().getTextureByName("texture_atlas1"), first);
}

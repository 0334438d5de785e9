// What the laboratory screen takes from the bundle by name: the start-up
// atlas's regions, the catalogue's icons and the numbered diagrams of the
// common atlas, the clear button's sound and the language keys.
#include "LabScreenKit.h"

#include "model/proxy/PhysicsDataProxy.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "shell/Locale.h"
#include "shell/assets/TextureAtlas1Regions.h"
#include "shell/base/BaseSprite.h"

#include <filesystem>

namespace {

class LabScreenAssetsTest : public labscreentest::LabScreenFixture {
  protected:
    ~LabScreenAssetsTest() override { shell::Locale::TYPE = shell::Locale::ZH_CN; }
};

TEST_F(LabScreenAssetsTest, TheStartUpAtlasHasEveryRegionTheScreenNames) {
    // The one list of the regions views take by name, the screen's and the share menu's among them.
    for (const char* name : resourcetest::textureAtlas1Regions())
        EXPECT_NE(atlas1(name), nullptr) << name;
}

TEST_F(LabScreenAssetsTest, EveryCatalogueIconAndDiagramIsInTheCommonAtlas) {
    auto& manager = shell::manager::RManager::getInstance();
    auto menu = model::proxy::PhysicsDataProxy::EXPERIMENT_XML()->child("menu");
    int items = 0;
    for (const char* group : {"free", "paid"}) {
        const auto list = menu->child(group);
        for (const auto& item : *list) {
            ++items;
            EXPECT_NE(manager.getTexture("commonAtlas", item->attributeValue("icon")), nullptr)
                << item->attributeValue("icon");
        }
    }
    EXPECT_GT(items, 0);
    // Choosing a diagram swaps only the texture, so every large diagram has the first one's size.
    auto first = manager.getTexture("commonAtlas", "circuit_big1");
    ASSERT_NE(first, nullptr);
    int k = 1;
    for (; manager.getTexture("commonAtlas", "circuit" + std::to_string(k)); ++k) {
        auto big = manager.getTexture("commonAtlas", "circuit_big" + std::to_string(k));
        ASSERT_NE(big, nullptr) << k;
        EXPECT_EQ(big->width(), first->width()) << k;
        EXPECT_EQ(big->height(), first->height()) << k;
    }
    EXPECT_GT(k, 2);
    EXPECT_EQ(manager.getTexture("commonAtlas", "circuit_big" + std::to_string(k)), nullptr);
}

TEST_F(LabScreenAssetsTest, TheClearSoundAndTheLanguageKeysExist) {
    // The bundle carries the clear button's sound (the start-up load does not register sounds yet).
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(LAB_BUNDLE_DIR) / "sounds" / "delete_sound.mp3"));
    for (const char* type : {shell::Locale::ZH_CN, shell::Locale::EN_US}) {
        shell::Locale::TYPE = type;
        reloadResources();
        auto sprite = std::make_shared<shell::base::BaseSprite>();
        for (const char* key : {"new", "tab_basic", "tab_senior"})
            EXPECT_FALSE(sprite->getLocaleString(key).empty()) << type << " " << key;
    }
}

} // namespace

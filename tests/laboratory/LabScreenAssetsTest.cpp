// What the laboratory screen takes from the bundle by name: the start-up
// atlas's regions, the catalogue's icons and the numbered diagrams of the
// common atlas, the clear button's sound and the language keys.
#include "LabScreenKit.h"

#include "model/model/PhysicsDataProxy.h"
#include "platform/lang/XML.h"
#include "platform/lang/XMLList.h"
#include "shell/Locale.h"
#include "shell/base/BaseSprite.h"

#include <filesystem>

namespace {

class LabScreenAssetsTest : public labscreentest::LabScreenFixture {
  protected:
    ~LabScreenAssetsTest() override { shell::Locale::TYPE = shell::Locale::ZH_CN; }
};

TEST_F(LabScreenAssetsTest, TheStartUpAtlasHasEveryRegionTheScreenNames) {
    const char* regions[] = {"equipment_tool_bg",
                             "equipment_tool_button_down1",
                             "equipment_tool_button_down2",
                             "equipment_tool_button_up1",
                             "equipment_tool_button_up2",
                             "equipment_tool_view_up(right)",
                             "equipment_tool_view_down(right)",
                             "equipment_tool_view_up(left)",
                             "equipment_icon_bg",
                             "toolset_pop_small",
                             "toggle_thumb",
                             "toggle_on_track",
                             "undo_button_up",
                             "undo_button_down",
                             "undo_button_disabled",
                             "restore_button_up",
                             "restore_button_down",
                             "restore_button_disabled",
                             "new_button_up",
                             "new_button_down",
                             "save_notes_button_up",
                             "save_notes_button_down",
                             "delete_button_up",
                             "delete_button_down",
                             "local_experiment_file_button_up",
                             "local_experiment_file_button_down",
                             "share_button_up",
                             "share_button_down",
                             "eye_down",
                             "eye_up",
                             "blackboard_bg",
                             "blackboard",
                             "blackboard_down",
                             "vertical-scroll-bar-thumb-skin"};
    for (const char* name : regions)
        EXPECT_NE(atlas1(name), nullptr) << name;
    // The share menu's skins, as the third-party proxy names them.
    for (const char* name : {"qq_icon_up(share)", "qq_icon_down(share)", "weibo_icon_up(share)",
                             "weibo_icon_down(share)", "weixing_icon_up(share)", "weixing_icon_down(share)"})
        EXPECT_NE(atlas1(name), nullptr) << name;
}

TEST_F(LabScreenAssetsTest, EveryCatalogueIconAndDiagramIsInTheCommonAtlas) {
    auto& manager = shell::manager::RManager::getInstance();
    auto menu = model::model::PhysicsDataProxy::EXPERIMENT_XML()->child("menu");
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

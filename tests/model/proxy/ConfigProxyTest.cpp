/*
 * Checks what ConfigProxy makes of conf/conf-elec.xml and the language tables: the tab labels, the
 * command run on a tab change, and the list of toggles behind the eye button. A test writes its
 * own bundle with configure() and then constructs the proxy, in that order, because the
 * constructor already needs the file and throws without it. labels() flattens the resulting
 * collections to text for comparison. The language is a static in Locale, shared by all tests in
 * the process, so TearDown sets it back to Chinese.
 */
#include "model/proxy/ConfigProxy.h"

#include "model/vo/EyeDataVO.h"
#include "platform/lang/Error.h"
#include "shell/Locale.h"
#include "support/model/ModelFixture.h"

#include <gmock/gmock.h>

#include <filesystem>

using model::proxy::ConfigProxy;
using model::vo::EyeDataVO;

namespace {

class ConfigProxyTest : public test::ModelFixture {
  protected:
    void TearDown() override {
        shell::Locale::TYPE = shell::Locale::ZH_CN;
        ModelFixture::TearDown();
    }
    // A bundle of our own with the build's language tables and this configuration.
    void configure(const std::optional<std::string>& conf) {
        // The new bundle replaces the whole application directory, so the language tables have to
        // be copied along or no label could be looked up.
        for (const char* table : {"ChineseLanguage.xml", "EnglishLanguage.xml"})
            test::TempFolder::write(bundle / (std::string("conf/") + table),
                                    test::TempFolder::read(std::string(LAB_BUNDLE_DIR) + "/conf/" + table));
        // With nullopt nothing is written, but a file from an earlier call stays where it is.
        if (conf) test::TempFolder::write(bundle / "conf/conf-elec.xml", *conf);
        platform::filesystem::File::setApplicationDirectory(bundle.path());
    }
    // Collections hold two kinds of item. A toggle row becomes "label|broadcast", while any other
    // item gives just its label, so the expected text also shows which kind was stored.
    static std::vector<std::string> labels(const std::shared_ptr<ui::data::ListCollection>& list) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list->length(); ++i) {
            auto item = list->getItemAt(i);
            if (auto row = item.asNative<EyeDataVO>())
                out.push_back(row->label + "|" + row->broadCastString);
            else
                out.push_back(item.get("label").toString());
        }
        return out;
    }
    test::TempFolder bundle;
};

} // namespace

TEST_F(ConfigProxyTest, TheBundlesConfigurationGivesTabsCommandAndToggles) {
    auto proxy = std::make_shared<ConfigProxy>();
    EXPECT_EQ(proxy->getProxyName(), "configProxy");
    EXPECT_THAT(labels(proxy->getEquipmentToolTabBarCollection()), testing::ElementsAre("基础", "进阶"));
    EXPECT_EQ(proxy->getEquipmentToolTabBarExecCommand(),
              "cn.com.zelvor.physics.command.equipment::ElecEquipmentToolTabBarChange");
    auto eye = proxy->getEyeData();
    ASSERT_TRUE(eye);
    EXPECT_THAT(labels(eye),
                testing::ElementsAre("黑板 Blackboard|LOGO_BUTTON_TRIGGERED", "声音 Sound|PLAY_SOUNDS"));
    // Fresh collections every time.
    EXPECT_NE(proxy->getEyeData(), eye);
}

TEST_F(ConfigProxyTest, TabLabelsFollowTheLanguageAndMissingKeysGiveTheEmptyText) {
    shell::Locale::TYPE = shell::Locale::EN_US;
    configure(R"(<c><equipment_tool><labels><label>tab_basic</label><label>no_such_key</label>)"
              R"(</labels></equipment_tool></c>)");
    ConfigProxy proxy;
    // The label tab_basic is found in the English table. The unknown key still produces a tab,
    // with an empty label, so the tabs keep their number and positions.
    EXPECT_THAT(labels(proxy.getEquipmentToolTabBarCollection()), testing::ElementsAre("Basic", ""));
    // The configuration names no command, and that gives empty text, not an error.
    EXPECT_EQ(proxy.getEquipmentToolTabBarExecCommand(), "");
}

TEST_F(ConfigProxyTest, TheEyeButtonDecidesWhetherThereAreToggles) {
    struct Case {
        const char* setting;
        bool list;
        size_t rows;
    };
    // Of the values tried, only "false" hides the toggles: "0" and a missing attribute still show
    // them. Exactly one eye_button element is needed, since two give no list, just as none does.
    // An empty element gives a list without rows, which differs from no list.
    const Case cases[] = {
        {R"(<eye_button visible="false"><data label="a" broadCastString="A"/></eye_button>)", false, 0},
        {R"(<eye_button visible="true"><data label="a" broadCastString="A"/></eye_button>)", true, 1},
        {R"(<eye_button visible="0"><data label="a"/></eye_button>)", true, 1},
        {R"(<eye_button><data label="a"/><data broadCastString="B"/></eye_button>)", true, 2},
        {R"(<eye_button/>)", true, 0},
        {R"(<eye_button/><eye_button/>)", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        configure(std::string("<c><setting>") + c.setting + "</setting></c>");
        // A new proxy for each case makes sure that the file just written is the one read.
        auto eye = ConfigProxy().getEyeData();
        EXPECT_EQ(bool(eye), c.list);
        if (eye) {
            EXPECT_EQ(size_t(eye->length()), c.rows);
        }
    }
    configure(R"(<c><setting><eye_button><data label="a"/></eye_button></setting></c>)");
    // A row without broadCastString keeps its place with empty text after the bar.
    EXPECT_THAT(labels(ConfigProxy().getEyeData()), testing::ElementsAre("a|"));
    // Without an equipment_tool section the tabs come back as an empty collection, not as null, so
    // length() can be called on it.
    EXPECT_EQ(ConfigProxy().getEquipmentToolTabBarCollection()->length(), 0);
}

TEST_F(ConfigProxyTest, AMissingOrMalformedFileStopsWithAnErrorNamingIt) {
    for (const std::optional<std::string>& conf :
         {std::optional<std::string>(), std::optional<std::string>("<c><x>")}) {
        configure(conf);
        // Clears what an earlier round may have left, since configure() never deletes. Removing a
        // file that does not exist is no error here; the call just returns false.
        std::filesystem::remove(bundle / "conf/conf-elec.xml");
        if (conf) test::TempFolder::write(bundle / "conf/conf-elec.xml", *conf);
        try {
            // The constructor itself has to throw, so ADD_FAILURE is reached only when it accepts
            // the bad file.
            ConfigProxy proxy;
            ADD_FAILURE() << "no error";
        } catch (const platform::lang::Error& e) {
            EXPECT_THAT(e.message(), testing::HasSubstr("app:///conf/conf-elec.xml"));
        }
    }
}

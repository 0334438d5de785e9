/*
 * Covers three services of the base sprite: fetching sounds by name, reading texts and numbers
 * from the language file, and asking for deletion through a notification. They depend on
 * process-wide state, namely the volume, the language table and the facade. The fixture therefore
 * supplies its own language file in a temporary bundle and sets the volume back to 1 at the end.
 */
#include "shell/base/BaseSprite.h"

#include "../manager/ResourceTestKit.h"
#include "../mvc/MvcTestKit.h"

#include "platform/media/Sound.h"
#include "shell/AppStr.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/Facade.h"
#include "support/TempFolder.h"

#include <cmath>
#include <limits>

using shell::AppStr;
using shell::base::BaseSprite;

namespace {

class BaseSpriteTest : public resourcetest::ResourceFixture {
  protected:
    BaseSpriteTest() {
        // Written before the application directory is switched to this bundle, so the first lookup
        // finds the file.
        test::TempFolder::write(bundle / "conf/ChineseLanguage.xml",
                                "<t><ok>确定</ok><size> 12.5 </size><empty></empty><word>abc</word>"
                                "<hex>0x1F</hex><twice>a</twice><twice>b</twice></t>");
        platform::filesystem::File::setApplicationDirectory(bundle.path());
    }
    ~BaseSpriteTest() override { AppStr::VOLUME = 1.0; }

    test::TempFolder bundle;
    std::shared_ptr<BaseSprite> sprite = std::make_shared<BaseSprite>();
};

} // namespace

TEST_F(BaseSpriteTest, SoundSwitchDecidesWhenTheSoundIsFetched) {
    auto registered = platform::media::Sound::make();
    shell::manager::RManager::getInstance().addSound("click", registered);
    struct Case {
        double volume;
        bool registeredOne;
    };
    // Only a volume of exactly 1 fetches the registered sound. A half volume counts as off, and so
    // does NaN, which equals nothing.
    for (const Case& c : {Case{1.0, true}, Case{0.0, false}, Case{0.5, false},
                          Case{std::numeric_limits<double>::quiet_NaN(), false}}) {
        AppStr::VOLUME = c.volume;
        const auto sound = sprite->getSound("click");
        ASSERT_NE(sound, nullptr) << c.volume;
        EXPECT_EQ(sound == registered, c.registeredOne) << c.volume;
        if (!c.registeredOne) {
            EXPECT_EQ(sound->play(), nullptr) << "an empty sound plays nothing";
        }
    }
    // With the sound off even an unknown name gives an empty sound. With it on, an unknown name
    // gives null, so a caller has to check before playing.
    AppStr::VOLUME = 0;
    EXPECT_NE(sprite->getSound("never registered"), nullptr);
    AppStr::VOLUME = 1;
    EXPECT_EQ(sprite->getSound("never registered"), nullptr);
}

TEST_F(BaseSpriteTest, LanguageTextsAndNumbers) {
    struct TextCase {
        const char* key;
        const char* text;
    };
    // A wrapped key is not unwrapped by this lookup and finds nothing. A repeated element gives
    // the markup of both elements joined by a line break, not the text of either.
    for (const TextCase& c : {TextCase{"ok", "确定"}, TextCase{"missing", ""}, TextCase{"${ok}", ""},
                              TextCase{"twice", "<twice>a</twice>\n<twice>b</twice>"}})
        EXPECT_EQ(sprite->getLocaleString(c.key), c.text) << c.key;
    EXPECT_EQ(shell::Locale::getInstance().getProperty("${ok}"), "确定") << "the table's own rule differs";

    struct NumberCase {
        const char* key;
        double value; // NaN: not a number
    };
    // Spaces around a number are ignored, empty and missing entries give 0, and 0x1F is 1 * 16 +
    // 15 = 31. Unlike the text lookup, this one does resolve a wrapped key.
    for (const NumberCase& c :
         {NumberCase{"size", 12.5}, NumberCase{"empty", 0}, NumberCase{"missing", 0}, NumberCase{"hex", 31},
          NumberCase{"${size}", 12.5}, NumberCase{"word", std::numeric_limits<double>::quiet_NaN()}}) {
        const double got = sprite->getPropertyAsNumber(c.key);
        // NaN is unequal even to itself, so it needs a check of its own.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(got)) << c.key;
        } else {
            EXPECT_EQ(got, c.value) << c.key;
        }
    }
}

TEST_F(BaseSpriteTest, RemoveAndDisposeAsksForTheHoldersDeletion) {
    std::vector<platform::lang::Value> bodies;
    auto mediator = std::make_shared<mvctest::RecordingMediator>(
        "bench", std::vector<std::string>{AppStr::DEL_ONE_EQUIPMENT});
    mediator->onNote = [&](const shell::mvc::INotificationPtr& note) { bodies.push_back(note->getBody()); };
    shell::mvc::Facade::getInstance()->registerMediator(mediator);

    // Without a parent the notice is still sent, with a null body; after addChild the body is the
    // parent.
    sprite->removeAndDispose();
    auto holder = std::make_shared<scene::display::Sprite>();
    holder->addChild(sprite);
    sprite->removeAndDispose();

    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_TRUE(bodies[0].isNull());
    EXPECT_EQ(bodies[1].asNative<scene::display::Sprite>(), holder);
    EXPECT_EQ(sprite->parent(), holder.get()) << "the sprite removes nothing itself";
}

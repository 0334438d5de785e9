// The captions of the popups' header buttons stand inside their skins, with
// room at both ends, and the buttons inside their popups, in either language.
#include "account/RecordingServerTestKit.h"
#include "account/view/SettingPopup.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/filesystem/File.h"
#include "popups/view/MyExperimentCreatePopup.h"
#include "popups/view/MyExperimentPopup.h"
#include "shell/Locale.h"
#include "shell/base/BaseButton.h"
#include "shell/mvc/Facade.h"
#include "support/TempFolder.h"

#include <functional>

using popups::view::PopupViewAbstract;

namespace {

class HeaderButtonCaptionTest : public accounttest::RecordingServerFixture {
  protected:
    // The storage directory is shared by the whole process, so its old path is kept for the
    // destructor while the popups work in an empty temporary folder.
    HeaderButtonCaptionTest() {
        mOldStorage = platform::filesystem::File::applicationStorageDirectory()->nativePath();
        platform::filesystem::File::setApplicationStorageDirectory(storage.path());
    }
    ~HeaderButtonCaptionTest() override {
        // The language is static and the first test ends in English, so later tests would
        // otherwise start with the wrong captions.
        shell::Locale::TYPE = shell::Locale::ZH_CN;
        platform::filesystem::File::setApplicationStorageDirectory(mOldStorage);
    }

    test::TempFolder storage;

  private:
    std::string mOldStorage;
};

} // namespace

// Checks every visible, captioned header button of three popups in two languages, six combinations
// in all.
TEST_F(HeaderButtonCaptionTest, CaptionsStayInsideTheirSkinsInBothLanguages) {
    struct Case {
        const char* name;
        // A factory and not a finished popup, because the popup must be created after the language
        // has been set and its strings loaded.
        std::function<std::shared_ptr<PopupViewAbstract>()> make;
    };
    const Case cases[] = {
        {"settings", [] { return PopupViewAbstract::create<account::view::SettingPopup>(); }},
        {"save experiment",
         [] { return PopupViewAbstract::create<popups::view::MyExperimentCreatePopup>(); }},
        {"my experiments", [] { return PopupViewAbstract::create<popups::view::MyExperimentPopup>(); }},
    };
    for (const char* language : {shell::Locale::ZH_CN, shell::Locale::EN_US}) {
        shell::Locale::TYPE = language;
        // Changing TYPE alone is not enough: the resources are loaded again before a popup takes
        // its captions from them.
        reloadResources();
        shell::mvc::Facade::getInstance()->registerProxy(std::make_shared<model::proxy::PhysicsDataProxy>());
        for (const Case& c : cases) {
            auto popup = c.make();
            popup->knockDoor();
            popup->addToDisplayList();
            frames(2);
            // Counts the buttons really checked. Without it a popup whose buttons were all hidden
            // or had no caption would pass unexamined.
            int shown = 0;
            for (const auto& button : {popup->leftButton(), popup->rightButton()}) {
                // The label is optional, so its presence is tested before it is read.
                if (!button->visible() || !button->label() || button->label()->empty()) continue;
                ++shown;
                SCOPED_TRACE(std::string(language) + " " + c.name + " \"" + *button->label() + "\"");
                popupstest::expectCaptionInsideSkin(*button, PopupViewAbstract::CAPTION_PADDING, popup->bgW);
            }
            EXPECT_GE(shown, 1) << language << " " << c.name;
            popup->removeFromDisplayList();
        }
    }
}

// A caption changes the button's width, so x has to move to keep the right edge in place. With bgW
// 1000, a padding of 20 and a button 150 wide, x must be 830; at 300 wide it must be 680.
TEST_F(HeaderButtonCaptionTest, RightButtonKeepsItsDistanceFromTheEdge) {
    shell::mvc::Facade::getInstance()->registerProxy(std::make_shared<model::proxy::PhysicsDataProxy>());
    auto popup = PopupViewAbstract::create<popups::view::MyExperimentPopup>();
    popup->addToDisplayList();
    for (const std::string caption : {"x", "a rather longer caption than any"}) {
        popup->setRightButtonLabel(caption);
        // Lets the new caption be laid out, as x and width are only meaningful together after
        // that.
        frames(2);
        const auto& right = popup->rightButton();
        EXPECT_DOUBLE_EQ(right->x() + right->width(), popup->bgW - popup->buttonPaddingLeft) << caption;
    }
}

// The toolbox look: a house panel screen 474 wide with a header on
// "title_bg" (a title and a preset button) over rows of icon tiles, scrolled so that
// its thumb shows, and beside it the circuit diagrams small and large. Written
// as build/screenshots/preset-panel-screen.png for a person to look at.
#include "../manager/ResourceTestKit.h"
#include "PresetPanelKit.h"

#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/lang/Object.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BasePanelScreen.h"
#include "shell/events/PreLoadEvent.h"
#include "support/ListenerSpy.h"
#include "ui/controls/Header.h"
#include "ui/controls/SimpleScrollBar.h"
#include "ui/layout/TiledRowsLayout.h"
#include "ui/text/BitmapFontTextFormat.h"

#include <filesystem>

namespace {

using platform::lang::Value;

// Shared by the stage, the backdrop and the captured bitmap, which have to agree for the picture
// to cover the whole stage.
constexpr int kPanelWidth = 1000, kPanelHeight = 760;

class PresetPanelPicture : public resourcetest::ResourceFixture {
  protected:
    PresetPanelPicture() : ResourceFixture(kPanelWidth, kPanelHeight) {
        auto& manager = shell::manager::RManager::getInstance();
        manager.addEventListener(shell::events::PreLoadEvent::LOAD_COMPLETE, spy.listener("loadComplete"));
        // The test body takes its skins and icons from the atlases, so loading has to finish
        // first.
        EXPECT_TRUE(turnUntil([&] { return spy.count("loadComplete") > 0; }));
        using shell::assets::EmbeddedAsset;
        // Takes the classes of the page picture and the font description, not instances of them.
        // This has to precede getBitmapFont in the test, which asks for the same name.
        manager.addBitmapFont("SYSTEM_FONT", Value(EmbeddedAsset::get("SystemFont_0_png")),
                              Value(EmbeddedAsset::get("SystemFont_fnt")));
    }
    // Moves the clock before drawing each frame, so that animations see new time. A step of 17 is
    // roughly one frame at 60 frames a second, in milliseconds.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.advanceTime(17);
            driver->nextFrame();
        }
    }
    test::ListenerSpy spy;
};

} // namespace

TEST_F(PresetPanelPicture, ToolboxListWithItsThumbAndTheCircuitDiagrams) {
    auto& manager = shell::manager::RManager::getInstance();
    // Added first so that it lies behind everything else. Its colour is also the one that the
    // pixel check near the end must not find.
    auto backdrop = std::make_shared<scene::display::Quad>(kPanelWidth, kPanelHeight, 0x2b3440);
    driver->stage()->addChild(backdrop);

    // The house title bar: a header on "title_bg" with a white title and a preset button.
    auto button = std::make_shared<shell::base::BaseButton>();
    button->setDefaultSkin(preset_test::nineSlice(manager.getTexture("textureAtlas1", "button_up")));
    button->setLabel("Close");
    button->setPaddingLeft(18);
    button->setPaddingRight(18);
    auto titleFormat = std::make_shared<ui::text::BitmapFontTextFormat>(manager.getBitmapFont("SYSTEM_FONT"),
                                                                        30.0, 0xFFFFFF, "left");

    auto panel = std::make_shared<shell::base::BasePanelScreen>();
    // The captured pointers keep the button and the format alive until the header is made. There
    // is only one button, so the factory suits a single header: a second one would take the button
    // from the first.
    panel->setHeaderFactory(platform::lang::Function::make(0, [button, titleFormat](auto) {
        auto header = std::make_shared<ui::controls::Header>();
        header->setBackgroundSkin(preset_test::nineSlice(
            shell::manager::RManager::getInstance().getTexture("textureAtlas1", "title_bg")));
        header->setTitleProperties(Value(platform::lang::Object::make({{"textFormat", Value(titleFormat)}})));
        header->setRightItems(std::make_shared<std::vector<scene::display::DisplayObjectPtr>>(
            std::vector<scene::display::DisplayObjectPtr>{button}));
        return Value(header);
    }));
    // The title is handed over through the properties because the header does not exist yet; the
    // panel makes it from the factory later.
    panel->headerProperties()->setProperty("title", Value("Apparatus"));
    auto layout = std::make_shared<ui::layout::TiledRowsLayout>();
    layout->setGap(10);
    layout->setPadding(12);
    layout->setUseSquareTiles(false);
    panel->setLayout(layout);
    const char* icons[] = {"ElecLamp",         "DryBattery",        "ElecSinglePloeSingleThrowSwitch",
                           "ElecResistance",   "ElecSlideRheostat", "ElecAmpereMeter",
                           "ElecVoltmeter",    "ElecTwo",           "Capacitance",
                           "ElecPowerStudent", "ElecAnd",           "UniversalMetre"};
    const char* names[] = {"Lamp",      "Dry cell", "Switch",    "Resistor",     "Rheostat", "Ammeter",
                           "Voltmeter", "Diode",    "Capacitor", "Power supply", "AND gate", "Multimeter"};
    // The twelve icons and names are gone through twice. Three tiles fit a row, as 3 * 136 + 2 *
    // 10 + 2 * 12 = 452 is within 474, while a fourth would need 598. The eight rows take 8 * 150
    // + 7 * 10 + 24 = 1294, more than the panel's height of 700, so the list has to scroll.
    for (int i = 0; i < 24; ++i)
        panel->addChild(preset_test::iconTile(icons[i % 12], names[i % 12]));
    panel->setSize(474, 700);
    panel->setX(30);
    panel->setY(30);
    driver->stage()->addChild(panel);
    frames(3);
    // Half of this range is the scroll target below; with a range of zero nothing would move and
    // no thumb would show.
    ASSERT_GT(panel->maxVerticalScrollPosition(), 0);

    // The diagrams, small above large.
    auto small = manager.getImage("commonAtlas", "circuit1");
    small->setX(560);
    small->setY(40);
    driver->stage()->addChild(small);
    auto large = manager.getImage("commonAtlas", "circuit_big1");
    // Shrinks a wide diagram to 420 but never enlarges a narrow one: a width of 600 gives 0.7, a
    // width of 300 stays at 1.
    const double fit = std::min(1.0, 420 / large->width());
    large->setScaleX(fit);
    large->setScaleY(fit);
    large->setX(560);
    // Placed from the measured height of the small diagram, with a gap of 30, so the two cannot
    // overlap.
    large->setY(small->y() + small->height() + 30);
    driver->stage()->addChild(large);

    // A throw in progress shows the floating thumb.
    panel->scrollToPosition(NAN, panel->maxVerticalScrollPosition() / 2, 2);
    // Twenty steps move the clock on by 340. The checks below need the scroll to have begun by
    // then and the bar not to have faded out.
    frames(20);
    auto bar = std::dynamic_pointer_cast<scene::display::DisplayObject>(panel->verticalScrollBarInstance());
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->alpha(), 0);
    EXPECT_GT(panel->verticalScrollPosition(), 0);
    EXPECT_EQ(panel->headerInstance()->y(), 0);

    platform::display::BitmapData shot(kPanelWidth, kPanelHeight, false, 0xFF000000);
    // Copies what the last frame drew, so it has to follow the frames above. The pixel tested next
    // is at (130, 40), which is 100 across and 10 down from the panel's corner at (30, 30).
    stage3D->context3D()->drawToBitmapData(shot);
    // The title bar is drawn across the panel's top.
    EXPECT_NE(shot.getPixel(30 + 100, 30 + 10) & 0xFFFFFF, 0x2b3440u);
    const std::filesystem::path folder = std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "screenshots";
    // Succeeds when the folder is already there, so repeated runs write to the same place.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::display::ImageCodec::writePng(shot, (folder / "preset-panel-screen.png").string()));
}

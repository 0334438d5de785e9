// The bench as a student sees it, drawn headless for a person to look at:
// build/screenshots/lab-bench.png holds a cell, an ammeter, a switch, a lamp and a voltmeter wired, the
// option panel above the lamp, a second lamp's panel on its editor page, a panel turned below an apparatus
// near the top, and the small panel of a dry cell.
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/BenchTestKit.h"
#include "laboratory/view/property/MinPropertySet.h"
#include "laboratory/view/property/PropertySet.h"
#include "laboratory/view/property/StringicStepper.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Context3D.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "ui/controls/TextInput.h"

#include <filesystem>

namespace labtest {
namespace {

using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::electricity::ElecWire;
using laboratory::view::property::MinPropertySet;
using laboratory::view::property::PropertySet;

class BenchPictureTest : public LabBenchFixture {
  protected:
    BenchPictureTest() {
        loadStartupAssets();
        seat.solver = &elec;
        layer->addChildAt(std::make_shared<scene::display::Quad>(2048, 1536, 0x2b3440), 0);
    }
    ~BenchPictureTest() override { seat.solver = nullptr; }
    // A wire from one terminal to another, both given by apparatus and member name.
    void wire(const EquipmentShellPtr& from, const char* fromPost, const EquipmentShellPtr& to,
              const char* toPost) {
        auto shell = add(WIRE);
        auto& w = dynamic_cast<ElecWire&>(*shell->component());
        auto drop = [&](circuit::experimentalapparatus::utils::DynamicMovieClip& end,
                        const EquipmentShellPtr& target, const char* post) {
            EXPECT_TRUE(
                apparatustest::layWireEnd(w, end, dynamic_cast<BASEElectricity&>(*target->component()), post))
                << post;
        };
        drop(*w.h1_mc, from, fromPost);
        drop(*w.h2_mc, to, toPost);
        wires.push_back(&w);
    }
    void settle() {
        for (int i = 0; i < 12; ++i) {
            for (auto* w : wires)
                w->followLinkObj();
            frames(3);
        }
        tweens(800);
        frames(2);
    }

    circuit::Elect_Update elec;
    std::vector<ElecWire*> wires;
};

TEST_F(BenchPictureTest, ABenchWithItsPanels) {
    // A cell, an ammeter, a switch and a lamp in series, the switch closed, a
    // voltmeter across the lamp.
    EquipmentShellPtr cell = add(CELL, 200, 1050);
    EquipmentShellPtr meter = add(AMMETER, 250, 560);
    EquipmentShellPtr knife = add(SWITCH, 560, 1200);
    EquipmentShellPtr lamp = add(LAMP, 820, 980);
    wire(cell, "bposter0", meter, "bposter0");
    wire(meter, "bposter1", knife, "bposter0");
    wire(knife, "bposter1", lamp, "lightPoster0");
    wire(lamp, "lightPoster1", cell, "bposter1");
    EquipmentShellPtr volts = add(VOLTMETER, 1050, 1120);
    wire(volts, "bposter0", lamp, "lightPoster0");
    wire(volts, "bposter1", lamp, "lightPoster1");
    auto closed = knife->getData();
    closed->set("rotation", Value(0));
    knife->setData(Value(closed));
    dynamic_cast<BASEElectricity&>(*cell->component()).diyChanged();

    EquipmentShellPtr edited = add(LAMP, 1500, 1000);
    auto editor = std::make_shared<PropertySet>();
    show(editor, edited);
    frames(2);
    const auto b = editor->editBtn->getBounds(driver->stage().get());
    tap(b.x + b.width / 2, b.y + b.height / 2);
    // Shown after the tap, which closes every panel it does not touch.
    auto firstPage = std::make_shared<PropertySet>();
    show(firstPage, lamp);

    EquipmentShellPtr high = add(CELL, 1300, 130);
    auto below = std::make_shared<PropertySet>();
    show(below, high);

    EquipmentShellPtr dry = add(DRY_CELL, 300, 300);
    auto small = std::make_shared<MinPropertySet>();
    show(small, dry);
    settle();

    EXPECT_EQ(editor->propertyOverlay->x(), PropertySet::EDITOR_PAGE_X);
    EXPECT_TRUE(editor->textInput2->visible());
    EXPECT_EQ(below->bg->scaleY(), -1);
    EXPECT_GT(dynamic_cast<BASEElectricity&>(*lamp->component()).Power, -1);

    scene::core::RenderSupport support;
    support.nextFrame();
    support.setOrthographicProjection(0, 0, 2048, 1536);
    scene::core::RenderSupport::clear(0x2b3440, 1.0);
    driver->stage()->render(support, 1.0);
    support.finishQuadBatch();
    platform::display::BitmapData shot(2048, 1536, false, 0xFF000000);
    stage3D->context3D()->drawToBitmapData(shot);
    const std::filesystem::path folder = std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::display::ImageCodec::writePng(shot, (folder / "lab-bench.png").string()));
    // The first page's background is drawn above the lamp.
    const auto panelBounds = firstPage->bg->getBounds(driver->stage().get());
    EXPECT_NE(shot.getPixel(int(panelBounds.x + panelBounds.width / 2), int(panelBounds.y + 20)) & 0xFFFFFF,
              0x2b3440u);
}

} // namespace
} // namespace labtest

// What a student reads in an alert or a prompt, taken from the drawn screen:
// the body text stands out from its panel, every line of a wrapped text is
// centred as the first is, and nothing behind a box shows through it.
#include "../../PopupsTestKit.h"

#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "popups/view/alert/AlertViewAbstract.h"
#include "popups/view/alert/PromptsAlertView.h"
#include "scene/display/Quad.h"
#include "scene/text/TextField.h"
#include "ui/PixelProbe.h"

#include <algorithm>
#include <functional>
#include <vector>

using popups::view::alert::AlertIconAssets;
using popups::view::alert::AlertViewAbstract;
using popups::view::alert::PromptsAlertView;

namespace {

constexpr int kReadingShotWidth = 1024, kReadingShotHeight = 768; // half the logical stage
// Boxes are drawn at twice their size, so one unit of the box is one pixel.
constexpr double kReadingScale = 2;
constexpr double kReadingBoxX = 100, kReadingBoxY = 100;

struct ReadBox {
    const char* name;
    std::function<std::shared_ptr<AlertViewAbstract>()> make;
};

const ReadBox kReadingBoxes[] = {
    {"alert",
     [] {
         auto alert = AlertViewAbstract::create<AlertViewAbstract>("Login failed");
         alert->updateBodyTextField(
             "The server could not be reached, so you were not signed in. Try again later.");
         return alert;
     }},
    {"prompt",
     [] {
         auto prompt = AlertViewAbstract::create<PromptsAlertView>();
         prompt->updateBodyTextField("Network error, please try again later");
         return prompt;
     }},
    {"prompt with a face",
     [] {
         auto prompt = AlertViewAbstract::create<PromptsAlertView>();
         prompt->updateBodyTextField("Wrong password, please try again");
         prompt->updateBodyDisplayObject(AlertIconAssets::failureFace());
         return prompt;
     }},
};

class AlertReadability : public popupstest::PopupsFixture {
  protected:
    AlertReadability() : PopupsFixture(kReadingShotWidth, kReadingShotHeight) {
        backdrop = std::make_shared<scene::display::Quad>(2048, 1536, 0xFFFFFF);
        under->addChild(backdrop);
    }

    std::shared_ptr<AlertViewAbstract> show(const ReadBox& box) {
        auto alert = box.make();
        alert->setScaleX(kReadingScale);
        alert->setScaleY(kReadingScale);
        alert->setX(kReadingBoxX);
        alert->setY(kReadingBoxY);
        top->addChild(alert);
        return alert;
    }
    platform::display::BitmapData shoot() {
        frames(3);
        platform::display::BitmapData shot(kReadingShotWidth, kReadingShotHeight, false, 0xFF000000);
        stage3D->context3D()->drawToBitmapData(shot);
        return shot;
    }
    // A point of the box (in its own units) on the screen.
    static double screenX(double x) { return (kReadingBoxX + x * kReadingScale) / 2; }
    static double screenY(double y) { return (kReadingBoxY + y * kReadingScale) / 2; }
    // The panel's colour beside the body text, clear of text and buttons.
    static uint32_t panelColour(const platform::display::BitmapData& shot, AlertViewAbstract& alert) {
        const auto& field = alert.bodyTextField();
        return ui_test::rgb(shot, screenX(alert.bgW / 2), screenY(field->y() + field->textBounds().y - 6));
    }

    std::shared_ptr<scene::display::Quad> backdrop;
};

TEST_F(AlertReadability, TheBodyTextStandsOutFromItsPanel) {
    for (const ReadBox& box : kReadingBoxes) {
        auto alert = show(box);
        const auto shot = shoot();
        const uint32_t text = alert->bodyTextField()->color();
        const uint32_t panel = panelColour(shot, *alert);
        EXPECT_GE(ui_test::contrastRatio(text, panel), 4.5)
            << box.name << ": text " << std::hex << text << " on " << panel;
        alert->removeFromParent();
    }
}

TEST_F(AlertReadability, EveryLineOfAWrappedBodyIsCentredInTheBox) {
    for (const ReadBox& box : kReadingBoxes) {
        SCOPED_TRACE(box.name);
        auto alert = show(box);
        const auto shot = shoot();
        const auto& field = alert->bodyTextField();
        const auto bounds = field->textBounds();
        const auto lines = ui_test::inkLines(
            shot, static_cast<int>(screenX(2)), static_cast<int>(screenY(field->y() + bounds.y - 2)),
            static_cast<int>(screenX(alert->bgW - 2)),
            static_cast<int>(screenY(field->y() + bounds.y + bounds.height + 2)), panelColour(shot, *alert));
        // A run of rows much lower than a line is the dot of an "i" above one.
        int tallest = 0;
        for (const auto& line : lines)
            tallest = std::max(tallest, line.bottom - line.top);
        std::vector<ui_test::InkLine> full;
        for (const auto& line : lines)
            if (line.bottom - line.top > tallest / 2) full.push_back(line);
        ASSERT_GE(full.size(), 2u) << "the text wraps";
        const double middle = screenX(alert->bgW / 2);
        for (const auto& line : full)
            EXPECT_NEAR(line.centre(), middle, 4)
                << "line at " << line.top << " spans " << line.left << ".." << line.right;
        alert->removeFromParent();
    }
}

TEST_F(AlertReadability, NothingBehindABoxShowsThroughIt) {
    for (const ReadBox& box : kReadingBoxes) {
        auto alert = show(box);
        uint32_t seen[2] = {};
        for (int i = 0; i < 2; ++i) {
            backdrop->setColor(i == 0 ? 0xFFFFFF : 0x000000);
            seen[i] = panelColour(shoot(), *alert);
        }
        EXPECT_LE(ui_test::channelDistance(seen[0], seen[1]), 2)
            << box.name << ": " << std::hex << seen[0] << " over white, " << seen[1] << " over black";
        alert->removeFromParent();
    }
}

} // namespace

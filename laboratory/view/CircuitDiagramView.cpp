/*
 * Shows a reference diagram on the board and lets the user swap it from a grid that slides out to
 * its right. The constructor numbers frames and pictures from 1 by name, and that number links a
 * touched cell, the large picture, the label and the ring. A stage listener drives it: touch
 * either hands a number to choose or slides the grid through open and close. The slide is a tween
 * on clipWidth, so registerClass must have published that property. A missing first diagram leaves
 * the view without children, clip or listener.
 */
#include "laboratory/view/CircuitDiagramView.h"

#include "model/utils/AnalyticsEvent.h"
#include "platform/Trace.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/text/TextField.h"
#include "shell/AppStr.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/mvc/Facade.h"
#include "tween/FullTween.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace laboratory::view {

using platform::lang::Function;
using platform::lang::Value;
using shell::TextureStr;

namespace {

constexpr int kColumns = 6;
constexpr double kSlideSeconds = 0.5;
// Keeps a frame's name apart from its picture's while both hold the same number: "circuit3" and
// "circuit3vireldo" each give 3 in firstNumberIn.
constexpr const char* kFrameSuffix = "vireldo";

// The first run of digits in `name`, or -1 when it has none.
int firstNumberIn(const std::string& name) {
    size_t i = 0;
    while (i < name.size() && !std::isdigit(static_cast<unsigned char>(name[i])))
        ++i;
    if (i == name.size()) return -1;
    int value = 0;
    // Stops taking digits once the value reaches 100000, so the largest result is 999999 and the
    // int cannot overflow, however long the run of digits.
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && value < 100000; ++i)
        value = value * 10 + (name[i] - '0');
    return value;
}

} // namespace

platform::lang::ClassInfo& CircuitDiagramView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::CircuitDiagramView",
                                          &shell::base::BaseSprite::staticClassInfo());
    return info;
}

void CircuitDiagramView::registerClass() {
    platform::lang::ClassInfo& info = staticClassInfo();
    info.addProperty(
        "clipWidth",
        [](const platform::lang::NativeObject& o) {
            return Value(static_cast<const CircuitDiagramView&>(o).clipWidth());
        },
        [](platform::lang::NativeObject& o, const Value& v) {
            static_cast<CircuitDiagramView&>(o).setClipWidth(v.toNumber());
        });
}

CircuitDiagramView::CircuitDiagramView()
    : optionalCircuitDiagram(std::make_shared<scene::display::Sprite>()) {
    currentCircuitDiagramBg = getImage(TextureStr::TEXTURE_ATLAS1, "blackboard_bg");
    try {
        currentCircuitDiagram = getImage(TextureStr::COMMON_ATLAS, "circuit_big1");
    } catch (const platform::lang::Error&) {
        // Without its first diagram the board stays empty and deaf.
        platform::trace("纹理中没有图片");
        return;
    }
    auto& board = *currentCircuitDiagramBg;
    board.setName("currentCircuitDiagram");
    addChild(currentCircuitDiagramBg);
    currentCircuitDiagram->setX(board.x() + board.width() / 2 - currentCircuitDiagram->width() / 2);
    currentCircuitDiagram->setY(board.y() + board.height() / 2 - currentCircuitDiagram->height() / 2);
    addChild(currentCircuitDiagram);

    addChild(optionalCircuitDiagram);
    ocdbgborder = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(TextureStr::TEXTURE_ATLAS1, "blackboard_down"), 1);
    ocdbgborder->setWidth(ocdw);
    ocdbgborder->setHeight(ocdh);
    // A ring drawn over the chosen cell, since the frames would hide anything
    // below them; it lets touches through to the cell.
    ocdbgborder->setTouchable(false);
    const auto frameTexture = getTexture(TextureStr::TEXTURE_ATLAS1, "blackboard");
    // Cells fill row by row: i = 7 is column 1, row 1, so its frame stands at x 200, y 130. The
    // frame goes in before its picture, which therefore lies on top.
    for (int i = 0;; ++i) {
        auto frame = std::make_shared<shell::base::BaseScale9Image>(frameTexture, 1);
        frame->setWidth(ocdw);
        frame->setHeight(ocdh);
        frame->setX((ocdw + gap) * (i % kColumns));
        frame->setY((i / kColumns) * (ocdh + gap));
        optionalCircuitDiagram->addChild(frame);
        const auto texture = getTexture(TextureStr::COMMON_ATLAS, "circuit" + std::to_string(i + 1));
        // The grid ends at the first missing picture; its frame stays, empty.
        if (!texture) break;
        auto picture = std::make_shared<scene::display::Image>(texture);
        picture->setName("circuit" + std::to_string(i + 1));
        picture->setX(frame->x() + 4);
        picture->setY(frame->y() + 4);
        picture->setWidth(ocdw - 8);
        picture->setHeight(ocdh - 8);
        optionalCircuitDiagram->addChild(picture);
        frame->setName(picture->name() + kFrameSuffix);
    }
    // Goes in after the cells so that it draws over them. It is left at its starting place, the
    // origin, which is also the first frame's and so matches the diagram shown at the start.
    optionalCircuitDiagram->addChild(ocdbgborder);
    optionalCircuitDiagram->setX(board.width() + gap);
    optionalCircuitDiagram->setY(board.y() + board.height() / 2 - (gap + 2 * ocdh) / 2);
    // Zero width hides the whole grid at the start. The height of 240 covers two rows; a frame in
    // a third row would begin at y 260, outside it.
    const platform::geom::Rectangle closed(0, 0, 0, 2 * ocdh + gap);
    optionalCircuitDiagram->setClipRect(&closed);

    te = std::make_shared<scene::text::TextField>(static_cast<int32_t>(ocdw), static_cast<int32_t>(ocdh), "1",
                                                  "Verdana", 35, 0xFFFFFF, false);
    te->setAutoSize("bothDirections");
    te->setVAlign("top");
    te->setHAlign("left");
    te->setTouchable(false);
    updateTextXY();
    addChild(te);

    // Listens on the stage and not on itself, because a touch outside the board has to reach the
    // handler to cover the grid.
    if (auto stage = shell::AppStr::sceneStage.lock())
        stage->addEventListener("touch", Function::bind(this, &CircuitDiagramView::touch));
}

// The open width is 6 * 180 + 5 * 20 = 1180, so 590 of room gives a scale of 0.5. Spare room does
// not enlarge the grid, and below 118 of room the lower limit of 0.1 lets it run past `x`. The
// clip keeps its unscaled width; y is worked out again so the scaled rows stay centred on the
// board.
void CircuitDiagramView::fitGridLeftOf(double x) {
    if (!currentCircuitDiagramBg) return;
    const double openWidth = kColumns * ocdw + (kColumns - 1) * gap;
    const double room = x - this->x() - gap - (currentCircuitDiagramBg->width() + gap);
    const double scale = std::clamp(room / openWidth, 0.1, 1.0);
    optionalCircuitDiagram->setScaleX(scale);
    optionalCircuitDiagram->setScaleY(scale);
    const auto& board = *currentCircuitDiagramBg;
    optionalCircuitDiagram->setY(board.y() + board.height() / 2 - (gap + 2 * ocdh) * scale / 2);
}

double CircuitDiagramView::clipWidth() const {
    const auto* clip = optionalCircuitDiagram->clipRect();
    return clip ? clip->width : 0;
}

void CircuitDiagramView::setClipWidth(double width) {
    if (auto* clip = optionalCircuitDiagram->clipRect()) {
        platform::geom::Rectangle changed = *clip;
        changed.width = width;
        optionalCircuitDiagram->setClipRect(&changed);
    }
}

// isOpen turns true as the slide starts, so a tap during the slide already asks for the opposite.
// The view must be owned by a shared_ptr, which shared_from_this needs.
void CircuitDiagramView::open() {
    isOpen = true;
    tween::FullTween::to(
        Value(std::dynamic_pointer_cast<CircuitDiagramView>(shared_from_this())), kSlideSeconds,
        Value(platform::lang::Object::make({{"clipWidth", Value(kColumns * ocdw + (kColumns - 1) * gap)}})));
}

void CircuitDiagramView::close() {
    isOpen = false;
    if (!optionalCircuitDiagram->clipRect()) return;
    tween::FullTween::to(Value(std::dynamic_pointer_cast<CircuitDiagramView>(shared_from_this())),
                         kSlideSeconds, Value(platform::lang::Object::make({{"clipWidth", Value(0.0)}})));
}

// The text's right and bottom edges sit 30 inside the board's, so x depends on the width of the
// digits and has to be worked out again after a change of text.
void CircuitDiagramView::updateTextXY() {
    const auto bounds = te->textBounds();
    const auto& board = *currentCircuitDiagramBg;
    te->setX(board.x() + board.width() - bounds.width - 30);
    te->setY(board.y() + board.height() - bounds.height - 30);
}

void CircuitDiagramView::sendAnalytics(const char* label) {
    shell::mvc::Facade::getInstance()->sendNotification(
        shell::AppStr::SEND_ANALYTICS,
        Value(platform::lang::Object::make(
            {{"command", Value(model::utils::AnalyticsEvent::BTNCLICK_ELEC3)}, {"label", Value(label)}})));
}

// The label is set first because the texture and frame names are built from its text. If the large
// picture is missing, the board keeps its old one although the label has changed.
void CircuitDiagramView::choose(int number) {
    te->setText(std::to_string(number));
    if (auto texture = getTexture(TextureStr::COMMON_ATLAS, "circuit_big" + te->text()))
        currentCircuitDiagram->setTexture(texture);
    // A frame stands for its diagram as its picture does: the mark goes to the
    // frame of that number whichever of the two was touched.
    if (auto frame = optionalCircuitDiagram->getChildByName("circuit" + te->text() + kFrameSuffix)) {
        ocdbgborder->setX(frame->x());
        ocdbgborder->setY(frame->y());
    }
    updateTextXY();
    close();
    sendAnalytics(model::utils::AnalyticsEvent::BTNCLICK_ELEC3_BY_DIAGRAM);
}

void CircuitDiagramView::touch(const Value& e) {
    auto event = e.asNative<scene::events::TouchEvent>();
    auto stage = shell::AppStr::sceneStage.lock();
    if (!event || !stage) return;
    auto touch = event->getTouch(stage.get());
    if (!touch) return;
    auto target = std::dynamic_pointer_cast<scene::display::DisplayObject>(event->target());
    const auto reported = [&]() -> scene::display::DisplayObject* {
        return target ? target->hitTest(platform::geom::Point(0, 0)) : nullptr;
    };
    // A touch that begins on the board is left alone here: closing now would clear isOpen, and the
    // end of the same tap would open the grid again.
    if (touch->phase() == "began") {
        if (!contains(reported())) close();
    } else if (touch->phase() == "ended") {
        const std::string name = target ? target->name() : std::string();
        // Cells are known by name: "circuit12" gives 12. The search is case-sensitive, so the
        // board's own name, "currentCircuitDiagram", does not match and falls through to the
        // toggle below.
        const int number = name.find("circuit") != std::string::npos ? firstNumberIn(name) : -1;
        if (number >= 0) {
            choose(number);
        } else if (target && contains(reported())) {
            if (isOpen)
                close();
            else
                open();
            sendAnalytics(model::utils::AnalyticsEvent::BTNCLICK_ELEC3_BY_Black_board);
        }
    }
}

} // namespace laboratory::view

#include "laboratory/view/property/StringicStepper.h"

#include "laboratory/utils/LoopDrag.h"
#include "platform/Trace.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/NumberFormat.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/text/BitmapFont.h"
#include "shell/TextureStr.h"
#include "shell/manager/RManager.h"

#include <algorithm>
#include <cmath>

namespace laboratory::view::property {

using platform::lang::Value;

StringicStepper::StringicStepper()
    : pageMarket(std::make_shared<scene::display::Sprite>()),
      container(std::make_shared<scene::display::Sprite>()),
      bg(std::make_shared<scene::display::Quad>(WIDTH, HEIGHT, 0x272728)) {
    bg->setAlpha(0);
    addChild(bg);
    addChild(container);
    const platform::geom::Rectangle clip(0, -HEIGHT, WIDTH, 5 * HEIGHT);
    container->setClipRect(&clip);
}

StringicStepper::~StringicStepper() {
    if (loopDrag) {
        loopDrag->stopSnap();
        loopDrag->stopDrag();
    }
}

platform::lang::ClassInfo& StringicStepper::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.property::StringicStepper",
                                          &shell::base::BaseSprite::staticClassInfo());
    return info;
}

void StringicStepper::setDataProvide(const Value& arr) {
    // Only the new carousel may react to the strip, and a snap of the old one
    // still running must not report an option of the list shown before.
    if (loopDrag) {
        loopDrag->stopDrag();
        loopDrag->stopSnap();
    }
    vector.clear();
    container->removeChildren();
    pageMarket->removeChildren();
    prewPage.reset();
    dataProvide.clear();

    // A list from a damaged file that holds no option leaves the stepper empty:
    // the previous apparatus's options must not be offered to this one.
    if (!arr.isArray() || arr.asArray()->length() < 2) {
        itemZvLabel.reset();
        loopDrag.reset();
        return;
    }
    const auto& list = arr.asArray();
    const uint32_t n = list->length() - 1;
    const double in = list->get(n).toNumber();
    const uint32_t k = std::isfinite(in) && in >= 0 && in < n ? static_cast<uint32_t>(in) : 0;
    for (uint32_t i = k; i < n; ++i)
        dataProvide.push_back(list->get(i));
    for (uint32_t i = 0; i < k; ++i)
        dataProvide.push_back(list->get(i));

    for (uint32_t i = 0; i < n; ++i) {
        const Value& record = dataProvide[i];
        auto item = std::make_shared<Item>();
        item->setTouchable(false);
        item->setAlign("center");
        item->setWidth(WIDTH);
        item->setHeight(HEIGHT);
        item->showOption(record.get("label").toString());
        item->data = record.get("data");
        item->o = record;
        item->inArrayIndex = k + i < n ? k + i : k + i - n;
        item->setX(i * WIDTH);
        item->setY(textTop());
        vector.push_back(item);
        container->addChild(item);

        auto back = getImage("textureAtlas1", "page_back");
        auto front = getImage("textureAtlas1", "page_front");
        // Many options draw their dots closer, so the whole row stays inside
        // the strip, whose edges clip it.
        const double dotWidth = back->width();
        const double step =
            n > 1 ? std::min(dotWidth + 100.0 / n, (WIDTH - 2 * TEXT_MARGIN - dotWidth) / (n - 1)) : 0;
        const double x = i * step + dotWidth / 2;
        back->setName(platform::lang::NumberFormat::toString(i));
        back->setAlpha(0.5);
        back->setX(x);
        front->setName("page_front" + platform::lang::NumberFormat::toString(i));
        front->setAlpha(0);
        front->setX(x);
        pageMarket->addChild(back);
        pageMarket->addChild(front);
    }
    itemZvLabel = vector.front();
    // The row's first dot stands off its origin: centre the dots, not the origin.
    pageMarket->setX((WIDTH - pageMarket->width()) / 2 - pageMarket->getBounds(pageMarket.get()).x);
    direction(true);
    pageMarket->setAlpha(1);
    container->addChild(pageMarket);
    page_frontImageXY();

    std::vector<scene::display::DisplayObjectPtr> objects(vector.begin(), vector.end());
    loopDrag = std::make_shared<laboratory::utils::LoopDrag>(
        bg, itemZvLabel, objects, 0,
        [this](const scene::display::DisplayObjectPtr& d) { onCompleteCallback(d); },
        [this](const scene::display::DisplayObjectPtr& d, double scale) { onUpdateCallback(d, scale); });
}

void StringicStepper::next() {
    if (loopDrag) loopDrag->buttonTriggered(laboratory::utils::LoopDrag::RIGHT);
}

void StringicStepper::prev() {
    if (loopDrag) loopDrag->buttonTriggered(laboratory::utils::LoopDrag::LEFT);
}

void StringicStepper::Item::showOption(const std::string& text) {
    const double room = WIDTH - 2 * TEXT_MARGIN;
    const double width = lineWidth(text, TEXT_SIZE);
    setSize(static_cast<uint32_t>(width > room ? std::floor(TEXT_SIZE * room / width) : TEXT_SIZE));
    setText(text);
}

double StringicStepper::textTop() const {
    return HEIGHT / 2 - HEIGHT / 5 - 5;
}

double StringicStepper::textBottom() const {
    // The line's baseline at the full size: options have no descenders, and
    // every option's dots keep one place whichever option is shown.
    double baseline = TEXT_SIZE;
    if (auto font = shell::manager::RManager::getInstance().getBitmapFont(shell::TextureStr::SYSTEM_FONT);
        font && font->size() > 0)
        baseline = font->baseline() * TEXT_SIZE / font->size();
    return textTop() + baseline;
}

void StringicStepper::direction(bool boo) {
    // The dot row stands clear of the option's text: below it, or above it
    // when the panel is turned over.
    pageMarket->setY(boo ? textBottom() + DOT_GAP : textTop() - DOT_GAP - pageMarket->height());
}

void StringicStepper::page_frontImageXY() {
    if (!itemZvLabel) return;
    for (size_t i = 0; i < dataProvide.size(); ++i) {
        if (!dataProvide[i].strictEquals(itemZvLabel->o)) continue;
        auto dot = std::dynamic_pointer_cast<scene::display::Image>(pageMarket->getChildByName(
            "page_front" + platform::lang::NumberFormat::toString(static_cast<double>(i))));
        if (!dot) return;
        dot->setAlpha(1);
        prewPage = dot;
        return;
    }
}

void StringicStepper::onUpdateCallback(const scene::display::DisplayObjectPtr&, double scale) {
    platform::trace(platform::lang::NumberFormat::toString(scale) + "scale");
    if (prewPage) prewPage->setAlpha(1 - scale);
}

void StringicStepper::onCompleteCallback(const scene::display::DisplayObjectPtr& dis) {
    auto item = std::dynamic_pointer_cast<Item>(dis);
    if (!item) return;
    itemZvLabel = item;
    page_frontImageXY();
    dispatchEventWith("change", false, item->data);
}

} // namespace laboratory::view::property

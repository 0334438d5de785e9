/*
 * Builds the frame that popups share and runs its buttons, opening and closing. initialize() lays
 * out background, band, title and clipped body, and stores bgW, bgH and titleBgHeight, which the
 * later placing of title and buttons reads, so it has to run first. Buttons are made on demand,
 * join the popup as children and run the callbacks stored in it. Opening scales and centres the
 * popup before adding it to the top modal layer, and a stage resize repeats that fit while it is
 * on the stage. Opening and closing both end by updating the touch state of the modal layers.
 */
#include "popups/view/PopupViewAbstract.h"

#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/TopLevelContainer.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/text/TextField.h"
#include "shell/AppStr.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BasePanelScreen.h"
#include "shell/base/BaseScale9Image.h"
#include "tween/FullTween.h"

#include <algorithm>
#include <cmath>

namespace popups::view {

using platform::lang::Value;
using scene::display::DisplayObjectPtr;
using shell::TextureStr;

namespace {

// Drops the fraction, so 720.9 gives 720. A NaN, such as titleBgHeight in a popup without a band,
// gives 0, because converting it to an integer is undefined in C++.
int32_t wholeNumber(double value) {
    return std::isfinite(value) ? static_cast<int32_t>(value) : 0;
}

void fade(const DisplayObjectPtr& target, double autoAlpha) {
    tween::FullTween::to(Value(target), 0.5, Value(platform::lang::Object::make({{"autoAlpha", autoAlpha}})));
}

// Shows or hides at once; a fade still running would undo the switch, so it stops.
void setAtOnce(const DisplayObjectPtr& target, bool shown) {
    tween::FullTween::killTweensOf(Value(target));
    target->setVisible(shown);
    // A stopped fade can leave the alpha part way, say at 0.4, so showing restores it to 1. Hiding
    // leaves the alpha alone, since the next showing at once resets it.
    if (shown) target->setAlpha(1);
}

} // namespace

platform::lang::ClassInfo& PopupViewAbstract::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::PopupViewAbstract",
                                          &BaseSprite::staticClassInfo());
    return info;
}

// Both containers exist from construction on, so initialize() can size and fill them without
// checking for null. They join the display tree only there.
PopupViewAbstract::PopupViewAbstract()
    : bodyScrollContainer(std::make_shared<shell::base::BasePanelScreen>()),
      contentDisplayObjectContainer(std::make_shared<scene::display::Sprite>()) {}

PopupViewAbstract::~PopupViewAbstract() = default;

void PopupViewAbstract::initialize() {
    _alertBackgroundSkin = alertBackgroundSkin();
    addChild(_alertBackgroundSkin);
    // bgW stays the background's width, while bgH grows by the band's height below.
    // backgroundHeight keeps the background alone for the body's layout: a background of 750 with
    // a band of 111 gives bgH 861 and backgroundHeight 750.
    bgW = _alertBackgroundSkin->width();
    bgH = _alertBackgroundSkin->height();
    const double backgroundHeight = _alertBackgroundSkin->height();

    // The hook may return null for a popup without a band. Then titleBgHeight stays NaN and the
    // background keeps its own y.
    _alertBackgroundTitleSkin = alertBackgroundTitleSkin();
    if (_alertBackgroundTitleSkin) {
        // The band takes the background's width here, whatever width the hook gave it, so the two
        // edges line up. The background then moves down to start where the band ends.
        _alertBackgroundTitleSkin->setWidth(_alertBackgroundSkin->width());
        addChild(_alertBackgroundTitleSkin);
        bgH += _alertBackgroundTitleSkin->height();
        titleBgHeight = _alertBackgroundTitleSkin->height();
        _alertBackgroundSkin->setY(_alertBackgroundTitleSkin->y() + _alertBackgroundTitleSkin->height());
    }

    // Sized to the whole band, so that the centred alignment below puts the text in the band's
    // middle. It takes no touches.
    titleTextField = std::make_shared<scene::text::TextField>(wholeNumber(bgW), wholeNumber(titleBgHeight),
                                                              "", "Verdana", 40, 0xFFFFFF, false);
    titleTextField->setTouchable(false);
    titleTextField->setHAlign("center");
    titleTextField->setVAlign("center");
    titleTextField->setText("");
    addChild(titleTextField);

    // A popup without a band has its body at the top.
    const double bandHeight = std::isnan(titleBgHeight) ? 0 : titleBgHeight;
    // Leaves 20 units free on each side: for bgW 1080 the body is 1040 wide at x 20.
    const double bodyWidth = bgW - 40;
    const double bodyHeight = backgroundHeight - 100;
    bodyScrollContainer->setWidth(bodyWidth);
    bodyScrollContainer->setHeight(bodyHeight);
    bodyScrollContainer->setX(bgW / 2 - bodyWidth / 2);
    // The terms reduce to the band's height plus 28.5, whatever the background's height. Since the
    // body is 100 shorter than the background, 71.5 units stay free beneath it.
    bodyScrollContainer->setY(bandHeight + (backgroundHeight - 43) / 2 - bodyHeight / 2);

    // Invisible, but it gives the body its full size for touches.
    auto surface = std::make_shared<scene::display::Quad>(bgW, bgH, 0x000000);
    surface->setAlpha(0);
    contentDisplayObjectContainer->addChild(surface);
    contentDisplayObjectContainer->addChild(bodyScrollContainer);
    // Cuts 15 units off the left and 16 off the right: for bgW 1080 the visible strip runs from 15
    // to 1064. Content that sticks out of the body does not paint over the panel's edges.
    const platform::geom::Rectangle clip(15, 0, bgW - 15 - 16, bgH);
    contentDisplayObjectContainer->setClipRect(&clip);
    // The surface inside covers the band as well, so header buttons have to be added after this
    // container to lie above it and get their touches. makeButton adds them when they are first
    // asked for.
    addChild(contentDisplayObjectContainer);

    // The stage is followed only while the popup is open.
    addEventListener(scene::events::Event::ADDED_TO_STAGE,
                     platform::lang::Function::bind(this, &PopupViewAbstract::addedToStage));
    addEventListener(scene::events::Event::REMOVED_FROM_STAGE,
                     platform::lang::Function::bind(this, &PopupViewAbstract::removedFromStage));
}

void PopupViewAbstract::addedToStage(const Value&) {
    if (auto* onStage = stage())
        onStage->addEventListener(scene::events::Event::RESIZE,
                                  platform::lang::Function::bind(this, &PopupViewAbstract::stageResized));
}

// Undoes addedToStage. The function is bound anew here, so two bindings of the same object and
// method have to count as equal, and stage() has to return the stage still during this event;
// otherwise the resize listener would stay behind.
void PopupViewAbstract::removedFromStage(const Value&) {
    if (auto* onStage = stage())
        onStage->removeEventListener(scene::events::Event::RESIZE,
                                     platform::lang::Function::bind(this, &PopupViewAbstract::stageResized));
}

void PopupViewAbstract::stageResized(const Value&) {
    fitStage();
}

void PopupViewAbstract::fitStage() {
    // Its own bounds do not change with its scale: the size as built.
    const platform::geom::Rectangle own = getBounds(this);
    const double stageHeight = shell::AppStr::H;
    // The share plus the title height is the default popup's full height, and the stage caps it on
    // very low stages. A stage of 1000 leaves about 863; one of 400 would give about 412 and is
    // capped at 400.
    const double room = std::min(stageHeight, stageHeight * DEFAULT_BACKGROUND_SHARE + DEFAULT_TITLE_HEIGHT);
    double scale = 1;
    // No stage height yet (nothing laid out), nothing to fit.
    if (stageHeight > 0 && own.height > room) scale = room / own.height;
    // Tests the width after the height's scale has been applied, and replaces that scale only when
    // the popup is still too wide. The new value is then the smaller one, so both directions fit.
    if (own.width * scale > shell::AppStr::W) scale = shell::AppStr::W / own.width;
    setScaleX(scale);
    setScaleY(scale);
    // Subtracts the scaled middle of the bounds, including their offset, because content may start
    // left of or above the origin. With a stage width of 1080 and bounds from 0 to 1080 at scale
    // 0.5, x becomes 270.
    setX(shell::AppStr::W / 2.0 - (own.x + own.width / 2) * scale);
    setY(stageHeight / 2 - (own.y + own.height / 2) * scale);
}

// An empty name or a size of 0 means the default. The width set here is provisional, as
// initialize() stretches the band to the background. An override may return null to have no band.
DisplayObjectPtr PopupViewAbstract::alertBackgroundTitleSkin() {
    const std::string name =
        alertBackgroundTitleSkinBgString.empty() ? "popup_bg_title_skin" : alertBackgroundTitleSkinBgString;
    auto band =
        std::make_shared<shell::base::BaseScale9Image>(getTexture(TextureStr::TEXTURE_ATLAS1, name), 1);
    band->setWidth(alertBackgroundTitleSkinWidth == 0 ? 550 : alertBackgroundTitleSkinWidth);
    band->setHeight(alertBackgroundTitleSkinHeight == 0 ? DEFAULT_TITLE_HEIGHT
                                                        : alertBackgroundTitleSkinHeight);
    return band;
}

// Takes its presets like the band's hook. The default height is computed from the stage height at
// the moment of building and is not recomputed later; fitStage() scales the whole popup instead.
DisplayObjectPtr PopupViewAbstract::alertBackgroundSkin() {
    const std::string name =
        alertBackgroundSkinBgString.empty() ? "popup_bg_skin" : alertBackgroundSkinBgString;
    auto background =
        std::make_shared<shell::base::BaseScale9Image>(getTexture(TextureStr::TEXTURE_ATLAS1, name), 1);
    background->setWidth(alertBackgroundSkinWidth == 0 ? 1080 : alertBackgroundSkinWidth);
    background->setHeight(alertBackgroundSkinHeight == 0 ? shell::AppStr::H * DEFAULT_BACKGROUND_SHARE
                                                         : alertBackgroundSkinHeight);
    return background;
}

void PopupViewAbstract::setTitleTextFieldText(const std::string& text) {
    titleTextField->setText(text);
    titleTextField->setX(bgW / 2 - titleTextField->width() / 2);
    const double bandY = _alertBackgroundTitleSkin ? _alertBackgroundTitleSkin->y() : 0;
    // Centres the field on the band and lowers it by 7: a field as high as the band ends up at y
    // 7. Without a band titleBgHeight is NaN, and so would be the result.
    titleTextField->setY(bandY + titleBgHeight / 2 - titleTextField->height() / 2 + 7);
}

void PopupViewAbstract::padCaption(shell::base::BaseButton& button) {
    button.setPaddingLeft(CAPTION_PADDING);
    button.setPaddingRight(CAPTION_PADDING);
}

// Makes one header button, wires its trigger and adds it to the popup; the getters call it once
// per kind and keep the result. Back differs in its skins, in having no caption padding and in
// being placed and usable straight away.
std::shared_ptr<shell::base::BaseButton> PopupViewAbstract::makeButton(Kind kind) {
    auto button = std::make_shared<shell::base::BaseButton>();
    const bool back = kind == Kind::Back;
    button->setDefaultSkin(std::make_shared<shell::base::BaseScale9Image>(
        getTexture(TextureStr::TEXTURE_ATLAS1, back ? "back_button_up" : "button_up"), 1));
    button->setDownSkin(std::make_shared<shell::base::BaseScale9Image>(
        getTexture(TextureStr::TEXTURE_ATLAS1, back ? "back_button_down" : "button_down"), 1));
    button->textFormat->size = 28;
    button->textFormat->color = 0xA3A3A3;
    if (!back) padCaption(*button);
    // The popup owns the button, so a strong pointer in the button's listener would form a cycle
    // and neither would be freed. shared_from_this() also requires that a shared_ptr already owns
    // the popup, which rules out calling this from a constructor.
    std::weak_ptr<PopupViewAbstract> self = std::static_pointer_cast<PopupViewAbstract>(shared_from_this());
    button->addEventListener(scene::events::Event::TRIGGERED,
                             platform::lang::Function::fromLambda([self, kind](Value) {
                                 auto popup = self.lock();
                                 if (!popup) return;
                                 switch (kind) {
                                 case Kind::Left:
                                     // The callback is copied before the call, so one that
                                     // replaces or clears the member does not destroy the function
                                     // while it runs. An unset callback is skipped.
                                     if (auto callback = popup->leftButtonTriggeredCallback) callback();
                                     break;
                                 case Kind::Right:
                                     if (auto callback = popup->rightButtonTriggeredCallback) callback();
                                     // Right closes the popup even when no callback is set, and
                                     // after the callback when there is one. Left and Back leave
                                     // closing to their callbacks.
                                     popup->removeFromDisplayList();
                                     break;
                                 case Kind::Back:
                                     if (auto callback = popup->backButtonTriggeredCallback) callback();
                                     break;
                                 }
                             }));
    if (back) {
        button->setX(buttonPaddingLeft);
        // Centres the skin on the band, then lowers it by the padding and 3 more: a band of 111
        // and a skin of 60 give 38.5, against 35.5 for a labelled button.
        button->setY(titleBgHeight / 2 - button->defaultSkin()->height() / 2 + buttonPaddingTop + 3);
        button->setTouchable(true);
        button->setVisible(true);
    } else {
        // Touchable once a label is set.
        button->setTouchable(false);
    }
    if (kind == Kind::Right) {
        // The button takes its caption's width only when it draws: its right
        // edge keeps its distance from the band's edge whatever the language.
        std::weak_ptr<shell::base::BaseButton> weakButton = button;
        // Keeps the right edge buttonPaddingLeft away from the panel's edge: with bgW 1080, a
        // width of 200 and a padding of 30, x becomes 850.
        button->addEventListener(scene::events::Event::RESIZE,
                                 platform::lang::Function::fromLambda([self, weakButton] {
                                     auto popup = self.lock();
                                     auto right = weakButton.lock();
                                     if (popup && right)
                                         right->setX(popup->bgW - right->width() - popup->buttonPaddingLeft);
                                 }));
    }
    addChild(button);
    return button;
}

const std::shared_ptr<shell::base::BaseButton>& PopupViewAbstract::leftButton() {
    if (!_leftButton) _leftButton = makeButton(Kind::Left);
    return _leftButton;
}

const std::shared_ptr<shell::base::BaseButton>& PopupViewAbstract::rightButton() {
    if (!_rightButton) _rightButton = makeButton(Kind::Right);
    return _rightButton;
}

const std::shared_ptr<shell::base::BaseButton>& PopupViewAbstract::backButton() {
    if (!_backButton) _backButton = makeButton(Kind::Back);
    return _backButton;
}

void PopupViewAbstract::placeLabelledButton(shell::base::BaseButton& button, const std::string& text,
                                            double x) {
    const bool shown = !text.empty();
    button.setTouchable(shown);
    button.setVisible(shown);
    button.setX(x);
    button.setY(titleBgHeight / 2 - button.defaultSkin()->height() / 2 + buttonPaddingTop);
    button.setLabel(text);
}

void PopupViewAbstract::setLeftButtonLabel(const std::string& text) {
    placeLabelledButton(*leftButton(), text, buttonPaddingLeft);
}

void PopupViewAbstract::setRightButtonLabel(const std::string& text) {
    const auto& button = rightButton();
    // Places the button by its skin's width, because its own width is not settled before it draws.
    // The resize listener from makeButton corrects x afterwards.
    placeLabelledButton(*button, text, bgW - button->defaultSkin()->width() - buttonPaddingLeft);
}

void PopupViewAbstract::showBackButton(bool tween) {
    const auto& back = backButton();
    if (tween) {
        fade(back, 1);
        // Tests the members instead of calling the getters, which would create a button the popup
        // never asked for.
        if (_rightButton) fade(_rightButton, 0);
        if (_leftButton) fade(_leftButton, 0);
    } else {
        setAtOnce(back, true);
        if (_rightButton) setAtOnce(_rightButton, false);
        if (_leftButton) setAtOnce(_leftButton, false);
    }
}

// Mirrors showBackButton(). The getter makes the back button if there is none yet, so it exists
// from here on even though it is being hidden.
void PopupViewAbstract::hideBackButton(bool tween) {
    const auto& back = backButton();
    if (tween) {
        fade(back, 0);
        if (_rightButton) fade(_rightButton, 1);
        if (_leftButton) fade(_leftButton, 1);
    } else {
        setAtOnce(back, false);
        if (_rightButton) setAtOnce(_rightButton, true);
        if (_leftButton) setAtOnce(_leftButton, true);
    }
}

void PopupViewAbstract::addToDisplayList() {
    // Resizes of the stage are not followed while the popup is closed, so the fit is redone before
    // each showing.
    fitStage();
    // Without a top layer the popup is not shown, but the touch state is still brought up to date.
    if (auto top = ModalLayers::top())
        top->addChild(std::static_pointer_cast<scene::display::DisplayObject>(shared_from_this()));
    ModalLayers::updateTouchable();
}

void PopupViewAbstract::removeFromDisplayList() {
    removeFromParent();
    // Comes after the removal, so that the layers are judged without this popup.
    ModalLayers::updateTouchable();
}

void PopupViewAbstract::knockDoor(const Value&) {}

} // namespace popups::view

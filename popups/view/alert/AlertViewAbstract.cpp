/*
 * Builds a message box from a panel, a title band, a title and buttons, and lays out its body
 * later on request. initialize() works in a fixed order: the panel gives the size, the band pushes
 * it down and adds to bgH, and the title and buttons are placed from the result.
 * updateBodyTextField() and updateBodyDisplayObject() share one text field and read the same
 * sizes, so they need a built box. Presses of either button meet in buttonTriggered(), which picks
 * the callback.
 */
#include "popups/view/alert/AlertViewAbstract.h"

#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "popups/view/PopupViewAbstract.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/Image.h"
#include "scene/events/Event.h"
#include "scene/text/TextField.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BaseScale9Image.h"

#include <cmath>

namespace popups::view::alert {

using scene::display::DisplayObjectPtr;
using shell::TextureStr;

namespace {

// The runtime's conversion to a whole number: NaN gives 0.
int32_t wholeOf(double value) {
    // Casting NaN or an infinity to an integer is undefined in C++, hence the test. A finite value
    // loses its fraction: 111.9 gives 111.
    return std::isfinite(value) ? static_cast<int32_t>(value) : 0;
}

// Both 0 and NaN mean "keep the computed position"; a negative coordinate does replace it.
bool replaces(double value) {
    return value != 0 && !std::isnan(value);
}

// The small skins stretch to a caption wider than they are, in either language.
DisplayObjectPtr stretchingSkin(const scene::textures::TexturePtr& texture) {
    return std::make_shared<shell::base::BaseScale9Image>(texture, 1);
}

} // namespace

platform::lang::ClassInfo& AlertViewAbstract::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.alert::AlertViewAbstract",
                                          &BaseSprite::staticClassInfo());
    return info;
}

// Only the OK skins are made here; the Cancel skins stay null until cancelButton() fills them in.
// A subclass may therefore clear okButtonDownSkin to get a button without a down skin, while a
// null Cancel skin just means the default.
AlertViewAbstract::AlertViewAbstract(std::string titleString)
    : sendNotificationData(platform::lang::Object::make()),
      okButtonDefaultSkin(stretchingSkin(getTexture(TextureStr::TEXTURE_ATLAS1, "button_up"))),
      okButtonDownSkin(stretchingSkin(getTexture(TextureStr::TEXTURE_ATLAS1, "button_down"))),
      mTitleString(std::move(titleString)) {}

AlertViewAbstract::~AlertViewAbstract() = default;

void AlertViewAbstract::initialize() {
    _alertBackgroundSkin = alertBackgroundSkin();
    addChild(_alertBackgroundSkin);
    bgW = _alertBackgroundSkin->width();
    bgH = _alertBackgroundSkin->height();

    _alertBackgroundTitleSkin = alertBackgroundTitleSkin();
    // The hook may return null for a box without a band: bgH then stays the panel's height. With
    // the default sizes the band is 111 high and the panel 350, so bgH becomes 461 and the panel
    // starts at y 111.
    if (_alertBackgroundTitleSkin) {
        _alertBackgroundTitleSkin->setWidth(_alertBackgroundSkin->width());
        addChild(_alertBackgroundTitleSkin);
        bgH += _alertBackgroundTitleSkin->height();
        titleBgHeight = _alertBackgroundTitleSkin->height();
        _alertBackgroundSkin->setY(_alertBackgroundTitleSkin->y() + _alertBackgroundTitleSkin->height());
    }

    if (!mTitleString.empty()) {
        _titleTextField =
            std::make_shared<scene::text::TextField>(1, wholeOf(titleBgHeight), "", "", 35, 0xFFFFFF, false);
        // The width of 1 given above is only a start: auto-sizing widens the field to its text,
        // and the bounds measured below are those of the text. In a 550 wide box a title 150 wide
        // lands at x 200.
        _titleTextField->setAutoSize("horizontal");
        _titleTextField->setVAlign("top");
        _titleTextField->setHAlign("center");
        _titleTextField->setText(mTitleString);
        const auto bounds = _titleTextField->textBounds();
        _titleTextField->setX(bgW / 2 - bounds.width / 2);
        _titleTextField->setY(titleBgHeight / 2 - bounds.height / 2 + 7);
        _titleTextField->setTouchable(false);
        addChild(_titleTextField);
    }

    // One listener serves both buttons; buttonTriggered() tells them apart by the event's current
    // target.
    const auto listener = platform::lang::Function::bind(this, &AlertViewAbstract::buttonTriggered);
    _okButton = okButton();
    if (_okButton) {
        _okButton->setY(bgH - 150);
        _okButton->addEventListener(scene::events::Event::TRIGGERED, listener);
        addChild(_okButton);
    }
    _cancelButton = cancelButton();
    if (_cancelButton) {
        _cancelButton->addEventListener(scene::events::Event::TRIGGERED, listener);
        _cancelButton->setY(bgH - 150);
        addChild(_cancelButton);
    }
    // Comes last because the x of each button in a pair depends on the widths of both.
    placeButtons();
}

void AlertViewAbstract::placeButtons() {
    // A skin takes its caption's width only when the button draws: draw now,
    // so the pair stays centred whatever the language.
    if (_okButton) _okButton->validate();
    if (_cancelButton) _cancelButton->validate();
    if (_okButton && _cancelButton) {
        // The pair is centred as one block with a gap of 100. With bgW 550 and skins 150 and 130
        // wide the block is 380, so OK stands at 85 and Cancel at 335, leaving 85 free on either
        // side.
        const double okWidth = _okButton->defaultSkin()->width();
        const double cancelWidth = _cancelButton->defaultSkin()->width();
        _okButton->setX(bgW / 2 - (okWidth + cancelWidth + 100) / 2);
        _cancelButton->setX(_okButton->x() + okWidth + 100);
    } else if (_okButton) {
        _okButton->setX(bgW / 2 - _okButton->defaultSkin()->width() / 2);
    }
}

DisplayObjectPtr AlertViewAbstract::alertBackgroundTitleSkin() {
    auto band = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(TextureStr::TEXTURE_ATLAS1, "popup_bg_title_skin"), 1);
    // initialize() replaces this width with the panel's, so of the two sizes the height is the one
    // that shapes the box.
    band->setWidth(550);
    band->setHeight(111);
    return band;
}

DisplayObjectPtr AlertViewAbstract::alertBackgroundSkin() {
    // An empty name or a size of 0 selects the default. The presets are read at this moment, so an
    // override can still set them just before calling this base version.
    const std::string name =
        alertBackgroundSkinBgString.empty() ? "popup_bg_skin" : alertBackgroundSkinBgString;
    auto background =
        std::make_shared<shell::base::BaseScale9Image>(getTexture(TextureStr::TEXTURE_ATLAS1, name), 1);
    background->setWidth(alertBackgroundSkinWidth == 0 ? 550 : alertBackgroundSkinWidth);
    background->setHeight(alertBackgroundSkinHeight == 0 ? 350 : alertBackgroundSkinHeight);
    return background;
}

std::shared_ptr<shell::base::BaseButton> AlertViewAbstract::okButton() {
    // Looked up here and not in the constructor, so a caption set by a subclass wins. An optional
    // holding an empty string counts as set and gives a button without caption text.
    if (!okButtonLabel) okButtonLabel = getLocaleString("ok");
    auto button = std::make_shared<shell::base::BaseButton>();
    button->setLabel(okButtonLabel);
    button->setDefaultSkin(okButtonDefaultSkin);
    if (okButtonDownSkin) button->setDownSkin(okButtonDownSkin);
    PopupViewAbstract::padCaption(*button);
    return button;
}

std::shared_ptr<shell::base::BaseButton> AlertViewAbstract::cancelButton() {
    if (!cancelButtonDefaultSkin)
        cancelButtonDefaultSkin = stretchingSkin(getTexture(TextureStr::TEXTURE_ATLAS1, "button_up"));
    if (!cancelButtonDownSkin)
        cancelButtonDownSkin = stretchingSkin(getTexture(TextureStr::TEXTURE_ATLAS1, "button_down"));
    if (!cancelButtonLabel) cancelButtonLabel = getLocaleString("cancel");
    auto button = std::make_shared<shell::base::BaseButton>();
    button->setLabel(cancelButtonLabel);
    button->setDefaultSkin(cancelButtonDefaultSkin);
    button->setDownSkin(cancelButtonDownSkin);
    PopupViewAbstract::padCaption(*button);
    return button;
}

// A press counts as OK only when the listening button is the OK button; otherwise the Cancel
// callback is chosen. An unset callback makes the press do nothing.
void AlertViewAbstract::buttonTriggered(const platform::lang::Value& e) {
    auto event = e.asNative<scene::events::Event>();
    const bool ok = event && _okButton && event->currentTargetPointer() == _okButton.get();
    // The callback may show another alert over this one; copy it first.
    const Callback callback = ok ? okButtonCallback : cancelButtonCallback;
    if (callback) callback();
}

void AlertViewAbstract::setTitleIcon(const DisplayObjectPtr& icon) {
    if (!icon) throw platform::lang::nullObjectError();
    if (_titleIcon) _titleIcon->removeFromParent();
    _titleIcon = icon;
    // Beside a title the icon ends 10 pixels before the text and is centred on its height: with
    // the title at x 200, an icon 50 wide goes to 140.
    if (_titleTextField) {
        const auto bounds = _titleTextField->textBounds();
        icon->setX(_titleTextField->x() - icon->width() - 10);
        icon->setY(_titleTextField->y() + bounds.height / 2 - icon->height() / 2);
    } else {
        icon->setX(bgW / 2 - icon->width() / 2);
        icon->setY(bgH / 2 - icon->height() / 2);
    }
    addChild(icon);
}

const std::shared_ptr<scene::text::TextField>& AlertViewAbstract::bodyTextField() {
    // The colour and the width are fixed by this first call, so bodyTextColor must be set before
    // it, and the panel must exist. A 550 wide panel gives a field of 530, which then grows
    // downwards as lines wrap.
    if (!_bodyTextField) {
        _bodyTextField = std::make_shared<scene::text::TextField>(wholeOf(_alertBackgroundSkin->width() - 20),
                                                                  1, "", "Verdana", 25, bodyTextColor, false);
        _bodyTextField->setAutoSize("vertical");
        _bodyTextField->setTouchable(false);
    }
    return _bodyTextField;
}

void AlertViewAbstract::updateBodyTextField(const std::string& text, double xx, double yy) {
    const auto& field = bodyTextField();
    if (text.empty()) {
        field->removeFromParent();
        return;
    }
    // A new text takes the current picture off the box. To show both, set the text first and then
    // call updateBodyDisplayObject(). The empty text handled above leaves the picture where it is.
    if (_bodyDisplayObject) _bodyDisplayObject->removeFromParent();
    field->setText(text);
    field->setVAlign("center");
    // Centred lines in a field centred on the box: a wrapped line stands
    // under the first as the first stands in the box.
    field->setHAlign("center");
    const double width = _alertBackgroundSkin->width() - 20;
    field->setX(bgW / 2 - width / 2);
    // The height is read after setText() because auto-sizing changes it. With bgH 461 and a text
    // 60 high, y is 230.5 - 30 - 20 = 180.5.
    field->setY(bgH / 2 - field->height() / 2 - 20);
    if (replaces(xx)) field->setX(xx);
    if (replaces(yy)) field->setY(yy);
    field->setWidth(width);
    field->setHeight(_alertBackgroundSkin->height() - field->y());
    addChild(field);
}

void AlertViewAbstract::updateBodyDisplayObject(const DisplayObjectPtr& displayObject, double xx, double) {
    if (!displayObject) throw platform::lang::nullObjectError();
    if (_bodyDisplayObject) _bodyDisplayObject->removeFromParent();
    _bodyDisplayObject = displayObject;
    displayObject->setX(xx != 0 ? xx : bgW / 2 - displayObject->width() / 2);
    addChild(displayObject);
    const auto& field = bodyTextField();
    const double textHeight = field->textBounds().height;
    // Picture, gap of 25 and text are centred as one block, so y has to wait for the text's
    // height. With bgH 350, a picture 100 high and a text 30 high, the picture goes to 97.5 and
    // the text to 222.5, which leaves 97.5 below it.
    displayObject->setY(bgH / 2 - (displayObject->height() + textHeight + 25) / 2);
    field->setY(displayObject->y() + displayObject->height() + 25);
}

void AlertViewAbstract::changeTitleText(const std::string& text) {
    if (_titleTextField) _titleTextField->setText(text);
}

void AlertViewAbstract::changeOkButtonLabel(const std::string& text) {
    if (!_okButton) return;
    _okButton->setLabel(text);
    // A new caption can change the skin's width, so the buttons are centred again.
    placeButtons();
}

void AlertViewAbstract::changeCancelButtonLabel(const std::string& text) {
    if (!_cancelButton) return;
    _cancelButton->setLabel(text);
    placeButtons();
}

} // namespace popups::view::alert

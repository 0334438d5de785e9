/*
 * Lays out two text inputs with lines, an OK button and optional show-password switches, all in
 * the constructor. Sizes derive from line1, so the lines come first, then the inputs, the button,
 * the positions and last the switches, which read those positions. On OK both texts go to
 * okButtonTriggered, and each switch changes the masking of its own input. Owners read ww and hh
 * to place the form.
 */
#include "account/view/component/TextInputPassWord.h"

#include "account/view/component/ShowPasswordToggleButton.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/text/TextFormat.h"
#include "popups/view/PopupViewAbstract.h"
#include "scene/display/Image.h"
#include "scene/events/Event.h"
#include "shell/AppStr.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BaseScale9Image.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/text/TextFieldTextEditor.h"
#include "ui/controls/text/TextFieldTextRenderer.h"

namespace account::view::component {

using platform::lang::Value;
using popups::view::PopupViewAbstract;
using shell::TextureStr;

platform::lang::ClassInfo& TextInputPassWord::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.component::TextInputPassWord",
                                          &BaseSprite::staticClassInfo());
    return info;
}

// Makes a new editor on each call. Its font size matches the prompt's, so typed text and prompt
// look equally large.
Value TextInputPassWord::textEditorFactory() {
    auto editor = std::make_shared<ui::controls::text::TextFieldTextEditor>();
    editor->setTextFormat(std::make_shared<platform::text::TextFormat>("", 30.0, 0x444650));
    editor->setEmbedFonts(false);
    editor->setHeight(50);
    return Value(editor);
}

// The prompt's grey is lighter than the editor's 0x444650, which sets it apart from typed text.
Value TextInputPassWord::promptFactory() {
    auto renderer = std::make_shared<ui::controls::text::TextFieldTextRenderer>();
    renderer->setTextFormat(std::make_shared<platform::text::TextFormat>("", 30.0, 0x959699));
    return Value(renderer);
}

TextInputPassWord::TextInputPassWord(const std::string& str1, const std::string& str2,
                                     const std::string& okLabel, bool textInput1DisplayAsPassword,
                                     bool textInput2DisplayAsPassword, bool textInput1DisplayAsPasswordButton,
                                     bool textInput2DisplayAsPasswordButton)
    : okButton(std::make_shared<shell::base::BaseButton>()) {
    // Both lines must exist before makeInput and addToggle, which take their widths from them.
    line1 = getImage(TextureStr::TEXTURE_ATLAS1, "line");
    line2 = getImage(TextureStr::TEXTURE_ATLAS1, "line");
    for (const auto& line : {line1, line2}) {
        line->setWidth(PopupViewAbstract::BUTTON_WIDTH);
        line->setHeight(2);
        line->setAlpha(0.5);
        addChild(line);
    }

    // The first input takes up to 30 characters from ACCOUNT_RESTRICT; the second takes up to 16
    // and gets no character restriction here.
    textInput1 = makeInput(str1, 30, textInput1DisplayAsPassword);
    textInput1->setRestrict(std::string(ACCOUNT_RESTRICT));
    addChild(textInput1);
    textInput2 = makeInput(str2, 16, textInput2DisplayAsPassword);
    addChild(textInput2);

    auto skin = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(TextureStr::TEXTURE_ATLAS1, "alert_button_up"), 1);
    skin->setWidth(line1->width());
    skin->setHeight(shell::AppStr::H * PopupViewAbstract::BUTTON_HEIGHT / shell::AppStr::HH);
    okButton->setDefaultSkin(skin);
    okButton->setDownSkin(std::make_shared<shell::base::BaseScale9Image>(
        getTexture(TextureStr::TEXTURE_ATLAS1, "alert_button_down"), 1));
    okButton->textFormat->size = 30;
    okButton->setLabel(okLabel);
    // The button is this form's child: the raw pointer cannot outlive the form.
    okButton->addEventListener(scene::events::Event::TRIGGERED,
                               platform::lang::Function::make(0, [this](auto) {
                                   // The texts are passed on as typed, empty ones included, so
                                   // checking them is up to the owner. With no callback set, a tap
                                   // does nothing.
                                   if (okButtonTriggered)
                                       okButtonTriggered(textInput1->text(), textInput2->text());
                                   return Value();
                               }));
    addChild(okButton);

    // Lines and button skin share one width, so the centring below gives x = 0 for each and lines
    // them up with the inputs.
    const double formWidth = line1->width();
    line1->setX(formWidth / 2 - line1->width() / 2);
    line2->setX(formWidth / 2 - line2->width() / 2);
    textInput1->setX(0);
    textInput1->setY(30);
    textInput2->setX(textInput1->x());
    // The rows are stacked from the inputs' height. With inputs 60 high, the first is at y 30 with
    // its line at 90, the second at 150 with its line at 210, and the button at 290.
    textInput2->setY(textInput1->y() + textInput1->height() + 60);
    line1->setY(textInput1->y() + textInput1->height());
    line2->setY(textInput2->y() + textInput2->height());
    okButton->setX(formWidth / 2 - skin->width() / 2);
    okButton->setY(textInput2->y() + textInput2->height() + 80);

    // The switches come after the layout because addToggle reads the final positions and narrows
    // the input.
    if (textInput1DisplayAsPasswordButton) toggle1 = addToggle(textInput1);
    if (textInput2DisplayAsPasswordButton) toggle2 = addToggle(textInput2);

    // The form's size runs to the button's bottom edge and is measured on the skin, whose size was
    // set above.
    ww = line1->width();
    hh = okButton->y() + skin->height();

    // Only the texts are emptied; the switches and the masking keep their state for the next time
    // the form is shown.
    addEventListener(scene::events::Event::REMOVED_FROM_STAGE,
                     platform::lang::Function::make(0, [this](auto) {
                         textInput1->setText("");
                         textInput2->setText("");
                         return Value();
                     }));
}

// Needs line1 to be sized already. The input starts at the line's full width, and addToggle
// shortens it later if a switch is wanted.
std::shared_ptr<ui::controls::TextInput>
TextInputPassWord::makeInput(const std::string& prompt, int32_t maxChars, bool displayAsPassword) {
    auto input = std::make_shared<ui::controls::TextInput>();
    input->setPaddingLeft(20);
    input->setPaddingRight(20);
    input->setPaddingTop(5);
    input->setWidth(line1->width());
    // Starting with 60.0 keeps the whole calculation in floating point, so the ratio is not cut to
    // an integer.
    input->setHeight(60.0 * shell::AppStr::HH / shell::AppStr::H);
    input->setMaxChars(maxChars);
    input->setTextEditorFactory(platform::lang::Function::make(0, [](auto) { return textEditorFactory(); }));
    input->setPromptFactory(platform::lang::Function::make(0, [](auto) { return promptFactory(); }));
    input->setPrompt(prompt);
    input->setVerticalAlign("middle");
    input->setDisplayAsPassword(displayAsPassword);
    return input;
}

std::shared_ptr<ShowPasswordToggleButton>
TextInputPassWord::addToggle(const std::shared_ptr<ui::controls::TextInput>& input) {
    auto toggle = std::make_shared<ShowPasswordToggleButton>();
    // The weak pointer keeps the callback from owning the input; once the input is gone, a tap
    // changes no masking.
    std::weak_ptr<ui::controls::TextInput> weakInput = input;
    toggle->buttonTriggeredCallback = [weakInput](bool showing) {
        if (auto target = weakInput.lock()) target->setDisplayAsPassword(!showing);
    };
    addChild(toggle);
    toggle->setX(line2->x() + line2->width() - toggle->ww);
    toggle->setY(input->y() + 10);
    input->setWidth(line1->width() - toggle->ww);
    return toggle;
}

} // namespace account::view::component

/*
 * Lays out a save form, fills it when it comes onto the stage and turns its entries into a request
 * on save. The picture is taken by a separate call that needs the title field, so initialize must
 * have run first. Coming onto the stage sets the date, then sends a notification whose handler
 * fills the inputs, and only then is the title checked for being a default one. The focus handler
 * uses that result, and saving reads the fields before emptying them.
 */
#include "popups/view/MyExperimentCreatePopup.h"

#include "model/data/ExperimentData.h"

#include "model/utils/AnalyticsEvent.h"
#include "platform/display/BitmapData.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Utf16.h"
#include "platform/text/TextFormat.h"
#include "platform/utils/ByteArray.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/events/Event.h"
#include "scene/text/TextField.h"
#include "scene/textures/Texture.h"
#include "shell/AppStr.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseScale9Image.h"
#include "shell/mvc/Facade.h"
#include "shell/utils/StageBitmapData.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/text/TextFieldTextEditor.h"
#include "ui/controls/text/TextFieldTextRenderer.h"
#include "ui/events/UIEventType.h"

namespace popups::view {

using platform::lang::Function;
using platform::lang::Value;

namespace {

constexpr double kPictureScale = 0.15;

// The cast drops the fraction, so 2024.0 gives "2024"; std::to_string on the double itself would
// give "2024.000000".
std::string digits(double number) {
    return std::to_string(static_cast<long long>(number));
}

Value textFormat(double size, uint32_t colour, bool leftAligned = false) {
    return Value(std::make_shared<platform::text::TextFormat>(
        std::string(), size, colour, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        leftAligned ? std::optional<std::string>("left") : std::nullopt));
}

// Returns a factory, not a renderer, so each call makes a fresh one. The size is captured by value
// because the factory outlives this call.
platform::lang::FunctionPtr promptFactory(double size) {
    return Function::make(0, [size](auto) {
        auto renderer = std::make_shared<ui::controls::text::TextFieldTextRenderer>();
        renderer->setTextFormat(textFormat(size, 0xA3A3A3).asNative<platform::text::TextFormat>());
        return Value(renderer);
    });
}

// An empty description gets two spaces and the caret between them, so the
// student types into the box rather than onto its prompt.
void editorFocusInHandler(const scene::events::EventPtr& event) {
    auto* editor = dynamic_cast<ui::controls::text::TextFieldTextEditor*>(event->currentTargetPointer());
    if (!editor || !editor->text().empty()) return;
    editor->setText("  ");
    // The text is two one-byte spaces here, so the byte count serves as a character count: size 2
    // puts the caret at 1.
    const auto caret = static_cast<int32_t>(editor->text().size()) - 1;
    editor->selectRange(caret, caret);
}

} // namespace

MyExperimentCreatePopup::MyExperimentCreatePopup() = default;

MyExperimentCreatePopup::~MyExperimentCreatePopup() = default;

platform::lang::ClassInfo& MyExperimentCreatePopup::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::MyExperimentCreatePopup",
                                          &PopupViewAbstract::staticClassInfo());
    return info;
}

// The first lookup may give nothing for the current locale. The ZH_CN form is then used without a
// check, so dateText has to return a text for that locale.
std::string MyExperimentCreatePopup::dateLabel(const platform::lang::Date& d) {
    using model::data::ExperimentData;
    // The form the record will keep, so the list later shows the same text.
    if (auto text = ExperimentData::dateText(d, shell::Locale::TYPE)) return *text;
    return *ExperimentData::dateText(d, shell::Locale::ZH_CN);
}

void MyExperimentCreatePopup::initialize() {
    defaultContentText = getLocaleString("input_description");
    PopupViewAbstract::initialize();
    setTitleTextFieldText(getLocaleString("save_experiment"));
    setRightButtonLabel(getLocaleString("close"));
    setLeftButtonLabel(getLocaleString("save"));
    // The popup stores the callbacks made below, so a shared pointer in them would keep it alive
    // through itself. shared_from_this also needs a shared owner, which rules out running this
    // from the constructor.
    std::weak_ptr<MyExperimentCreatePopup> weak =
        std::static_pointer_cast<MyExperimentCreatePopup>(shared_from_this());
    leftButtonTriggeredCallback = [weak] {
        if (auto self = weak.lock()) self->saveButtonTriggered();
    };

    auto line = getImage(shell::TextureStr::TEXTURE_ATLAS1, "line");
    line->setX(bgW / 2 - line->width() / 2);
    line->setY(titleBgHeight + 100);
    addChild(line);

    titleInputText = std::make_shared<ui::controls::TextInput>();
    titleInputText->setMaxChars(20);
    titleInputText->setWidth(line->width());
    titleInputText->setHeight(58);
    titleInputText->setX(line->x());
    titleInputText->setY(line->y() - titleInputText->height());
    titleInputText->setPrompt(getLocaleString("please_enter_the_title_of_the_experiment"));
    titleInputText->setPromptFactory(promptFactory(30));
    titleInputText->setTextEditorFactory(Function::make(0, [weak](auto) {
        auto editor = std::make_shared<ui::controls::text::TextFieldTextEditor>();
        editor->setTextFormat(textFormat(30, 0x5A5A5A, true).asNative<platform::text::TextFormat>());
        // The listener sits on the editor, not on the input, because titleFocusIn casts the
        // event's current target to the editor and selects text in it.
        editor->addEventListener(std::string(ui::events::UIEventType::FOCUS_IN),
                                 Function::fromLambda([weak](Value event) {
                                     auto self = weak.lock();
                                     auto e = event.asNative<scene::events::Event>();
                                     if (self && e) self->titleFocusIn(e);
                                 }));
        return Value(editor);
    }));
    addChild(titleInputText);

    auto background = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(shell::TextureStr::TEXTURE_ATLAS1, "text_input"), 1);
    background->setX(line->x());
    background->setY(line->y() + 50);
    background->setWidth(line->width());
    background->setHeight(270);
    addChild(background);

    contextInputText = std::make_shared<ui::controls::TextInput>();
    contextInputText->setPrompt(defaultContentText);
    contextInputText->setPromptFactory(promptFactory(25));
    // The input keeps this factory, so the factory holds the input weakly to avoid a cycle.
    std::weak_ptr<ui::controls::TextInput> weakInput = contextInputText;
    contextInputText->setTextEditorFactory(Function::make(0, [weakInput](auto) {
        auto editor = std::make_shared<ui::controls::text::TextFieldTextEditor>();
        editor->setTextFormat(textFormat(25, 0x5A5A5A).asNative<platform::text::TextFormat>());
        editor->setMultiline(true);
        editor->setWordWrap(true);
        // The height is read when the factory runs, not here, so the size set further down counts
        // for an editor made after it.
        if (auto input = weakInput.lock()) editor->setHeight(input->height());
        editor->addEventListener(std::string(ui::events::UIEventType::FOCUS_IN),
                                 Function::fromLambda([](Value event) {
                                     if (auto e = event.asNative<scene::events::Event>())
                                         editorFocusInHandler(e);
                                 }));
        return Value(editor);
    }));
    // Taking 50 off both sides and centring leaves a margin of 25 all round: a box 270 high holds
    // an input 220 high, placed 25 below the box's top.
    contextInputText->setWidth(background->width() - 50);
    contextInputText->setHeight(background->height() - 50);
    contextInputText->setVerticalAlign("top");
    contextInputText->setX(background->x() + background->width() / 2 - contextInputText->width() / 2);
    contextInputText->setY(background->y() + background->height() / 2 - contextInputText->height() / 2);
    contextInputText->setMaxChars(100);
    addChild(contextInputText);

    timeTextField = std::make_shared<scene::text::TextField>(1, 1, "", "Verdana", 25, 0xA3A3A3, false);
    // The field starts at 1 by 1 and grows with its text, so its height is meaningful only after
    // setText; showDate relies on this.
    timeTextField->setAutoSize("bothDirections");
    addChild(timeTextField);

    addEventListener(scene::events::Event::ADDED_TO_STAGE, Function::fromLambda([weak] {
                         if (auto self = weak.lock()) self->addedToStage();
                     }));
}

void MyExperimentCreatePopup::addedToStage() {
    // The day is taken before the notification goes out, so a handler that reads the popup finds
    // the current date.
    date = clock();
    showDate();
    shell::mvc::Facade::getInstance()->sendNotification(
        shell::AppStr::EXPERIMENT_CREATE_POPUP_ADDED_TO_STAGE,
        Value(std::static_pointer_cast<MyExperimentCreatePopup>(shared_from_this())));
    // The inputs are filled by now (the command runs within the call above).
    const std::string title = titleInputText->text();
    // Assigned on every arrival, with an empty string for a typed title, so a default title
    // remembered from an earlier opening cannot linger.
    mFilledDefaultTitle = model::data::ExperimentData::isDefaultTitle(title, getLocaleString("unnamed"))
                              ? title
                              : std::string();
}

// A default title in the field is the popup's stand-in for a title nobody
// typed, not the student's words: selected whole as the field takes focus, it
// gives way to the first key instead of having the typing appended and cut at
// the field's limit. A typed title is left as the touch placed the caret.
void MyExperimentCreatePopup::titleFocusIn(const scene::events::EventPtr& event) {
    auto* editor = dynamic_cast<ui::controls::text::TextFieldTextEditor*>(event->currentTargetPointer());
    // The exact comparison ends the special treatment once the student changes a character. The
    // empty check keeps an empty field from matching when no default title was filled in.
    if (!editor || mFilledDefaultTitle.empty() || editor->text() != mFilledDefaultTitle) return;
    // The length is counted in UTF-16 units, not bytes: three Chinese characters followed by
    // "202435" take 15 bytes in UTF-8 but 9 units.
    editor->selectRange(0, static_cast<int32_t>(platform::lang::Utf16::length(editor->text())));
}

void MyExperimentCreatePopup::showDate() {
    timeTextField->setText(date ? dateLabel(*date) : std::string());
    // Before the first picture there is no frame to stand beside, so only the text is set.
    // Afterwards the date sits 20 to the right of the frame with its bottom on the frame's bottom:
    // frame y 600, height 120 and text height 30 give y 690.
    if (imageBg) {
        timeTextField->setX(imageBg->x() + imageBg->width() + 20);
        timeTextField->setY(imageBg->y() + imageBg->height() - timeTextField->height());
    }
}

void MyExperimentCreatePopup::cameraButtonTriggered() {
    // Kept in a member because saveRequest later reads the pixels from it; the texture is only for
    // display.
    resultBitmapData = shell::utils::StageBitmapData::getStageBitmapData(kPictureScale);
    // Shown at its own size: no smaller copies are made.
    auto texture = scene::textures::Texture::fromBitmapData(resultBitmapData, false, false, 1, "bgra");
    // From the second picture on, only the texture changes. The old one is disposed explicitly so
    // that repeated openings do not pile up textures, and the frame and date stay where they were.
    if (captureImage) {
        if (auto old = captureImage->texture()) old->dispose();
        captureImage->setTexture(texture);
        return;
    }
    imageBg = std::make_shared<scene::display::Quad>(1, 1, 0xFFFFFF);
    imageBg->setX(titleInputText->x());
    // The title field's bottom lies on the line, so the frame starts 400 below the line. The
    // description box ends 50 + 270 = 320 below it, which leaves a gap of 80.
    imageBg->setY(titleInputText->y() + titleInputText->height() + 400);
    imageBg->setAlpha(0.5);
    addChild(imageBg);
    captureImage = std::make_shared<scene::display::Image>(texture);
    // The frame can be sized only once the picture exists. A picture of 200 by 120 gets a frame of
    // 220 by 140, and centring it leaves a border of 10.
    imageBg->setWidth(captureImage->width() + 20);
    imageBg->setHeight(captureImage->height() + 20);
    // Called once the frame has its final size, since the date's position is worked out from it.
    // Before the popup has ever been on the stage the date is null and the text stays empty;
    // addedToStage fills it in.
    showDate();
    captureImage->setX(imageBg->x() + imageBg->width() / 2 - captureImage->width() / 2);
    captureImage->setY(imageBg->y() + imageBg->height() / 2 - captureImage->height() / 2);
    addChild(captureImage);
}

platform::lang::ObjectPtr MyExperimentCreatePopup::saveRequest() {
    auto request = platform::lang::Object::make();
    // Without a picture the three bitmap keys are absent altogether, so a reader must test for
    // them. The size goes along because the bytes alone do not tell the row length.
    if (resultBitmapData) {
        request->set("bitmapDataByteArray", Value(resultBitmapData->getPixels(resultBitmapData->rect())));
        request->set("bitmapWidth", Value(resultBitmapData->width()));
        request->set("bitmapHeight", Value(resultBitmapData->height()));
    }
    const std::string title = titleInputText->text();
    // The date shown on the popup wins over the clock, so a save after midnight keeps the
    // displayed day. The clock serves only when no date has been set.
    const auto day = date ? *date : *clock();
    // The month counts from 0, hence the + 1, and nothing is padded: 5 March 2024 appends
    // "202435". The prefix is the same locale string that addedToStage passes to isDefaultTitle.
    request->set("titleString", Value(!title.empty() ? title
                                                     : getLocaleString("unnamed") + digits(day.fullYear()) +
                                                           digits(day.month() + 1) + digits(day.date())));
    // An empty description is kept empty: the list shows the placeholder in the
    // language it is read in, not in the one the experiment was saved in.
    request->set("contentString", Value(contextInputText->text()));
    return request;
}

void MyExperimentCreatePopup::saveButtonTriggered() {
    auto facade = shell::mvc::Facade::getInstance();
    facade->sendNotification(
        shell::AppStr::SEND_ANALYTICS,
        Value(platform::lang::Object::make(
            {{"command", Value(model::utils::AnalyticsEvent::BTNCLICK_ELEC2)},
             {"label", Value(model::utils::AnalyticsEvent::BTNCLICK_ELEC2_BY_SAVE_CLICK)}})));
    // The request is built here, while the fields still hold the entries; emptying them first
    // would save a default title and no description.
    facade->sendNotification(shell::AppStr::SAVE_EXPERIMENT_COMMAND, Value(saveRequest()));
    // When called through the left button, the callback's locked pointer keeps the popup alive, so
    // the fields can still be used after it leaves the display list.
    removeFromDisplayList();
    timeTextField->setText("");
    titleInputText->setText("");
    contextInputText->setText("");
}

} // namespace popups::view

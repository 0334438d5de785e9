/*
 * Offers a text box and a submit button, and posts the text to the account server as form fields.
 * A tap runs sendReq, which refuses empty text or a missing server address, then starts one loader
 * whose events end in onComplete or IOErrComplete. The hasSend flag is set while a request is
 * under way and blocks a second one, so each way a sending can end has to clear it. The user
 * learns the result through short prompts.
 */
#include "account/view/UserFeedbackView.h"

#include "model/data/UserData.h"
#include "model/proxy/URLRequestProxy.h"
#include "model/utils/UrlPathStr.h"
#include "platform/Trace.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/JSON.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLVariables.h"
#include "platform/text/TextFormat.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/view/Loading.h"
#include "popups/view/PopupViewAbstract.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "scene/events/Event.h"
#include "shell/AppStr.h"
#include "shell/OS.h"
#include "shell/TextureStr.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BaseScale9Image.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/text/TextFieldTextEditor.h"
#include "ui/controls/text/TextFieldTextRenderer.h"

namespace account::view {

using platform::lang::Value;
using popups::command::AlertViewCommand;
using popups::view::alert::AlertIconAssets;

namespace {

// `errcode` as the account server means 0: the number, the text "0" or "",
// or false. Anything else, missing included, is a failure.
bool errcodeIsZero(const Value& errcode) {
    // Missing values are sorted out first, because by the usual script rules null converts to 0
    // and would pass for success.
    if (errcode.isNull() || errcode.isUndefined()) return false;
    if (errcode.isBoolean()) return !errcode.toBoolean();
    // Text that is no number converts to NaN, which equals nothing, so it counts as a failure just
    // as "7" does.
    return errcode.toNumber() == 0;
}

// The prompt and the editor share size and colour, so typed text looks like the prompt it
// replaces. Only the editor asks for left alignment; for the prompt the field stays unset.
platform::text::TextFormatPtr greyFormat(bool left) {
    return std::make_shared<platform::text::TextFormat>(
        std::string(), 25, 0xA3A3A3, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        left ? std::optional<std::string>("left") : std::nullopt);
}

} // namespace

UserFeedbackView::UserFeedbackView() {
    auto bg = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(shell::TextureStr::TEXTURE_ATLAS1, "text_input"), 1);
    bg->setWidth(850);
    bg->setHeight(296);

    contentInputText = std::make_shared<ui::controls::TextInput>();
    contentInputText->setPrompt(getLocaleString("feedback_prompt"));
    // The control calls the factory when it needs a renderer, and each call returns a new one.
    contentInputText->setPromptFactory(platform::lang::Function::make(0, [](auto) {
        auto renderer = std::make_shared<ui::controls::text::TextFieldTextRenderer>();
        renderer->setTextFormat(greyFormat(false));
        return Value(renderer);
    }));
    contentInputText->setTextEditorFactory(platform::lang::Function::make(0, [this](auto) {
        auto editor = std::make_shared<ui::controls::text::TextFieldTextEditor>();
        editor->setTextFormat(greyFormat(true));
        editor->setMultiline(true);
        editor->setWordWrap(true);
        // The listener sits on the editor itself, so it has to be attached here, where each new
        // editor is made.
        editor->addEventListener("focusIn",
                                 platform::lang::Function::fromLambda([this] { editorFocusInHandler(); }));
        return Value(editor);
    }));
    contentInputText->setWidth(bg->width() - 50);
    contentInputText->setHeight(bg->height() - 50);
    contentInputText->setVerticalAlign("top");
    // Centres the box on the background: 850 by 296 less 50 each way gives 800 by 246, which
    // leaves a margin of 25 on every side.
    contentInputText->setX(bg->x() + bg->width() / 2 - contentInputText->width() / 2);
    contentInputText->setY(bg->y() + bg->height() / 2 - contentInputText->height() / 2);
    contentInputText->setMaxChars(100);

    submitButton = std::make_shared<shell::base::BaseButton>();
    auto up = std::make_shared<shell::base::BaseScale9Image>(
        getTexture(shell::TextureStr::TEXTURE_ATLAS1, "alert_button_up"), 1);
    up->setWidth(850);
    // The same scaling as the entries of the settings popup, so the button's height follows the
    // stage while its width stays at 850.
    up->setHeight(shell::AppStr::H * popups::view::PopupViewAbstract::BUTTON_HEIGHT / 1536);
    submitButton->setDefaultSkin(up);
    submitButton->setDownSkin(std::make_shared<shell::base::BaseScale9Image>(
        getTexture(shell::TextureStr::TEXTURE_ATLAS1, "alert_button_down"), 1));
    submitButton->setX(0);
    submitButton->setY(bg->y() + bg->height() + 50);
    submitButton->textFormat->size = 30;
    submitButton->setLabel(getLocaleString("submit"));
    submitButton->addEventListener(
        scene::events::Event::TRIGGERED,
        platform::lang::Function::fromLambda([this] { submitButton_triggered(); }));

    // The background goes in first so that the input is drawn on top of it.
    addChild(bg);
    addChild(contentInputText);
    addChild(submitButton);
}

UserFeedbackView::~UserFeedbackView() {
    // Stops a transfer still running when the page goes away. The pointer is null if nothing was
    // ever sent.
    if (mLoader) mLoader->close();
}

void UserFeedbackView::submitButton_triggered() {
    platform::trace("***" + contentInputText->text());
    sendReq();
}

// "platform" is left out on systems other than Android and iOS, and "userid" when nobody is signed
// in. For "hi" sent signed out on Android the fields are cat=1, an empty contact, content=hi and
// platform=android.
std::vector<std::pair<std::string, std::string>> UserFeedbackView::formFields(const std::string& content) {
    std::vector<std::pair<std::string, std::string>> fields{
        {"cat", "1"}, {"contact", ""}, {"content", content}};
    const auto os = shell::OS::osType();
    if (os == shell::OS::ANDROID) fields.emplace_back("platform", "android");
    if (os == shell::OS::IOS) fields.emplace_back("platform", "ios");
    if (model::data::UserData::isLogin)
        fields.emplace_back("userid", std::to_string(model::data::UserData::getInstance()->userid()));
    return fields;
}

void UserFeedbackView::sendReq() {
    // One request at a time: further taps are ignored without a prompt until the running one has
    // ended.
    if (hasSend) return;
    const std::string content = contentInputText->text();
    if (content.empty()) {
        platform::trace("***发送内容为空");
        AlertViewCommand::popUpPrompts(getLocaleString("content_is_empty"), 1000,
                                       AlertIconAssets::failureFace());
        return;
    }
    const auto& urls = model::utils::UrlPathStr::getInstance();
    if (model::utils::UrlPathStr::PREFIX_URL.empty()) {
        // Sending again cannot help, so the prompt says what is missing rather
        // than "try again", and standard error says how to set it.
        platform::trace("***发送失败: no account server");
        model::proxy::URLRequestProxy::explainRefusal(
            model::proxy::URLRequestProxy::refusal(urls.SEND_FEED_BACK_URL).value_or(""));
        AlertViewCommand::popUpPrompts(getLocaleString("no_account_server"), NO_SERVER_PROMPT_MS,
                                       AlertIconAssets::failureFace());
        return;
    }
    // Set only after the checks above, so a refused attempt does not block the next tap, and
    // before load, so a handler that clears it cannot be overwritten afterwards.
    hasSend = true;
    try {
        auto request = platform::net::URLRequest::make(urls.SEND_FEED_BACK_URL);
        request->setMethod("POST");
        request->setTimeout(timeoutMs);
        auto variables = std::make_shared<platform::net::URLVariables>();
        for (const auto& [name, value] : formFields(content))
            variables->set(name, Value(value));
        request->setData(Value(variables));
        auto loader = platform::net::URLLoader::make();
        loader->setDataFormat("text");
        std::weak_ptr<UserFeedbackView> weak = std::static_pointer_cast<UserFeedbackView>(shared_from_this());
        // The loader keeps its own listeners, so a strong pointer to it inside one of them would
        // keep it alive for good.
        std::weak_ptr<platform::net::URLLoader> weakLoader = loader;
        loader->addEventListener("complete", platform::lang::Function::fromLambda([weak, weakLoader](Value) {
                                     auto self = weak.lock();
                                     auto loader = weakLoader.lock();
                                     if (self && loader) self->onComplete(loader->data().toString());
                                 }));
        loader->addEventListener("ioError", platform::lang::Function::fromLambda([weak](Value event) {
                                     if (auto self = weak.lock()) self->IOErrComplete(event);
                                 }));
        // The member keeps the loader alive after this method returns and lets the destructor
        // close it.
        mLoader = loader;
        // Thrown inside the try so that a missing address ends like a failed connection, with the
        // same prompt and with hasSend cleared.
        if (request->url().empty()) throw platform::lang::ArgumentError("no feedback address is set");
        loader->load(request);
    } catch (const platform::lang::Error& e) {
        platform::trace(std::string("****连接异常:") + e.message());
        AlertViewCommand::popUpPrompts(getLocaleString("connect_error"), 1000,
                                       AlertIconAssets::failureFace());
        hasSend = false;
        return;
    }
    AlertViewCommand::popUpPrompts(getLocaleString("sending"), 1000, AlertIconAssets::loading());
}

void UserFeedbackView::IOErrComplete(const Value&) {
    platform::trace("*****发送失败");
    AlertViewCommand::popUpPrompts(getLocaleString("sending_failed"), 1000, AlertIconAssets::failureFace());
    // Opens the way for another try; the text is still in the box.
    hasSend = false;
}

// Success needs a reply that parses to an object with a zero errcode. {"errcode":"0"} passes,
// while {}, {"errcode":7} and an empty reply end in the failure prompt.
void UserFeedbackView::onComplete(const std::string& replyText) {
    // Cleared before the reply is looked at, so the page can send again whatever the server
    // answered.
    hasSend = false;
    bool success = false;
    if (!replyText.empty()) {
        try {
            Value reply = platform::lang::JSON::parse(replyText);
            success = reply.isObject() && errcodeIsZero(reply.get("errcode"));
        } catch (const platform::lang::Error&) {
            // A reply that is no JSON is a failed sending like any other.
        }
    }
    if (success) {
        AlertViewCommand::popUpPrompts(getLocaleString("sending_succeed"), 1000);
        platform::trace("***发送成功");
    } else {
        AlertViewCommand::popUpPrompts(getLocaleString("sending_failed"), 1000,
                                       AlertIconAssets::failureFace());
        platform::trace("***发送失败");
    }
}

void UserFeedbackView::editorFocusInHandler() {
    // An empty editor gets two blanks with the caret between them, so the
    // native field shows its caret inside the box.
    if (!contentInputText->text().empty()) return;
    // The two blanks make the text non-empty, so the check above leaves the box alone at the next
    // focus. Position 1 of 2 is the place between them.
    contentInputText->setText("  ");
    contentInputText->selectRange(1, 1);
}

} // namespace account::view

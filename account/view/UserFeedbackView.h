#pragma once

#include "platform/lang/Value.h"
#include "shell/base/BaseSprite.h"

#include <memory>
#include <string>

namespace platform::net {
class URLLoader;
}
namespace shell::base {
class BaseButton;
}
namespace ui::controls {
class TextInput;
}

namespace account::view {

// The settings popup's feedback page: a text box of at most 100 characters and
// a submit button that posts the text to the account server's feedback form.
// Every request ends in exactly one result prompt: "sending_succeed" for a
// JSON reply with `errcode` 0, "sending_failed" for anything else (network
// failure, HTTP error, time-out, a reply that is no JSON), "connect_error" for
// a request refused before it started. Taps while one is under way are ignored.
// Without an account server nothing is sent: "no_account_server" says so and
// how to set one, and standard error carries the account client's one line.
class UserFeedbackView : public shell::base::BaseSprite {
  public:
    // How long a feedback request may take, in ms; a setting, short in tests.
    static inline int32_t timeoutMs = 20'000;
    // The no-server prompt is longer than the others and stands longer.
    static constexpr double NO_SERVER_PROMPT_MS = 3000;

    UserFeedbackView();
    ~UserFeedbackView() override;

    std::shared_ptr<shell::base::BaseButton> submitButton;
    std::shared_ptr<ui::controls::TextInput> contentInputText;
    bool hasSend = false;

    void submitButton_triggered();
    void sendReq();
    // The reply text of a completed request.
    void onComplete(const std::string& replyText);
    void IOErrComplete(const platform::lang::Value& event);
    void editorFocusInHandler();

    // The form's fields in the order they are sent.
    static std::vector<std::pair<std::string, std::string>> formFields(const std::string& content);

  private:
    std::shared_ptr<platform::net::URLLoader> mLoader;
};

} // namespace account::view

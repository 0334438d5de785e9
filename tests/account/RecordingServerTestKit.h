/*
 * Points the program's server setting at a loopback process that a test can instruct and question
 * over HTTP. A test sets the next answer with serverAnswers(), lets the program make its request,
 * then reads what arrived through lastRequest() and the helpers built on it, while prompt() tells
 * what the user would see. Instructions and questions go through the platform's own loader, so
 * each of them turns the loop until its answer is in. The settings and the trace output are
 * process-wide, and the fixture puts both back when it ends.
 */
#pragma once

// The popups' GL fixture with the account server stood in for by the
// recording loopback server, and readers of the prompt service.
#include "popups/PopupsTestKit.h"

#include "platform/Trace.h"
#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "platform/lang/JSON.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/system/Settings.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/view/Loading.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "popups/view/alert/PromptsAlertView.h"
#include "scene/display/Image.h"
#include "scene/text/TextField.h"
#include "shell/OS.h"
#include "support/net/LoopbackServer.h"
#include "support/net/PercentEncoded.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace accounttest {

using test::percentEncoded;

class RecordingServerFixture : public popupstest::PopupsFixture {
  protected:
    RecordingServerFixture() : PopupsFixture(512, 384) {
        EXPECT_TRUE(server.ok());
        mOldSettings = platform::system::Settings::current();
        auto s = mOldSettings;
        s.server = server.url("");
        platform::system::Settings::setCurrent(s);
        mOldTrace = platform::setTraceOutput([this](std::string_view line) { traces.emplace_back(line); });
    }
    // The trace output holds a lambda over this fixture, so it must be put back before the
    // fixture's members go.
    ~RecordingServerFixture() override {
        platform::setTraceOutput(mOldTrace);
        platform::system::Settings::setCurrent(mOldSettings);
        shell::OS::setOsTypeForTests(shell::OS::LINUX);
        popups::command::AlertViewCommand::reset();
    }

    // How the server answers the next requests: mode "reply" (200 with `text`),
    // "status500" or "silent".
    void serverAnswers(const std::string& mode, const std::string& text = "") {
        // The text travels as the last path segment, hence the encoding; with no text the address
        // ends in a slash, as in "/set/silent/".
        post(server.url("/set/" + mode + "/" + percentEncoded(text)));
    }
    // What the server saw of the last request: path, content_type, body_hex,
    // fields (pairs) and the count of requests so far.
    platform::lang::Value lastRequest() { return platform::lang::JSON::parse(get(server.url("/last"))); }
    std::vector<std::pair<std::string, std::string>> lastFields() {
        std::vector<std::pair<std::string, std::string>> out;
        // Each field is an array of name and value, and the order and any repeated names are kept.
        // Without a fields array the loop doesn't run and the list is empty.
        auto fields = lastRequest().get("fields").asArray();
        for (uint32_t i = 0; fields && i < fields->length(); ++i)
            out.emplace_back(fields->get(i).asArray()->get(0).toString(),
                             fields->get(i).asArray()->get(1).toString());
        return out;
    }
    int requestCount() { return lastRequest().get("count").toInt32(); }

    // The prompt that stands, as "text" or "text +icon" (failure, loading or
    // success face); empty when none stands.
    static std::string prompt() {
        using popups::command::AlertViewCommand;
        using popups::view::alert::AlertIconAssets;
        const auto& view = AlertViewCommand::promptsAlertView();
        if (!view || AlertViewCommand::alertViewAbstract() != view) return "";
        auto* parent = view.get();
        const auto& body = view->bodyTextField();
        // The icons are shared objects, so a picture counts only while this view is its parent. A
        // failure prompt reading "Oops" gives "Oops +failure".
        std::string out = body->parent() == parent ? body->text() : std::string();
        if (AlertIconAssets::failureFace()->parent() == parent) out += " +failure";
        if (AlertIconAssets::loading()->parent() == parent) out += " +loading";
        if (AlertIconAssets::successfulFace()->parent() == parent) out += " +success";
        return out;
    }

    // This server remembers its mode and the last request, so each test has one of its own.
    test::LoopbackServer server{"tests/popups/share/recording_server.py"};
    std::vector<std::string> traces;

  private:
    std::string load(const platform::net::URLRequestPtr& request) {
        auto loader = platform::net::URLLoader::make(request);
        bool done = false;
        loader->addEventListener(
            "complete", platform::lang::Function::fromLambda([&](platform::lang::Value) { done = true; }));
        // Only "complete" ends the wait; a request that fails shows up here as a failed
        // expectation.
        EXPECT_TRUE(netUntil([&] { return done; }));
        return loader->data().toString();
    }
    std::string get(const std::string& url) { return load(platform::net::URLRequest::make(url)); }
    void post(const std::string& url) {
        auto request = platform::net::URLRequest::make(url);
        request->setMethod("POST");
        request->setData(platform::lang::Value("x"));
        // Waiting for the answer here means the new mode is in force before the test's next
        // request leaves.
        load(request);
    }

    platform::system::Settings mOldSettings;
    platform::TraceOutput mOldTrace;
};

} // namespace accounttest

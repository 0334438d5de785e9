/*
 * Uploads a small picture to a local recording server and checks what goes over the wire and which
 * callback follows. The address given to the uploader carries the reply the server is to send, so
 * each test chooses its outcome through uploadURL. Both callbacks write to one list, which shows
 * the kind, number and order of outcomes. After an upload, a second request fetches what the
 * server recorded. The reading of replies is also tested alone, without a network.
 */
#include "popups/share/ShareSP.h"

#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/lang/Function.h"
#include "platform/lang/JSON.h"
#include "platform/net/TransferQueue.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/utils/ByteArray.h"
#include "support/ManualRuntime.h"
#include "support/net/LoopbackServer.h"
#include "support/net/PercentEncoded.h"
#include "util/images/JPGEncoder.h"

#include <gmock/gmock.h>

#include <chrono>

using platform::lang::Value;
using popups::share::ShareSP;

namespace {

// Writes two lower-case digits a byte, high half first, so 0x0A gives "0a". The server's record of
// the body is compared with this as text, so case and padding matter.
std::string hex(const std::vector<uint8_t>& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

class ShareUploadTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        // Trace output is silenced for the test and the former output kept, since it is global and
        // must be put back in TearDown.
        mOldTrace = platform::setTraceOutput([](std::string_view) {});
        sp = std::make_shared<ShareSP>();
        sp->completeFunc = [this](const std::string& url) { outcomes.push_back("complete " + url); };
        sp->errorFunc = [this] { outcomes.push_back("error"); };
        picture = std::make_shared<platform::display::BitmapData>(16, 12, true, 0xFF336699);
    }
    void TearDown() override { platform::setTraceOutput(mOldTrace); }

    // Turns the loop until the condition holds or the time is up, and tells which. With a
    // condition that is never true it serves as a plain wait.
    bool runUntil(const std::function<bool()>& done, int ms = 10'000) {
        return runtime.turnUntil(done, ms, 5);
    }
    // What the server saw of the last upload.
    Value lastRequest() {
        // This is itself a request to the same server, so it must come after the upload has ended.
        auto loader = platform::net::URLLoader::make(platform::net::URLRequest::make(server.url("/last")));
        bool done = false;
        loader->addEventListener("complete",
                                 platform::lang::Function::fromLambda([&](Value) { done = true; }));
        EXPECT_TRUE(runUntil([&] { return done; }));
        return platform::lang::JSON::parse(loader->data().toString());
    }
    // The wanted reply becomes part of the path, so its quotes, braces and slashes have to be
    // percent-encoded to survive as one piece.
    std::string replying(std::string_view text) {
        return server.url("/reply/" + test::percentEncoded(text) + "/");
    }

    test::ManualRuntime runtime;
    test::LoopbackServer server{"tests/popups/share/recording_server.py"};
    std::shared_ptr<ShareSP> sp;
    std::shared_ptr<platform::display::BitmapData> picture;
    std::vector<std::string> outcomes;

  private:
    platform::TraceOutput mOldTrace;
};

} // namespace

TEST_F(ShareUploadTest, PostsTheJpegItselfAndHandsOnTheStoredAddress) {
    sp->uploadURL = replying(R"({"success":"1","imgurl":"http://pics/a.jpg"})");
    sp->startUpload(picture);
    // Nothing may be reported from inside startUpload itself, so a caller can finish its own work
    // first.
    EXPECT_TRUE(outcomes.empty()) << "the upload starts 10 ms later";
    ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); }));
    EXPECT_THAT(outcomes, testing::ElementsAre("complete http://pics/a.jpg"));

    auto seen = lastRequest();
    EXPECT_EQ(seen.get("content_type").toString(), "multipart/form-data") << "no boundary, no parts";
    // The quality must equal the uploader's, because the bodies are compared byte for byte and
    // another quality gives other bytes.
    util::images::JPGEncoder encoder(50);
    EXPECT_EQ(seen.get("body_hex").toString(), hex(encoder.encode(picture)->data()));
}

TEST_F(ShareUploadTest, EveryOtherOutcomeReachesTheErrorCallbackOnce) {
    struct Case {
        std::string url;
        const char* why;
    };
    // The cases fail at different stages: a readable reply lacking what is needed, a reply that is
    // not JSON, an HTTP error, and a request with no address at all. The third has a good address,
    // so success alone decides it.
    const Case cases[] = {
        {replying(R"({"success":1,"imgurl":""})"), "empty address"},
        {replying(R"({"success":1})"), "no address"},
        {replying(R"({"success":0,"imgurl":"http://pics/a.jpg"})"), "no success"},
        {replying("<html>stored</html>"), "not JSON"},
        {server.url("/status500/"), "HTTP 500"},
        {"", "no address set"},
    };
    for (const auto& c : cases) {
        outcomes.clear();
        sp->uploadURL = c.url;
        sp->startUpload(picture);
        ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); })) << c.why;
        // Waits 50 ms more after the first outcome, so a second callback for the same upload would
        // be caught in the list.
        runUntil([] { return false; }, 50);
        EXPECT_THAT(outcomes, testing::ElementsAre("error")) << c.why;
    }
}

TEST(ShareReply, SuccessIsLooselyOneWithANonEmptyAddress) {
    struct Case {
        const char* reply;
        std::optional<std::string> address;
    };
    // Success is compared as a number: true and "1.0" both come to 1, while 2 does not and "yes"
    // is no number at all. The address is turned into text, so 7 gives "7", but null counts as
    // missing. An array has neither field, and an empty reply is not JSON.
    const Case cases[] = {
        {R"({"success":1,"imgurl":"u"})", "u"},
        {R"({"success":"1","imgurl":"u"})", "u"},
        {R"({"success":true,"imgurl":"u"})", "u"},
        {R"({"success":"1.0","imgurl":7})", "7"},
        {R"({"success":2,"imgurl":"u"})", std::nullopt},
        {R"({"success":"yes","imgurl":"u"})", std::nullopt},
        {R"({"success":1,"imgurl":null})", std::nullopt},
        {R"([1])", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShareSP::pictureAddress(c.reply), c.address) << c.reply;
}

#include "NetFixture.h"
#include "support/net/LoopbackServer.h"

#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/lang/Error.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLRequestHeader.h"
#include "platform/net/URLRequestMethod.h"
#include "platform/net/URLVariables.h"
#include "platform/utils/ByteArray.h"

#include <gmock/gmock.h>

using platform::events::HTTPStatusEvent;
using platform::events::ProgressEvent;
using platform::lang::Value;
using platform::net::URLLoader;
using platform::net::URLLoaderDataFormat;
using platform::net::URLRequest;
using platform::net::URLRequestHeader;
using platform::net::URLRequestMethod;
using platform::net::URLVariables;
using platform::utils::ByteArray;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class URLLoaderHttpTest : public test::NetFixture {
  protected:
    test::LoopbackServer server;

    void SetUp() override { ASSERT_TRUE(server.ok()) << "the loopback server did not start"; }

    std::string header(const std::string& tag, const std::string& name) {
        auto status = lastEvent<HTTPStatusEvent>(tag);
        if (!status) return "(no status)";
        for (auto& [n, v] : status->responseHeaders())
            if (n == name) return v;
        return "(no " + name + ")";
    }
};

} // namespace

TEST_F(URLLoaderHttpTest, PostsAFormWithTheExactFieldsAndEncoding) {
    auto form = URLVariables::make();
    form->set("user", Value("张 三"));
    form->set("password", Value("a&b=c+d%~"));
    form->set("userid", Value(42));
    form->set("oriData", Value::null());
    auto request = URLRequest::make(server.url("/echo"));
    request->setMethod(URLRequestMethod::POST);
    request->setData(Value(form));
    std::weak_ptr<URLRequest> requestLife = request;

    auto loader = URLLoader::make();
    watch(loader);
    loader->load(request);
    request.reset();
    form.reset();
    // The loader keeps nothing of the request (it may hold a password).
    EXPECT_TRUE(requestLife.expired());
    EXPECT_TRUE(spy.calls().empty()) << "nothing is delivered from inside load()";

    ASSERT_TRUE(runUntilEnded());
    EXPECT_THAT(story(), ElementsAre("httpResponseStatus", "progress", "complete"));
    EXPECT_EQ(lastEvent<HTTPStatusEvent>("httpResponseStatus")->status(), 200);
    EXPECT_EQ(header("httpResponseStatus", "X-Method"), "POST");
    EXPECT_EQ(header("httpResponseStatus", "X-Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(loader->data().toString(),
              "user=%E5%BC%A0+%E4%B8%89&password=a%26b%3Dc%2Bd%25%7E&userid=42&oriData=null");
    EXPECT_EQ(loader->bytesLoaded(), loader->data().toString().size());
    EXPECT_FALSE(loader->loading());
}

TEST_F(URLLoaderHttpTest, PostsRawBytesUnderTheGivenHeaderAndReadsBinary) {
    auto bytes = ByteArray::make();
    for (int b : {0xFF, 0xD8, 0x00, 0x0A, 0x0D, 0x41})
        bytes->writeByte(b);
    auto request = URLRequest::make(server.url("/echo"));
    request->setMethod(URLRequestMethod::POST);
    request->setData(Value(bytes));
    request->requestHeaders().push_back(URLRequestHeader::make("Content-type", "multipart/form-data"));
    auto loader = URLLoader::make();
    loader->setDataFormat(URLLoaderDataFormat::BINARY);
    watch(loader);
    loader->load(request);

    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(header("httpResponseStatus", "X-Content-Type"), "multipart/form-data");
    ASSERT_TRUE(loader->data().isByteArray());
    EXPECT_EQ(loader->data().asByteArray()->data(), bytes->data());
}

TEST_F(URLLoaderHttpTest, GetSendsItsVariablesInTheQueryAndCanReadVariables) {
    auto request = URLRequest::make(server.url("/echo?x=1"));
    request->setData(Value(URLVariables::make("a=b+c&d=%E4%B8%AD")));
    auto loader = URLLoader::make(request);
    watch(loader);

    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(header("httpResponseStatus", "X-Method"), "GET");
    EXPECT_EQ(header("httpResponseStatus", "X-Path"), "/echo?x=1&a=b+c&d=%E4%B8%AD");

    // The echo of a form read back as variables.
    auto post = URLRequest::make(server.url("/echo"));
    post->setMethod("post");
    post->setData(Value("name=%E4%B8%AD&n=1&n=2"));
    loader->setDataFormat(URLLoaderDataFormat::VARIABLES);
    spy.clear();
    loader->load(post);
    ASSERT_TRUE(runUntilEnded());
    auto variables = loader->data().asNative<URLVariables>();
    ASSERT_TRUE(variables);
    EXPECT_EQ(variables->get("name").toString(), "中");
    EXPECT_EQ(variables->get("n").toString(), "1,2");
}

TEST_F(URLLoaderHttpTest, AnErrorStatusIsReportedThenEndsInIoError) {
    for (int status : {404, 500}) {
        spy.clear();
        auto loader = URLLoader::make(URLRequest::make(server.url("/status/" + std::to_string(status))));
        watch(loader);
        ASSERT_TRUE(runUntilEnded());
        EXPECT_THAT(story(), ElementsAre("httpResponseStatus", "ioError")) << status;
        EXPECT_EQ(lastEvent<HTTPStatusEvent>("httpResponseStatus")->status(), status);
        EXPECT_THAT(errorText("ioError"), HasSubstr("HTTP status " + std::to_string(status)));
    }
}

TEST_F(URLLoaderHttpTest, ARefusedConnectionEndsInIoError) {
    auto loader = URLLoader::make(
        URLRequest::make("http://user:hunter2@127.0.0.1:" + std::to_string(test::refusedPort()) + "/x"));
    watch(loader);
    ASSERT_TRUE(runUntilEnded());
    EXPECT_THAT(story(), ElementsAre("ioError"));
    EXPECT_THAT(errorText("ioError"), HasSubstr("http://127.0.0.1:"));
    EXPECT_THAT(errorText("ioError"), testing::Not(HasSubstr("hunter2")));
}

TEST_F(URLLoaderHttpTest, AServerThatNeverAnswersTimesOutIntoIoError) {
    test::SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    auto request =
        URLRequest::make("http://127.0.0.1:" + std::to_string(silent.port()) + "/never?password=secret");
    request->setTimeout(200);
    auto loader = URLLoader::make(request);
    watch(loader);
    ASSERT_TRUE(runUntilEnded());
    EXPECT_THAT(story(), ElementsAre("ioError"));
    EXPECT_THAT(errorText("ioError"), HasSubstr("timed out"));
    // The text names the address but never its query.
    EXPECT_THAT(errorText("ioError"), HasSubstr("/never"));
    EXPECT_THAT(errorText("ioError"), testing::Not(HasSubstr("secret")));
}

TEST_F(URLLoaderHttpTest, RepliesAnsweredOutOfOrderReachTheirOwnCallers) {
    // The server holds the first reply until a third request releases it, which
    // goes out only once the second reply has arrived.
    auto first = URLLoader::make(URLRequest::make(server.url("/wait/k")));
    auto secondRequest = URLRequest::make(server.url("/echo"));
    secondRequest->setMethod(URLRequestMethod::POST);
    secondRequest->setData(Value("second"));
    auto second = URLLoader::make(secondRequest);
    watch(first, "first.");
    watch(second, "second.");
    ASSERT_TRUE(runUntilEnded("second."));
    EXPECT_FALSE(ended("first."));
    EXPECT_TRUE(first->loading());

    auto release = URLLoader::make(URLRequest::make(server.url("/release/k")));
    ASSERT_TRUE(runUntilEnded("first."));
    std::vector<std::string> completions;
    for (auto& tag : spy.tags())
        if (tag.ends_with("complete")) completions.push_back(tag);
    EXPECT_THAT(completions, ElementsAre("second.complete", "first.complete"));
    EXPECT_EQ(first->data().toString(), "wait k");
    EXPECT_EQ(second->data().toString(), "second");
}

TEST_F(URLLoaderHttpTest, CloseCancelsAndALoaderNobodyHoldsStillCompletes) {
    auto closed = URLLoader::make(URLRequest::make(server.url("/wait/c")));
    watch(closed, "closed.");
    runtime.runOnce();
    closed->close();
    EXPECT_FALSE(closed->loading());

    // Dropped at once: the transfer keeps it until its last event.
    {
        auto orphan = URLLoader::make(URLRequest::make(server.url("/release/c")));
        watch(orphan, "orphan.");
    }
    ASSERT_TRUE(runUntilEnded("orphan."));
    EXPECT_THAT(story(), ElementsAre("orphan.httpResponseStatus", "orphan.progress", "orphan.complete"));
}

TEST_F(URLLoaderHttpTest, ProgressCountsUpToTheAnnouncedLength) {
    auto loader = URLLoader::make();
    loader->setDataFormat(URLLoaderDataFormat::BINARY);
    watch(loader);
    loader->load(URLRequest::make(server.url("/bytes/300000")));
    ASSERT_TRUE(runUntilEnded());
    double previous = 0;
    for (auto& call : spy.calls()) {
        if (call.tag != "progress") continue;
        auto p = call.args[0].asNative<ProgressEvent>();
        EXPECT_GT(p->bytesLoaded(), previous);
        EXPECT_EQ(p->bytesTotal(), 300000);
        previous = p->bytesLoaded();
    }
    EXPECT_EQ(previous, 300000);
    EXPECT_EQ(loader->data().asByteArray()->length(), 300000u);
    EXPECT_EQ((*loader->data().asByteArray())[299999], 299999 % 251);
}

TEST_F(URLLoaderHttpTest, ARedirectToAFileIsASecurityError) {
    auto loader = URLLoader::make(URLRequest::make(server.url("/redirect?to=file:///etc/hostname")));
    watch(loader);
    ASSERT_TRUE(runUntilEnded());
    EXPECT_THAT(story(), ElementsAre("httpResponseStatus", "securityError"));
    EXPECT_EQ(lastEvent<HTTPStatusEvent>("httpResponseStatus")->status(), 302);

    // A redirect to the web is followed.
    spy.clear();
    loader->load(URLRequest::make(server.url("/redirect?to=/status/204")));
    ASSERT_TRUE(runUntilEnded());
    EXPECT_THAT(story(), ElementsAre("httpResponseStatus", "complete"));
    EXPECT_EQ(lastEvent<HTTPStatusEvent>("httpResponseStatus")->status(), 204);
    EXPECT_EQ(lastEvent<HTTPStatusEvent>("httpResponseStatus")->responseURL(), server.url("/status/204"));
}

TEST_F(URLLoaderHttpTest, AHeaderThatWouldSplitTheRequestIsRefusedAtOnce) {
    auto request = URLRequest::make(server.url("/echo"));
    request->requestHeaders().push_back(URLRequestHeader::make("X-A", "1\r\nX-Injected: 2"));
    auto loader = URLLoader::make();
    EXPECT_THROW(loader->load(request), platform::lang::ArgumentError);
    EXPECT_FALSE(loader->loading());
}

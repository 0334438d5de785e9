/*
 * Exercises the account client against a loopback server whose behaviour is chosen by the request
 * path: echo, hold, redirect, bad reply or silence. The fixture's callbacks append outcomes to
 * `story`, with replies and failure texts in their own lists, while an observer and a trace output
 * record what the rest of the program would hear. A test sets the base address, starts requests,
 * then turns the runtime by hand until `story` has grown enough, because no outcome arrives inside
 * the call. Settings, clock and trace output are shared by the whole process, so they are replaced
 * before each test and put back after it.
 */
#include "model/proxy/URLRequestProxy.h"

#include "model/data/UserData.h"
#include "platform/Trace.h"
#include "platform/events/ErrorEvent.h"
#include "platform/lang/Object.h"
#include "platform/net/TransferQueue.h"
#include "platform/system/Settings.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/mvc/INotification.h"
#include "shell/mvc/Observer.h"
#include "shell/mvc/View.h"
#include "support/ManualRuntime.h"
#include "support/model/ModelFixture.h"
#include "support/net/LoopbackServer.h"
#include "util/crypto/MD5.h"

#include <gmock/gmock.h>

#include <chrono>
#include <set>

using model::data::UserData;
using model::proxy::URLRequestProxy;
using platform::lang::Object;
using platform::lang::Value;
using platform::system::Settings;
using testing::HasSubstr;

namespace {

// The recording lambdas hold a bare `this`, so none of them may run once the fixture is destroyed.
class AccountClientTest : public test::ModelFixture {
  protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ASSERT_TRUE(server.ok()) << "the loopback account server did not start";
        // Must come before useServer, which overwrites the current settings; saved later, the
        // loopback address would be what TearDown restores.
        mOldSettings = Settings::current();
        useServer(server.url("/echo/"));
        // The clock gives milliseconds. 1'700'000'000'999 divided by 1000 and cut to whole seconds
        // is 1700000000, the value the tests expect in `time` and inside `checkcode`. A fixed
        // clock is what makes that hash predictable.
        URLRequestProxy::clock = [] { return 1'700'000'000'999.0; };
        // Each line is copied into a string, since the view need not outlive the call. The former
        // output is kept for TearDown.
        mOldTrace = platform::setTraceOutput([this](std::string_view line) { traces.emplace_back(line); });
        // Plays the part of the header, which hears of failed requests through this notification.
        // Its body is the request object itself, and the failure tests compare it by pointer.
        shell::mvc::View::getInstance()->registerObserver(
            shell::AppStr::IOErrorEvent,
            std::make_shared<shell::mvc::Observer>(
                [this](const shell::mvc::INotificationPtr& n) { notified.push_back(n->getBody()); },
                nullptr));
        // Making the proxy does not fix the base address: a test may still call useServer
        // afterwards and see its own base in the next login.
        proxy = std::make_shared<URLRequestProxy>();
    }
    // The trace lambda points into this fixture, so it is replaced here, while the fixture is
    // still alive.
    void TearDown() override {
        platform::setTraceOutput(mOldTrace);
        URLRequestProxy::clock = nullptr;
        Settings::setCurrent(mOldSettings);
        ModelFixture::TearDown();
    }

    // The base address the next URL table is built from.
    static void useServer(const std::string& base, int timeout = 20'000) {
        // Starting from the current settings leaves the other values alone. The default timeout of
        // 20'000 is longer than the 15'000 runUntil waits, so an unanswered request normally shows
        // as a failed wait; tests about timeouts pass a smaller value.
        Settings s = Settings::current();
        s.server = base;
        s.accountTimeout = timeout;
        Settings::setCurrent(s);
    }

    // The tag is captured by value because the callback runs long after the call that made it. The
    // reply is stored before the story entry, so whoever waits on `story` finds the reply in
    // place.
    URLRequestProxy::Callback complete(const std::string& tag) {
        return platform::lang::Function::fromLambda([this, tag](Value reply) {
            replies.push_back(reply);
            story.push_back("complete " + tag);
        });
    }
    // An event of another type is recorded as a fixed text instead of being dereferenced as null,
    // so `failures` keeps one entry for each failure told.
    URLRequestProxy::Callback failed(const std::string& tag) {
        return platform::lang::Function::fromLambda([this, tag](Value event) {
            auto error = event.asNative<platform::events::ErrorEvent>();
            failures.push_back(error ? error->text() : "(not an error event)");
            story.push_back("failed " + tag);
        });
    }

    // Returns false when the time runs out first. Callers assert on it, as they go on to index
    // lists that would still be empty.
    bool runUntil(const std::function<bool()>& done, int ms = 15'000) { return runtime.turnUntil(done, ms); }
    // Counts completions and failures alike, so a wrong outcome ends the wait at once and shows up
    // in the comparison of `story`. Entries left from an earlier request count too, which is why
    // loops clear `story` before each round.
    bool runUntilStories(size_t n) {
        return runUntil([&] { return story.size() >= n; });
    }

    // The form fields the server saw, from an echo reply.
    static std::map<std::string, std::string> fields(const Value& reply) {
        // A reply without a `fields` object gives an empty map, so later comparisons fail plainly
        // instead of crashing. Values are compared as text: a number 1 and a string "1" look the
        // same here.
        std::map<std::string, std::string> out;
        auto f = reply.get("fields");
        if (f.isObject())
            for (auto& [name, value] : f.asObject()->members())
                out[name] = value.toString();
        return out;
    }
    // Comparing whole sets of names catches an extra field as well as a missing one.
    static std::set<std::string> names(const std::map<std::string, std::string>& m) {
        std::set<std::string> out;
        for (auto& [name, value] : m)
            out.insert(name);
        return out;
    }
    // Joins what was traced with what callers were told. Replies are left out on purpose: the echo
    // server sends the password back in them.
    std::string everythingSaid() const {
        std::string all;
        for (auto& t : traces)
            all += t + "\n";
        for (auto& f : failures)
            all += f + "\n";
        return all;
    }

    // Declared first, so it is made before the server and the proxy and destroyed after both.
    test::ManualRuntime runtime;
    test::LoopbackServer server{"tests/model/proxy/account_server.py"};
    std::shared_ptr<URLRequestProxy> proxy;
    std::vector<Value> replies;
    std::vector<std::string> failures;
    // One list for both kinds of outcome, so the order between different requests can be checked.
    std::vector<std::string> story;
    std::vector<std::string> traces;
    std::vector<Value> notified;

  private:
    Settings mOldSettings;
    platform::TraceOutput mOldTrace;
};

// The names each account operation posts besides its own. getInfo, auth and sign post exactly
// these seven.
const std::set<std::string> kCommon{"url", "userid", "userkey", "time", "checkcode", "softid", "cat"};

// Adds to a copy, leaving kCommon untouched: with({"username"}) gives eight names.
std::set<std::string> with(std::initializer_list<const char*> own) {
    std::set<std::string> out = kCommon;
    out.insert(own.begin(), own.end());
    return out;
}

} // namespace

TEST_F(AccountClientTest, ASignedOutLoginCarriesExactlyItsFieldsSignedAtTheClock) {
    auto credentials = Object::make({{"username", Value("ann")}, {"password", Value("secret-password")}});
    proxy->login(Value(credentials), complete("login"), failed("login"));
    EXPECT_TRUE(story.empty()) << "nothing arrives from inside the call";
    ASSERT_TRUE(runUntilStories(1));
    // A fatal check, because a failed login would leave `replies` empty and the lines below read
    // its first element.
    ASSERT_THAT(story, testing::ElementsAre("complete login"));

    auto f = fields(replies[0]);
    // Read the names before any f["..."]: the map's operator[] inserts a missing key, which would
    // then count as a field the server saw.
    EXPECT_EQ(names(f), with({"ajax", "username", "password", "type"}));
    EXPECT_EQ(replies[0].get("path").toString(), "/echo/userapp/userv1/login");
    EXPECT_EQ(f["url"], server.url("/echo/userapp/userv1/login")) << "one \"/\" between base and path";
    EXPECT_EQ(f["ajax"], "ajax");
    EXPECT_EQ(f["username"], "ann");
    EXPECT_EQ(f["password"], "secret-password");
    EXPECT_EQ(f["type"], "zh_CN");
    // With nobody signed in the id is posted as 0 and the absent key as the text "null". The same
    // two texts go into the hash below.
    EXPECT_EQ(f["userid"], "0");
    EXPECT_EQ(f["userkey"], "null");
    EXPECT_EQ(f["time"], "1700000000") << "999 ms past a second is still that second";
    // The hashed text is time, key and id joined without separators: "1700000000" + "null" + "0".
    EXPECT_EQ(f["checkcode"], util::crypto::MD5::hash("1700000000null0"));
    EXPECT_EQ(f["softid"], "12");
    EXPECT_EQ(f["cat"], "12");

    // The reply comes with the request's copy and the caller's (absent) context.
    auto obj = replies[0].get("obj");
    // `obj` carries the request's values in their own types, so `time` is a number here although
    // the form posted it as text. `oriData` is null because login was given no context.
    ASSERT_TRUE(obj.isObject());
    EXPECT_TRUE(obj.get("oriData").isNull());
    EXPECT_EQ(obj.get("username").toString(), "ann");
    EXPECT_EQ(obj.get("time").toNumber(), 1700000000);
    EXPECT_EQ(replies[0].get("errcode").toNumber(), 0);
    // A completed request sends no notification; the header hears only of failures.
    EXPECT_TRUE(notified.empty());
    EXPECT_EQ(everythingSaid().find("secret-password"), std::string::npos);
}

TEST_F(AccountClientTest, EveryOperationPostsItsOwnFieldsToItsAddress) {
    // The signed-in record supplies id and key for every request below, so they need not be in the
    // caller's object.
    auto user = UserData::getInstance();
    user->setUserid(9);
    user->setUserkey("k9");
    // One object serves all operations. It holds more than any of them posts and lacks `zhiwei`,
    // so the exact name check shows that each operation picks its own fields.
    auto junk = Value(Object::make({{"username", Value("u")},
                                    {"nickname", Value("Nick")},
                                    {"gender", Value(1)},
                                    {"schoolname", Value("一中")},
                                    {"oldpassword", Value("o")},
                                    {"newpassword", Value("n")},
                                    {"email", Value("e@x")},
                                    {"password", Value("p")},
                                    {"extra", Value("never sent")}}));
    using Op = std::function<void()>;
    struct Case {
        const char* path;
        Op call;
        std::set<std::string> fieldNames;
    };
    // No failure function is passed, so a failed request leaves `story` empty and shows as a wait
    // that runs out. autoLogin and synchronousData differ by name only: same address, same fields.
    const Case cases[] = {
        {"/userapp/userv1/register", [&] { proxy->register_(junk, complete("register")); },
         with({"ajax", "email", "password"})},
        {"/userapp/userv1/autologin", [&] { proxy->autoLogin(junk, complete("autoLogin")); },
         with({"hasuserinfo"})},
        {"/userapp/userv1/autologin", [&] { proxy->synchronousData(junk, complete("synchronousData")); },
         with({"hasuserinfo"})},
        {"/userapp/userv1/getinfo", [&] { proxy->getInfo(junk, complete("getInfo")); }, kCommon},
        {"/userapp/userv1/auth", [&] { proxy->auth(junk, complete("auth")); }, kCommon},
        {"/userapp/userv1/sign", [&] { proxy->sign(junk, complete("sign")); }, kCommon},
        {"/userapp/about/checkversion", [&] { proxy->checkVersion(junk, complete("checkVersion")); },
         with({"username"})},
        {"/userapp/userv1/changepwd", [&] { proxy->changePassword(junk, complete("changePassword")); },
         with({"oldpassword", "newpassword"})},
        {"/userapp/userv1/edituser", [&] { proxy->changeEdituser(junk, complete("changeEdituser")); },
         with({"nickname", "gender", "schoolname", "zhiwei"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Without clearing, the previous operation's entry would satisfy the wait below before
        // this one had answered.
        replies.clear();
        story.clear();
        c.call();
        ASSERT_TRUE(runUntilStories(1));
        ASSERT_EQ(replies.size(), 1u);
        auto f = fields(replies[0]);
        EXPECT_EQ(replies[0].get("path").toString(), std::string("/echo") + c.path);
        EXPECT_EQ(names(f), c.fieldNames);
        EXPECT_EQ(f["userid"], "9");
        EXPECT_EQ(f["userkey"], "k9");
        // Here the joined text is "1700000000" + "k9" + "9", which is why it ends in k99.
        EXPECT_EQ(f["checkcode"], util::crypto::MD5::hash("1700000000k99"));
        EXPECT_EQ(f["softid"], f["cat"]);
        // count() asks without inserting, unlike operator[]. The set comparison above has already
        // decided whether the field belongs here.
        if (f.count("hasuserinfo")) {
            EXPECT_EQ(f["hasuserinfo"], "0");
        }
        // A field the caller left out is posted as the text "undefined", unlike the unset user
        // key, which goes out as "null".
        if (f.count("zhiwei")) {
            EXPECT_EQ(f["zhiwei"], "undefined") << "a missing caller field";
        }
        if (f.count("gender")) {
            EXPECT_EQ(f["gender"], "1");
        }
    }
}

// The server keeps the first reply back until a later request frees it, so the replies cannot come
// in sending order. Each must still reach its own callback with its own context.
TEST_F(AccountClientTest, RepliesInReverseOrderReachTheirOwnCallers) {
    auto first = Object::make({{"url", Value(server.url("/hold/first"))}});
    auto second = Object::make({{"url", Value(server.url("/release/second"))}});
    proxy->getRequestData(first, complete("first"), failed("first"), Value("context one"));
    proxy->getRequestData(second, complete("second"), failed("second"), Value("context two"));
    ASSERT_TRUE(runUntilStories(1));
    EXPECT_THAT(story, testing::ElementsAre("complete second")) << "the first is still held";
    // The context handed to getRequestData comes back as `oriData` inside the reply's `obj`.
    EXPECT_EQ(replies[0].get("obj").get("oriData").toString(), "context two");
    EXPECT_EQ(replies[0].get("path").toString(), "/release/second");
    EXPECT_EQ(fields(replies[0]).count("oriData"), 0u) << "the context is never posted";

    // Only once the second has been heard is the first let go.
    auto unhold = Object::make({{"url", Value(server.url("/unhold/third"))}});
    proxy->getRequestData(unhold, complete("third"), failed("third"), Value("context three"));
    ASSERT_TRUE(runUntilStories(3));
    // Freeing the first request and answering the third happen close together, so their order is
    // not fixed; the loop below therefore finds each reply by its path.
    EXPECT_THAT(story, testing::UnorderedElementsAre("complete second", "complete first", "complete third"));
    for (const Value& reply : replies) {
        const std::string path = reply.get("path").toString();
        const std::string context = reply.get("obj").get("oriData").toString();
        if (path == "/hold/first") {
            EXPECT_EQ(context, "context one");
        }
        if (path == "/unhold/third") {
            EXPECT_EQ(context, "context three");
        }
    }
}

TEST_F(AccountClientTest, EveryFailureTellsTheCallerTheHeaderAndNobodyElseTheSecrets) {
    struct Case {
        const char* mode;
        const char* cause;
    };
    // The mode is the first part of the path and selects the server's misbehaviour; the cause is a
    // fragment the caller's failure text must contain.
    const Case cases[] = {{"notjson", "no JSON"},
                          {"number", "JSON but no object"},
                          {"status500", "500"},
                          {"silent", "timed out"}};
    // The silent case has to run into its own timeout, so this is kept far below the 15'000
    // runUntil allows.
    useServer(server.url("/echo/"), 1'000);
    const std::string netError = shell::Locale::getInstance().getProperty("net_error");
    // An empty text would let the comparison of `msg` below pass without proving anything.
    ASSERT_FALSE(netError.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        story.clear();
        failures.clear();
        notified.clear();
        auto request = Object::make({{"url", Value(server.url(std::string("/") + c.mode + "/x"))},
                                     {"password", Value("secret-password")}});
        proxy->getRequestData(request, complete(c.mode), failed(c.mode));
        ASSERT_TRUE(runUntilStories(1));
        EXPECT_THAT(story, testing::ElementsAre(std::string("failed ") + c.mode));
        EXPECT_THAT(failures[0], HasSubstr(c.cause));
        ASSERT_EQ(notified.size(), 1u);
        // Pointer equality: the header receives the caller's own object, and the failure path
        // writes `msg` into that object. A caller that reuses a request after a failure finds the
        // text still in it.
        EXPECT_EQ(notified[0].asObject(), request) << "the header gets the request";
        EXPECT_EQ(request->get("msg").toString(), netError);
    }
    // A reply with odd fields is the callers' to judge.
    story.clear();
    // The reply is a JSON object whose errcode is the text "x". Any object counts as completed,
    // and judging its fields is left to the callback; only replies that are no object fail.
    proxy->getRequestData(Object::make({{"url", Value(server.url("/odd/x"))}}), complete("odd"),
                          failed("odd"));
    ASSERT_TRUE(runUntilStories(1));
    EXPECT_THAT(story, testing::ElementsAre("complete odd"));
    EXPECT_EQ(replies.back().get("errcode").toString(), "x");
    EXPECT_TRUE(replies.back().get("obj").isObject());

    // The loop runs on: the next request goes through.
    story.clear();
    proxy->login(Value(Object::make({{"username", Value("ann")}})), complete("after"), failed("after"));
    ASSERT_TRUE(runUntilStories(1));
    EXPECT_THAT(story, testing::ElementsAre("complete after"));

    // The loop above never clears `traces`, so this covers every line traced during the test.
    std::string said = everythingSaid();
    EXPECT_EQ(said.find("secret-password"), std::string::npos) << said;
    EXPECT_EQ(said.find("secret-reply-text"), std::string::npos) << said;
}

TEST_F(AccountClientTest, WithoutAFailureFunctionTheHeaderStillHearsAndWithoutACompletionTheReplyIsDropped) {
    auto request = Object::make({{"url", Value(server.url("/status500/x"))}});
    proxy->getRequestData(request, complete("x"));
    // Waits on `notified`, because without a failure function this request can never add to
    // `story`.
    ASSERT_TRUE(runUntil([&] { return !notified.empty(); }));
    EXPECT_TRUE(request->has("msg"));
    EXPECT_TRUE(story.empty());

    notified.clear();
    // A reply that would normally count as a failure goes unreported when there is no completion:
    // neither the failure function nor the header hears of it.
    proxy->getRequestData(Object::make({{"url", Value(server.url("/notjson/x"))}}), nullptr,
                          failed("dropped"));
    // Sent second, so its completion shows that the loop has been running while the first request
    // was under way.
    proxy->getRequestData(Object::make({{"url", Value(server.url("/echo/x"))}}), complete("marker"));
    ASSERT_TRUE(runUntilStories(1));
    // Give the unanswered one the same chance to (wrongly) report.
    for (int i = 0; i < 20; ++i) {
        runtime.runOnce();
        platform::net::TransferQueue::of(runtime)->wait(5);
    }
    EXPECT_THAT(story, testing::ElementsAre("complete marker"));
    EXPECT_TRUE(notified.empty());
}

// refusal gives a reason, or nothing when the address may be used. It is checked first on its own,
// then through a login.
TEST_F(AccountClientTest, CredentialsGoOnlyOverHttpsOrToThisMachine) {
    struct Case {
        const char* url;
        bool refused;
    };
    for (const Case& c :
         {Case{"", true}, Case{"/userapp/userv1/login", true},
          Case{"http://example.invalid/userapp/userv1/login", true},
          Case{"http://127.0.0.1.example.invalid/x", true}, Case{"ftp://127.0.0.1/x", true},
          Case{"http://user@example.invalid:80/x", true}, Case{"https://accounts.test/x", false},
          Case{"HTTPS://accounts.test/x", false}, Case{"http://127.0.0.1:8080/x", false},
          Case{"http://localhost/x", false}, Case{"http://[::1]:9/x", false}}) {
        auto reason = URLRequestProxy::refusal(c.url);
        EXPECT_EQ(reason.has_value(), c.refused) << c.url;
        if (reason) {
            EXPECT_THAT(*reason, HasSubstr("setting server")) << c.url;
        }
    }

    // A plain-http remote base fails the request on the next turn, before connecting.
    useServer("http://example.invalid/");
    proxy->login(Value(Object::make({{"password", Value("secret-password")}})), complete("login"),
                 failed("login"));
    EXPECT_TRUE(story.empty());
    // One turn is enough, as no connection is attempted. The story is empty before it and complete
    // after it.
    runtime.advanceTime(1);
    ASSERT_THAT(story, testing::ElementsAre("failed login"));
    EXPECT_THAT(failures[0], HasSubstr("https"));
    EXPECT_THAT(failures[0], HasSubstr("setting server"));
    ASSERT_EQ(notified.size(), 1u);
    // The base ends in "/" and the path begins with one, yet the address holds a single slash
    // between them.
    EXPECT_EQ(notified[0].get("url").toString(), "http://example.invalid/userapp/userv1/login");
}

TEST_F(AccountClientTest, ARedirectIsNeverFollowedAndEndsInTheFailurePath) {
    // The second listener never answers: a followed redirect would show as a
    // connection waiting in its backlog.
    test::SilentServer second;
    ASSERT_GT(second.port(), 0);
    const std::string port = std::to_string(second.port());
    struct Case {
        int code;
        std::string target;
    };
    // Targets the address rule refuses stand beside targets it permits. The permitted ones show
    // that the redirect itself ends the request, whatever its target and whichever of the five
    // codes announced it.
    const Case cases[] = {
        {307, "http://2130706433:" + port + "/x"}, // loopback written so the address rule refuses it
        {302, "http://example.invalid:" + port + "/x"}, {303, "ftp://127.0.0.1:" + port + "/x"},
        {308, "http://127.0.0.1:" + port + "/x"}, // a loopback address the rule permits
        {301, "http://localhost:" + port + "/x"},
    };
    // A followed redirect would hang on the silent listener; with the default timeout it would
    // outlast the wait in runUntil.
    useServer(server.url("/echo/"), 2'000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        story.clear();
        failures.clear();
        notified.clear();
        // Code and target travel in the request address, as in /redirect/307/x?to=..., so one
        // server path serves all cases.
        auto request = Object::make(
            {{"url", Value(server.url("/redirect/" + std::to_string(c.code) + "/x?to=" + c.target))},
             {"password", Value("secret-password")}});
        proxy->getRequestData(request, complete("redirect"), failed("redirect"));
        ASSERT_TRUE(runUntilStories(1));
        EXPECT_THAT(story, testing::ElementsAre("failed redirect"));
        EXPECT_THAT(failures[0], HasSubstr("redirect"));
        EXPECT_EQ(notified.size(), 1u) << "the header takes the waiting prompt down";
        EXPECT_FALSE(second.contacted());
    }
    EXPECT_EQ(everythingSaid().find("secret-password"), std::string::npos);
}

TEST_F(AccountClientTest, NoServerSetFailsEveryRequestNamingTheSettingOnceOnStandardError) {
    useServer("");
    // The student sees only the failure prompt: the reason and the way to set
    // the address go to standard error, once, not on every request.
    testing::internal::CaptureStderr();
    proxy->getInfo(Value(), complete("getInfo"), failed("getInfo"));
    proxy->login(Value(), complete("login"), failed("login"));
    runtime.advanceTime(1);
    // Taken before the first fatal check, so that a failing assertion cannot return with standard
    // error still captured.
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_THAT(story, testing::ElementsAre("failed getInfo", "failed login"));
    EXPECT_THAT(failures[0], HasSubstr("no account server is set"));
    // Comparing the whole output proves the "once": two requests failed, and a second copy of the
    // line would break the equality.
    EXPECT_EQ(said, "physicslab: " + *URLRequestProxy::refusal("") + "\n");
    for (const char* way : {"--server", "PHYSICSLAB_SERVER", "server = URL"})
        EXPECT_THAT(said, HasSubstr(way));
}

/*
 * Checks how long a loader keeps the context stored in its obj field. Handlers for complete and
 * ioError read it through the event's target, and once the load has ended the loader must let go
 * of it, unless a handler has stored a new one for another load. The loads use file URLs in a
 * temporary folder, and runUntil waits for a local variable that the handler sets. Reference
 * counts then show whether something still holds the context.
 */
#include "util/comp/TURLLoader.h"

#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/net/NetFixture.h"
#include "platform/net/URLRequest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using platform::lang::Object;
using platform::lang::Value;
using platform::net::URLRequest;
using util::comp::TURLLoader;

namespace {

// GoogleTest builds a new fixture object for each test, so each one gets its own folder member.
class TURLLoaderTest : public test::NetFixture {
  protected:
    test::TempFolder dir;
};

} // namespace

TEST_F(TURLLoaderTest, WithoutARequestNothingStartsAndObjIsUndefined) {
    TURLLoader loader;
    EXPECT_FALSE(loader.loading());
    EXPECT_TRUE(loader.obj.isUndefined());
    // The same field, read by name through a Value, is undefined too.
    EXPECT_TRUE(Value(TURLLoader::make()).get("obj").isUndefined());
}

TEST_F(TURLLoaderTest, TheHandlerReadsTheContextWhichIsThenReleased) {
    test::TempFolder::write(dir / "reply.txt", "{\"ok\":1}");
    // The first file exists and ends in complete; the second does not and ends in ioError. Both
    // endings must release the context.
    for (const char* file : {"reply.txt", "missing.txt"}) {
        auto loader = TURLLoader::make();
        auto context = Object::make({{"password", "secret"}});
        loader->obj = Value(context);
        Value seen;
        std::string ended;
        // The handler copies type, because that loop variable is gone by the time the load ends;
        // the other locals are captured by reference and outlive the wait.
        for (const char* type : {"complete", "ioError"})
            loader->addEventListener(type, platform::lang::Function::fromLambda([&, type](Value event) {
                                         seen = event.get("target").get("obj");
                                         ended = type;
                                     }));
        loader->load(URLRequest::make("file://" + (dir / file)));
        ASSERT_TRUE(runUntil([&] { return !ended.empty(); })) << file;
        // Compares pointers: the handler saw the very object that was stored, not a copy.
        EXPECT_EQ(seen.asObject(), context) << file;
        EXPECT_TRUE(loader->obj.isUndefined()) << file;
        // The test's own extra reference has to go first, or the count below would be 2.
        seen = Value();
        EXPECT_EQ(context.use_count(), 1) << file; // nothing else holds the password
    }
}

TEST_F(TURLLoaderTest, AContextSetForTheNextLoadIsKept) {
    test::TempFolder::write(dir / "a.txt", "a");
    auto loader = TURLLoader::make();
    loader->obj = Value("first");
    int completions = 0;
    loader->addEventListener("complete", platform::lang::Function::fromLambda([&] {
                                 // Only the first completion starts another load, from inside the
                                 // handler; without the count the loads would go on forever.
                                 if (++completions == 1) {
                                     loader->obj = Value("second");
                                     loader->load(URLRequest::make("file://" + (dir / "a.txt")));
                                 }
                             }));
    loader->load(URLRequest::make("file://" + (dir / "a.txt")));
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    // The first load has ended and the second is still to finish, so the clean-up after the first
    // must not have wiped the new context.
    EXPECT_EQ(loader->obj.toString(), "second");
    ASSERT_TRUE(runUntil([&] { return completions == 2; }));
    EXPECT_TRUE(loader->obj.isUndefined());
}

TEST_F(TURLLoaderTest, TheContextIsReleasedEvenWhenAHandlerThrows) {
    test::TempFolder::write(dir / "a.txt", "a");
    auto loader = TURLLoader::make();
    auto context = Object::make({{"password", "secret"}});
    loader->obj = Value(context);
    bool ran = false;
    loader->addEventListener("complete", platform::lang::Function::fromLambda([&] {
                                 // Set before the throw, since the wait below would otherwise
                                 // never see that the handler ran.
                                 ran = true;
                                 throw platform::lang::Error("the handler failed");
                             }));
    loader->load(URLRequest::make("file://" + (dir / "a.txt")));
    ASSERT_TRUE(runUntil([&] { return ran; }));
    EXPECT_TRUE(loader->obj.isUndefined());
    EXPECT_EQ(context.use_count(), 1);
}

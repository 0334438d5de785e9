#include "NetFixture.h"

#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FilePrefetch.h"
#include "platform/lang/Error.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "platform/net/URLRequest.h"
#include "platform/utils/ByteArray.h"
#include "support/BoundedChild.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::events::HTTPStatusEvent;
using platform::events::ProgressEvent;
using platform::net::URLLoader;
using platform::net::URLLoaderDataFormat;
using platform::net::URLRequest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class URLLoaderFileTest : public test::NetFixture {
  protected:
    fs::path root = fs::temp_directory_path() / ("net-test-" + std::to_string(::getpid()));
    fs::path bundle = root / "bundle";

    void SetUp() override {
        fs::create_directories(bundle / "assets");
        fs::create_directories(root / "outside");
        write(bundle / "hello.txt", "\xEF\xBB\xBFhello");
        write(bundle / "assets" / "pic.png", std::string("\x89PNG\r\n\x1A\n", 8) + "rest");
        write(root / "outside" / "data.bin", std::string("\0\1\2", 3));
        platform::filesystem::File::setApplicationDirectory(bundle.string());
    }
    void TearDown() override { fs::remove_all(root); }

    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::shared_ptr<URLLoader> start(const std::string& url, const char* format = URLLoaderDataFormat::TEXT) {
        auto loader = URLLoader::make();
        loader->setDataFormat(format);
        watch(loader);
        loader->load(URLRequest::make(url));
        return loader;
    }
};

} // namespace

TEST_F(URLLoaderFileTest, BundleRelativeAndFileAddressesLoadOnTheNextTurn) {
    struct Case {
        std::string url;
        const char* format;
        std::string data;
        std::string type;
    } cases[] = {
        {"app:///hello.txt?v=2", URLLoaderDataFormat::TEXT, "hello", "application/octet-stream"},
        {"assets/pic.png", URLLoaderDataFormat::BINARY, std::string("\x89PNG\r\n\x1A\nrest", 12),
         "image/png"},
        {"file://" + (root / "outside" / "data.bin").string(), URLLoaderDataFormat::BINARY,
         std::string("\0\1\2", 3), "application/octet-stream"},
    };
    for (auto& c : cases) {
        spy.clear();
        auto loader = start(c.url, c.format);
        EXPECT_TRUE(spy.calls().empty()) << c.url << ": nothing is delivered from inside load()";
        runtime.runOnce();
        EXPECT_THAT(spy.tags(), ElementsAre("httpResponseStatus", "progress", "complete")) << c.url;
        auto status = lastEvent<HTTPStatusEvent>("httpResponseStatus");
        ASSERT_TRUE(status);
        EXPECT_EQ(status->status(), 200);
        EXPECT_THAT(status->responseHeaders(),
                    testing::Contains(std::pair<std::string, std::string>("Content-Type", c.type)))
            << c.url;
        std::string got = loader->data().isByteArray()
                              ? std::string(loader->data().asByteArray()->data().begin(),
                                            loader->data().asByteArray()->data().end())
                              : loader->data().toString();
        EXPECT_EQ(got, c.data) << c.url;
    }
}

TEST_F(URLLoaderFileTest, MissingFilesFoldersAndForbiddenAddressesEndInErrors) {
    struct Case {
        std::string url;
        const char* event;
        std::string text;
    } cases[] = {
        {"app:///missing.png", "ioError", "missing.png"},
        {"assets/", "ioError", "folder"},
        {"file:///nonexistent-folder/x", "ioError", "nonexistent-folder"},
        // ".." never climbs out of the bundle.
        {"app:///../outside/data.bin", "ioError", "bundle/outside"},
        {"ftp://127.0.0.1/x", "securityError", "ftp://127.0.0.1/x"},
        {"javascript:alert(1)", "securityError", "javascript"},
        {"file://elsewhere/etc/hostname", "securityError", "elsewhere"},
    };
    for (auto& c : cases) {
        spy.clear();
        auto loader = start(c.url);
        EXPECT_TRUE(spy.calls().empty()) << c.url;
        runtime.runOnce();
        EXPECT_THAT(spy.tags(), ElementsAre(c.event)) << c.url;
        EXPECT_THAT(errorText(c.event), HasSubstr(c.text)) << c.url;
        EXPECT_TRUE(loader->data().isUndefined() || loader->data().isNull()) << c.url;
    }
}

TEST_F(URLLoaderFileTest, AnEntryThatIsNoRegularFileEndsInAnErrorWithoutWaiting) {
    for (const char* kind : {"fifo", "socket", "device"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(test::makeOddEntry((bundle / kind).string(), kind));
        int status = test::BoundedChild::run([&] {
            spy.clear();
            auto loader = start(std::string("app:///") + kind);
            runtime.runOnce();
            return spy.tags() == std::vector<std::string>{"ioError"} &&
                           errorText("ioError").find("not a regular file") != std::string::npos
                       ? 0
                       : 1;
        });
        EXPECT_EQ(status, 0) << "-1: hung";
    }
}

TEST_F(URLLoaderFileTest, ALoadStartedByAListenerIsDeliveredOnALaterTurn) {
    auto loader = URLLoader::make();
    bool again = true;
    loader->addEventListener("complete", spy.listener("complete", 1, [&](auto) {
        if (std::exchange(again, false)) loader->load(URLRequest::make("app:///hello.txt"));
    }));
    loader->load(URLRequest::make("app:///hello.txt"));
    runtime.runOnce();
    EXPECT_EQ(spy.count("complete"), 1u);
    EXPECT_TRUE(loader->loading());
    runtime.runOnce();
    EXPECT_EQ(spy.count("complete"), 2u);
}

TEST_F(URLLoaderFileTest, ALargeFileArrivesInPiecesWithProgress) {
    write(bundle / "large.bin", std::string((5u << 20) / 2, 'x'));
    auto loader = start("large.bin", URLLoaderDataFormat::BINARY);
    std::vector<double> loaded;
    loader->addEventListener("progress", platform::lang::Function::fromLambda([&](platform::lang::Value e) {
                                 loaded.push_back(e.asNative<ProgressEvent>()->bytesLoaded());
                                 EXPECT_EQ(e.asNative<ProgressEvent>()->bytesTotal(), 5u << 19);
                             }));
    runtime.runOnce();
    runtime.runOnce();
    EXPECT_EQ(spy.count("complete"), 0u);
    runtime.runOnce();
    EXPECT_EQ(spy.count("complete"), 1u);
    EXPECT_THAT(loaded, ElementsAre(1u << 20, 2u << 20, 5u << 19));
    EXPECT_EQ(loader->bytesLoaded(), 5u << 19);
}

// The start-up atlases are read ahead while the window is made.
TEST_F(URLLoaderFileTest, ALargeFileReadAheadArrivesWholeInTheFirstTurn) {
    write(bundle / "large.bin", std::string((5u << 20) / 2, 'x'));
    platform::filesystem::FilePrefetch::start({(bundle / "large.bin").string()});
    auto loader = start("large.bin", URLLoaderDataFormat::BINARY);
    runtime.runOnce();
    platform::filesystem::FilePrefetch::clear();
    EXPECT_THAT(spy.tags(), ElementsAre("httpResponseStatus", "progress", "complete"));
    EXPECT_EQ(loader->bytesLoaded(), 5u << 19);
    ASSERT_TRUE(loader->data().isByteArray());
    EXPECT_EQ(loader->data().asByteArray()->length(), 5u << 19);
}

TEST_F(URLLoaderFileTest, CloseAndDestructionStopEveryEvent) {
    auto closed = start("app:///hello.txt");
    closed->close();
    {
        URLLoader onStack;
        onStack.addEventListener("complete", spy.listener("stack"));
        onStack.load(URLRequest::make("app:///hello.txt"));
    }
    runtime.runOnce();
    EXPECT_TRUE(spy.calls().empty());
    EXPECT_TRUE(closed->data().isUndefined() || closed->data().isNull());
}

TEST_F(URLLoaderFileTest, BadArgumentsAreRefusedAtOnce) {
    auto loader = URLLoader::make();
    EXPECT_THROW(loader->load(nullptr), platform::lang::TypeError);
    EXPECT_THROW(loader->setDataFormat("json"), platform::lang::ArgumentError);
    EXPECT_THROW(URLRequest::make("x")->setMethod("DELETE"), platform::lang::ArgumentError);
    auto request = URLRequest::make("x");
    request->setTimeout(0);
    EXPECT_EQ(request->timeout(), URLRequest::defaultTimeout());
    EXPECT_GT(URLRequest::defaultConnectTimeout(), 0);
}

TEST_F(URLLoaderFileTest, AThrowingListenerGoesToTheUncaughtPathAndOthersStillHear) {
    runtime.uncaughtErrorEvents()->addEventListener(platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                    spy.listener("uncaught"));
    auto throwing = URLLoader::make(URLRequest::make("app:///hello.txt"));
    throwing->addEventListener("complete", platform::lang::Function::fromLambda(
                                               [] { throw platform::lang::Error("reply handler failed"); }));
    auto other = start("assets/pic.png");
    testing::internal::CaptureStderr();
    runtime.runOnce();
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("reply handler failed"));
    EXPECT_EQ(spy.count("uncaught"), 1u);
    EXPECT_EQ(spy.count("complete"), 1u);
    EXPECT_FALSE(throwing->loading());
}

#include "platform/net/navigateToURL.h"
#include "platform/lang/Error.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLRequestMethod.h"
#include "platform/net/URLVariables.h"
#include "platform/system/ProcessLauncher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::lang::Value;
using platform::net::navigateToURL;
using platform::net::URLRequest;
using testing::ElementsAre;

namespace {

class NavigateToURLTest : public testing::Test {
  protected:
    std::vector<std::vector<std::string>> launches;

    void SetUp() override {
        platform::net::setBrowserLauncher([this](const std::vector<std::string>& argv) {
            launches.push_back(argv);
            return true;
        });
    }
    void TearDown() override { platform::net::setBrowserLauncher(nullptr); }
};

} // namespace

TEST_F(NavigateToURLTest, OpensWebAddressesThroughXdgOpen) {
    navigateToURL(URLRequest::make("https://example.org/forgot?a=1"));
    auto request = URLRequest::make("HTTP://example.org/p#top");
    request->setData(Value(platform::net::URLVariables::make("lang=zh_CN")));
    navigateToURL(request, "_blank");
    EXPECT_THAT(launches, ElementsAre(ElementsAre("xdg-open", "https://example.org/forgot?a=1"),
                                      ElementsAre("xdg-open", "HTTP://example.org/p?lang=zh_CN#top")));
}

TEST_F(NavigateToURLTest, RefusesEverythingElse) {
    for (const char* url :
         {"", "file:///etc/passwd", "app:///index.html", "javascript:alert(1)", "ftp://example.org/",
          "assets/a.png", "--help", "http://", "https:///path", "http://a b", "http://a\n-b",
          "mailto:someone@example.org", " http://example.org"})
        EXPECT_THROW(navigateToURL(URLRequest::make(url)), platform::lang::SecurityError) << url;
    auto post = URLRequest::make("https://example.org/");
    post->setMethod(platform::net::URLRequestMethod::POST);
    post->setData(Value("secret=1"));
    EXPECT_THROW(navigateToURL(post), platform::lang::IllegalOperationError);
    EXPECT_TRUE(launches.empty());
}

TEST(ProcessLauncher, HandsEachArgumentOverAsItIsWithoutAShell) {
    fs::path dir = fs::temp_directory_path() / ("launch-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path script = dir / "show-args";
    fs::path out = dir / "args.txt";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \""
                          << out.string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);

    pid_t pid = platform::system::ProcessLauncher::spawn(
        {script.string(), "http://x/?a=1&b=$(touch pwned);echo", "two words", "'quoted'"});
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    EXPECT_EQ(text.str(), "[http://x/?a=1&b=$(touch pwned);echo]\n[two words]\n['quoted']\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_EQ(platform::system::ProcessLauncher::spawn({"no-such-program-here"}), -1);
    fs::remove_all(dir);
}

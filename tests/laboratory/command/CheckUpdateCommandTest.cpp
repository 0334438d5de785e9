/*
 * Feeds pairs of version texts to the comparison, then hands finished server replies straight to a
 * command, so no request goes out. Traces and the alert view are global state: the fixture catches
 * trace lines in a vector and puts both back afterwards. The platform is also switched by hand,
 * because the same reply has to end differently on Android and iOS.
 */
#include "laboratory/command/CheckUpdateCommand.h"

#include "platform/Trace.h"
#include "popups/PopupsTestKit.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/view/alert/AlertViewAbstract.h"
#include "shell/OS.h"

#include <gtest/gtest.h>

using laboratory::command::CheckUpdateCommand;

TEST(CheckUpdateCommand, VersionsCompareByTheirNumbers) {
    struct Case {
        const char* current;
        const char* newest;
        bool older;
    };
    // Parts compare as numbers: as text "1.9.0" would come after "1.10.0", but 9 is less than 10.
    // A version that runs out of parts first is the older one, as 1.0 is before 1.0.1. A text with
    // an empty, signed or lettered part on either side gives false.
    const Case cases[] = {
        {"1.9.0", "1.10.0", true},  {"1.10.0", "2.0.0", true},   {"1.9.0", "2.0.0", true},
        {"1.10.0", "1.9.0", false}, {"2.0.0", "1.10.0", false},  {"1.10.0", "1.10.0", false},
        {"1.0", "1.0.1", true},     {"1.2.3.9", "1.2.3", false}, {"1.0.0", "1.0.x", false},
        {"", "1.0.0", false},       {"1..0", "2.0.0", false},    {"-1.0.0", "1.0.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckUpdateCommand::isOlder(c.current, c.newest), c.older)
            << c.current << " < " << c.newest;
}

namespace {

class UpdateReplyTest : public popupstest::PopupsFixture {
  protected:
    UpdateReplyTest() {
        // The callback holds `this`, so the destructor has to put the old output back before
        // `traces` goes away.
        mOldTrace = platform::setTraceOutput([this](std::string_view line) { traces.emplace_back(line); });
    }
    ~UpdateReplyTest() override {
        platform::setTraceOutput(mOldTrace);
        shell::OS::setOsTypeForTests(shell::OS::LINUX);
        popups::command::AlertViewCommand::reset();
    }
    std::vector<std::string> traces;

  private:
    platform::TraceOutput mOldTrace;
};

} // namespace

TEST_F(UpdateReplyTest, OnlyIOSOffersANewerVersion) {
    // The bundle's descriptor carries the version data's version.
    const std::string running = CheckUpdateCommand::descriptorVersion();
    // Raising the second number by 10 and ending in 0 gives a newer version whatever the third
    // number is: 1.9.3 would become 1.19.0.
    auto v = *CheckUpdateCommand::parseVersion(running);
    const std::string newer = std::to_string(v[0]) + "." + std::to_string(v[1] + 10) + ".0";

    auto command = std::make_shared<CheckUpdateCommand>();
    shell::OS::setOsTypeForTests(shell::OS::ANDROID);
    command->handleReply(R"({"apkversion":")" + newer + R"(","apkpath":"x"})");
    EXPECT_EQ(popups::command::AlertViewCommand::alertViewAbstract(), nullptr);
    EXPECT_TRUE(traces.empty());

    shell::OS::setOsTypeForTests(shell::OS::IOS);
    // No version member, no JSON, no text at all, and an array in place of an object.
    for (const char* nothing : {R"({"apkpath":"x"})", "<html>", "", "[1]"})
        command->handleReply(nothing);
    EXPECT_EQ(popups::command::AlertViewCommand::alertViewAbstract(), nullptr);

    command->handleReply(R"({"apkversion":")" + running + R"("})");
    EXPECT_EQ(popups::command::AlertViewCommand::alertViewAbstract(), nullptr);
    EXPECT_EQ(traces.back(), "已经是最新版本，不需要更新");

    // Comes last because the alert it makes would spoil the null checks above.
    command->handleReply(R"({"apkversion":")" + newer + R"("})");
    EXPECT_NE(popups::command::AlertViewCommand::alertViewAbstract(), nullptr);
}

/*
 * Checks that one print call reaches both the trace, its values joined by commas, and the logger
 * if one is set, its values joined by " - ". The fixture collects the trace lines.
 */
#include "shell/logging/Printer.h"
#include "platform/Trace.h"
#include "shell/logging/StringWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using shell::logging::Printer;
using shell::logging::StringWriter;

namespace {
class PrinterTest : public testing::Test {
  protected:
    void SetUp() override {
        mOld = platform::setTraceOutput([this](std::string_view line) { traced.emplace_back(line); });
    }
    void TearDown() override {
        // The lambda holds `this`, so the old output must be back before the fixture is destroyed.
        platform::setTraceOutput(mOld);
        Printer::setLogger(nullptr);
    }
    std::vector<std::string> traced;

  private:
    platform::TraceOutput mOld;
};
} // namespace

TEST_F(PrinterTest, LoggerGetsOneJoinedTextAndTheTraceTheList) {
    Printer::print("a", 1, true);
    EXPECT_EQ(traced, (std::vector<std::string>{"a,1,true"})) << "without a logger only the trace";

    auto writer = std::make_shared<StringWriter>();
    Printer::setLogger(writer);
    Printer::print("a", 1, true);
    Printer::print("b");
    // The writer puts nothing between entries: "a - 1 - true" and "b" become "a - 1 - trueb".
    EXPECT_EQ(writer->output, "a - 1 - trueb");
    EXPECT_EQ(traced.back(), "b");
}

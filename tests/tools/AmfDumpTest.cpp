/*
 * Writes values as AMF into a scratch folder, runs the amf-dump tool on them and compares its JSON
 * and exit code with what is expected. The tests cover how shared objects are printed and how
 * unreadable input is reported.
 */
#include "ToolRunning.h"

#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "platform/utils/ByteArray.h"
#include "tools/support/FileBytes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using platform::lang::Array;
using platform::lang::Object;
using platform::lang::Value;
using platform::utils::ByteArray;
using tools::support::FileBytes;

namespace {

// Serializes one value into value.amf in the given folder and returns the path. A second call on
// the same folder names the same file.
std::string writeAmf(const tooltest::ScratchFolder& dir, const Value& value) {
    ByteArray bytes;
    bytes.writeObject(value);
    const std::string path = dir / "value.amf";
    EXPECT_TRUE(FileBytes::write(path, bytes.data()));
    return path;
}

} // namespace

// Only the object met twice gets an id; the outer array and the empty object are used once and
// print without one.
TEST(AmfDump, ASharedObjectPrintsOnceAndLaterUsesAsReferences) {
    tooltest::ScratchFolder dir;
    auto lamp = Object::make({{"name", "lamp"}});
    const auto result = tooltest::runToolCapturing(
        "amf-dump", {writeAmf(dir, Value(Array::make({Value(lamp), Value(lamp), Value(Object::make())})))});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(tooltest::text(result.output)),
              nlohmann::json::parse(R"([{"$id": 0, "name": "lamp"}, {"$ref": 0}, {}])"));
}

TEST(AmfDump, SharingThatDoublesAtEveryLevelPrintsInLinearSize) {
    // 40 levels, each an array holding the level below twice: a few hundred bytes
    // of AMF that, expanded, would print 2^40 leaves.
    Value level = Value("leaf");
    // Both slots hold the same array, so each round adds one array and not a copy of the level
    // below.
    for (int i = 0; i < 40; ++i)
        level = Value(Array::make({level, level}));
    tooltest::ScratchFolder dir;
    const auto result = tooltest::runToolCapturing("amf-dump", {writeAmf(dir, level)});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_LT(result.output.size(), 40u * 1000); // indented 40 deep, but no leaf repeated
    const auto json = nlohmann::json::parse(tooltest::text(result.output));
    // The outermost array is used once and takes no id, so number 0 goes to the array in its first
    // slot and the second slot refers back to it.
    EXPECT_EQ(json[1], nlohmann::json::parse(R"({"$ref": 0})"));
}

TEST(AmfDump, APathThatCannotBeReadIsAOneLineErrorWithExitTwo) {
    tooltest::ScratchFolder dir;
    EXPECT_EQ(tooltest::runTool("amf-dump", {dir.path().string()}), 2);
    EXPECT_EQ(tooltest::runTool("amf-dump", {dir / "missing.amf"}), 2);
    ASSERT_TRUE(FileBytes::write(dir / "empty.amf", {}));
    const auto empty = tooltest::runToolCapturing("amf-dump", {dir / "empty.amf"});
    EXPECT_EQ(empty.exitCode, 2) << "an empty file is no file of values";
    EXPECT_TRUE(empty.output.empty());
}

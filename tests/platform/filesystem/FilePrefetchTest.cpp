#include "platform/filesystem/FilePrefetch.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <string>

using platform::filesystem::FilePrefetch;

namespace {

std::string text(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

// take() waits for the reading thread: bounded, so a read that hangs fails the test.
std::optional<std::vector<uint8_t>> takeWithin(const std::string& path) {
    auto taking = std::async(std::launch::async, [path] { return FilePrefetch::take(path); });
    if (taking.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "take(" << path << ") hung";
        std::abort();
    }
    return taking.get();
}

class FilePrefetchTest : public ::testing::Test {
  protected:
    void TearDown() override { FilePrefetch::clear(); }
    test::TempFolder folder;
};

} // namespace

TEST_F(FilePrefetchTest, AFileReadAheadIsHandedOutOnceAndOnlyWhenAsked) {
    const std::string atlas = folder / "atlas.atf", other = folder / "other.atf";
    test::TempFolder::write(atlas, "ATF bytes");
    test::TempFolder::write(other, "other bytes");
    FilePrefetch::start({atlas});
    EXPECT_EQ(text(takeWithin(atlas)), "ATF bytes");
    // Once: a second loader of the file reads it itself.
    EXPECT_EQ(text(takeWithin(atlas)), "<none>");
    EXPECT_EQ(text(takeWithin(other)), "<none>");
}

// Whatever cannot be read ahead, or changed since, is left to the loader,
// which then reads (or fails on) the file as it is.
TEST_F(FilePrefetchTest, WhatIsMissingOddOrChangedSinceIsLeftToTheLoader) {
    const std::string missing = folder / "missing.atf", fifo = folder / "fifo.atf",
                      grown = folder / "grown.atf", touched = folder / "touched.atf",
                      empty = folder / "empty.atf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    test::TempFolder::write(grown, "short");
    test::TempFolder::write(touched, "same size");
    test::TempFolder::write(empty, "");
    FilePrefetch::start({missing, fifo, grown, touched, empty});
    // take() of the last file waits until all were read.
    EXPECT_EQ(text(takeWithin(empty)), "");
    test::TempFolder::write(grown, "longer than it was");
    struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, touched.c_str(), times, 0), 0);
    EXPECT_EQ(text(takeWithin(missing)), "<none>");
    EXPECT_EQ(text(takeWithin(fifo)), "<none>");
    EXPECT_EQ(text(takeWithin(grown)), "<none>");
    EXPECT_EQ(text(takeWithin(touched)), "<none>");
}

TEST_F(FilePrefetchTest, ANewStartDropsWhatNobodyTook) {
    const std::string first = folder / "first.atf", second = folder / "second.atf";
    test::TempFolder::write(first, "first");
    test::TempFolder::write(second, "second");
    FilePrefetch::start({first});
    FilePrefetch::start({second});
    EXPECT_EQ(text(takeWithin(first)), "<none>");
    EXPECT_EQ(text(takeWithin(second)), "second");
}

/*
 * Exercises FileUtil on real files: path texts, size formatting, creating, renaming, removing,
 * object and byte storage, character sets, and copying or moving whole trees. Tests that touch the
 * disk work in their own TempFolder, and the tree tests start from the three files that Tree
 * writes. The failure tests look at the disk as well as at the error, because a refused or broken
 * operation must leave source and destination as they were.
 */
#include "util/FileUtil.h"

#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/utils/ByteArray.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using platform::lang::Array;
using platform::lang::Object;
using platform::lang::Value;
using platform::utils::ByteArray;
using test::TempFolder;
using util::FileUtil;

namespace {
// Turns a thrown Error into its id so that tests can compare numbers. A result of 0 means nothing
// was thrown, so an operation that wrongly succeeds fails the comparison; exceptions of other
// types pass through.
int errorId(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::lang::Error& e) {
        return e.errorID();
    }
    return 0;
}

std::vector<std::string> fileItems(const platform::lang::ArrayPtr& a) {
    std::vector<std::string> out;
    for (auto& v : a->items())
        out.push_back(v.toString());
    return out;
}

// A folder "src" with a.txt, sub/b.txt and sub/deeper/c.txt.
struct Tree {
    // Must stay declared before src, whose initialiser uses it: members are initialised in order
    // of declaration.
    TempFolder dir;
    std::string src = dir / "src";
    Tree() {
        TempFolder::write(dir / "src/a.txt", "A");
        TempFolder::write(dir / "src/sub/b.txt", "B");
        TempFolder::write(dir / "src/sub/deeper/c.txt", "C");
    }
    // Joins the three files in a fixed order, so "ABC" proves in one comparison that the tree
    // under root has each file with its own content.
    std::string contents(const std::string& root) const {
        return TempFolder::read(root + "/a.txt") + TempFolder::read(root + "/sub/b.txt") +
               TempFolder::read(root + "/sub/deeper/c.txt");
    }
};
} // namespace

TEST(FileUtil, PathTexts) {
    // Both slash kinds count as separators and are kept as written. In the first case the last one
    // is the backslash, so the parts are "a/b\" and "c.txt", and the last two names are "b\c.txt".
    // A trailing slash leaves an empty file name, and a path without a slash has an empty folder
    // part.
    struct Case {
        const char* path;
        const char* lastXieGang;
        const char* lastFileName;
        const char* twoLast;
    } cases[] = {
        {"a/b\\c.txt", "a/b\\", "c.txt", "b\\c.txt"},
        {"name.txt", "", "name.txt", "name.txt"},
        {"dir/name", "dir/", "name", "dir/name"},
        {"/x/y/z", "/x/y/", "z", "y/z"},
        {"dir/", "dir/", "", "dir/"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtil::getLastXieGang(c.path), c.lastXieGang) << c.path;
        EXPECT_EQ(FileUtil::getLastFileName(c.path), c.lastFileName) << c.path;
        EXPECT_EQ(FileUtil::get2LastFileName(c.path), c.twoLast) << c.path;
    }
    // A slash is added only if the text does not already end in one of either kind, so the empty
    // text becomes "/".
    EXPECT_EQ(FileUtil::buLastXieGang("x"), "x/");
    EXPECT_EQ(FileUtil::buLastXieGang("x\\"), "x\\");
    EXPECT_EQ(FileUtil::buLastXieGang("x/"), "x/");
    EXPECT_EQ(FileUtil::buLastXieGang(""), "/");
}

TEST(FileUtil, FormatSizeTable) {
    TempFolder dir;
    // A unit is left only when the number exceeds 1024: 1024 stays in B, 1025 becomes KB. The
    // second column is the number of decimals, and a negative one rounds left of the point:
    // 1000000 / 1024 = 976.5625 gives 976.56 with 2 and 980 with -1. Trailing zeros are dropped,
    // so 1536 bytes print as 1.5KB even with two decimals.
    struct Case {
        uintmax_t bytes;
        int dot;
        const char* expected;
    } cases[] = {
        {0, 2, "0B"},
        {1024, 2, "1024B"},
        {1025, 0, "1KB"},
        {1536, 2, "1.5KB"},
        {1000000, 2, "976.56KB"},
        {1000000, -1, "980KB"},
        {3 * 1024 * 1024 + 300000, 1, "3.3MB"},
        {uintmax_t(1536) * 1024 * 1024, 2, "1.5GB"},
        {uintmax_t(5) << 40, 0, "5TB"},
    };
    for (const Case& c : cases) {
        std::string path = dir / ("f" + std::to_string(c.bytes));
        TempFolder::write(path, "");
        std::error_code error;
        // Sparse: no data is written, whatever the size.
        std::filesystem::resize_file(path, c.bytes, error);
        // A file system may refuse the largest sizes. That is recorded as a failure, and the
        // remaining cases still run.
        if (error) {
            ADD_FAILURE() << "cannot size a file to " << c.bytes << ": " << error.message();
            continue;
        }
        EXPECT_EQ(FileUtil::getFormatSize(path, c.dot), c.expected) << c.bytes;
        std::filesystem::remove(path);
    }
    // A folder has no size of its own here and is answered like a missing path.
    EXPECT_EQ(FileUtil::getFormatSize(dir.path(), 2), "-1");
    EXPECT_EQ(FileUtil::getFormatSize(dir / "missing", 2), "-1");
}

TEST(FileUtil, ExistsSizeAndEquals) {
    TempFolder dir;
    TempFolder::write(dir / "f.txt", "12345");
    EXPECT_FALSE(FileUtil::exists(""));
    EXPECT_TRUE(FileUtil::exists(dir / "f.txt"));
    EXPECT_TRUE(FileUtil::exists(dir.path()));
    EXPECT_FALSE(FileUtil::exists(dir / "nothing"));
    EXPECT_EQ(FileUtil::size(dir / "f.txt"), 5);
    // The folder sub is not created, so the comparison has to resolve "sub/.." even though that
    // folder does not exist.
    EXPECT_TRUE(FileUtil::equals(dir / "f.txt", dir.path() + "/./sub/../f.txt"));
    EXPECT_FALSE(FileUtil::equals(dir / "f.txt", dir / "nothing"));
    EXPECT_THROW(FileUtil::exists("relative/path"), platform::lang::ArgumentError);
}

TEST(FileUtil, CreateRenameAndRemove) {
    TempFolder dir;
    FileUtil::createFile(dir / "new/empty.txt");
    EXPECT_EQ(TempFolder::read(dir / "new/empty.txt"), "");
    TempFolder::write(dir / "kept.txt", "kept");
    // Creating a file that already exists must not empty it.
    FileUtil::createFile(dir / "kept.txt");
    EXPECT_EQ(TempFolder::read(dir / "kept.txt"), "kept");

    // The results are -1 for a missing source, -2 for a destination already taken, and 1 for
    // success. After -2 both files must still be there, and the successful call also has to make
    // the missing folder "moved".
    EXPECT_EQ(FileUtil::rename(dir / "missing", dir / "x"), -1);
    EXPECT_EQ(FileUtil::rename(dir / "new/empty.txt", dir / "kept.txt"), -2);
    EXPECT_EQ(TempFolder::read(dir / "kept.txt"), "kept");
    EXPECT_TRUE(FileUtil::exists(dir / "new/empty.txt"));
    EXPECT_EQ(FileUtil::rename(dir / "kept.txt", dir / "moved/renamed.txt"), 1);
    EXPECT_EQ(TempFolder::read(dir / "moved/renamed.txt"), "kept");
    EXPECT_FALSE(FileUtil::exists(dir / "kept.txt"));

    // Accepts a missing path without throwing, a single file, and a folder that still holds
    // empty.txt.
    FileUtil::removeAll(dir / "missing");
    FileUtil::removeAll(dir / "moved/renamed.txt");
    EXPECT_FALSE(FileUtil::exists(dir / "moved/renamed.txt"));
    FileUtil::removeAll(dir / "new");
    EXPECT_FALSE(FileUtil::exists(dir / "new"));
}

TEST(FileUtil, ObjectFilesRoundTripWithTheSameFlag) {
    TempFolder dir;
    auto obj =
        Object::make({{"name", "bench"}, {"values", Array::make({1, 2.5, "x"})}, {"n", Value::null()}});
    for (bool press : {false, true}) {
        std::string path = dir / (press ? "packed.obj" : "plain.obj");
        FileUtil::writeObj(path, Value(obj), press);
        Value back = FileUtil::readObj(path, press);
        ASSERT_TRUE(back.isObject()) << press;
        EXPECT_EQ(back.asObject()->get("name").toString(), "bench");
        EXPECT_EQ(back.asObject()->get("values").asArray()->join(), "1,2.5,x");
        EXPECT_TRUE(back.asObject()->get("n").isNull());
    }
    // Uses the two files left by the loop. Reading with the other flag must throw, not return a
    // wrong value.
    EXPECT_THROW(FileUtil::readObj(dir / "plain.obj", true), platform::lang::Error);
    EXPECT_THROW(FileUtil::readObj(dir / "packed.obj", false), platform::lang::Error);
    EXPECT_TRUE(FileUtil::readObj(dir / "missing.obj").isNull());
    // Undefined does not survive the round trip: it reads back as null, just like a missing file.
    FileUtil::writeObj(dir / "undefined.obj", Value());
    EXPECT_TRUE(FileUtil::readObj(dir / "undefined.obj").isNull());
}

TEST(FileUtil, BytesAndCharacterSets) {
    TempFolder dir;
    auto bytes = std::make_shared<ByteArray>(std::vector<uint8_t>{'a', 'b', 'c', 'd'});
    // Position 4 is the end of the data and 2 its middle. Writing from the current position would
    // give "" or "cd", so the repeated "abcd" shows that the position is ignored.
    for (uint32_t position : {4u, 2u, 0u}) {
        bytes->setPosition(position);
        FileUtil::writeBytes(dir / "bytes.bin", bytes);
        EXPECT_EQ(TempFolder::read(dir / "bytes.bin"), "abcd") << position;
    }
    auto loaded = FileUtil::loadFileBytes(dir / "bytes.bin");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->data(), bytes->data());
    EXPECT_EQ(loaded->position(), 0u);
    EXPECT_EQ(FileUtil::loadFileBytes(dir / "missing"), nullptr);
    EXPECT_THROW(FileUtil::writeBytes(dir / "x", nullptr), platform::lang::TypeError);

    // Each Chinese character counts as 2 and each ASCII letter as 1, so 2 + 2 + 1 + 1 = 6; the
    // UTF-8 byte count would be 8.
    EXPECT_EQ(FileUtil::getCharLength("\u4E2D\u6587ab"), 6);
    // Without a named character set the text is written in a GB encoding, where this character
    // takes two bytes; naming utf-8 keeps its three.
    FileUtil::writeMultiByte(dir / "gb.txt", "\u4E2D");
    EXPECT_EQ(TempFolder::read(dir / "gb.txt"), "\xD6\xD0");
    FileUtil::writeMultiByte(dir / "utf.txt", "\u4E2D", "utf-8");
    EXPECT_EQ(TempFolder::read(dir / "utf.txt"), "\u4E2D");
}

TEST(FileUtil, ListsEveryFileDepthFirst) {
    Tree t;
    auto first = FileUtil::getAllFilePathArr(t.src);
    EXPECT_EQ(fileItems(first), (std::vector<std::string>{t.src + "/a.txt", t.src + "/sub/b.txt",
                                                          t.src + "/sub/deeper/c.txt"}));
    auto second = FileUtil::getAllFilePathArr(t.src + "/sub");
    // The second call must return a new array and leave the first at three entries, which rules
    // out one result list reused between calls.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->length(), 3u);
    EXPECT_EQ(second->length(), 2u);
}

TEST(FileUtil, CopiesAndMovesTrees) {
    Tree t;
    FileUtil::copyFile(t.src, t.dir / "copy");
    EXPECT_EQ(t.contents(t.dir / "copy"), "ABC");
    EXPECT_EQ(t.contents(t.src), "ABC");

    // The trailing slash on the destination must not change where the tree lands.
    FileUtil::moveFile(t.src, t.dir / "moved/");
    EXPECT_EQ(t.contents(t.dir / "moved"), "ABC");
    EXPECT_FALSE(FileUtil::exists(t.src));

    FileUtil::copyFile(t.dir / "moved/a.txt", t.dir / "single.txt");
    FileUtil::moveFile(t.dir / "single.txt", t.dir / "other/single.txt");
    EXPECT_EQ(TempFolder::read(t.dir / "other/single.txt"), "A");
    EXPECT_FALSE(FileUtil::exists(t.dir / "single.txt"));
}

TEST(FileUtil, RefusedOverwriteChangesNothing) {
    Tree t;
    // Only sub/b.txt clashes, and a.txt is listed before it. Finding no dest/a.txt afterwards
    // shows that the clash did not leave a partial copy behind.
    TempFolder::write(t.dir / "dest/sub/b.txt", "old");
    for (bool move : {false, true}) {
        int id = errorId([&] {
            if (move)
                FileUtil::moveFile(t.src, t.dir / "dest", false);
            else
                FileUtil::copyFile(t.src, t.dir / "dest", false);
        });
        EXPECT_EQ(id, 3011) << move;
        EXPECT_EQ(t.contents(t.src), "ABC");
        EXPECT_FALSE(FileUtil::exists(t.dir / "dest/a.txt"));
        EXPECT_EQ(TempFolder::read(t.dir / "dest/sub/b.txt"), "old");
    }
}

TEST(FileUtil, FailureHalfWayLeavesTheSourceAndTakesBackNewFiles) {
    Tree t;
    // A file where the destination needs a folder: a.txt copies, sub/b.txt cannot.
    TempFolder::write(t.dir / "dest/sub", "blocker");
    // The move pass reuses what the copy pass left, so it also depends on a.txt having been taken
    // back and the blocker kept.
    for (bool move : {false, true}) {
        EXPECT_THROW(move ? FileUtil::moveFile(t.src, t.dir / "dest")
                          : FileUtil::copyFile(t.src, t.dir / "dest"),
                     platform::lang::IOError)
            << move;
        // For a move this means that no source file may be deleted before the whole tree has been
        // copied.
        EXPECT_EQ(t.contents(t.src), "ABC");
        EXPECT_FALSE(FileUtil::exists(t.dir / "dest/a.txt"));
        EXPECT_EQ(TempFolder::read(t.dir / "dest/sub"), "blocker");
    }
}

TEST(FileUtil, RefusesATreeIntoItself) {
    Tree t;
    // A destination inside the source, or equal to it, is refused with 3014 for moves, and one
    // inside it for copies too. The final count of 3 shows that no file was added under src before
    // the refusal.
    EXPECT_EQ(errorId([&] { FileUtil::moveFile(t.src, t.src + "/sub/inner"); }), 3014);
    EXPECT_EQ(errorId([&] { FileUtil::moveFile(t.src, t.src); }), 3014);
    EXPECT_EQ(errorId([&] { FileUtil::copyFile(t.src, t.src + "/again"); }), 3014);
    EXPECT_EQ(t.contents(t.src), "ABC");
    EXPECT_EQ(FileUtil::getAllFilePathArr(t.src)->length(), 3u);
}

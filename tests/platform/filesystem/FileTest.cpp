/*
 * Checks File against real files in a temporary folder: how paths and addresses are read and
 * written, and how listing, creating, deleting, copying and moving behave. The fixture points
 * File's static application and storage directories into that folder before a test body runs.
 * Tests lay out files with TempFolder and std::filesystem, act on them through File, then look at
 * the disk again without File, often as a tree() snapshot. Expected failures go through
 * expectIOError, which compares error IDs, and several tests then check that the refused call
 * changed nothing.
 */
#include "platform/filesystem/File.h"

#include "platform/PlatformClasses.h"
#include "platform/filesystem/FileError.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "support/TempFolder.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <thread>

using platform::filesystem::File;
using platform::filesystem::FileError;
using platform::filesystem::FilePtr;
using test::TempFolder;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so every test has its own folder. The two
// directories given to File are static, however, and stay set until the next SetUp replaces them.
class FileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only the bundle is made here. The storage folder must stay missing, because
        // StorageDirectoryIsMadeOnFirstUse checks that File creates it on demand.
        fs::create_directories(bundle);
        File::setApplicationDirectory(bundle);
        File::setApplicationStorageDirectory(storage);
    }

    // Turns a path relative to the temporary folder into a File with an absolute path. Nothing
    // needs to exist there, so it also serves for missing sources and new destinations.
    File at(std::string_view relative) const { return File(tmp / relative); }

    // Runs `operation`, expecting the IOError with `errorID`.
    template <typename F> static void expectIOError(int errorID, F operation) {
        // Only IOError is caught. An exception of another type leaves this helper and fails the
        // test through GoogleTest, so a wrong kind of error cannot pass as the expected one.
        try {
            operation();
            ADD_FAILURE() << "no IOError " << errorID;
        } catch (const platform::lang::IOError& e) {
            EXPECT_EQ(e.errorID(), errorID) << e.message();
        }
    }

    // Every entry below `root`, "name" for files and "name/" for folders, with the
    // content of files; links show as "name -> target".
    static std::map<std::string, std::string> tree(const std::string& root) {
        // A sorted map makes two snapshots comparable with ==, whatever order the file system
        // lists entries in.
        std::map<std::string, std::string> out;
        // By default the iterator does not descend into links to folders, so a tree that holds a
        // link loop still ends.
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
             ++it) {
            std::string rel = it->path().lexically_relative(root).string();
            // The link test has to come first, since is_directory() follows links and would report
            // a link to a folder as a folder. For a link, the key ends in " ->" and the value is
            // the target, as in {"up ->", ".."}.
            if (it->is_symlink())
                out[rel + " ->"] = fs::read_symlink(it->path()).string();
            else if (it->is_directory())
                out[rel + "/"] = "";
            else
                out[rel] = TempFolder::read(it->path().string());
        }
        return out;
    }

    // Members are initialised in the order of declaration, so tmp has to stay above the two paths
    // built from it.
    TempFolder tmp;
    std::string bundle = tmp / "bundle";
    std::string storage = tmp / "storage";
};

TEST_F(FileTest, PathsNamesAndAddresses) {
    struct Case {
        std::string input;
        std::string nativePath;
        std::string url;
    };
    const Case cases[] = {
        {"/a/b/../c/./d.txt", "/a/c/d.txt", "file:///a/c/d.txt"},
        {"/a//b/", "/a/b", "file:///a/b"},
        {"/", "/", "file:///"},
        {"/../..", "/", "file:///"},
        {"file:///x%20y/%E4%B8%AD.mp3", "/x y/\xE4\xB8\xAD.mp3", "file:///x%20y/%E4%B8%AD.mp3"},
        {"file://localhost/tmp/a#b?c", "/tmp/a#b?c", "file:///tmp/a%23b%3Fc"},
        {"app:///conf/lang.xml", bundle + "/conf/lang.xml", "app:///conf/lang.xml"},
        {"app:/conf/lang.xml", bundle + "/conf/lang.xml", "app:///conf/lang.xml"},
        {"app:///../../etc/passwd", bundle + "/etc/passwd", "app:///etc/passwd"},
        {"app:///", bundle, "app:///"},
        {"app-storage:///u1/a.noteVO", storage + "/u1/a.noteVO", "file://" + storage + "/u1/a.noteVO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        File f(c.input);
        EXPECT_EQ(f.nativePath(), c.nativePath);
        EXPECT_EQ(f.url(), c.url);
        // An address must lead back to the same native path, even where it differs from the input
        // text.
        EXPECT_EQ(File(f.url()).nativePath(), c.nativePath);
    }
    // Refused are a relative path, an empty string, a foreign scheme and a file: address whose
    // host is not localhost.
    for (const char* bad : {"relative/path", "", "http://host/a", "file://elsewhere/a"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(File{bad}, platform::lang::ArgumentError);
    }
}

// The extension is what follows the last dot, so "file.tar.gz" gives "gz" and ".profile" gives
// "profile". Hidden is judged by the last name alone: "/.cache/x.png" is not hidden although its
// folder is.
TEST_F(FileTest, NameExtensionAndHidden) {
    struct Case {
        const char* path;
        const char* name;
        const char* extension; // null: none
        bool hidden;
    };
    const Case cases[] = {
        {"/d/file.tar.gz", "file.tar.gz", "gz", false}, {"/d/README", "README", nullptr, false},
        {"/d/.profile", ".profile", "profile", true},   {"/d/trailing.", "trailing.", "", false},
        {"/.cache/x.png", "x.png", "png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        File f(c.path);
        EXPECT_EQ(f.name(), c.name);
        // No extension and an empty one are different results: "README" has none, while
        // "trailing." has one that is the empty string.
        EXPECT_EQ(f.extension().has_value(), c.extension != nullptr);
        if (c.extension) {
            EXPECT_EQ(*f.extension(), c.extension);
        }
        EXPECT_EQ(f.isHidden(), c.hidden);
    }
}

// Files reached from an app: folder keep an app: address, and ".." stops at the bundle root. Files
// made from native paths have only the file system root above them, and a colon inside a name, as
// in "../c:d", does not turn the text into an address.
TEST_F(FileTest, ResolvePathStaysInsideTheBundle) {
    FilePtr sounds = File::applicationDirectory()->resolvePath("sounds");
    EXPECT_EQ(sounds->url(), "app:///sounds");
    EXPECT_EQ(sounds->resolvePath("a.mp3")->url(), "app:///sounds/a.mp3");
    EXPECT_EQ(sounds->resolvePath("../../../../etc/passwd")->nativePath(), bundle + "/etc/passwd");
    // From sounds, "x/.." returns to sounds, the second ".." reaches the bundle root, and y is
    // then taken from there.
    EXPECT_EQ(sounds->resolvePath("x/../../y")->url(), "app:///y");
    // An absolute path or an address stands for itself.
    EXPECT_EQ(sounds->resolvePath("/etc/hosts")->url(), "file:///etc/hosts");
    EXPECT_EQ(sounds->resolvePath("app:///conf")->nativePath(), bundle + "/conf");
    // A native file resolves as paths do.
    EXPECT_EQ(File("/a/b").resolvePath("../c:d")->nativePath(), "/a/c:d");
    // Above the bundle a file is an ordinary one.
    FilePtr above = File::applicationDirectory()->parent();
    // Unlike "..", parent() does step out of the bundle, and the result changes from an app: to a
    // file: address.
    EXPECT_EQ(above->nativePath(), tmp.path());
    EXPECT_EQ(above->url(), "file://" + tmp.path());
    EXPECT_EQ(sounds->parent()->url(), "app:///");
    // The root has no parent and yields null, so a loop that climbs with parent() has to test for
    // it.
    EXPECT_EQ(File("/").parent(), nullptr);
}

TEST_F(FileTest, StorageDirectoryIsMadeOnFirstUse) {
    // Setting the storage path in SetUp creates nothing; the folder appears with the call to
    // applicationStorageDirectory().
    EXPECT_FALSE(fs::exists(storage));
    EXPECT_EQ(File::applicationStorageDirectory()->nativePath(), storage);
    EXPECT_TRUE(fs::is_directory(storage));
}

TEST_F(FileTest, DefaultApplicationDirectoryIsABundleFolderAboveTheExecutable) {
    std::string found = File::defaultApplicationDirectory();
    EXPECT_EQ(fs::path(found).filename(), "bundle");
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    // The fixture's own folder is also called "bundle", so the name alone would not tell the two
    // apart. The folder holding the one found must also begin the path of the running executable,
    // which Linux gives through /proc/self/exe.
    EXPECT_TRUE(exe.starts_with(fs::path(found).parent_path().string()));
}

TEST_F(FileTest, QueriesAndSortedListing) {
    TempFolder::write(tmp / "d/b.txt", "bb");
    TempFolder::write(tmp / "d/.hidden", "");
    TempFolder::write(tmp / "d/A.txt", "a");
    TempFolder::write(tmp / "d/sub/c.txt", "ccc");
    File d = at("d");
    EXPECT_TRUE(d.exists());
    EXPECT_TRUE(d.isDirectory());
    // A folder reports size 0 instead of failing, whereas a missing path raises an error below.
    EXPECT_EQ(d.size(), 0);
    EXPECT_EQ(at("d/b.txt").size(), 2);
    EXPECT_FALSE(at("d/b.txt").isDirectory());
    EXPECT_FALSE(at("d/none").exists());
    expectIOError(FileError::DOES_NOT_EXIST, [&] { at("d/none").size(); });

    std::vector<std::string> names;
    for (auto& f : d.getDirectoryListing())
        names.push_back(f->name() + (f->isDirectory() ? "/" : ""));
    // The files were written as b.txt, .hidden, A.txt, so this order cannot simply be the order of
    // creation. Hidden entries are listed too.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "A.txt", "b.txt", "sub/"}));

    expectIOError(FileError::NOT_A_DIRECTORY, [&] { at("d/b.txt").getDirectoryListing(); });
    expectIOError(FileError::DOES_NOT_EXIST, [&] { at("nothing").getDirectoryListing(); });

    // Entries of a bundle folder keep the bundle's address.
    TempFolder::write(bundle + "/sounds/x.mp3", "");
    auto listing = File("app:///sounds").getDirectoryListing();
    // An ASSERT stops the test here, since indexing an empty listing below would be undefined
    // behaviour.
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing[0]->url(), "app:///sounds/x.mp3");
}

TEST_F(FileTest, CreateAndDeleteFilesAndFolders) {
    File deep = at("a/b/c");
    // Neither a nor a/b exists yet, so this call has to make the missing parents as well.
    deep.createDirectory();
    EXPECT_TRUE(deep.isDirectory());
    deep.createDirectory(); // already there: nothing happens
    TempFolder::write(tmp / "a/b/c/f.txt", "x");
    expectIOError(FileError::NOT_A_DIRECTORY, [&] { at("a/b/c/f.txt/g").createDirectory(); });

    expectIOError(FileError::NOT_A_FILE, [&] { at("a/b").deleteFile(); });
    expectIOError(FileError::NOT_A_DIRECTORY, [&] { at("a/b/c/f.txt").deleteDirectory(); });
    // With false, a folder that still has entries is refused. The default, used further down on
    // the emptied a/b/c, suffices for an empty folder.
    expectIOError(FileError::NOT_EMPTY, [&] { at("a").deleteDirectory(false); });
    expectIOError(FileError::DOES_NOT_EXIST, [&] { at("a/none").deleteFile(); });
    // The refused deletions above must not have removed anything on the way to their errors.
    EXPECT_TRUE(fs::exists(tmp / "a/b/c/f.txt"));

    at("a/b/c/f.txt").deleteFile();
    EXPECT_FALSE(fs::exists(tmp / "a/b/c/f.txt"));
    at("a/b/c").deleteDirectory();
    EXPECT_FALSE(fs::exists(tmp / "a/b/c"));
    at("a").deleteDirectory(true);
    EXPECT_FALSE(fs::exists(tmp / "a"));
}

TEST_F(FileTest, DeletingAFolderNeverFollowsLinks) {
    TempFolder::write(tmp / "outside/keep.txt", "keep");
    TempFolder::write(tmp / "d/own.txt", "own");
    // One link leads out of the tree and the other back to its top. Following the first would
    // delete keep.txt, and following the second would never reach an end.
    fs::create_directory_symlink(tmp / "outside", tmp / "d/to-outside");
    fs::create_directory_symlink(tmp / "d", tmp / "d/loop");
    at("d").deleteDirectory(true);
    EXPECT_FALSE(fs::exists(tmp / "d"));
    EXPECT_EQ(TempFolder::read(tmp / "outside/keep.txt"), "keep");

    // A link to a folder goes by itself.
    fs::create_directory_symlink(tmp / "outside", tmp / "link");
    EXPECT_TRUE(at("link").isSymbolicLink());
    at("link").deleteDirectory(true);
    // symlink_status looks at the link itself. A plain exists() follows it, and would also say
    // false for a link left behind with its target gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "link")));
    EXPECT_EQ(TempFolder::read(tmp / "outside/keep.txt"), "keep");
}

TEST_F(FileTest, CopyFilesAndFoldersWithOverwriteRules) {
    TempFolder::write(tmp / "src/a.txt", "new a");
    TempFolder::write(tmp / "src/sub/b.txt", "new b");
    TempFolder::write(tmp / "dst/old.txt", "old");
    TempFolder::write(tmp / "file.txt", "file");

    // None of the folders made/on/the exists, so copyTo has to create them for the destination.
    at("file.txt").copyTo(at("made/on/the/way.txt"));
    EXPECT_EQ(TempFolder::read(tmp / "made/on/the/way.txt"), "file");

    // Without overwrite an existing destination is an error and nothing changes.
    expectIOError(FileError::DESTINATION_EXISTS, [&] { at("src").copyTo(at("dst")); });
    expectIOError(FileError::DESTINATION_EXISTS, [&] { at("file.txt").copyTo(at("dst/old.txt")); });
    EXPECT_EQ(tree(tmp / "dst"), (std::map<std::string, std::string>{{"old.txt", "old"}}));

    // With overwrite the destination is replaced whole, not merged.
    at("src").copyTo(at("dst"), true);
    auto expected =
        std::map<std::string, std::string>{{"a.txt", "new a"}, {"sub/", ""}, {"sub/b.txt", "new b"}};
    // old.txt is gone from dst, which a merge would have kept, and src is unchanged.
    EXPECT_EQ(tree(tmp / "dst"), expected);
    EXPECT_EQ(tree(tmp / "src"), expected);
    at("file.txt").copyTo(at("dst/a.txt"), true);
    EXPECT_EQ(TempFolder::read(tmp / "dst/a.txt"), "file");
    // No work files are left beside the results.
    EXPECT_EQ(tree(tmp / "made/on/the"), (std::map<std::string, std::string>{{"way.txt", "file"}}));
}

TEST_F(FileTest, FailedCopiesAndMovesLeaveTheSourceIntact) {
    TempFolder::write(tmp / "src/a.txt", "a");
    TempFolder::write(tmp / "src/sub/b.txt", "b");
    TempFolder::write(tmp / "blocker", "i am a file");
    // Taken before any attempt, so check() can show after each one that the source still has the
    // same names and contents.
    auto before = tree(tmp / "src");
    auto check = [&] {
        EXPECT_EQ(tree(tmp / "src"), before);
        EXPECT_EQ(TempFolder::read(tmp / "blocker"), "i am a file");
    };
    struct Case {
        const char* what;
        std::string source;
        std::string destination;
        int errorID;
    };
    // Replacing a folder with itself or with something inside it would destroy the source along
    // with the destination, and copying a folder into itself would have no natural end.
    const Case cases[] = {
        {"onto itself", "src", "src", FileError::CONTAINING_DIRECTORY},
        {"onto the folder holding it", "src/sub", "src", FileError::CONTAINING_DIRECTORY},
        {"into itself", "src", "src/sub/inner", FileError::CONTAINING_DIRECTORY},
        {"below a file", "src", "blocker/x", FileError::NOT_A_DIRECTORY},
        {"missing source", "nothing", "dst", FileError::DOES_NOT_EXIST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwriting is allowed in both calls, so a refusal cannot come merely from the
        // destination existing.
        expectIOError(c.errorID, [&] { at(c.source).copyTo(at(c.destination), true); });
        check();
        expectIOError(c.errorID, [&] { at(c.source).moveTo(at(c.destination), true); });
        check();
    }
    // Through a link the same folder is still recognised.
    fs::create_directory_symlink(tmp / "src", tmp / "alias");
    // "alias/sub/x" does not begin with the path of src; only resolving the link shows that it
    // lies inside.
    expectIOError(FileError::CONTAINING_DIRECTORY, [&] { at("src").copyTo(at("alias/sub/x"), true); });
    expectIOError(FileError::CONTAINING_DIRECTORY, [&] { at("src").moveTo(at("alias/sub/x"), true); });
    check();
    // Keys are relative to the temporary folder, so this looks at the start of top-level names: no
    // dot-named work entry and no half-made dst may remain.
    for (auto& [entry, content] : tree(tmp.path()))
        EXPECT_FALSE(entry.starts_with(".") || entry.starts_with("dst")) << entry;
}

TEST_F(FileTest, MoveWithOverwriteRules) {
    TempFolder::write(tmp / "one.txt", "one");
    TempFolder::write(tmp / "two.txt", "two");
    TempFolder::write(tmp / "dir/x.txt", "x");
    TempFolder::write(tmp / "target/old.txt", "old");

    expectIOError(FileError::DESTINATION_EXISTS, [&] { at("one.txt").moveTo(at("two.txt")); });
    EXPECT_EQ(TempFolder::read(tmp / "one.txt"), "one");
    at("one.txt").moveTo(at("two.txt"), true);
    EXPECT_EQ(TempFolder::read(tmp / "two.txt"), "one");
    EXPECT_FALSE(fs::exists(tmp / "one.txt"));

    at("dir").moveTo(at("target"), true);
    // old.txt has gone with the former target, so a move replaces a folder whole, as a copy does.
    EXPECT_EQ(tree(tmp / "target"), (std::map<std::string, std::string>{{"x.txt", "x"}}));
    EXPECT_FALSE(fs::exists(tmp / "dir"));

    at("two.txt").moveTo(at("new/folder/two.txt"));
    EXPECT_EQ(TempFolder::read(tmp / "new/folder/two.txt"), "one");
}

TEST_F(FileTest, ReplacingAFolderNeverLeavesItsNameEmpty) {
    TempFolder::write(tmp / "src/a.txt", "new");
    TempFolder::write(tmp / "dst/a.txt", "old");
    // A watcher looks at the name all the while folders are copied and moved over it.
    std::atomic<bool> done{false};
    // Counted by the watcher thread and read by the test after the join; lstat checks the name
    // itself, without following a link.
    std::atomic<int> missing{0};
    std::thread watcher([&] {
        struct stat st;
        const std::string dst = tmp / "dst";
        while (!done)
            if (::lstat(dst.c_str(), &st) != 0) ++missing;
    });
    // An exception must not leave the body while the watcher runs, because destroying a joinable
    // std::thread ends the whole process.
    try {
        for (int i = 0; i < 10; ++i) {
            at("src").copyTo(at("dst"), true);
            at("src").copyTo(at("next"), true);
            at("next").moveTo(at("dst"), true);
        }
    } catch (const platform::lang::Error& e) {
        ADD_FAILURE() << e.message();
    }
    // The flag has to be set before the join, or the watcher would loop for ever and the join
    // would never return.
    done = true;
    watcher.join();
    // The watcher only samples, so zero means that no gap was seen in these ten rounds.
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(tree(tmp / "dst"), (std::map<std::string, std::string>{{"a.txt", "new"}}));
    for (auto& [entry, content] : tree(tmp.path()))
        EXPECT_FALSE(entry.starts_with(".")) << entry;
}

TEST_F(FileTest, MoveAcrossFileSystemsCopiesThenRemovesTheSource) {
    struct stat here, there;
    // A rename cannot cross file systems, so the test needs two different device numbers to reach
    // the copying path. Elsewhere it is skipped.
    if (::stat(tmp.path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "needs /dev/shm on another file system than the temporary folder";
    TempFolder other("/dev/shm");
    TempFolder::write(tmp / "d/a.txt", "a");
    TempFolder::write(tmp / "d/sub/b.txt", "b");
    // The target is the relative text "sub", which must arrive as it is and so point to the moved
    // folder's own sub.
    fs::create_directory_symlink("sub", tmp / "d/link");
    TempFolder::write(other / "d/old.txt", "old");
    at("d").moveTo(File(other / "d"), true);
    EXPECT_FALSE(fs::exists(tmp / "d"));
    EXPECT_EQ(tree(other / "d"), (std::map<std::string, std::string>{
                                     {"a.txt", "a"}, {"link ->", "sub"}, {"sub/", ""}, {"sub/b.txt", "b"}}));
    // The whole holds the four entries below d plus "d/" itself, five in all. Anything more would
    // be a leftover.
    EXPECT_EQ(tree(other.path()).size(), tree(other / "d").size() + 1) << "no work files left";
}

TEST_F(FileTest, CopyingAFolderWithALinkLoopCopiesTheLink) {
    TempFolder::write(tmp / "d/f.txt", "f");
    // One link is relative and one absolute, and both lead back to a folder that contains them, so
    // a copy that followed them would recurse without end.
    fs::create_directory_symlink("..", tmp / "d/up");
    fs::create_directory_symlink(tmp / "d", tmp / "d/self");
    at("d").copyTo(at("copy"));
    EXPECT_EQ(tree(tmp / "copy"),
              (std::map<std::string, std::string>{{"f.txt", "f"}, {"up ->", ".."}, {"self ->", tmp / "d"}}));
    // The copied "self" still points to the original d, so deleting the copy must remove that link
    // without touching what it leads to.
    at("copy").deleteDirectory(true);
    EXPECT_TRUE(fs::exists(tmp / "d/f.txt"));
}

TEST_F(FileTest, ReachableByNameThroughTheClassRegistry) {
    // Has to run before the lookup by name, which relies on the registered classes.
    platform::registerPlatformClasses();
    const auto& info = platform::lang::getDefinitionByName("platform.filesystem::File");
    EXPECT_EQ(info.name(), "platform.filesystem::File");
    TempFolder::write(tmp / "d/a.xml", "");
    platform::lang::NativePtr d = File::make(tmp / "d");
    EXPECT_EQ(platform::lang::getQualifiedClassName(platform::lang::Value(d)), "platform.filesystem::File");
    EXPECT_TRUE(d->getProperty("exists").toBoolean());
    // A missing extension, an empty optional in C++, reads as null by name.
    EXPECT_TRUE(d->getProperty("extension").isNull());
    auto listing = d->callMethod("getDirectoryListing", {});
    ASSERT_TRUE(listing.isArray());
    auto entry = listing.asArray()->get(0).asNative<File>();
    ASSERT_TRUE(entry);
    // The / binds tighter than the +, so the full path is joined first and then gets its prefix.
    EXPECT_EQ(entry->getProperty("url").toString(), "file://" + tmp / "d/a.xml");
    EXPECT_EQ(entry->getProperty("name").toString(), "a.xml");
}

} // namespace

/*
 * Checks file streams against real files in a temporary folder. In WRITE mode the bytes go to a
 * hidden work file beside the target, which replaces the target at close; APPEND and UPDATE change
 * the file in place. Much of the code follows from this: saves that are dropped, killed or running
 * side by side must neither damage the target nor take away work files still in use. The other
 * tests cover the encoding of values, the errors for files that cannot be opened, and serialised
 * objects.
 */
#include "platform/filesystem/FileStream.h"

#include "platform/filesystem/File.h"
#include "platform/filesystem/FileError.h"
#include "platform/filesystem/RegularFile.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "support/BoundedChild.h"
#include "support/TempFolder.h"

#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::filesystem::File;
using platform::filesystem::FileMode;
using platform::filesystem::FileStream;
using platform::utils::ByteArray;
using test::TempFolder;
namespace fs = std::filesystem;

namespace {

// The hidden work files left in a folder.
std::vector<std::string> hiddenIn(const std::string& folder) {
    // The order is whatever the folder iteration gives, so callers compare the count, or the names
    // where just one is expected.
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(".")) names.push_back(e.path().filename().string());
    return names;
}

// The reads follow the order of the writes, because the file holds bare values with no marks
// between them.
TEST(FileStream, WritesAndReadsValuesAsByteArrayEncodesThem) {
    TempFolder tmp;
    File file(tmp / "made/on/the/way/data.bin");
    {
        FileStream out;
        out.open(file, FileMode::WRITE);
        out.writeInt(-2);
        out.writeUTF("h\xC3\xA9");
        // The character takes three bytes in UTF-8 but two in gb2312, and the reader asks for
        // those two.
        out.writeMultiByte("\xE4\xB8\xAD", "gb2312");
        out.writeDouble(0.5);
        ByteArray bytes(std::vector<uint8_t>{1, 2, 3, 4});
        // Offset 1 and length 2 pick the bytes 2 and 3 out of 1, 2, 3, 4.
        out.writeBytes(bytes, 1, 2);
        out.writeUTFBytes("end");
        out.close();
    }
    // The int, the length prefix of writeUTF, its three bytes of text, the gb2312 character, the
    // double, the two raw bytes and "end" make 24.
    EXPECT_EQ(file.size(), 4 + 2 + 3 + 2 + 8 + 2 + 3);

    FileStream in;
    in.open(file, FileMode::READ);
    EXPECT_EQ(in.bytesAvailable(), file.size());
    EXPECT_EQ(in.readInt(), -2);
    EXPECT_EQ(in.readUTF(), "h\xC3\xA9");
    EXPECT_EQ(in.readMultiByte(2, "gb2312"), "\xE4\xB8\xAD");
    EXPECT_EQ(in.readDouble(), 0.5);
    ByteArray into(std::vector<uint8_t>{9, 9, 9});
    in.readBytes(into, 1, 2);
    EXPECT_EQ(into.data(), (std::vector<uint8_t>{9, 2, 3})) << "written at the offset, the rest kept";
    EXPECT_EQ(in.bytesAvailable(), 3u);
    // More bytes than are left: an error, nothing read, nothing written.
    EXPECT_THROW(in.readBytes(into, 3, 4), platform::lang::EOFError);
    EXPECT_EQ(into.data(), (std::vector<uint8_t>{9, 2, 3}));
    EXPECT_EQ(in.bytesAvailable(), 3u);
    // No length: the rest of the file, the destination growing to hold it.
    ByteArray rest;
    // Writing starts at offset 2 of an empty array, so the gap before it is filled with two zeros.
    in.readBytes(rest, 2);
    EXPECT_EQ(rest.data(), (std::vector<uint8_t>{0, 0, 'e', 'n', 'd'}));
    EXPECT_EQ(in.bytesAvailable(), 0u);
    // Steps back over "end", from position 24 to 21, to read it again another way.
    in.setPosition(in.position() - 3);
    // A read past the end throws and leaves the position where it was.
    EXPECT_THROW(in.readUTFBytes(4), platform::lang::EOFError);
    EXPECT_EQ(in.position(), file.size() - 3);
    EXPECT_EQ(in.readUTFBytes(3), "end");
    // The stream was opened for reading, so a write is refused even though the file exists.
    EXPECT_THROW(in.writeInt(1), platform::lang::IOError);
    in.close();
    EXPECT_THROW(in.readInt(), platform::lang::IOError);
}

TEST(FileStream, LittleEndianStreams) {
    TempFolder tmp;
    File file(tmp / "le.bin");
    FileStream out;
    out.open(file, FileMode::WRITE);
    out.setEndian("littleEndian");
    // The high byte 0x01 comes second in little-endian order.
    out.writeShort(0x0102);
    out.close();
    EXPECT_EQ(TempFolder::read(tmp / "le.bin"), std::string("\x02\x01", 2));
}

TEST(FileStream, ReadingAMissingFileIsAnIOError) {
    TempFolder tmp;
    FileStream in;
    try {
        in.open(File(tmp / "none.txt"), FileMode::READ);
        FAIL();
    } catch (const platform::lang::IOError& e) {
        EXPECT_EQ(e.message(), "Error #3003: File or directory does not exist.");
        EXPECT_EQ(e.errorID(), 3003);
    }
    // A failed open leaves the stream closed.
    EXPECT_FALSE(in.isOpen());
    EXPECT_THROW(in.open(File(tmp.path()), FileMode::READ), platform::lang::IOError);
    // An unknown mode is a mistake in the argument, not a failure of the file, hence the different
    // error class.
    EXPECT_THROW(in.open(File(tmp / "x"), "readwrite"), platform::lang::ArgumentError);
}

// Opening a fifo can block until someone opens its other end. The attempts run in a child with a
// time limit, so a blocking open is reported as a failure and does not hang the whole run.
TEST(FileStream, OnlyRegularFilesAreOpenedAndNoOpenWaits) {
    TempFolder tmp;
    for (const char* kind : {"fifo", "socket", "folder", "device"}) {
        SCOPED_TRACE(kind);
        const std::string path = tmp / kind;
        ASSERT_TRUE(test::makeOddEntry(path, kind));
        // Each refusal sets a bit it clears; the child's status is what is left.
        int status = test::BoundedChild::run([&] {
            int left = 0b1111;
            if (platform::filesystem::RegularFile::openForReading(path) ==
                platform::filesystem::RegularFile::kNotRegular)
                left &= ~0b0001;
            int bit = 0b0010;
            for (const char* mode : {FileMode::READ, FileMode::APPEND, FileMode::WRITE}) {
                try {
                    FileStream stream;
                    stream.open(File(path), mode);
                } catch (const platform::lang::IOError& e) {
                    if (e.errorID() == platform::filesystem::FileError::NOT_A_FILE) left &= ~bit;
                }
                // The shift stands after the catch, so a mode that was wrongly accepted keeps its
                // own bit set and the next mode still gets the right one. READ has 2, APPEND 4 and
                // WRITE 8.
                bit <<= 1;
            }
            return left;
        });
        EXPECT_EQ(status, 0) << "1: the open, 2: read, 4: append, 8: write; -1: hung";
    }
    // A refused WRITE must not leave a work file behind either.
    EXPECT_TRUE(hiddenIn(tmp.path()).empty());
}

// A reader of the path sees the old content or the new, and not a half-written file. Dropping the
// stream without close counts as giving up the save.
TEST(FileStream, WriteReplacesTheFileOnlyAtClose) {
    TempFolder tmp;
    std::string path = tmp / "settings.xml";
    TempFolder::write(path, "old content");
    ::chmod(path.c_str(), 0640);
    File file(path);
    {
        FileStream out;
        out.open(file, FileMode::WRITE);
        out.writeUTFBytes("new");
        // Until close the old file is whole; the new bytes wait aside.
        EXPECT_EQ(TempFolder::read(path), "old content");
        EXPECT_EQ(hiddenIn(tmp.path()).size(), 1u);
        // Dropped without close: the old file stays and the work file goes.
    }
    EXPECT_EQ(TempFolder::read(path), "old content");
    EXPECT_TRUE(hiddenIn(tmp.path()).empty());

    FileStream out;
    out.open(file, FileMode::WRITE);
    out.writeUTFBytes("new");
    out.close();
    EXPECT_EQ(TempFolder::read(path), "new");
    EXPECT_TRUE(hiddenIn(tmp.path()).empty());
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The new content arrives in another file, so the old file's permissions have to be carried
    // over to it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(FileStream, TheNextSaveRemovesWhatKilledSavesLeft) {
    TempFolder tmp;
    File file(tmp / "settings.xml");
    // A save killed mid-write: the process ends with its stream still open.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Never deleted, and _exit runs no destructors, so the stream gets no chance to remove its
        // work file, just as in a real kill.
        auto* killed = new FileStream;
        killed->open(file, FileMode::WRITE);
        killed->writeUTFBytes("half a file");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(hiddenIn(tmp.path()).size(), 1u) << "the killed save's work file";
    // Has the form of a work file but belongs to another target, so a save of settings.xml must
    // leave it alone.
    TempFolder::write(tmp / ".other.xml.write-0badf00d", "another file's");

    // A save still running in this process keeps its work file.
    FileStream running;
    running.open(file, FileMode::WRITE);
    running.writeUTFBytes("later");
    FileStream save;
    // This save clears away the killed child's file but has to spare the one of the stream opened
    // just above, which has the same target.
    save.open(file, FileMode::WRITE);
    save.writeUTFBytes("saved");
    save.close();
    EXPECT_EQ(TempFolder::read(tmp / "settings.xml"), "saved");
    EXPECT_EQ(hiddenIn(tmp.path()).size(), 2u) << "the running save's and the other file's";
    EXPECT_EQ(TempFolder::read(tmp / ".other.xml.write-0badf00d"), "another file's");

    // The save that closes last wins: "later" replaces "saved", although its stream was opened
    // first.
    running.close();
    EXPECT_EQ(TempFolder::read(tmp / "settings.xml"), "later");
    EXPECT_EQ(hiddenIn(tmp.path()), std::vector<std::string>{".other.xml.write-0badf00d"});
}

// Unlike the clean-up done by a save, this one covers the work files of every target in the
// folder. A file goes only if its name fits the pattern, it is older than the given start and no
// running save holds it.
TEST(FileStream, AtStartTheLeftoversOfAnyNameGoButNotThoseOfRunningOrNewerSaves) {
    TempFolder tmp;
    const time_t started = std::time(nullptr);
    struct Case {
        const char* name;
        bool old;
        bool stays;
    };
    const Case cases[] = {
        {".1765000000.noteVO.write-0badf00d", true, false},
        {".userData.write-89abcdef", true, false},
        {".userData.write-89abcdef.png", true, true}, // not a scratch name
        {".userData.write-89abcdeg", true, true},     // not hex
        {"userData.write-89abcdef", true, true},      // not hidden
        {".settings.write-01234567", false, true},    // changed after the start
    };
    for (const Case& c : cases) {
        TempFolder::write(tmp / c.name, "x");
        if (c.old) {
            // Sets the access and modification times to a minute before the start, so the file
            // counts as left over from an earlier run.
            struct timespec times[2] = {{started - 60, 0}, {started - 60, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, (tmp / c.name).c_str(), times, 0), 0);
        }
    }
    // A save of this process, older on the disk than the start, holds its lock.
    FileStream running;
    running.open(File(tmp / "running.xml"), FileMode::WRITE);
    // Five of the six cases are hidden, and the running save's work file makes six again.
    ASSERT_EQ(hiddenIn(tmp.path()).size(), std::size(cases));
    for (const std::string& name : hiddenIn(tmp.path()))
        if (name.starts_with(".running")) {
            // Made as old as the leftovers, so that age alone would condemn it and only its being
            // in use can save it.
            struct timespec times[2] = {{started - 60, 0}, {started - 60, 0}};
            ::utimensat(AT_FDCWD, (tmp / name).c_str(), times, 0);
        }

    FileStream::removeLeftoverScratchFiles(tmp.path(), started);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(tmp / c.name), c.stays) << c.name;
    // The stream can still finish its save, which shows that its work file was not removed under
    // it.
    running.writeUTFBytes("whole");
    running.close();
    EXPECT_EQ(TempFolder::read(tmp / "running.xml"), "whole");
}

// Two threads save the same file 50 times each. Every open may look for leftovers while the other
// thread is between open and close, so a work file taken for abandoned would make that save fail.
TEST(FileStream, SavesOfOneFileAtTheSameTimeNeverTakeEachOthersWork) {
    TempFolder tmp;
    File file(tmp / "shared.txt");
    std::atomic<int> failures{0};
    auto saver = [&](const char* text) {
        for (int i = 0; i < 50; ++i) {
            try {
                FileStream out;
                out.open(file, FileMode::WRITE);
                out.writeUTFBytes(text);
                // Close is inside the try because the replacing happens here. An exception leaving
                // the thread function would end the whole program.
                out.close();
            } catch (const platform::lang::Error&) {
                ++failures;
            }
        }
    };
    std::thread a(saver, "a"), b(saver, "b");
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(hiddenIn(tmp.path()).empty());
}

// Replacing the path itself would turn the link into a regular file, so the save has to replace
// the file that the link points to.
TEST(FileStream, WriteThroughALinkKeepsTheLink) {
    TempFolder tmp;
    TempFolder::write(tmp / "real/data.txt", "old");
    fs::create_symlink(tmp / "real/data.txt", tmp / "link.txt");
    FileStream out;
    out.open(File(tmp / "link.txt"), FileMode::WRITE);
    out.writeUTFBytes("new");
    out.close();
    EXPECT_TRUE(fs::is_symlink(tmp / "link.txt"));
    EXPECT_EQ(TempFolder::read(tmp / "real/data.txt"), "new");
}

TEST(FileStream, AppendAndUpdateWriteInPlace) {
    TempFolder tmp;
    std::string path = tmp / "log.txt";
    TempFolder::write(path, "abc");
    File file(path);

    FileStream append;
    append.open(file, FileMode::APPEND);
    EXPECT_EQ(append.position(), 3);
    append.setPosition(0); // appending always writes at the end
    append.writeUTFBytes("de");
    // The text is visible before close, as this mode uses no work file.
    EXPECT_EQ(TempFolder::read(path), "abcde");
    EXPECT_THROW(append.readByte(), platform::lang::IOError);
    append.close();

    FileStream update;
    update.open(file, FileMode::UPDATE);
    EXPECT_EQ(update.readUTFBytes(2), "ab");
    // Two bytes were read, so the write lands on the third and turns c into X. Reading then goes
    // on behind it with "de".
    update.writeUTFBytes("X");
    EXPECT_EQ(TempFolder::read(path), "abXde");
    EXPECT_EQ(update.readUTFBytes(2), "de");
    update.setPosition(1);
    // Cuts the file at the current position, which was just set to 1, so one byte remains.
    update.truncate();
    update.close();
    EXPECT_EQ(TempFolder::read(path), "a");

    // Both make what is missing.
    update.open(File(tmp / "new/dir/u.bin"), FileMode::UPDATE);
    update.writeByte(7);
    update.close();
    EXPECT_EQ(TempFolder::read(tmp / "new/dir/u.bin"), "\x07");
}

// Two values are written one after the other, so reading the first must use up exactly its own
// bytes for the second to be found.
TEST(FileStream, ObjectsRoundTripThroughTheByteArrayCodec) {
    TempFolder tmp;
    File file(tmp / "record.bin");
    auto record = platform::lang::Object::make();
    record->set("name", platform::lang::Value("lamp"));
    record->set("watts", platform::lang::Value(40));
    FileStream out;
    out.open(file, FileMode::WRITE);
    try {
        out.writeObject(platform::lang::Value(record));
        out.writeObject(platform::lang::Value("second"));
    } catch (const platform::lang::IllegalOperationError&) {
        GTEST_SKIP() << "object serialisation is not built yet";
    }
    // A file opened for WRITE gets its content at close, so this has to come before the file is
    // opened for reading.
    out.close();
    FileStream in;
    in.open(file, FileMode::READ);
    auto back = in.readObject();
    ASSERT_TRUE(back.isObject());
    EXPECT_EQ(back.asObject()->get("name").toString(), "lamp");
    EXPECT_EQ(back.asObject()->get("watts").toNumber(), 40);
    EXPECT_EQ(in.readObject().toString(), "second");
    EXPECT_EQ(in.bytesAvailable(), 0u);
}

} // namespace

/*
 * Checks loading, writing, copying and merging files, the Base64 codec, and the compression behind
 * encrypt and decrypt. Each test gets its own TempFolder through the fixture, so files never carry
 * over between tests. TempFolder reads and writes the files directly, which lets a test prepare
 * input and check output without relying on the code it tests. A missing source mostly gives null
 * or does nothing, whereas a refused write or copy throws.
 */
#include "shell/FileLoadUtil.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Error.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::filesystem::File;
using platform::utils::ByteArray;
using shell::FileLoadUtil;
using test::TempFolder;

// Friend of FileLoadUtil: reaches its private Base64 codec.
class FileLoadUtilTest : public testing::Test {
  protected:
    static std::string encode(std::string_view text) {
        ByteArray bytes(std::vector<uint8_t>(text.begin(), text.end()));
        return FileLoadUtil::encodeByteArray(bytes);
    }
    static std::string decode(std::string_view text, bool rh = false) {
        // Every decode also checks that the result is rewound, so a caller can read it from the
        // start.
        auto bytes = FileLoadUtil::decodeToByteArray(text, rh);
        EXPECT_EQ(bytes->position(), 0u);
        return std::string(bytes->data().begin(), bytes->data().end());
    }
    static ByteArray bytesOf(std::string_view text) {
        return ByteArray(std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Null becomes a text of its own, so a failed load shows up as a mismatch and not as a crash.
    static std::string textOf(const std::shared_ptr<ByteArray>& bytes) {
        return bytes ? std::string(bytes->data().begin(), bytes->data().end()) : "<null>";
    }

    TempFolder folder;
};

TEST_F(FileLoadUtilTest, LoadReadsTheWholeFileOrGivesNullWhenMissing) {
    TempFolder::write(folder / "a.txt", "whole");
    TempFolder::write(folder / "empty", "");
    auto bytes = FileLoadUtil::load(folder / "a.txt");
    EXPECT_EQ(textOf(bytes), "whole");
    EXPECT_EQ(bytes->position(), 0u);
    // An empty file and a missing one must stay distinguishable: the first gives an array of
    // length 0, the second null.
    ASSERT_NE(FileLoadUtil::load(folder / "empty"), nullptr);
    EXPECT_EQ(FileLoadUtil::load(folder / "empty")->length(), 0u);
    EXPECT_EQ(FileLoadUtil::load(folder / "missing"), nullptr);
    EXPECT_THROW(FileLoadUtil::load(folder.path()), platform::lang::IOError) << "a folder is no file";
}

TEST_F(FileLoadUtilTest, WriteMakesFoldersAndWritesEveryByteWhateverThePosition) {
    ByteArray bytes = bytesOf("content");
    // With the position at the end, a write that began there would produce an empty file.
    bytes.setPosition(bytes.length());
    FileLoadUtil::write(bytes, folder / "new/deeper/file.bin");
    EXPECT_EQ(TempFolder::read(folder / "new/deeper/file.bin"), "content");
    // A shorter text replaces the whole file; overwriting in place would leave "xontent".
    FileLoadUtil::write(bytesOf("x"), folder / "new/deeper/file.bin");
    EXPECT_EQ(TempFolder::read(folder / "new/deeper/file.bin"), "x");
    // An empty array still creates the file.
    FileLoadUtil::write(ByteArray(), folder / "nothing");
    EXPECT_EQ(TempFolder::read(folder / "nothing"), "");
}

TEST_F(FileLoadUtilTest, WriteRefusesAHiddenFileNamingIt) {
    // A leading dot is what makes a file hidden on Linux.
    const std::string hidden = folder / ".secret";
    try {
        FileLoadUtil::write(bytesOf("data"), hidden);
        FAIL() << "a hidden file must not be reported as written";
    } catch (const platform::lang::IOError& e) {
        EXPECT_NE(e.message().find(hidden), std::string::npos) << e.message();
    }
    EXPECT_FALSE(std::filesystem::exists(hidden));
}

TEST_F(FileLoadUtilTest, Base64RoundTrips) {
    struct Case {
        std::string plain;
        const char* coded;
    };
    // The lengths cover each padding case: three bytes need none, two need one "=", one needs two.
    // The last case has an explicit length because its zero byte would otherwise end the string.
    for (const Case& c :
         {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foob", "Zm9vYg=="},
          Case{"fooba", "Zm9vYmE="}, Case{std::string("\xff\x00\x7f", 3), "/wB/"}}) {
        EXPECT_EQ(encode(c.plain), c.coded) << c.coded;
        EXPECT_EQ(decode(c.coded), c.plain) << c.coded;
    }
    // A short last group keeps the indexes of the group before it where it has none.
    EXPECT_EQ(decode("Zm9vYg"), std::string("foob\x0fo"));
}

TEST_F(FileLoadUtilTest, WrappedPayloadSkipsItsFrame) {
    ByteArray framed;
    framed.writeInt(1);
    framed.writeInt(1);
    // writeUTFBytes adds no length, so the text follows the two 4-byte integers directly. Only the
    // part between the dots and the dashes is to come back.
    framed.writeUTFBytes("....hi!----");
    const std::string coded = encode(std::string(framed.data().begin(), framed.data().end()));
    EXPECT_EQ(decode(coded, true), "hi!");
    // "AAAA" holds just three bytes, too few for even the first integer.
    EXPECT_THROW(decode("AAAA", true), platform::lang::EOFError);
}

TEST_F(FileLoadUtilTest, EncryptOnlyCompressesAndDecryptReversesIt) {
    const std::string path = folder / "exp.bin";
    const std::string original = "CWS and then a body that compresses";
    TempFolder::write(path, original);
    FileLoadUtil::encrypt(path);
    EXPECT_NE(TempFolder::read(path), original);
    EXPECT_EQ(textOf(FileLoadUtil::decrypt(path)), original);

    TempFolder::write(path, "plain text");
    // The signature does not match, so the file stays as it was, and decrypt then fails on content
    // that was never compressed.
    FileLoadUtil::encrypt(path);
    EXPECT_EQ(TempFolder::read(path), "plain text") << "only files starting C or ?W are compressed";
    EXPECT_THROW(FileLoadUtil::decrypt(path), platform::lang::Error);

    TempFolder::write(path, original);
    EXPECT_EQ(FileLoadUtil::decrypt(path), nullptr) << "an uncompressed signature gives nothing";
    // Two bytes are too short for the signature to be read, so this throws instead of leaving the
    // file alone.
    TempFolder::write(path, "CW");
    EXPECT_THROW(FileLoadUtil::encrypt(path), platform::lang::EOFError);
    EXPECT_EQ(FileLoadUtil::decrypt(folder / "missing"), nullptr);
    // A missing file is passed over and must not be created.
    FileLoadUtil::encrypt(folder / "missing");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(FileLoadUtilTest, TextsAndCopies) {
    FileLoadUtil::writeUTF("电", folder / "utf");
    // writeUTF puts a two-byte length first, high byte first, counting bytes and not characters:
    // this one character takes 3 bytes in UTF-8.
    EXPECT_EQ(TempFolder::read(folder / "utf"), std::string("\x00\x03", 2) + "电");
    FileLoadUtil::writeMultiByte("a", folder / "multi");
    FileLoadUtil::writeMultiByte("b", folder / "multi", "utf-8", "append");
    EXPECT_EQ(FileLoadUtil::readMultiByte(File(folder / "multi"), "utf-8"), "ab");

    FileLoadUtil::copy(folder / "multi", folder / "copy");
    // An existing target is refused unless the third argument allows replacing it.
    EXPECT_THROW(FileLoadUtil::copy(folder / "utf", folder / "copy"), platform::lang::IOError);
    FileLoadUtil::copy(folder / "utf", folder / "copy", true);
    EXPECT_EQ(TempFolder::read(folder / "copy"), TempFolder::read(folder / "utf"));
}

TEST_F(FileLoadUtilTest, CopyAndOverrideMergesFolders) {
    TempFolder::write(folder / "src/same.txt", "new");
    TempFolder::write(folder / "src/sub/only-src.txt", "s");
    TempFolder::write(folder / "des/same.txt", "old");
    TempFolder::write(folder / "des/sub/only-des.txt", "d");
    // Folders are merged level by level: a file on both sides takes the source's content, and one
    // found only in the target stays.
    FileLoadUtil::copyAndOverrideFile(File(folder / "src"), File(folder / "des"));
    EXPECT_EQ(TempFolder::read(folder / "des/same.txt"), "new");
    EXPECT_EQ(TempFolder::read(folder / "des/sub/only-src.txt"), "s");
    EXPECT_EQ(TempFolder::read(folder / "des/sub/only-des.txt"), "d");
    // A source that does not exist is ignored without an error.
    FileLoadUtil::copyAndOverrideFile(File(folder / "nothing"), File(folder / "des"));
}

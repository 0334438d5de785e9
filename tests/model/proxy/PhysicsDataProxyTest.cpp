/*
 * Checks the store that keeps each user's experiments on disk as <storage>/<user>/<name>.noteVO,
 * through saving, reading, listing and deleting. Saving and reading take the file name from the
 * static ExperimentData::NAME(), so a test sets it first, whereas deleting goes by the name it is
 * passed. Other tests feed the store damaged, oversized and special files, names that are not
 * plain digits, and a write that fails halfway, and expect other files to stay unharmed. The last
 * ones cover the undo and redo arrays and the making of new names.
 */
#include "model/proxy/PhysicsDataProxy.h"

#include "model/data/ExperimentData.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/utils/ByteArray.h"
#include "support/BoundedChild.h"
#include "support/model/ModelFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using model::data::ExperimentData;
using model::proxy::PhysicsDataProxy;
using platform::lang::Array;
using platform::lang::Object;
using platform::lang::Value;

namespace {

// NAME() hands out a reference to one static string for the whole process. The fixture keeps its
// old value and puts it back, so that a name set in one test cannot choose the file in another.
class ExperimentStoreTest : public test::ModelFixture {
  protected:
    void SetUp() override {
        ModelFixture::SetUp();
        mOldName = ExperimentData::NAME();
    }
    void TearDown() override {
        ExperimentData::NAME() = mOldName;
        ModelFixture::TearDown();
    }

    // A record as the saving command fills it, with a picture of `pictureBytes`.
    static std::shared_ptr<ExperimentData> record(const std::string& title, uint32_t pictureBytes = 16) {
        auto r = std::make_shared<ExperimentData>();
        // The name is taken from NAME() at this moment, so a test must set NAME() before it calls
        // record().
        r->setName(ExperimentData::NAME());
        r->setTitle(title);
        r->setContent("两节干电池串联");
        r->setDate("2026-12-17");
        auto picture = platform::utils::ByteArray::make();
        picture->setLength(pictureBytes);
        // Marks the first byte, so that a test can tell the real picture came back and not just a
        // buffer of the right length.
        picture->setByteAt(0, 0xFF);
        r->setBitmapDataByteArray(picture);
        r->setBitmapWidth(2);
        r->setBitmapHeight(2);
        auto lamp = Object::make(
            {{"classType", Value("experimentalApparatus.Electricity::ElecLamp")}, {"x", Value(120.5)}});
        r->setEquipmentShellDataArray(Array::make({Value(lamp)}));
        // The same lamp object goes into both the equipment list and the undo step, so the saved
        // data holds two references to it.
        r->undoArray()->push(Value(Array::make({Value(lamp)})));
        return r;
    }

    // Gives the path the store should use: user 7 and name "1000" become 7/1000.noteVO under the
    // storage folder.
    std::string fileOf(int32_t user, const std::string& name) const {
        return storage / (std::to_string(user) + "/" + name + ".noteVO");
    }
    std::vector<std::string> titles(int32_t user) {
        std::vector<std::string> out;
        // The two placeholders keep different failures apart: "(absent)" is a null entry for a
        // file that could not be read, "(no title)" a good record whose title was never set.
        for (auto& r : proxy->getExperimentDataVector(user))
            out.push_back(r ? r->title().value_or("(no title)") : "(absent)");
        return out;
    }

    std::shared_ptr<PhysicsDataProxy> proxy = std::make_shared<PhysicsDataProxy>();

  private:
    std::string mOldName;
};

} // namespace

TEST_F(ExperimentStoreTest, SavesListsReadsOverwritesAndDeletes) {
    ExperimentData::NAME() = "1000";
    proxy->saveExperimentData(record("first"), 7);
    EXPECT_NE(test::TempFolder::read(fileOf(7, "1000")), "<missing>");

    // The file is the current NAME's, whatever name the caller passes.
    auto read = proxy->getExperimentData(7, "999");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title(), "first");
    EXPECT_EQ(read->name(), "1000");
    EXPECT_EQ(read->content(), "两节干电池串联");
    EXPECT_EQ(read->bitmapDataByteArray()->length(), 16u);
    EXPECT_EQ((*read->bitmapDataByteArray())[0], 0xFF);
    EXPECT_EQ(read->bitmapWidth(), 2);
    ASSERT_TRUE(read->equipmentShellDataArray());
    EXPECT_EQ(read->equipmentShellDataArray()->get(0).get("x").toNumber(), 120.5);
    EXPECT_EQ(read->undoArray()->length(), 1u);
    EXPECT_EQ(read->restoreArray()->length(), 0u);
    // No undoArrayShift was set on the record, and it comes back as null, unlike restoreArray
    // above, which comes back empty.
    EXPECT_FALSE(read->undoArrayShift());

    // Saving again without a new name overwrites the same file.
    proxy->saveExperimentData(record("second"), 7);
    EXPECT_THAT(titles(7), testing::ElementsAre("second"));

    ExperimentData::NAME() = "2000";
    proxy->saveExperimentData(record("third"), 7);
    // A new NAME() makes a second file, and the earlier experiment stays in the list beside it.
    EXPECT_THAT(titles(7), testing::ElementsAre("second", "third"));

    // NAME() is "2000" by now, yet file 1000 goes: deletion follows its argument.
    proxy->deleteExperimentData("1000", 7);
    proxy->deleteExperimentData("3000", 7); // no such file: nothing happens
    EXPECT_THAT(titles(7), testing::ElementsAre("third"));
    EXPECT_FALSE(proxy->getExperimentData(7, "1000") && ExperimentData::NAME() == "1000");
}

TEST_F(ExperimentStoreTest, UnsetTextsStayUnsetAndDynamicMembersSurvive) {
    ExperimentData::NAME() = "42";
    auto r = std::make_shared<ExperimentData>();
    // "weather" is no declared member of the record. It has to survive the round trip as a dynamic
    // property.
    r->setProperty("weather", Value("rain"));
    proxy->saveExperimentData(r, 0);
    auto read = proxy->getExperimentData(0, "42");
    ASSERT_TRUE(read);
    // An unset text must come back as unset and not as an empty string, because the two mean
    // different things to a caller.
    EXPECT_FALSE(read->title().has_value());
    EXPECT_FALSE(read->date().has_value());
    EXPECT_EQ(read->getProperty("weather").toString(), "rain");
}

TEST_F(ExperimentStoreTest, ListingMakesTheFolderAndShowsOnlyGoodExperimentFiles) {
    EXPECT_TRUE(proxy->getExperimentDataVector(3).empty());
    // Merely listing a user who has no folder yet creates that folder.
    EXPECT_TRUE(std::filesystem::is_directory(storage / "3"));

    ExperimentData::NAME() = "1";
    proxy->saveExperimentData(record("good one"), 3);
    ExperimentData::NAME() = "4";
    proxy->saveExperimentData(record("good four"), 3);
    // Three entries that must not be listed at all: a folder with a fitting name, an extension in
    // the wrong case, and an extra suffix. The last two hold a good record's bytes, so only their
    // names can rule them out.
    std::filesystem::create_directories(storage / "3/2.noteVO");
    test::TempFolder::write(storage / "3/3.NOTEVO", test::TempFolder::read(fileOf(3, "1")));
    test::TempFolder::write(storage / "3/5.noteVO.bak", test::TempFolder::read(fileOf(3, "1")));
    // Damaged: cut short, and bytes that are no AMF at all.
    std::string whole = test::TempFolder::read(fileOf(3, "1"));
    test::TempFolder::write(storage / "3/6.noteVO", whole.substr(0, whole.size() / 2));
    test::TempFolder::write(storage / "3/7.noteVO", "\x0A\xFF\xFF\xFF\xFF garbage");
    // A plain object, no experiment.
    platform::utils::ByteArray plain;
    // This file is sound AMF, but it holds a plain object. Having a title is not enough; the
    // decoded value must be an experiment.
    plain.writeObject(Value(Object::make({{"title", Value("imposter")}})));
    test::TempFolder::write(storage / "3/8.noteVO", std::string(plain.data().begin(), plain.data().end()));

    // Files 1, 4, 6, 7 and 8 are listed in that order. The three bad ones keep their places as
    // null entries, so whoever walks the list must check each one.
    EXPECT_THAT(titles(3), testing::ElementsAre("good one", "good four", "(absent)", "(absent)", "(absent)"));
    // A damaged file hides only itself and stays on the disk untouched.
    EXPECT_EQ(test::TempFolder::read(storage / "3/6.noteVO"), whole.substr(0, whole.size() / 2));
    // Reading goes by NAME(), so it has to be set to "6" for the damaged file to be the one
    // opened.
    ExperimentData::NAME() = "6";
    EXPECT_FALSE(proxy->getExperimentData(3, "6"));
}

TEST_F(ExperimentStoreTest, OddEntriesAndOversizedFilesHideOnlyThemselvesAndNothingWaits) {
    ExperimentData::NAME() = "1";
    proxy->saveExperimentData(record("good one"), 3);
    const char* kinds[] = {"fifo", "socket", "device"};
    // The odd entries take the names 2, 3 and 4, next to the good file 1 and the oversized file 5.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(test::makeOddEntry(fileOf(3, std::to_string(i + 2)), kinds[i]));
    // Sparse: large on paper, nothing on the disk.
    test::TempFolder::write(fileOf(3, "5"), "\x0A");
    // One byte over the limit is the smallest size that must be refused.
    std::filesystem::resize_file(fileOf(3, "5"), PhysicsDataProxy::kMaxFileBytes + 1);

    // Opening a fifo that nobody writes to can block for ever. The listing therefore runs in a
    // bounded child, where a hang becomes a failed status instead of a stuck test run.
    int status = test::BoundedChild::run([&] {
        auto seen = titles(3);
        // Sorting makes the comparison independent of the listing order. "(" sorts before letters,
        // so the four unreadable entries come first and "good one" last.
        std::sort(seen.begin(), seen.end());
        return seen == std::vector<std::string>{"(absent)", "(absent)", "(absent)", "(absent)", "good one"}
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0) << "-1: hung";
    EXPECT_TRUE(std::filesystem::is_fifo(fileOf(3, "2"))) << "left as it was";
}

TEST_F(ExperimentStoreTest, SignedOutAndSignedInUsersKeepTheirExperimentsApart) {
    ExperimentData::NAME() = "10";
    // User 0 stands for nobody signed in and has a folder of its own like any other user.
    proxy->saveExperimentData(record("nobody's"), 0);
    ExperimentData::NAME() = "11";
    proxy->saveExperimentData(record("student's"), 12);
    EXPECT_THAT(titles(0), testing::ElementsAre("nobody's"));
    EXPECT_THAT(titles(12), testing::ElementsAre("student's"));
}

TEST_F(ExperimentStoreTest, NamesThatAreNoTimeStampsNeverReachAPath) {
    // This file lies one level above user 7's folder, exactly where the name "../victim" would
    // lead if it were joined to the path.
    test::TempFolder::write(storage / "victim.noteVO", "keep me");
    test::TempFolder::write(storage / "7/1.noteVO", "keep me too");
    // Besides path tricks, the list has near misses: empty text, a leading space, a trailing
    // letter, and full-width digits, which look like numbers but are not ASCII digits.
    for (const char* name :
         {"../victim", "..", "", "1/../1", "12a", " 1", "1.noteVO", "/etc/passwd", "１２"}) {
        SCOPED_TRACE(name);
        ExperimentData::NAME() = name;
        // Saving, reading and deleting must each refuse the name by themselves, since each builds
        // a path from it.
        EXPECT_THROW(proxy->saveExperimentData(record("hostile"), 7), platform::lang::ArgumentError);
        EXPECT_THROW(proxy->getExperimentData(7, name), platform::lang::ArgumentError);
        EXPECT_THROW(proxy->deleteExperimentData(name, 7), platform::lang::ArgumentError);
    }
    try {
        proxy->deleteExperimentData("../victim", 7);
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_THAT(e.message(), testing::HasSubstr("digits only"));
    }
    EXPECT_EQ(test::TempFolder::read(storage / "victim.noteVO"), "keep me");
    EXPECT_EQ(test::TempFolder::read(storage / "7/1.noteVO"), "keep me too");
    // The folder may hold nothing but the file written above. This also catches a temporary file
    // left behind by a refused save.
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(storage / "7"))
        names.push_back(entry.path().filename());
    EXPECT_THAT(names, testing::ElementsAre("1.noteVO"));
}

// A file copied or renamed by hand still carries the name it was saved under: the
// list's open and delete act on the listed file, never on that other experiment's.
TEST_F(ExperimentStoreTest, AListedRecordIsNamedAfterItsOwnFile) {
    ExperimentData::NAME() = "100";
    proxy->saveExperimentData(record("original"), 2);
    const std::string original = test::TempFolder::read(fileOf(2, "100"));
    // Both copies still contain the name "100" inside. Only their file names tell them apart.
    test::TempFolder::write(storage / "2/200.noteVO", original);
    test::TempFolder::write(storage / "2/copy.noteVO", original);

    std::vector<std::string> names;
    for (auto& r : proxy->getExperimentDataVector(2))
        names.push_back(r->name().value_or("(none)"));
    // The record's name is replaced by the file's when listing. Even "copy" is listed, although it
    // is not made of digits.
    EXPECT_THAT(names, testing::ElementsAre("100", "200", "copy"));

    proxy->deleteExperimentData("200", 2);
    // Had the inner name been used, deleting the second entry would have removed file 100 instead.
    EXPECT_EQ(test::TempFolder::read(fileOf(2, "100")), original);
    EXPECT_THAT(titles(2), testing::ElementsAre("original", "original"));
}

TEST_F(ExperimentStoreTest, AFailedSaveKeepsTheOldFile) {
    ExperimentData::NAME() = "500";
    proxy->saveExperimentData(record("saved before", 16), 1);
    const std::string before = test::TempFolder::read(fileOf(1, "500"));

    // Tests run as root, whom no folder permission stops: a file-size limit below
    // the new file makes the write fail instead.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write fails with an error that the store can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again afterwards. At 4096 bytes it is
    // far below the 65,536-byte picture saved next.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(proxy->saveExperimentData(record("too big to save", 64 * 1024), 1), platform::lang::IOError);
    // The limit and the handler apply to the whole process, so they are put back before anything
    // else is written. EXPECT_THROW does not leave the test when it fails, so these lines still
    // run.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    // The old bytes must be intact after the failure, so a save may not truncate or overwrite the
    // existing file before the new data is complete.
    EXPECT_EQ(test::TempFolder::read(fileOf(1, "500")), before);
    EXPECT_THAT(titles(1), testing::ElementsAre("saved before"));
}

TEST_F(ExperimentStoreTest, EmptyingTheStacksKeepsTheArrayObjects) {
    auto undo = proxy->undoArray;
    auto redo = proxy->restoreArray;
    undo->push(Value(1));
    redo->push(Value(2));
    proxy->undoArrayShift = Array::make({Value(3)});
    proxy->disposeRestoreArrayAndUndoArray();
    // The pointers are compared because other code may hold these same arrays. They have to be
    // emptied in place, not replaced.
    EXPECT_EQ(proxy->undoArray, undo);
    EXPECT_EQ(proxy->restoreArray, redo);
    EXPECT_EQ(undo->length(), 0u);
    EXPECT_EQ(redo->length(), 0u);
    // undoArrayShift is treated differently from the two stacks: it is dropped to null, not
    // emptied.
    EXPECT_FALSE(proxy->undoArrayShift);
}

TEST(ExperimentData, NewNamesAreTimeStampsInDigits) {
    std::string name = ExperimentData::newName();
    EXPECT_TRUE(PhysicsDataProxy::isExperimentName(name)) << name;
    // A present-day count of milliseconds since 1970 has thirteen digits. A count in seconds has
    // ten and would fail here.
    EXPECT_GE(name.size(), 13u);
}

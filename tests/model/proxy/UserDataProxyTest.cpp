/*
 * Tests how user records are kept in one file and read back. signIn fills the process-wide
 * UserData record and hands it to the proxy, while stored() decodes the file without the proxy, so
 * what was written is checked apart from what the proxy remembers. Making another proxy on the
 * same file stands for the next program start. The later tests put damaged, odd or oversized files
 * in its place and expect an empty start, with readable damage kept under another name.
 */
#include "model/proxy/UserDataProxy.h"

#include "model/data/UserData.h"
#include "platform/display/BitmapData.h"
#include "platform/lang/Object.h"
#include "platform/utils/ByteArray.h"
#include "support/BoundedChild.h"
#include "support/model/ModelFixture.h"

#include <gmock/gmock.h>

#include <filesystem>

using model::data::UserData;
using model::proxy::UserDataProxy;
using platform::lang::Value;

namespace {

class UserDataProxyTest : public test::ModelFixture {
  protected:
    std::string file() const { return storage / "userData"; }

    // Signs a user in as the header's mediator does: fills the singleton, stores it.
    void signIn(UserDataProxy& proxy, int32_t id, const std::string& name) {
        // This is the live shared record: a second sign-in changes the same object unless the
        // instance was reset in between. The key and the 2 by 2 icon are set so that tests can see
        // both left out of the file.
        auto user = UserData::getInstance();
        user->setUserid(id);
        user->setUsername(name);
        user->setUserkey("key-" + name);
        user->setUserIconBitmapData(std::make_shared<platform::display::BitmapData>(2, 2));
        UserData::isLogin = true;
        proxy.setUserData(user);
    }

    // The file as the program reads it back.
    platform::lang::ObjectPtr stored() {
        // Writing leaves the position at the end of the bytes, so it goes back to 0 before the
        // object is read. A top value that is no object gives null, which callers must check
        // before using it.
        platform::utils::ByteArray bytes;
        std::string raw = test::TempFolder::read(file());
        bytes.writeRaw(raw.data(), raw.size());
        bytes.setPosition(0);
        Value v = bytes.readObject();
        return v.isObject() ? v.asObject() : nullptr;
    }
};

} // namespace

TEST_F(UserDataProxyTest, SignInsKeepEveryRecordWithoutItsKeyAndNameTheCurrentUser) {
    auto proxy = std::make_shared<UserDataProxy>();
    // -1 means no current user, which is also what a missing file gives.
    EXPECT_EQ(proxy->currentUserId, -1);
    EXPECT_TRUE(proxy->getData().isNull());

    signIn(*proxy, 11, "ann");
    auto data = stored();
    ASSERT_TRUE(data);
    // The file holds one object: `currentUserId` beside the records, each under its id written as
    // text, here "11".
    EXPECT_EQ(data->get("currentUserId").toNumber(), 11);
    auto ann = data->get("11").asNative<UserData>();
    ASSERT_TRUE(ann) << "stored typed under the record's alias";
    EXPECT_EQ(ann->username(), "ann");
    EXPECT_EQ(ann->userkey(), "") << "the key never reaches the file";
    EXPECT_FALSE(ann->userIconBitmapData());
    // Key and icon are missing only from what is stored. Saving must not blank the record it was
    // given, since the running session still needs both.
    EXPECT_EQ(UserData::getInstance()->userkey(), "key-ann") << "the live record keeps it";
    EXPECT_TRUE(UserData::getInstance()->userIconBitmapData());
    // Searching the raw bytes finds the key wherever it might have been written, not just in the
    // field meant for it.
    EXPECT_EQ(test::TempFolder::read(file()).find("key-ann"), std::string::npos);

    // Makes the next getInstance give a new record. Otherwise the second sign-in would rename the
    // object first filled for ann.
    UserData::setInstance(nullptr);
    signIn(*proxy, 12, "bob");
    data = stored();
    EXPECT_EQ(data->get("currentUserId").toNumber(), 12);
    EXPECT_EQ(proxy->currentUserId, 12);
    EXPECT_TRUE(proxy->getUserData(11));
    EXPECT_EQ(proxy->getUserData(12)->username(), "bob");
    EXPECT_FALSE(proxy->getUserData(13));

    // A proxy made at the next start reads the current user back.
    EXPECT_EQ(std::make_shared<UserDataProxy>()->currentUserId, 12);
}

TEST_F(UserDataProxyTest, SignOutForgetsTheCurrentUserAndKeepsTheRecords) {
    auto proxy = std::make_shared<UserDataProxy>();
    signIn(*proxy, 11, "ann");
    proxy->loginOutCurrentUser();
    auto data = stored();
    // The entry is removed, not set to -1, while the record under "11" stays for a later sign-in.
    EXPECT_FALSE(data->has("currentUserId"));
    EXPECT_TRUE(data->get("11").asNative<UserData>());
    EXPECT_EQ(proxy->currentUserId, -1);
    EXPECT_EQ(UserData::getInstance()->userid(), 0);
    EXPECT_FALSE(UserData::getInstance()->username());

    // Signed out again: the file is written back as it was, the record left alone.
    const std::string before = test::TempFolder::read(file());
    // The pointer is kept to show that signing out with nobody signed in does not replace the live
    // record.
    auto record = UserData::getInstance();
    proxy->loginOutCurrentUser();
    EXPECT_EQ(test::TempFolder::read(file()), before);
    EXPECT_EQ(UserData::getInstance(), record);
}

// Zero is the id of a signed-out record. It is written to the file as given, but the next start
// reads it as -1, nobody.
TEST_F(UserDataProxyTest, UserZeroCountsAsNobody) {
    auto proxy = std::make_shared<UserDataProxy>();
    signIn(*proxy, 0, "guest");
    EXPECT_EQ(stored()->get("currentUserId").toNumber(), 0);
    EXPECT_EQ(std::make_shared<UserDataProxy>()->currentUserId, -1);
}

TEST_F(UserDataProxyTest, AnUndecodableFileReadsAsAbsentAndIsKeptAside) {
    // Lengths are given explicitly, so 12 takes in the literal's closing zero byte. The last
    // literal is split because "a" and "b" are hex digits and would otherwise be read as part of
    // the escape before them.
    for (std::string damaged : {std::string("\x0A\x0B\x01\x09garbage", 12), std::string("\x04", 1),
                                std::string("\x06\x05"
                                            "ab",
                                            4)}) {
        SCOPED_TRACE(testing::PrintToString(damaged));
        test::TempFolder::write(file(), damaged);
        // With the previous round's copy still there, this one would be kept under a numbered name
        // and the check below would read the old bytes.
        std::remove((file() + ".bad").c_str());
        auto proxy = std::make_shared<UserDataProxy>();
        EXPECT_EQ(proxy->currentUserId, -1);
        EXPECT_EQ(test::TempFolder::read(file() + ".bad"), damaged);
        EXPECT_TRUE(proxy->getData().isNull());
        signIn(*proxy, 5, "eve");
        EXPECT_EQ(stored()->get("currentUserId").toNumber(), 5);
        EXPECT_EQ(test::TempFolder::read(file() + ".bad"), damaged) << "a later save leaves it be";
    }
}

TEST_F(UserDataProxyTest, EveryUnreadableFileIsKeptUnderItsOwnName) {
    // The first copy takes the plain name and later ones count up from 1, so no earlier copy is
    // overwritten.
    const std::string kept[] = {file() + ".bad", file() + ".1.bad", file() + ".2.bad"};
    for (const std::string& damaged : {std::string("first"), std::string("second"), std::string("third")}) {
        test::TempFolder::write(file(), damaged);
        EXPECT_TRUE(std::make_shared<UserDataProxy>()->getData().isNull());
    }
    EXPECT_EQ(test::TempFolder::read(kept[0]), "first");
    EXPECT_EQ(test::TempFolder::read(kept[1]), "second");
    EXPECT_EQ(test::TempFolder::read(kept[2]), "third");
}

// Opening a fifo that has no writer can block for good, so the reading is done in a bounded child
// and a hang becomes a failed check.
TEST_F(UserDataProxyTest, AnOddOrOversizedUserFileIsSetAsideUnreadAndNothingWaits) {
    for (const char* kind : {"fifo", "socket", "device", "oversized"}) {
        SCOPED_TRACE(kind);
        std::filesystem::remove(file());
        std::filesystem::remove(file() + ".bad");
        if (std::string(kind) == "oversized") {
            // Sparse: large on paper, nothing on the disk.
            test::TempFolder::write(file(), "\x0A");
            // One byte over the limit. The cast comes before the addition so that the sum is made
            // in 64 bits.
            std::filesystem::resize_file(file(), uint64_t(UserDataProxy::kMaxFileBytes) + 1);
        } else {
            ASSERT_TRUE(test::makeOddEntry(file(), kind));
        }
        // The child's findings come back only as its status: 0 when the proxy started empty, 1
        // when it did not.
        int status = test::BoundedChild::run([&] {
            auto proxy = std::make_shared<UserDataProxy>();
            return proxy->currentUserId == -1 && proxy->getData().isNull() ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << "-1: hung";
    }
}

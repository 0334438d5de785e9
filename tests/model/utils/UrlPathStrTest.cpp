/*
 * Checks the table of web addresses, which is built from the settings at the first getInstance and
 * then stays as it is. Settings must therefore be in place before that call, and a test that wants
 * another base has to reset the singletons first. The remaining tests cover the category id, read
 * once from the application directory, and the answers of the device helpers on Linux.
 */
#include "model/utils/UrlPathStr.h"

#include "model/torvik/HostRuntimeUtil.h"
#include "model/utils/AndroidTool.h"
#include "model/utils/VersionData.h"
#include "platform/system/Settings.h"
#include "support/model/ModelFixture.h"

#include <gtest/gtest.h>

using model::utils::UrlPathStr;
using platform::system::Settings;

namespace {

// Settings belong to the whole process, so each test works on a copy of the saved ones and
// TearDown puts them back.
class UrlPathStrTest : public test::ModelFixture {
  protected:
    void SetUp() override {
        ModelFixture::SetUp();
        mOld = Settings::current();
    }
    void TearDown() override {
        Settings::setCurrent(mOld);
        ModelFixture::TearDown();
    }
    Settings mOld;
};

} // namespace

TEST_F(UrlPathStrTest, RequestAddressesAreTheBaseAndAFixedPath) {
    // No slash, one slash and two slashes at the end must all give the same prefix, so that
    // joining a path never doubles the separator.
    for (const char* base : {"https://accounts.test", "https://accounts.test/", "https://accounts.test//"}) {
        SCOPED_TRACE(base);
        // Without this the second and third rounds would read the table built in the first one and
        // prove nothing about their own base.
        shell::SingletonReset::resetAll();
        Settings s = mOld;
        s.server = base;
        Settings::setCurrent(s);
        auto& table = UrlPathStr::getInstance();
        EXPECT_EQ(&UrlPathStr::getInstance(), &table);
        // A static member, read here only after getInstance has built the table.
        EXPECT_EQ(UrlPathStr::PREFIX_URL, "https://accounts.test");
        EXPECT_EQ(table.LOGIN_URL, "https://accounts.test/userapp/userv1/login");
        EXPECT_EQ(table.AUTO_LOGIN_URL, "https://accounts.test/userapp/userv1/autologin");
        EXPECT_EQ(table.APP_LOGIN, "https://accounts.test/userapp/api/applogin");
        EXPECT_EQ(table.CHECK_VERSION_URL, "https://accounts.test/userapp/about/checkversion");
        EXPECT_EQ(table.SEND_FEED_BACK_URL, "https://accounts.test/userapp/feedback/doform");
    }
    // A base changed after the table is built does not reach it.
    Settings s = mOld;
    s.server = "https://other.test";
    Settings::setCurrent(s);
    EXPECT_EQ(UrlPathStr::getInstance().LOGIN_URL, "https://accounts.test/userapp/userv1/login");
}

TEST_F(UrlPathStrTest, TheMakersAddressesAreEmptyUnlessSet) {
    Settings s = mOld;
    // One host is given with a closing slash and one without; both must end up with a single slash
    // before the path.
    s.forumHost = "https://forum.test/";
    s.webHost = "https://www.maker.test";
    s.infoEmail = "info@maker.test";
    Settings::setCurrent(s);
    auto& table = UrlPathStr::getInstance();
    EXPECT_EQ(table.FORGOT_PASSWORD, "https://forum.test/member.php?mod=logging&action=login&viewlostpw=1");
    EXPECT_EQ(table.KORVA_NET_URL, "https://www.maker.test/pemo_family?type=1");
    EXPECT_EQ(table.UPLOAD_IMAGE_URL, "https://www.maker.test/ucenter/share/do_upload");
    EXPECT_EQ(table.INFO_EMAIL, "info@maker.test");
    // An address whose host is not set is empty as a whole, not a bare path that would look like a
    // usable link.
    EXPECT_EQ(table.UPDATE_URL_ALPHA_URL, "");
    EXPECT_EQ(table.SHARE_TWITTER_URL, "");
}

TEST_F(UrlPathStrTest, VersionDataReadsTheCategoryIdOnce) {
    auto& version = model::utils::VersionData::getInstance();
    EXPECT_EQ(version.cateid(), "12");
    EXPECT_EQ(&model::utils::VersionData::getInstance(), &version);

    // Without the file the id is empty.
    shell::SingletonReset::resetAll();
    test::TempFolder emptyBundle;
    platform::filesystem::File::setApplicationDirectory(emptyBundle.path());
    EXPECT_EQ(model::utils::VersionData::getInstance().cateid(), "");
}

// Needs no fixture, as nothing here reads or changes the settings.
TEST(DeviceUtilities, LinuxReportsNoConnectionAndNoRuntimeInstallation) {
    auto& tool = model::utils::AndroidTool::getInstance();
    EXPECT_FALSE(tool.isConnected());
    EXPECT_FALSE(tool.getNetType());
    EXPECT_EQ(model::torvik::HostRuntimeUtil::getRuntimeDir(), "");
    EXPECT_EQ(model::torvik::HostRuntimeUtil::getUpdateFile(), "");
}

/*
 * Checks how the application descriptor is found and parsed. Each test runs with the application
 * directory pointed at a temporary folder, so the application.xml written there is the one the
 * descriptor call reads. That directory is shared by the whole process, so the fixture puts the
 * old one back after each test.
 */
#include "platform/desktop/NativeApplication.h"

#include "platform/filesystem/File.h"
#include "platform/lang/Error.h"
#include "platform/lang/XMLList.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using platform::desktop::NativeApplication;
using platform::filesystem::File;

namespace {

class DescriptorTest : public testing::Test {
  protected:
    void SetUp() override {
        // Saved before the switch, because TearDown has no other way to learn the old directory.
        mOld = File::applicationDirectory()->nativePath();
        File::setApplicationDirectory(folder.path());
    }
    void TearDown() override { File::setApplicationDirectory(mOld); }
    test::TempFolder folder;

  private:
    std::string mOld;
};

} // namespace

TEST_F(DescriptorTest, VersionNumberIsReadInTheDefaultNamespace) {
    test::TempFolder::write(
        folder / "application.xml",
        "<application xmlns=\"urn:x\"><versionNumber>1.10.0</versionNumber></application>");
    auto descriptor = NativeApplication::nativeApplication()->applicationDescriptor();
    auto version = descriptor->child("versionNumber");
    ASSERT_EQ(version->length(), 1);
    EXPECT_EQ(version->toString(), "1.10.0");
    EXPECT_EQ(version->at(0)->namespaceURI(), "urn:x");
}

TEST_F(DescriptorTest, MissingOrMalformedDescriptorIsAnIOErrorNamingIt) {
    auto app = NativeApplication::nativeApplication();
    try {
        app->applicationDescriptor();
        FAIL() << "no descriptor";
    } catch (const platform::lang::IOError& e) {
        EXPECT_NE(e.message().find("application.xml"), std::string::npos);
    }
    // Both elements stay unclosed, so parsing must fail, and with the same error type as the
    // absent file above.
    test::TempFolder::write(folder / "application.xml", "<application><versionNumber>");
    EXPECT_THROW(app->applicationDescriptor(), platform::lang::IOError);
}

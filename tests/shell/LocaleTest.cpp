/*
 * Checks how the locale singleton picks a language table, looks up keys in it and reports a table
 * it cannot read, then checks the real tables of the bundle. The fixture tests point the
 * application directory at a temporary folder, write a table there and then ask for the instance,
 * because the first call that succeeds is the one that reads the file. The application directory,
 * the singletons and Locale's static TYPE and language belong to the whole process, so the fixture
 * and the last test both put them back for whatever runs next.
 */
#include "shell/Locale.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Error.h"
#include "platform/lang/XMLList.h"
#include "shell/SingletonReset.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::filesystem::File;
using shell::Locale;

namespace {
// A bundle of our own with a small table, and the language setting restored.
class LocaleTest : public testing::Test {
  protected:
    // The singletons are dropped so that a locale read by an earlier test cannot answer for this
    // one. The old path must be stored before the directory is replaced, since TearDown restores
    // what was stored here.
    void SetUp() override {
        shell::SingletonReset::resetAll();
        mOldBundle = File::applicationDirectory()->nativePath();
        File::setApplicationDirectory(bundle.path());
    }
    // TYPE and language are static and are set back by hand here, to Chinese and its number 1, so
    // that a test which switched to English does not decide the table of the next one.
    void TearDown() override {
        shell::SingletonReset::resetAll();
        File::setApplicationDirectory(mOldBundle);
        Locale::TYPE = Locale::ZH_CN;
        Locale::language = 1;
    }
    // The body holds the key elements alone; the declaration and the root element are put round it
    // here. The file must be written before the getInstance() call that is meant to read it, as
    // later changes to the file are not seen by an existing instance.
    void table(const std::string& file, const std::string& body) {
        test::TempFolder::write(bundle / ("conf/" + file),
                                "<?xml version=\"1.0\" encoding=\"utf-8\"?><t>" + body + "</t>");
    }
    // Turns a platform error into "name: message", so a test can compare both parts in one string.
    // A call that throws nothing gives "<no error>", which shows up plainly in the failed
    // comparison. An exception of another type is not caught and fails the test.
    static std::string errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const platform::lang::Error& e) {
            return std::string(e.name()) + ": " + e.message();
        }
        return "<no error>";
    }

    // Built before SetUp and destroyed after TearDown, so the folder lasts as long as the
    // application directory points into it.
    test::TempFolder bundle;
    std::string mOldBundle;
};
} // namespace

TEST_F(LocaleTest, LooksUpKeysPlaceholdersNumbersAndErrorCodes) {
    table("ChineseLanguage.xml",
          "<ok>确定</ok><size>12.5</size><code_5>密码错误</code_5><code_null>未知</code_null>");
    auto& locale = Locale::getInstance();
    EXPECT_EQ(&Locale::getInstance(), &locale);
    EXPECT_EQ(Locale::language, 1);
    struct Case {
        const char* argument;
        const char* text;
    };
    // A placeholder is answered with the text of its key alone: "before ${ok} after" gives 确定 and
    // loses the words around it. Two placeholders in one argument give an empty text, the same
    // answer as a key that the table lacks.
    for (const Case& c : {Case{"ok", "确定"}, Case{"${ok}", "确定"}, Case{"before ${ok} after", "确定"},
                          Case{"${ok}${size}", ""}, Case{"missing", ""}, Case{"${code_5}", "密码错误"}})
        EXPECT_EQ(locale.getProperty(c.argument), c.text) << c.argument;

    // A missing key counts as 0, while a text that is not a number gives NaN. NaN is unequal even
    // to itself, so that case needs isnan instead of a comparison.
    EXPECT_EQ(locale.getPropertyAsNumber("size"), 12.5);
    EXPECT_EQ(locale.getPropertyAsNumber("missing"), 0);
    EXPECT_TRUE(std::isnan(locale.getPropertyAsNumber("ok")));

    // The code is looked up with "code_" in front, so "5" finds code_5 and "null" finds code_null.
    // An unknown code such as "7" gives an empty text and does not fall back to the text of
    // code_null.
    EXPECT_EQ(locale.getErrorCode("5"), "密码错误");
    EXPECT_EQ(locale.getErrorCode("null"), "未知");
    EXPECT_EQ(locale.getErrorCode("7"), "");
    EXPECT_EQ(locale.getErrorCode("${5}"), "") << "error codes are never placeholders";
}

TEST_F(LocaleTest, ReadsTheTableOfTheLanguageSettingOnce) {
    table("ChineseLanguage.xml", "<ok>确定</ok>");
    table("EnglishLanguage.xml", "<ok>OK</ok>");
    // TYPE has to be set before the first getInstance() of the test, which picks the file by it
    // and sets language to 2.
    Locale::TYPE = Locale::EN_US;
    EXPECT_EQ(Locale::getInstance().getProperty("ok"), "OK");
    EXPECT_EQ(Locale::language, 2);
    Locale::TYPE = Locale::ZH_CN;
    EXPECT_EQ(Locale::getInstance().getProperty("ok"), "OK") << "a later change of TYPE reads nothing";

    // Dropping the instance is what makes the next getInstance() look at TYPE again.
    shell::SingletonReset::resetAll();
    Locale::TYPE = "en_us"; // exact and case-sensitive: no table
    EXPECT_EQ(Locale::getInstance().languageXML(), nullptr);
    // An unknown type is no error when the instance is made: it exists with a null table, and the
    // lookup is what throws.
    EXPECT_THROW(Locale::getInstance().getProperty("ok"), platform::lang::TypeError);
}

TEST_F(LocaleTest, MissingOrMalformedTableFailsAtOnceNamingTheFile) {
    // No table has been written yet, so the first call finds the temporary bundle without its
    // file.
    EXPECT_EQ(errorOf([] { Locale::getInstance(); }),
              "IOError: Error #3003: File or directory does not exist. app:///conf/ChineseLanguage.xml");
    // The ok element is still open when the root is closed, so the parser has to reject the text.
    test::TempFolder::write(bundle / "conf/ChineseLanguage.xml", "<t><ok>确定</t>");
    const std::string malformed = errorOf([] { Locale::getInstance(); });
    // Searching backwards from position 0 can match at the very start only, so this tests a
    // prefix. Whatever detail follows "malformed" is left open.
    EXPECT_EQ(
        malformed.rfind("TypeError: The language table app:///conf/ChineseLanguage.xml is malformed", 0), 0u)
        << malformed;
    // There is no reset between the failed calls and this one, which shows that a failure leaves
    // no half-made instance behind.
    table("ChineseLanguage.xml", "<ok>确定</ok>");
    EXPECT_EQ(Locale::getInstance().getProperty("ok"), "确定") << "a failed first call is tried again";
}

// Every key the laboratory looks up, in both tables the build puts in the bundle.
TEST(LanguageTables, BundleTablesHoldEveryKeyWithAText) {
    // The list is kept by hand: a new key is checked in both languages once it is added here. The
    // code_ entries are the keys that getErrorCode() forms from a bare code.
    const char* keys[] = {"ok",
                          "cancel",
                          "close",
                          "save",
                          "submit",
                          "show",
                          "hide",
                          "share",
                          "exit",
                          "loading",
                          "settings",
                          "delete",
                          "repair",
                          "editor",
                          "new",
                          "about_us",
                          "feedback",
                          "modify_password",
                          "current_version",
                          "exit_the_current_account",
                          "about_us_content",
                          "feedback_prompt",
                          "follow_us",
                          "wechat",
                          "blog",
                          "logo",
                          "title_logo",
                          "personal_center",
                          "my_experiments",
                          "save_experiment",
                          "login",
                          "register",
                          "registering",
                          "login_first",
                          "login_succeed",
                          "register_succeed",
                          "log_out",
                          "not_logged",
                          "forgot_password",
                          "other_login",
                          "old_password",
                          "new_password",
                          "change_password_success",
                          "please_enter_your_email",
                          "please_enter_your_password",
                          "your_email_is_wrong",
                          "your_password_is_wrong",
                          "account",
                          "grade",
                          "gender",
                          "school",
                          "profession",
                          "man",
                          "lady",
                          "student",
                          "teacher",
                          "parents",
                          "input_description",
                          "please_enter_the_title_of_the_experiment",
                          "unnamed",
                          "warm_prompt",
                          "you_have_not_saved_experiments",
                          "net_error",
                          "connect_error",
                          "content_is_empty",
                          "sending",
                          "sending_failed",
                          "sending_succeed",
                          "save_failed",
                          "no_account_server",
                          "android_not_link_net_tip",
                          "share_content",
                          "is_authorizing",
                          "prepare_share",
                          "share_failed",
                          "login_failed",
                          "wechat_client_inavailable",
                          "shareconf_title",
                          "shareconf_defaltstr",
                          "shareconf_site",
                          "shareconf_description",
                          "code_null",
                          "code_1",
                          "code_2",
                          "code_3",
                          "code_4",
                          "code_5",
                          "code_6",
                          "code_7",
                          "code_8",
                          "code_9",
                          "tab_basic",
                          "tab_senior"};
    // This test has no fixture, so it saves and restores the shared state itself. The checks below
    // are EXPECT, which lets the test run on to the restoring lines after a key has failed.
    const std::string old = File::applicationDirectory()->nativePath();
    File::setApplicationDirectory(LAB_BUNDLE_DIR);
    for (const char* type : {Locale::ZH_CN, Locale::EN_US}) {
        // Without the reset the second round would get the instance of the first and check the
        // Chinese table twice.
        shell::SingletonReset::resetAll();
        Locale::TYPE = type;
        auto& locale = Locale::getInstance();
        for (const char* key : keys) {
            // Exactly one element must bear the key: 0 means it is missing and 2 means it was
            // entered twice, which the text check below does not tell apart from a good entry.
            EXPECT_EQ(locale.languageXML()->child(key)->length(), 1) << type << " " << key;
            EXPECT_FALSE(locale.getProperty(key).empty()) << type << " " << key;
        }
        // These two values carry the language in their ending, title_logo_zh against
        // title_logo_en, so they also prove that the table of the right language was read.
        EXPECT_EQ(locale.getProperty("title_logo"),
                  std::string("title_logo_") + (type == Locale::ZH_CN ? "zh" : "en"));
        EXPECT_EQ(locale.getProperty("logo"), std::string("logo_") + (type == Locale::ZH_CN ? "zh" : "en"));
    }
    // The last instance holds the English table and has to go before the settings return to
    // Chinese.
    shell::SingletonReset::resetAll();
    Locale::TYPE = Locale::ZH_CN;
    Locale::language = 1;
    File::setApplicationDirectory(old);
}

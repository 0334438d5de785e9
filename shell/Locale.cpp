/*
 * Answers text lookups from one XML table held by a single, lazily made object. The first
 * getInstance runs the constructor, which picks the file by TYPE and has it loaded and parsed;
 * after that every lookup ends in textOf. TYPE therefore has to be set before that first call: a
 * later change has no effect on the table until the enrolled reset drops the object.
 */
#include "shell/Locale.h"

#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/RegExp.h"
#include "platform/lang/XMLList.h"
#include "shell/FileLoadUtil.h"
#include "shell/SingletonReset.h"

namespace shell {

namespace {
std::unique_ptr<Locale>& instance() {
    static std::unique_ptr<Locale> locale;
    return locale;
}

platform::lang::XMLPtr readTable(const std::string& url) {
    auto bytes = FileLoadUtil::load(url);
    if (!bytes) throw platform::lang::IOError("Error #3003: File or directory does not exist. " + url, 3003);
    const auto& data = bytes->data();
    // The error is rethrown with its type and id unchanged, so handlers still recognise it while
    // the message gains the file's address.
    try {
        return platform::lang::XML::parse(
            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    } catch (const platform::lang::XMLParseError& e) {
        throw platform::lang::XMLParseError("The language table " + url + " is malformed: " + e.message(),
                                            e.errorID());
    }
}
} // namespace

Locale::Locale() : mPlaceholder(platform::lang::RegExp::make("\\${(.*)}", "gi")) {
    // Exact and case-sensitive: any other TYPE has no table.
    if (TYPE == ZH_CN) {
        language = 1;
        _languageXML = readTable("app:///conf/ChineseLanguage.xml");
    } else if (TYPE == EN_US) {
        language = 2;
        _languageXML = readTable("app:///conf/EnglishLanguage.xml");
    }
}

Locale& Locale::getInstance() {
    auto& locale = instance();
    if (!locale) {
        // If the constructor throws, the pointer stays empty and no reset is enrolled, which is
        // what lets a later call start over.
        locale.reset(new Locale());
        SingletonReset::enroll([] { instance().reset(); });
    }
    return *locale;
}

std::string Locale::textOf(const std::string& key) const {
    // Without a table every lookup is the runtime's null-reference error, as
    // looking up in an absent document is.
    if (!_languageXML) throw platform::lang::nullObjectError();
    return _languageXML->child(key)->toString();
}

std::string Locale::getProperty(std::string_view str) const {
    // The expression is global: each lookup searches from the start.
    mPlaceholder->setLastIndex(0);
    platform::lang::Value match = mPlaceholder->exec(str);
    mPlaceholder->setLastIndex(0);
    // Group 1 is the key without its wrapping: "x${ok}y" looks up "ok".
    if (match.isArray()) return textOf(match.asArray()->get(1).toString());
    return textOf(std::string(str));
}

double Locale::getPropertyAsNumber(std::string_view str) const {
    return platform::lang::Value(getProperty(str)).toNumber();
}

std::string Locale::getErrorCode(std::string_view str) const {
    // An XML element name cannot begin with a digit, so a numeric code needs the prefix: "12"
    // looks up code_12. Placeholders are not unwrapped here.
    return textOf("code_" + std::string(str));
}

} // namespace shell

#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/XML.h"

#include <memory>
#include <string>
#include <string_view>

namespace shell {

// The language table: every text the student reads, looked up by key in the
// bundle file of the build's language, read once at the first getInstance.
class Locale {
  public:
    static constexpr const char* EN_US = "en_US";
    static constexpr const char* ZH_CN = "zh_CN";
    // The language of this run; decides which table the first getInstance reads.
    static inline std::string TYPE = "zh_CN";
    // 1 Chinese, 2 English; set again when the table is read.
    static inline int language = 1;

    // The table, read on the first call. A missing or malformed table file is an
    // error naming the file (IOError, or the XML parser's TypeError), and the
    // next call tries again. A TYPE of neither language reads nothing.
    static Locale& getInstance();

    // The parsed table; null when TYPE named neither language.
    const platform::lang::XMLPtr& languageXML() const { return _languageXML; }

    // The text of a key, which may come wrapped as "${key}" (anything around the
    // placeholder is dropped); "" when the table has no such key.
    std::string getProperty(std::string_view str) const;
    // getProperty as a number: "" gives 0, no number NaN.
    double getPropertyAsNumber(std::string_view str) const;
    // The text of the account server's error code: the key "code_" + str.
    std::string getErrorCode(std::string_view str) const;

  private:
    Locale();
    std::string textOf(const std::string& key) const;

    platform::lang::XMLPtr _languageXML;
    platform::lang::RegExpPtr mPlaceholder;
};

} // namespace shell

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace util {

// Comparing, trimming, testing and rewriting texts. Lengths count UTF-16 code
// units, as everywhere in the program; the texts themselves are UTF-8.
class StringUtil {
  public:
    StringUtil() = delete;

    // Without case sensitivity both texts are compared in upper case (ASCII
    // letters only: other scripts compare as written).
    static bool stringsAreEqual(std::string_view s1, std::string_view s2, bool caseSensitive);
    // Trimming drops code units up to 32 (space and the control characters), so
    // a no-break space stays.
    static std::string trim(std::string_view input);
    static std::string ltrim(std::string_view input);
    static std::string rtrim(std::string_view input);
    static bool beginsWith(std::string_view input, std::string_view prefix);
    static bool endsWith(std::string_view input, std::string_view suffix);
    static std::string remove(std::string_view input, std::string_view remove);
    // Every occurrence, left to right, without overlaps. An empty `replace` puts
    // `replaceWith` between every two characters.
    static std::string replace(std::string_view input, std::string_view replace,
                               std::string_view replaceWith);
    // False for null and for the empty text.
    static bool stringHasValue(const std::optional<std::string_view>& s);
    // `str_` padded at its end with repeats of `dot_` until it is at least `len_`
    // code units long. An empty `dot_` cannot lengthen anything: the text comes
    // back as it was.
    static std::string addString(std::string_view str_, int32_t len_, std::string_view dot_ = "0");
    static bool contains(std::string_view allStr_, std::string_view childStr_);
};

} // namespace util

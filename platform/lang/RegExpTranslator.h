#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::lang {

// Rewrites an ECMAScript pattern into PCRE2 syntax (UTF mode, no UCP) where the two
// disagree: the dot and the multiline anchors know the four line terminators, \s
// and \S know the Unicode spaces, \v is a single character, \uXXXX (surrogate pairs
// included; a lone surrogate means U+FFFD, as in converted text) and \xHH are code
// points, and an escaped letter without a meaning is that letter. Everything else is passed through for PCRE2
// to judge.
class RegExpTranslator {
  public:
    struct Result {
        std::string pattern;
        // For each byte of `pattern`, the byte of the source it came from, so that a
        // compile error can point into the text the caller wrote.
        std::vector<size_t> origin;
    };

    static Result translate(std::string_view source, bool multiline, bool dotall, bool extended);
};

} // namespace platform::lang

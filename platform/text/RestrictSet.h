#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// The characters a text field's `restrict` lets the user enter. Null lets
// everything in and "" nothing. Otherwise the string lists characters and
// ranges ("a-z"); a "^" switches between listing accepted and refused
// characters (a leading "^" starts from "everything"), and a backslash takes
// the next character literally ("\\-", "\\^", "\\\\"). Later entries win.
class RestrictSet {
  public:
    explicit RestrictSet(const std::optional<std::string>& restrict);

    bool accepts(char32_t c) const;

  private:
    struct Entry {
        char32_t first;
        char32_t last;
        bool accept;
    };
    bool mAll = false;
    bool mStartAccepting = false;
    std::vector<Entry> mEntries;
};

} // namespace platform::text

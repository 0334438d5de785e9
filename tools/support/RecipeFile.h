#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tools::support {

// The small text format of every asset recipe (atlas settings, fonts, sounds):
// one setting a line, a key word followed by its value; blank lines and lines
// starting with "#" are skipped. UTF-8.
//
//     # a bright two-note chime
//     duration 0.4
//     chars 0123456789.-
class RecipeFile {
  public:
    struct Line {
        int number = 0; // 1-based, for messages
        std::string key;
        std::string value;                      // the rest of the line, outer blanks removed
        std::vector<std::string> words() const; // value split at blanks
    };

    static RecipeFile parse(const std::string& text);
    // Null when the file cannot be read.
    static std::optional<RecipeFile> read(const std::string& path);

    const std::vector<Line>& lines() const { return mLines; }

    // A whole number of zero or more, decimal or "0x" hexadecimal; null for
    // anything else, trailing text included.
    static std::optional<long> wholeNumber(const std::string& text);

  private:
    std::vector<Line> mLines;
};

} // namespace tools::support

/*
 * Splits a recipe text into lines of a first word and the remaining value, keeping each line's
 * number in the text. The value stays one string until words or wholeNumber takes it further.
 */
#include "tools/support/RecipeFile.h"

#include "tools/support/FileBytes.h"

#include <sstream>

namespace tools::support {

namespace {

// Counting the carriage return as blank lets files with Windows line endings parse alike.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isBlank(s[a]))
        ++a;
    while (b > a && isBlank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

} // namespace

std::vector<std::string> RecipeFile::Line::words() const {
    std::vector<std::string> out;
    std::istringstream in(value);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

RecipeFile RecipeFile::parse(const std::string& text) {
    RecipeFile file;
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank and comment lines are skipped, so numbers match the text, starting
        // at 1.
        ++number;
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        size_t cut = 0;
        // "tone  440 880" splits into "tone" and "440 880"; a lone word gets an empty value.
        while (cut < line.size() && !isBlank(line[cut]))
            ++cut;
        file.mLines.push_back({number, line.substr(0, cut), trimmed(line.substr(cut))});
    }
    return file;
}

std::optional<long> RecipeFile::wholeNumber(const std::string& text) {
    try {
        size_t used = 0;
        // Base 0 reads "0x10" as 16 and "010" as 8. Trailing text as in "12a" is refused, as are
        // negative numbers; stol throws when there are no digits or the value overflows.
        const long n = std::stol(text, &used, 0);
        if (used == text.size() && n >= 0) return n;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<RecipeFile> RecipeFile::read(const std::string& path) {
    auto text = FileBytes::readText(path);
    if (!text) return std::nullopt;
    return parse(*text);
}

} // namespace tools::support

#include "scene/utils/SortIgnoringCase.h"

#include <algorithm>
#include <cctype>

namespace scene::utils {

namespace {
// Unsigned, so that the bytes of names beyond ASCII sort after it, as their
// character codes do.
unsigned char lower(char c) {
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const auto less = [](char x, char y) { return lower(x) < lower(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
    const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less);
    return !greater && a < b;
}
} // namespace

void sortIgnoringCase(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), lessIgnoringCase);
}

} // namespace scene::utils

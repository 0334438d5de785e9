#pragma once

#include <string>
#include <vector>

namespace scene::utils {

// Sorts names by character codes without regard to ASCII letter case; names
// equal but for case fall back to their exact codes, so the order never
// depends on where the names came from (hash tables visit in no fixed order).
void sortIgnoringCase(std::vector<std::string>& names);

} // namespace scene::utils

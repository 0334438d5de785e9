#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::lang {

// The runtime's String methods that take a regular expression or a search text.
// Positions handed out (a match's index, search's result) count UTF-16 code units.
//
// A replacement text may use "$&" (the match), "$1".."$99" (a group; empty when it
// took no part), "$`" and "$'" (the text before and after the match) and "$$". A
// replacer function is called with (match, groups..., index, input) and its result,
// as text, replaces the match. With a global expression every match is replaced
// (an empty match never twice at one place), otherwise the first.
std::string replace(std::string_view text, RegExp& pattern, std::string_view replacement);
std::string replace(std::string_view text, RegExp& pattern, const Function& replacer);
// The first occurrence of `pattern`, taken literally, is replaced.
std::string replace(std::string_view text, std::string_view pattern, std::string_view replacement);
std::string replace(std::string_view text, std::string_view pattern, const Function& replacer);

// Without "g" the same as pattern.exec(text); with it an Array of every match's
// text, or null when there is none. lastIndex ends at 0.
Value match(std::string_view text, RegExp& pattern);

// Index of the first match, or -1. lastIndex is neither used nor changed.
int32_t search(std::string_view text, RegExp& pattern);

// The pieces between separators, each separator's groups spliced in after the piece
// before it (undefined for a group that took no part), at most `limit` items. An
// empty separator splits into single characters.
ArrayPtr split(std::string_view text, RegExp& separator, uint32_t limit = UINT32_MAX);
ArrayPtr split(std::string_view text, std::string_view separator, uint32_t limit = UINT32_MAX);

} // namespace platform::lang

#pragma once

#include "platform/lang/Value.h"

#include <string>

namespace platform::lang {

// The runtime's text form of a value's class, as messages print it: the short
// class name in brackets after the word class ("[class String]",
// "[class Vector.<int>]"). null and undefined have no class of their own and
// print as the plain object's.
std::string classTextOf(const Value& value);

} // namespace platform::lang

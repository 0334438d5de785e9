#pragma once

#include "platform/lang/Date.h"

#include <ctime>

namespace testsupport {

// Noon of a local calendar day, as the device clock would give it: far enough
// from midnight that no time zone moves it to another day.
inline platform::lang::DatePtr localDay(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return platform::lang::Date::make(double(std::mktime(&tm)) * 1000);
}

} // namespace testsupport

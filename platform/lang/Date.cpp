/*
 * Holds a moment as milliseconds since the epoch and derives local calendar fields and text from
 * it. setTime() normalises what it is given, storing NaN for an invalid time. field() and
 * toString() test for that before calling localTime(), which cannot convert NaN. The broken-down
 * time is computed anew on each read, so it follows the system's time zone rules for that moment.
 */
#include "platform/lang/Date.h"

#include "platform/lang/ClassInfo.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace platform::lang {

namespace {
// The largest distance from the epoch, in milliseconds, that setTime() accepts; beyond it the date
// becomes invalid.
constexpr double kMaxTime = 8.64e15;
// An invalid date holds NaN as its time.
constexpr double kInvalidTime = std::numeric_limits<double>::quiet_NaN();

// The local broken-down time of `ms` (which must be valid) and the seconds east of UTC.
std::tm localTime(double ms, long& offset) {
    // Floor, not a plain cast, keeps times before the epoch in the right second: -1 ms belongs to
    // second -1, not 0.
    auto seconds = static_cast<std::time_t>(std::floor(ms / 1000));
    std::tm tm{};
    localtime_r(&seconds, &tm);
    offset = tm.tm_gmtoff;
    return tm;
}
} // namespace

ClassInfo& Date::staticClassInfo() {
    static ClassInfo info("Date", &NativeObject::staticClassInfo());
    return info;
}

// Appends to the table, so it must run once; ClassRegistry::fill sees to that. Only "time" gets a
// setter, and the other properties are read-only.
void Date::registerClass() {
    ClassInfo& c = staticClassInfo();
    c.property<Date>("time", &Date::time, &Date::setTime);
    c.property<Date>("fullYear", &Date::fullYear);
    c.property<Date>("month", &Date::month);
    c.property<Date>("date", &Date::date);
    c.property<Date>("day", &Date::day);
    c.property<Date>("hours", &Date::hours);
    c.property<Date>("minutes", &Date::minutes);
    c.property<Date>("seconds", &Date::seconds);
    c.property<Date>("milliseconds", &Date::milliseconds);
}

DatePtr Date::now() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return make(static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()));
}

// NaN, infinities and times out of range make the date invalid. Fractions are cut towards zero,
// and adding 0.0 turns the negative zero that -0.5 would leave into plain zero.
void Date::setTime(double time) {
    // Times are whole milliseconds.
    mTime = std::isfinite(time) && std::fabs(time) <= kMaxTime ? std::trunc(time) + 0.0 : kInvalidTime;
}

bool Date::valid() const {
    return !std::isnan(mTime);
}

// Gives NaN for each field of an invalid date. Months count from 0 for January and days of the
// week from 0 for Sunday.
double Date::field(Field f) const {
    if (!valid()) return kInvalidTime;
    long offset = 0;
    std::tm tm = localTime(mTime, offset);
    switch (f) {
    case Field::Year:
        return tm.tm_year + 1900.0;
    case Field::Month:
        return tm.tm_mon;
    case Field::Date:
        return tm.tm_mday;
    case Field::Day:
        return tm.tm_wday;
    case Field::Hours:
        return tm.tm_hour;
    case Field::Minutes:
        return tm.tm_min;
    case Field::Seconds:
        return tm.tm_sec;
    case Field::Milliseconds:
        // Floor matches localTime(), keeping the result between 0 and 999: for -1 ms it is -1 +
        // 1000 = 999.
        return mTime - std::floor(mTime / 1000) * 1000;
    }
    return kInvalidTime;
}

std::string Date::toString() const {
    if (!valid()) return "Invalid Date";
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    long offset = 0;
    std::tm tm = localTime(mTime, offset);
    // The sign is printed separately, so the offset is made positive before it is split: -12600
    // seconds gives 210 minutes, printed as "-0330".
    long minutes = std::labs(offset) / 60;
    char buf[80];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02ld%02ld %d", days[tm.tm_wday],
                  months[tm.tm_mon], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, offset < 0 ? '-' : '+',
                  minutes / 60, minutes % 60, tm.tm_year + 1900);
    return buf;
}

} // namespace platform::lang

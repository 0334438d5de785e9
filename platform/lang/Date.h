#pragma once

#include "platform/lang/NativeObject.h"

#include <memory>
#include <string>

namespace platform::lang {

class Date;
using DatePtr = std::shared_ptr<Date>;

// A point in time as milliseconds since 1970-01-01 00:00 UTC, read in the local
// time zone. A time that is NaN or beyond ±8.64e15 ms is an invalid date: every
// field reads NaN and the text is "Invalid Date".
class Date : public NativeObject {
  public:
    explicit Date(double time) { setTime(time); }
    static DatePtr make(double time) { return std::make_shared<Date>(time); }
    static DatePtr now();

    double time() const { return mTime; }
    void setTime(double time);
    bool valid() const;

    // Local time: the full year, the month from 0, the day of the month from 1, the
    // weekday from 0 (Sunday), then hours, minutes, seconds and milliseconds.
    double fullYear() const { return field(Field::Year); }
    double month() const { return field(Field::Month); }
    double date() const { return field(Field::Date); }
    double day() const { return field(Field::Day); }
    double hours() const { return field(Field::Hours); }
    double minutes() const { return field(Field::Minutes); }
    double seconds() const { return field(Field::Seconds); }
    double milliseconds() const { return field(Field::Milliseconds); }

    // "Wed Dec 16 21:29:10 GMT+0100 2026", the runtime's form.
    std::string toString() const override;

    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    static ClassInfo& staticClassInfo();
    // Fills the by-name table; the platform's class list calls it.
    static void registerClass();

  private:
    enum class Field { Year, Month, Date, Day, Hours, Minutes, Seconds, Milliseconds };
    double field(Field f) const;

    double mTime = 0;
};

} // namespace platform::lang

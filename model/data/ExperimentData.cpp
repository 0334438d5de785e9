/*
 * Describes a saved experiment for by-name access and turns its stored texts into what a reader in
 * a given language sees. A stored date goes through readDay into a Day and out through dayText,
 * which dateText also uses for a new day, so both come out in one form. Titles and descriptions
 * are compared with the fixed texts below and are replaced or dropped only on a match. These
 * readers leave the stored fields untouched. The current name behind NAME() is shared by the whole
 * program.
 */
#include "model/data/ExperimentData.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Date.h"
#include "platform/lang/NumberFormat.h"
#include "shell/Locale.h"

#include <array>
#include <charconv>
#include <string_view>

namespace model::data {

// Only the two history stacks start as empty arrays; the bench snapshots and the undo base stay
// null until they are set.
ExperimentData::ExperimentData()
    : _restoreArray(platform::lang::Array::make()), _undoArray(platform::lang::Array::make()) {}

platform::lang::ClassInfo& ExperimentData::staticClassInfo() {
    static platform::lang::ClassInfo info(ALIAS, &NativeObject::staticClassInfo());
    return info;
}

void ExperimentData::registerClass() {
    // Declared order: it is the order of the members in an experiment file.
    staticClassInfo()
        .setDynamic()
        .setFactory([] { return std::make_shared<ExperimentData>(); })
        .property<ExperimentData>("name", &ExperimentData::name, &ExperimentData::setName)
        .property<ExperimentData>("date", &ExperimentData::date, &ExperimentData::setDate)
        .property<ExperimentData>("title", &ExperimentData::title, &ExperimentData::setTitle)
        .property<ExperimentData>("bitmapDataByteArray", &ExperimentData::bitmapDataByteArray,
                                  &ExperimentData::setBitmapDataByteArray)
        .property<ExperimentData>("bitmapWidth", &ExperimentData::bitmapWidth,
                                  &ExperimentData::setBitmapWidth)
        .property<ExperimentData>("bitmapHeight", &ExperimentData::bitmapHeight,
                                  &ExperimentData::setBitmapHeight)
        .property<ExperimentData>("content", &ExperimentData::content, &ExperimentData::setContent)
        .property<ExperimentData>("equipmentShellDataArray", &ExperimentData::equipmentShellDataArray,
                                  &ExperimentData::setEquipmentShellDataArray)
        .property<ExperimentData>("restoreArray", &ExperimentData::restoreArray,
                                  &ExperimentData::setRestoreArray)
        .property<ExperimentData>("undoArray", &ExperimentData::undoArray, &ExperimentData::setUndoArray)
        .property<ExperimentData>("undoArrayShift", &ExperimentData::undoArrayShift,
                                  &ExperimentData::setUndoArrayShift);
}

// Callers get a reference to the one static string, so they renew the name by assigning through
// it. The time stamp is taken at the first call, not at program start.
std::string& ExperimentData::NAME() {
    static std::string name = newName();
    return name;
}

namespace {

// Month and day count from one here, unlike the platform's Date, whose months count from zero.
struct Day {
    long long year, month, day;
};

// Day{2024, 3, 5} gives "3/5/2024" or "2024-3-5"; to_string adds no leading zeros.
ExperimentData::Text dayText(const Day& d, const std::string& type) {
    const std::string year = std::to_string(d.year), month = std::to_string(d.month),
                      date = std::to_string(d.day);
    if (type == shell::Locale::EN_US) return month + "/" + date + "/" + year;
    if (type == shell::Locale::ZH_CN) return year + "-" + month + "-" + date;
    return std::nullopt;
}

// Three whole numbers of digits only, joined by `separator`.
std::optional<std::array<long long, 3>> threeNumbers(std::string_view text, char separator) {
    std::array<long long, 3> out{};
    for (size_t i = 0; i < 3; ++i) {
        // The first two fields end at a separator and the last takes all that is left. A surplus
        // separator therefore lands in the last field, as "3/4" does in "1/2/3/4", and fails the
        // check below.
        const size_t end = i < 2 ? text.find(separator) : text.size();
        // A field of at most six characters cannot overflow the number it is read into.
        if (end == std::string_view::npos || end == 0 || end > 6) return std::nullopt;
        const std::string_view field = text.substr(0, end);
        auto [rest, error] = std::from_chars(field.data(), field.data() + field.size(), out[i]);
        // from_chars stops at the first character it cannot use without reporting an error, so
        // "5a" is caught only by comparing where it stopped with the end of the field.
        if (error != std::errc() || rest != field.data() + field.size()) return std::nullopt;
        text.remove_prefix(i < 2 ? end + 1 : end);
    }
    return out;
}

// The two forms saves have written: month/day/year and year-month-day.
std::optional<Day> readDay(std::string_view text) {
    std::optional<Day> day;
    if (auto n = threeNumbers(text, '/'))
        day = Day{(*n)[2], (*n)[0], (*n)[1]};
    else if (auto n = threeNumbers(text, '-'))
        day = Day{(*n)[0], (*n)[1], (*n)[2]};
    // A number out of range makes the whole text unreadable: "13/5/2024" would give month 13, so
    // dateIn returns that text as stored.
    if (!day || day->month < 1 || day->month > 12 || day->day < 1 || day->day > 31) return std::nullopt;
    return day;
}

// What saves wrote for an empty description until they began to keep it
// empty: each language table's placeholder text of the time.
constexpr std::string_view kSavedPlaceholders[] = {"这个实验还没有描述。",
                                                   "This experiment has no description yet."};

// How each language's default title begins: the language tables' "unnamed".
constexpr std::string_view kDefaultTitleStarts[] = {"未命名", "Untitled-"};

// A day as a default title writes it: the year's four digits, then the month
// and the day with no separators and no leading zeros. At least one reading
// of the digits must be a day of the calendar's ranges.
bool isDefaultTitleDay(std::string_view digits) {
    // Four digits of year plus one or two each for month and day make six to eight.
    if (digits.size() < 6 || digits.size() > 8 || digits[0] == '0') return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    const std::string_view monthAndDay = digits.substr(4);
    // Without separators the split can be ambiguous: "2024111" is January 11 or November 1. Both
    // month lengths are tried, and one valid reading is enough.
    for (size_t monthLength : {size_t(1), size_t(2)}) {
        const std::string_view month = monthAndDay.substr(0, monthLength),
                               day = monthAndDay.substr(monthLength);
        // Rules out splits that a writer without leading zeros could not have made. In "2024105" a
        // one-digit month leaves "05", so only October 5 counts; in "20241231" it leaves "231",
        // which is too long for a day.
        if (day.empty() || day.size() > 2 || month[0] == '0' || day[0] == '0') continue;
        int m = 0, d = 0;
        std::from_chars(month.data(), month.data() + month.size(), m);
        std::from_chars(day.data(), day.data() + day.size(), d);
        if (m >= 1 && m <= 12 && d >= 1 && d <= 31) return true;
    }
    return false;
}

} // namespace

ExperimentData::Text ExperimentData::dateText(const platform::lang::Date& day, const std::string& type) {
    // Date's month runs from 0 to 11, hence the added one.
    return dayText(Day{static_cast<long long>(day.fullYear()), static_cast<long long>(day.month()) + 1,
                       static_cast<long long>(day.date())},
                   type);
}

ExperimentData::Text ExperimentData::dateIn(const std::string& type) const {
    if (!_date) return std::nullopt;
    // The text is rebuilt even when it already has the form asked for, so "03/05/2024" reads as
    // "3/5/2024" in "en_US".
    if (auto day = readDay(*_date))
        if (auto text = dayText(*day, type)) return text;
    return _date;
}

ExperimentData::Text ExperimentData::typedContent() const {
    // find_first_not_of gives npos for an empty text too, so this one test covers both empty and
    // blank.
    if (!_content || _content->find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    // The match is exact: a placeholder with even one character added counts as typed text.
    for (std::string_view placeholder : kSavedPlaceholders)
        if (*_content == placeholder) return std::nullopt;
    return _content;
}

ExperimentData::Text ExperimentData::titleIn(std::string_view unnamed) const {
    // With an empty start a default title would shrink to its bare digits, so the stored title is
    // kept instead.
    if (!_title || unnamed.empty()) return _title;
    const std::string_view title = *_title;
    // The stored start is cut off by its length in bytes and the reader's is put before the same
    // digits: "未命名2024315" becomes "Untitled-2024315" when `unnamed` is "Untitled-".
    for (std::string_view start : kDefaultTitleStarts)
        if (isDefaultTitle(title, start))
            return std::string(unnamed) + std::string(title.substr(start.size()));
    return _title;
}

bool ExperimentData::isDefaultTitle(std::string_view title, std::string_view unnamed) {
    // starts_with has to come before substr, which throws when its offset lies beyond the end of a
    // shorter title.
    return !unnamed.empty() && title.starts_with(unnamed) && isDefaultTitleDay(title.substr(unnamed.size()));
}

// Two calls within the same millisecond give the same name.
std::string ExperimentData::newName() {
    return platform::lang::NumberFormat::toString(platform::lang::Date::now()->time());
}

} // namespace model::data

/*
 * Converts between calendar dates and whole day numbers, and reads and writes dates as text. Both
 * directions of the conversion work on years that begin in March, inside eras of 400 years or
 * 146097 days, and shift the result between the 1970 epoch and day 0. ToDayNumber does not check
 * its input, so ParseDateText runs IsValidDate first.
 */
#include "daynumber.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace kdr {

namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count to the year before, which puts the leap day at the very end of
    // the year.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day within the year, with 1 March as 0; the fraction 153/5 reproduces the pattern of months
    // with 31 and 30 days.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // From 1 March of year 0 to 1 January 1970 there are 719468 days.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t kUnixEpochDay = 25569; // 1970-01-01 as a day number

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

DayNumber ToDayNumber(int year, int month, int day) {
    return static_cast<DayNumber>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDay);
}

CivilDate FromDayNumber(DayNumber dayNumber) {
    std::int64_t z = static_cast<std::int64_t>(dayNumber) - kUnixEpochDay + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out first, so that dividing by 365 gives the year of the era, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int DayOfWeek(DayNumber day) {
    // Day 0 (30 December 1899) was a Saturday.
    const int r = static_cast<int>((static_cast<std::int64_t>(day) + 6) % 7);
    // The remainder keeps the sign of a negative day: day -7 gives -1, which becomes 6, Saturday.
    return r < 0 ? r + 7 : r;
}

DayNumber Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return ToDayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string IsoDate(DayNumber day) {
    const CivilDate c = FromDayNumber(day);
    // The extremes of a 32-bit day number reach years of seven digits, which still fit with a sign
    // and the NUL.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", c.year, c.month, c.day);
    return buffer;
}

bool ParseDateText(const std::string& text, DayNumber& day) {
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    char separator = 0;
    int part = 0;
    for (char ch : text) {
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            // Four digits at most keep each number below 10000, so the sum cannot overflow.
            if (++digits[part] > 4) return false;
            parts[part] = parts[part] * 10 + (ch - '0');
        } else if ((ch == '-' || ch == '/') && part < 2 && digits[part] > 0 &&
                   (separator == 0 || separator == ch)) {
            separator = ch;
            ++part;
        } else {
            return false;
        }
    }
    if (part != 2 || digits[2] == 0) return false;
    int y = 0, m = 0, d = 0;
    // The year needs four digits, while month and day may have one: 2024-3-5 and 3/5/2024 give the
    // same day.
    if (separator == '-' && digits[0] == 4) {
        y = parts[0], m = parts[1], d = parts[2];
    } else if (separator == '/' && digits[2] == 4) {
        m = parts[0], d = parts[1], y = parts[2];
    } else {
        return false;
    }
    if (!IsValidDate(y, m, d)) return false;
    day = ToDayNumber(y, m, d);
    return true;
}

} // namespace kdr

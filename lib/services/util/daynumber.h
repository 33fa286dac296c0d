#pragma once

#include <cstdint>
#include <string>

namespace kdr {

// Whole days counted from 30 December 1899 (day 0), the epoch of stored web and set dates.
using DayNumber = std::int32_t;

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);
DayNumber ToDayNumber(int year, int month, int day);
CivilDate FromDayNumber(DayNumber day);
// 0 = Sunday .. 6 = Saturday.
int DayOfWeek(DayNumber day);
DayNumber Today();

// "yyyy-mm-dd".
std::string IsoDate(DayNumber day);
// Accepts yyyy-mm-dd and m/d/yyyy; false when the text is neither or names no real date.
bool ParseDateText(const std::string& text, DayNumber& day);

} // namespace kdr

/*
 * Converts between calendar fields and the two packed 16-bit words of a DOS stamp, checking the
 * fields in both directions.
 */
#include "dosdatetime.h"

#include "daynumber.h"

#include <stdexcept>

namespace kdr {

namespace {

bool IsValidTime(int hour, int minute, int second) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

} // namespace

tDosDateTime PackDosDateTime(const tZipDateTime& value) {
    // The year has seven bits, 0 to 127 counted from 1980, hence 2107.
    if (value.year < 1980 || value.year > 2107 || !IsValidDate(value.year, value.month, value.day) ||
        !IsValidTime(value.hour, value.minute, value.second))
        throw std::out_of_range("PackDosDateTime: no DOS date and time");
    tDosDateTime stamp;
    // 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 0x586F.
    stamp.date = static_cast<std::uint16_t>((value.year - 1980) << 9 | value.month << 5 | value.day);
    // 13:45:31 gives 13 << 11 | 45 << 5 | 15 = 0x6DAF and unpacks as 13:45:30.
    stamp.time = static_cast<std::uint16_t>(value.hour << 11 | value.minute << 5 | value.second / 2);
    return stamp;
}

std::optional<tZipDateTime> UnpackDosDateTime(tDosDateTime stamp) {
    tZipDateTime value;
    value.year = 1980 + (stamp.date >> 9);
    value.month = stamp.date >> 5 & 0x0F;
    value.day = stamp.date & 0x1F;
    value.hour = stamp.time >> 11;
    value.minute = stamp.time >> 5 & 0x3F;
    value.second = (stamp.time & 0x1F) * 2;
    // The bit fields can hold more than a calendar allows, such as month 15 or second 62.
    if (!IsValidDate(value.year, value.month, value.day) ||
        !IsValidTime(value.hour, value.minute, value.second))
        return std::nullopt;
    return value;
}

} // namespace kdr

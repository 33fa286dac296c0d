#pragma once

// The MS-DOS date and time stamp that zip entries carry (local time, two-second steps, 1980..2107).

#include <cstdint>
#include <optional>

namespace kdr {

struct tDosDateTime {
    std::uint16_t date = 0x21; // 1 January 1980
    std::uint16_t time = 0;

    friend bool operator==(const tDosDateTime&, const tDosDateTime&) = default;
};

struct tZipDateTime {
    int year = 1980;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const tZipDateTime&, const tZipDateTime&) = default;
};

// Odd seconds round down. Throws std::out_of_range for a time that is not real or not in 1980..2107.
tDosDateTime PackDosDateTime(const tZipDateTime& value);
// Stamps come from outside input: none when the fields do not name a real date and time.
std::optional<tZipDateTime> UnpackDosDateTime(tDosDateTime stamp);

} // namespace kdr

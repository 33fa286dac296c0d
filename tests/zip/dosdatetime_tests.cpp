#include "dosdatetime.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace kdr {
namespace {

TEST(DosDateTime, PacksIntoTheDosBitFields) {
    const tDosDateTime stamp = PackDosDateTime({2023, 6, 15, 13, 45, 58});
    EXPECT_EQ(stamp.date, (2023 - 1980) << 9 | 6 << 5 | 15);
    EXPECT_EQ(stamp.time, 13 << 11 | 45 << 5 | 29);
}

TEST(DosDateTime, RoundTripsEvenSecondsAndRoundsOddOnesDown) {
    const tZipDateTime cases[] = {
        {1980, 1, 1, 0, 0, 0}, {2107, 12, 31, 23, 59, 58}, {2024, 2, 29, 12, 30, 10}};
    for (const tZipDateTime& value : cases)
        EXPECT_EQ(UnpackDosDateTime(PackDosDateTime(value)), value);
    const tZipDateTime odd{2001, 5, 6, 7, 8, 59};
    EXPECT_EQ(UnpackDosDateTime(PackDosDateTime(odd))->second, 58);
}

TEST(DosDateTime, RefusesTimesItCannotHold) {
    const tZipDateTime cases[] = {{1979, 12, 31, 23, 59, 58}, {2108, 1, 1, 0, 0, 0},  {2023, 2, 29, 0, 0, 0},
                                  {2023, 13, 1, 0, 0, 0},     {2023, 1, 1, 24, 0, 0}, {2023, 1, 1, 0, 60, 0}};
    for (const tZipDateTime& value : cases)
        EXPECT_THROW(PackDosDateTime(value), std::out_of_range);
}

TEST(DosDateTime, StampsThatNameNoRealTimeUnpackToNothing) {
    const tDosDateTime cases[] = {
        {0, 0},           {0x21 | 13 << 5, 0}, {(2023 - 1980) << 9 | 2 << 5 | 30, 0},
        {0x21, 24 << 11}, {0x21, 60 << 5},     {0x21, 30}};
    for (const tDosDateTime& stamp : cases)
        EXPECT_FALSE(UnpackDosDateTime(stamp)) << stamp.date << ' ' << stamp.time;
}

} // namespace
} // namespace kdr

/*
 * Checks how the text of a message block becomes entries with a name, start day, duration, title
 * and program rules. AlertDay reads the date, ParseAlertEntry splits one entry, and AlertEntries
 * takes a whole block apart. IsMessageName decides which names are acceptable.
 */
#include "alertentry.h"

#include <gtest/gtest.h>

namespace kdr::test {
namespace {

TEST(AlertDay, ReadsMonthDayYearAndRefusesTheRest) {
    // Day 0 stands for a refused date. The shortest text accepted here has eight characters, so
    // 01/05/26 is read but 1/5/26 is not.
    const struct {
        const char* text;
        DayNumber day;
    } cases[] = {
        {"01/05/2026", ToDayNumber(2026, 1, 5)},
        {"1/5/2026", ToDayNumber(2026, 1, 5)}, // eight characters
        {"01/05/26", ToDayNumber(2026, 1, 5)}, // two-digit years are 20xx
        {"12/31/1999", ToDayNumber(1999, 12, 31)},
        {"1/5/26", 0},     // shorter than eight characters
        {"02/29/2025", 0}, // no such day
        {"13/01/2026", 0},
        {"01-05-2026", 0},
        {"01/05/2026/1", 0},
        {"ab/cd/efgh", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlertDay(c.text), c.day) << c.text;
}

TEST(AlertEntry, SplitsFieldsRulesLowerCasedTitleAsPublished) {
    const tAlertEntry entry =
        ParseAlertEntry("News2026=01/05/2026,30,\"Big News\",KdrEdit LotPro,None,kenopro, charts");
    EXPECT_EQ(entry.name, "News2026");
    EXPECT_EQ(entry.start, ToDayNumber(2026, 1, 5));
    EXPECT_EQ(entry.days, 30);
    EXPECT_EQ(entry.title, "Big News");
    // The rule lists are lower-cased, while the name and title keep their case.
    EXPECT_EQ(entry.requireAll, "kdredit lotpro");
    EXPECT_EQ(entry.requireNone, "none");
    // The required-one list is the rest of the entry.
    EXPECT_EQ(entry.requireOne, "kenopro, charts");

    const tAlertEntry bare = ParseAlertEntry("short=01/05/2026,7,Plain title");
    EXPECT_EQ(bare.title, "Plain title");
    EXPECT_EQ(bare.requireAll, "");
    EXPECT_EQ(bare.requireOne, "");

    // Without an equals sign the whole text is the name, and the start day stays 0.
    const tAlertEntry nameOnly = ParseAlertEntry("lonely");
    EXPECT_EQ(nameOnly.name, "lonely");
    EXPECT_EQ(nameOnly.start, 0);
}

TEST(AlertEntry, BlockGivesEntriesInOrder) {
    // Entries end with a semicolon, and the empty one between two semicolons is skipped.
    const std::vector<tAlertEntry> entries =
        AlertEntries("[messages=msg]first=01/05/2026,1,\"A\",,,;;second=01/06/2026,2,\"B\",,,;");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "first");
    EXPECT_EQ(entries[1].name, "second");
    EXPECT_EQ(entries[1].days, 2);
    EXPECT_TRUE(AlertEntries("[messages=msg]").empty());
    EXPECT_TRUE(AlertEntries("").empty());
}

TEST(AlertEntry, MessageNamesSafeForFilesAndTheLog) {
    // Letters, digits, underscore and hyphen are accepted, up to 64 characters. Dots, slashes,
    // blanks and bytes outside ASCII are refused, so a name cannot lead to another folder.
    for (const char* good : {"news", "News_2026-b", "a"})
        EXPECT_TRUE(IsMessageName(good)) << good;
    for (const char* bad :
         {"", "../evil", "a/b", "a\\b", "[section", "dot.name", "blank name", " news", "caf\xe9"})
        EXPECT_FALSE(IsMessageName(bad)) << bad;
    EXPECT_TRUE(IsMessageName(std::string(64, 'n')));
    EXPECT_FALSE(IsMessageName(std::string(65, 'n')));
}

} // namespace
} // namespace kdr::test

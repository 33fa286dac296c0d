/*
 * Checks the comma-separated text form in both directions: joining quotes an item only where
 * reading needs it, and splitting also accepts looser texts than joining produces.
 */
#include "commatext.h"

#include <gtest/gtest.h>

namespace kdr {
namespace {

using Items = std::vector<std::string>;

TEST(CommaText, QuotesOnlyItemsThatNeedItAndReadsThemBack) {
    const Items items = {"plain", "two words", "a,b", "say \"hi\"", "", "tab\there", "caf\xe9"};
    const std::string text = JoinCommaText(items);
    EXPECT_EQ(text, "plain,\"two words\",\"a,b\",\"say \"\"hi\"\"\",,\"tab\there\",caf\xe9");
    EXPECT_EQ(SplitCommaText(text), items);
    // A single empty item needs the quotes, since an empty text reads back as no items at all.
    // Between other items an empty one is written as nothing.
    EXPECT_EQ(JoinCommaText({""}), "\"\"");
    EXPECT_EQ(SplitCommaText("\"\""), Items{""});
}

TEST(CommaText, ReadsTextsWrittenByHandAsTheClassLibraryDoes) {
    struct Case {
        const char* text;
        Items items;
    };
    const Case cases[] = {
        {"", {}},
        {"a b", {"a", "b"}},
        {"  a , b  ", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"\"x, y\"z,w", {"x, y", "z", "w"}},
        {"\"open", {"open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitCommaText(c.text), c.items);
    }
    // The explicit length keeps the zero byte inside the string; it separates items as a blank
    // does.
    EXPECT_EQ(SplitCommaText(std::string("a\0b", 3)), (Items{"a", "b"}));
}

} // namespace
} // namespace kdr

#include "safeformat.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace kdr {
namespace {

using namespace Qt::StringLiterals;
using safeformat::CheckFormat;
using safeformat::tArgKind;

// Formats are checked when the program is compiled: a mismatch, or a format that is not a literal,
// does not compile.
constexpr tArgKind kText[] = {tArgKind::Text};
constexpr tArgKind kInteger[] = {tArgKind::Integer};
constexpr tArgKind kReal[] = {tArgKind::Real};
static_assert(CheckFormat("%s", kText, 1) == nullptr);
static_assert(CheckFormat("%5.2n", kReal, 1) == nullptr);
static_assert(CheckFormat("%.0n", kInteger, 1) == nullptr);
static_assert(CheckFormat("%d", kText, 1) != nullptr);
static_assert(CheckFormat("%s", kInteger, 1) != nullptr);
static_assert(CheckFormat("%f", kInteger, 1) != nullptr);
static_assert(CheckFormat("%s %s", kText, 1) != nullptr);
static_assert(CheckFormat("no conversion", kText, 1) != nullptr);
static_assert(CheckFormat("%p", kInteger, 1) != nullptr);
static_assert(CheckFormat("100%", nullptr, 0) != nullptr);
static_assert(CheckFormat("100%%", nullptr, 0) == nullptr);
static_assert(!std::is_constructible_v<tFormat<QString>, const char*>);
static_assert(!std::is_constructible_v<tFormat<QString>, QString>);
static_assert(!std::is_constructible_v<tFormat<QString>, std::string>);

TEST(SafeFormat, OutsideTextIsNeverAFormat) {
    const QString name = u"%s%n%d%%"_s;
    EXPECT_EQ(FormatText("open %s: %d", name, 3), u"open %s%n%d%%: 3"_s);
    EXPECT_EQ(FormatText("%s", std::string("%n%n")), u"%n%n"_s);
}

TEST(SafeFormat, Conversions) {
    const struct {
        QString actual;
        const char16_t* expected;
    } cases[] = {
        {FormatText("%d|%5d|%-5d|%05d|%.2d", -42, 42, 42, -42, 7), u"-42|   42|42   |-0042|07"},
        {FormatText("%d %u", LLONG_MIN, ULLONG_MAX), u"-9223372036854775808 18446744073709551615"},
        {FormatText("%x %X %x", 255, 255u, -1), u"ff FF ffffffff"},
        {FormatText("[Mem: %.0n]", 1234567ull), u"[Mem: 1,234,567]"},
        {FormatText("%.1n|%n|%3.1n|%n", 1234.56, -1234567.891, 5.0, 12), u"1,234.6|-1,234,567.89|5.0|12.00"},
        {FormatText("%f|%.2f", 2.5, -0.126), u"2.500000|-0.13"},
        {FormatText("<%6s|%-6s|%.3s>", u"ab"_s, QLatin1StringView("cd"), "abcdef"), u"<    ab|cd    |abc>"},
        {FormatText("%s", std::string("caf\xe9")), u"caf\u00e9"},
        {FormatText("%s %s", QByteArray("\x80"), std::string_view("x")), u"\u20ac x"},
        {FormatText("100%% sure"), u"100% sure"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf16(c.expected));
}

} // namespace
} // namespace kdr

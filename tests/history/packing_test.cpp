/*
 * Checks the two directions of a lottery history's file form: a tKdr filled by Build is saved to
 * an image of a 256-byte header plus packed drawings, and a second tKdr loads that image and is
 * compared record by record. Some tests set expected bytes by hand or patch a saved image, so a
 * fault shared by writer and reader still shows. Saving can drop drawings from the model itself,
 * so counts read after a save describe the trimmed history. The file tests work in a temporary
 * directory, and a model must have its read-only state lifted before SaveToFile succeeds.
 */
#include "historybuilder.h"
#include "kdrpacking.h"
#include "kdru.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace kdr {
namespace {

using test::Build;
using test::Draw;
using test::Game;
using test::P;

// A header image as the writer must produce it for the fields tests set.
struct ExpectedHeader {
    // Zero-filled, so a header byte that the constructor does not set is expected to be 0 in the
    // written image.
    HeaderBytes bytes{};
    ExpectedHeader(int count, PackedDate first, PackedDate last, int betSize, int drawSize, int bonusCount,
                   int highest, std::uint8_t flags, int packedLength, std::uint8_t modeByte) {
        bytes[0] = 'K', bytes[1] = 'D', bytes[2] = 'R', bytes[3] = 2;
        // The drawing count is 16 bits wide at offset 4; the dates of the first and last drawings
        // follow at 8 and 10.
        Put16(4, static_cast<std::uint16_t>(count));
        Put16(8, first);
        Put16(10, last);
        bytes[42] = flags;
        bytes[43] = static_cast<std::uint8_t>(betSize);
        bytes[44] = static_cast<std::uint8_t>(drawSize);
        bytes[45] = static_cast<std::uint8_t>(bonusCount);
        // One structure entry is expected, starting on the date of the first drawing and carrying
        // the game's highest number.
        bytes[46] = 1;
        Put16(47, first);
        bytes[49] = static_cast<std::uint8_t>(highest);
        // Length in bytes of the packed data that follows the header. At 16 bits it can state 65
        // 535 at most, which is what bounds a save in the capacity tests.
        Put16(251, static_cast<std::uint16_t>(packedLength));
        bytes[255] = modeByte;
    }
    // Stores the low byte first, whatever the host's byte order: the packed date 0x8C21 becomes
    // 0x21, 0x8C.
    void Put16(std::size_t at, std::uint16_t v) {
        bytes[at] = static_cast<std::uint8_t>(v);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    std::vector<std::uint8_t> With(std::vector<std::uint8_t> data) const {
        std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
        image.insert(image.end(), data.begin(), data.end());
        return image;
    }
};

// Small files worked out by hand from the layout, bit by bit.
TEST(PackingBytes, MatchHandBuiltImages) {
    // The expected image stays empty for the case without drawings, which is checked field by
    // field instead.
    struct Case {
        const char* name;
        Game game;
        std::vector<Draw> draws;
        std::vector<std::uint8_t> expected;
    };
    // Gap coding writes the day gap and then the numbers, high bit first, in fields of W bits. In
    // the first case W is 3, so the drawings are 000 011 101, 001 001 111 and 010 010 110: 27
    // bits, and five zero bits fill the fourth byte. The second case has W = 4 and takes exactly
    // 16 bits, 0x09 0x1F, with no byte added.
    const std::vector<Case> cases = {
        {"gap-coded, W=3, padded",
         {2, 0, 7, 2},
         {{2020, 1, 1, {3, 5}}, {2020, 1, 2, {1, 7}}, {2020, 1, 4, {2, 6}}},
         ExpectedHeader(3, P(2020, 1, 1), P(2020, 1, 4), 2, 2, 0, 7, 0, 4, 0x03)
             .With({0x0E, 0x93, 0xD2, 0xC0})},
        {"gap-coded ending on a byte boundary",
         {1, 0, 15, 1},
         {{2020, 1, 1, {9}}, {2020, 1, 2, {15}}},
         ExpectedHeader(2, P(2020, 1, 1), P(2020, 1, 2), 1, 1, 0, 15, 0, 2, 0x04).With({0x09, 0x1F})},
        {"bitmap, LSB first",
         {10, 0, 12, 10, true},
         {{2020, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {2020, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}},
         ExpectedHeader(2, P(2020, 1, 1), P(2020, 1, 2), 10, 10, 0, 12, 0x80, 4, 0x41)
             .With({0xFE, 0x27, 0xFF, 0x03})},
        {"bitmap whose stream ends on a byte boundary adds a zero byte",
         {10, 0, 15, 10, true},
         {{2020, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}},
         ExpectedHeader(1, P(2020, 1, 1), P(2020, 1, 1), 10, 10, 0, 15, 0x80, 3, 0x41)
             .With({0xFE, 0x07, 0x00})},
        {"raw, forced by a gap of 128 days or more",
         {1, 0, 9, 1},
         {{2020, 1, 1, {4}}, {2020, 6, 1, {9}}},
         ExpectedHeader(2, P(2020, 1, 1), P(2020, 6, 1), 1, 1, 0, 9, 0, 8, 0x00)
             .With({0x21, 0x8C, 0, 4, 0xC1, 0x8C, 0, 9})},
        {"no drawings: the header alone", {6, 0, 49, 6}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tKdr history;
        Build(history, c.game, c.draws);
        const std::vector<std::uint8_t> image = history.SaveToBytes();
        // With nothing to pack, length and mode are both 0; there is no expected image to compare,
        // so the case ends here.
        if (c.draws.empty()) {
            ASSERT_EQ(image.size(), 256u);
            EXPECT_EQ(image[251] | image[252], 0);
            EXPECT_EQ(image[255], 0);
            continue;
        }
        EXPECT_EQ(image, c.expected);
        // And it reads back to the same drawings.
        tKdr loaded;
        ASSERT_TRUE(loaded.LoadFromBytes(image.data(), image.size(), true));
        EXPECT_EQ(loaded.Records(), history.Records());
    }
}

TEST(PackingChoice, SixFortyNineWithBonusAndBallsetsIsGapCodedWidthSix) {
    tKdr history;
    std::vector<Draw> draws = test::Schedule(2020, 1, 1, 60, {3, 6}, 1, 7);
    for (auto& d : draws)
        d.ballset = 3;
    Build(history, {6, 1, 49, 6, true, false, 1}, draws);
    const std::vector<std::uint8_t> image = history.SaveToBytes();
    // The low part is the field width: 49 needs six bits, and the gaps between drawings held twice
    // a week fit as well. The top bit is set here, unlike in the plain gap-coded images above, so
    // PackingOfMode has to see past it.
    EXPECT_EQ(image[255], 0x86);
    EXPECT_EQ(PackingOfMode(image[255]), tPacking::GapCoded);
}

// Keno favours the bitmap because 80 presence bits are fewer than 20 numbers of 7 bits, 140 in
// total. With a highest number of 250 the balance turns: 10 numbers of 8 bits take 80 bits against
// 250.
TEST(PackingChoice, BitmapNeedsEveryCondition) {
    // 20 of 80 keno, autosorted, no bonus: bitmap. Each broken condition falls back to gap coding.
    const struct {
        const char* name;
        Game game;
        bool bitmap;
    } cases[] = {
        {"keno", {20, 0, 80, 10, true}, true},
        {"not autosorted", {20, 0, 80, 10, false}, false},
        {"with ballsets", {20, 0, 80, 10, true, false, 1}, false},
        {"fewer than ten numbers", {9, 0, 80, 9, true}, false},
        {"presence bits cost more than fields", {10, 0, 250, 10, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Draw> draws;
        for (int day = 1; day <= 20; ++day) {
            Draw d{2021, 3, day, {}};
            // i * 3 + day is at most 57 + 20 = 77, so the remainder changes nothing and the
            // numbers are distinct and falling: day 1 gives 79, 76, 73 and so on. Falling order
            // matters, since a packing that loses the order is then noticed.
            for (int i = 0; i < c.game.drawSize; ++i)
                d.numbers.push_back(80 - (i * 3 + day) % 80);
            draws.push_back(d);
        }
        tKdr history;
        Build(history, c.game, draws);
        const std::vector<std::uint8_t> image = history.SaveToBytes();
        EXPECT_EQ(PackingOfMode(image[255]) == tPacking::Bitmap, c.bitmap);
        tKdr loaded;
        ASSERT_TRUE(loaded.LoadFromBytes(image.data(), image.size(), true));
        ASSERT_EQ(loaded.DrawCount(), 20);
        if (c.bitmap) {
            // The bitmap keeps no order: numbers come back ascending.
            for (int i = 1; i <= 20; ++i) {
                std::vector<int> stored, read;
                for (int s = 1; s <= 20; ++s)
                    stored.push_back(history.Number(i, s)), read.push_back(loaded.Number(i, s));
                // Only the stored side is sorted. Sorting the loaded side too would hide a reader
                // that returned the numbers in some other order.
                std::sort(stored.begin(), stored.end());
                EXPECT_EQ(read, stored);
            }
        } else {
            EXPECT_EQ(loaded.Records(), history.Records());
        }
    }
}

TEST(PackingChoice, DuplicateNumbersNeverGoToABitmap) {
    tKdr history;
    std::vector<Draw> draws;
    // Days 1 to 4 hold 1 to 10, while day 5 holds 9 twice; a single presence bit for 9 could not
    // record the second one.
    for (int day = 1; day <= 5; ++day)
        draws.push_back({2021, 3, day, {1, 2, 3, 4, 5, 6, 7, 8, 9, day == 5 ? 9 : 10}});
    Build(history, {10, 0, 80, 10, true}, draws);
    const std::vector<std::uint8_t> image = history.SaveToBytes();
    EXPECT_NE(PackingOfMode(image[255]), tPacking::Bitmap);
    tKdr loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(image.data(), image.size(), true));
    EXPECT_EQ(loaded.DrawCount(), 5);
}

TEST(RoundTrip, EveryPackingKeepsEveryDrawing) {
    const struct {
        const char* name;
        Game game;
        std::vector<Draw> draws;
        tPacking packing;
    } cases[] = {
        {"gap-coded", {6, 0, 49, 6}, test::Schedule(2019, 5, 1, 400, {2, 5}), tPacking::GapCoded},
        {"gap-coded twice daily with ballsets",
         {3, 0, 40, 3, false, false, 1},
         test::Schedule(2019, 5, 1, 90, {0, 1, 2, 3, 4, 5, 6}, 2, 3),
         tPacking::GapCoded},
        {"raw",
         {6, 0, 49, 6},
         [] {
             auto d = test::Schedule(2019, 5, 1, 100, {2, 5});
             d.push_back({2020, 6, 1, {1, 2, 3, 4, 5, 6}});
             return d;
         }(),
         tPacking::Raw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tKdr history;
        Build(history, c.game, c.draws);
        const std::vector<std::uint8_t> image = history.SaveToBytes();
        EXPECT_EQ(PackingOfMode(image[255]), c.packing);
        tKdr loaded;
        ASSERT_TRUE(loaded.LoadFromBytes(image.data(), image.size(), true));
        EXPECT_EQ(loaded.Records(), history.Records());
        EXPECT_FALSE(loaded.IsModified());
        loaded.SetReadOnly(false);
        // Saving the loaded copy must reproduce the image byte for byte, which also covers header
        // fields that the record comparison does not reach.
        EXPECT_EQ(loaded.SaveToBytes(), image);
    }
}

// A 20/80 keno stream written by hand: a damaged drawing's extra or missing numbers must neither
// spill into the drawings after it nor leave stale bytes in its own record.
TEST(Reading, DamagedBitmapDrawingsStayWithinTheirRecords) {
    constexpr int kBits = 1 + 80; // a one-bit day gap, then the presence of 1..80
    // One drawing of the damaged stream: the bits to set, and what the reader should make of them.
    struct Drawing {
        int gap;
        std::vector<int> present;
        std::vector<int> expected; // the record's 20 numbers as read back
    };
    // All 80 presence bits set means 60 numbers too many for the record. The lowest 20 are kept,
    // and the reader must still step over the rest so that the next drawing starts at its own bit.
    std::vector<int> everyNumber(80), firstTwenty(20), evens(20);
    for (int n = 1; n <= 80; ++n)
        everyNumber[static_cast<std::size_t>(n - 1)] = n;
    for (int n = 1; n <= 20; ++n) {
        firstTwenty[static_cast<std::size_t>(n - 1)] = n;
        evens[static_cast<std::size_t>(n - 1)] = 2 * n;
    }
    // Missing numbers read back as zeros at the end of the record, not as leftovers of the drawing
    // before.
    const auto padded = [](std::vector<int> numbers) {
        numbers.resize(20, 0);
        return numbers;
    };
    const std::vector<Drawing> drawings = {
        {0, everyNumber, firstTwenty},
        {1, {5, 70}, padded({5, 70})},
        {1, evens, evens},
        // Its 80 lies past the end of the data given, where everything reads as 0.
        {0, {1, 80}, padded({1})},
    };
    // The buffer is longer than the length passed to the reader. The last drawing's number 80 is
    // really set in it, at bit 3 * 81 + 80 = 323 in byte 40, so a reader that ran past its length
    // would return an 80 and fail.
    std::vector<std::uint8_t> data(48, 0);
    const auto setBit = [&](std::size_t at) { data[at / 8] |= static_cast<std::uint8_t>(1u << (at % 8)); };
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        // A drawing starts at a multiple of 81 bits, not at a byte. Its gap bit sits there and
        // number n lies n bits further on, so number 1 of the second drawing is bit 82.
        const std::size_t at = i * kBits;
        if (drawings[i].gap) setBit(at);
        for (int n : drawings[i].present)
            setBit(at + static_cast<std::size_t>(n));
    }
    // 323 / 8 gives 40 bytes, bits 0 to 319. The last drawing starts at bit 243, so its number 1
    // at bit 244 is still inside.
    const std::size_t length = (3 * kBits + 80) / 8; // cuts the last drawing's number 80 off

    ExpectedHeader header(static_cast<int>(drawings.size()), P(2020, 1, 1), P(2020, 1, 3), 20, 20, 0, 80,
                          flag::kAutosortDrawings, static_cast<int>(length), mode::kBitmap + 1);
    tKdrHeader parsed;
    parsed.bytes = header.bytes;
    const std::vector<std::uint8_t> records = UnpackDrawings(parsed, data.data(), length);

    std::vector<std::uint8_t> expected;
    // The gaps 0, 1, 1, 0 added up from the header's first date; the last two drawings share a
    // day.
    const PackedDate dates[] = {P(2020, 1, 1), P(2020, 1, 2), P(2020, 1, 3), P(2020, 1, 3)};
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        expected.push_back(static_cast<std::uint8_t>(dates[i]));
        expected.push_back(static_cast<std::uint8_t>(dates[i] >> 8));
        expected.push_back(0);
        for (int n : drawings[i].expected)
            expected.push_back(static_cast<std::uint8_t>(n));
    }
    EXPECT_EQ(records, expected);
}

TEST(Capacity, SavesOnlyTheMostRecentDrawingsUpToTheBound) {
    // 7 300 daily drawings of width 9, opened with the capacity limit: 65520 / 9 - 3 = 7 277 remain.
    std::vector<Draw> draws = test::Schedule(2000, 1, 1, 7300, {0, 1, 2, 3, 4, 5, 6});
    ASSERT_EQ(draws.size(), 7300u);
    tKdr unlimited;
    Build(unlimited, {6, 0, 49, 6}, draws);
    const std::vector<std::uint8_t> full = unlimited.SaveToBytes();
    tKdr limited;
    ASSERT_TRUE(limited.LoadFromBytes(full.data(), full.size(), true));
    // Loading trims nothing even above the capacity. The surplus goes when the history is saved.
    EXPECT_EQ(limited.DrawCount(), 7300);
    EXPECT_EQ(limited.Capacity(), 7277);
    limited.SetReadOnly(false);
    const std::vector<std::uint8_t> cut = limited.SaveToBytes();
    tKdr reread;
    ASSERT_TRUE(reread.LoadFromBytes(cut.data(), cut.size(), true));
    ASSERT_EQ(reread.DrawCount(), 7277);
    // 7 300 - 7 277 = 23 drawings are dropped from the old end, so index 23 is the first survivor,
    // and the structure entry has to start on its date.
    EXPECT_EQ(reread.PackedDateOf(1), P(draws[23].year, draws[23].month, draws[23].day));
    EXPECT_EQ(reread.EntryDate(0), reread.PackedDateOf(1));
    EXPECT_EQ(reread.PackedDateOf(7277), P(draws.back().year, draws.back().month, draws.back().day));
}

// Daily 6/49 drawings from 1 January 2000, with gapDays more after the drawing numbered gapAfter.
std::vector<Draw> DailyWithGap(int count, int gapAfter, int gapDays) {
    std::vector<Draw> draws;
    for (int i = 0; i < count; ++i) {
        // gapAfter drawings come before the gap. The step across it is gapDays + 1 days, because
        // the normal daily step is still counted: 200 gives 201.
        const CivilDate c = FromDayNumber(ToDayNumber(2000, 1, 1) + i + (i >= gapAfter ? gapDays : 0));
        // The first number runs from 1 to 40 and the last from 46 to 49, so the six are distinct,
        // rising and within 6/49.
        draws.push_back({c.year, c.month, c.day, {1 + i % 40, 42, 43, 44, 45, 46 + i % 4}});
    }
    return draws;
}

TEST(Capacity, AnUnlimitedSaveKeepsWhatTheLengthFieldHolds) {
    // 7 400 drawings with one 200-day gap: raw packing of 66 600 bytes would wrap the 16-bit length.
    const std::vector<Draw> draws = DailyWithGap(7400, 100, 200);
    tKdr history;
    Build(history, {6, 0, 49, 6}, draws);
    ASSERT_FALSE(history.IsCapacityLimited());
    const std::vector<std::uint8_t> image = history.SaveToBytes();
    // The most recent drawings that fit stay: the 7 300 after the gap, gap-coded.
    ASSERT_EQ(history.DrawCount(), 7300);
    EXPECT_EQ(history.PackedDateOf(1), P(draws[100].year, draws[100].month, draws[100].day));
    // Ties the length field to the bytes really present; a wrapped length would break this
    // equality.
    EXPECT_EQ(image.size(), 256u + image[251] + 256u * image[252]);
    tKdr reread;
    ASSERT_TRUE(reread.LoadFromBytes(image.data(), image.size(), false));
    EXPECT_EQ(reread.DrawCount(), history.DrawCount());
    EXPECT_EQ(reread.Records(), history.Records());
    EXPECT_EQ(reread.EntryDate(0), reread.PackedDateOf(1));

    // Raw throughout (a gap among the newest), as many whole records as the field holds.
    tKdr raw;
    // Only ten drawings follow this gap, so dropping old ones cannot remove it without losing
    // nearly the whole history. 65 535 / 9 gives 7 281 whole records, 65 529 bytes.
    Build(raw, {6, 0, 49, 6}, DailyWithGap(7400, 7390, 200));
    const std::vector<std::uint8_t> rawImage = raw.SaveToBytes();
    EXPECT_EQ(raw.DrawCount(), 65535 / 9);
    tKdr rawReread;
    ASSERT_TRUE(rawReread.LoadFromBytes(rawImage.data(), rawImage.size(), false));
    EXPECT_EQ(rawReread.Records(), raw.Records());
}

TEST(Capacity, TrimmingMovesTheStoredRangeAndTheStructuresWithTheModel) {
    const std::vector<Draw> draws = test::Schedule(2000, 1, 1, 7300, {0, 1, 2, 3, 4, 5, 6});
    tKdr unlimited;
    Build(unlimited, {6, 0, 49, 6}, draws);
    // A structure that ends among the dropped drawings, and one that starts later.
    unlimited.AddEntry(UnpackDayNumber(P(draws[10].year, draws[10].month, draws[10].day)), 50);
    // With the entry made by Build there are now three structures, with highest numbers 49, 50 and
    // 51.
    unlimited.AddEntry(UnpackDayNumber(P(draws[5000].year, draws[5000].month, draws[5000].day)), 51);
    const std::vector<std::uint8_t> full = unlimited.SaveToBytes();

    test::TempDir dir;
    test::WriteAll(dir.Path("zz0649.kdr"), full);
    tKdr history;
    ASSERT_TRUE(history.LoadFromFile(dir.Path("zz0649.kdr"), true));
    history.SetReadOnly(false);
    // The range start is a 1-based drawing number, so 100 stands for draws[99]. After 23 drawings
    // are dropped it has to become 77 to mean the same drawing.
    history.SetRangeStart(100);
    ASSERT_TRUE(history.SaveToFile());
    EXPECT_EQ(history.RangeStart(), 77);
    EXPECT_FALSE(history.IsModified());
    // The 49 structure covered only dropped drawings and disappears. The 50 one was in force at
    // the first kept drawing, so it stays and its date moves up to that drawing.
    EXPECT_EQ(history.EntryCount(), 2);
    EXPECT_EQ(history.EntryDate(0), history.PackedDateOf(1));
    EXPECT_EQ(history.EntryHighest(0), 50);
    EXPECT_EQ(history.EntryHighest(1), 51);

    tKdr reread;
    ASSERT_TRUE(reread.LoadFromFile(dir.Path("zz0649.kdr"), true));
    EXPECT_EQ(reread.RangeStart(), 77);
    EXPECT_EQ(reread.PackedDateOf(reread.RangeStart()), P(draws[99].year, draws[99].month, draws[99].day));
    // The saved model's own header must match the file, or a later save would start from different
    // values than a fresh load.
    EXPECT_EQ(reread.Header().bytes, history.Header().bytes);
}

TEST(HeaderBytes, UnusedBytesSurviveAndTheTrailerIsDropped) {
    tKdr history;
    Build(history, {6, 0, 49, 6}, test::Schedule(2020, 1, 1, 60, {3, 6}));
    std::vector<std::uint8_t> image = history.SaveToBytes();
    const std::vector<std::size_t> unused = {6, 7, 79, 90, 105, 116, 123, 235, 242, 243, 249, 250};
    for (std::size_t at : unused)
        image[at] = static_cast<std::uint8_t>(at);
    image[42] |= 0x0C; // flag bits 2 and 3 mean nothing, but stay
    std::vector<std::uint8_t> trailer(232);
    for (std::size_t i = 0; i < trailer.size(); ++i)
        trailer[i] = static_cast<std::uint8_t>(i + 1);
    std::vector<std::uint8_t> withTrailer = image;
    withTrailer.insert(withTrailer.end(), trailer.begin(), trailer.end());

    tKdr loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(withTrailer.data(), withTrailer.size(), true));
    EXPECT_TRUE(std::equal(trailer.begin(), trailer.end(), loaded.Trailer().begin()));
    loaded.SetReadOnly(false);
    const std::vector<std::uint8_t> saved = loaded.SaveToBytes();
    // The image was taken before the trailer was attached, so equality shows both that the unused
    // bytes are kept and that the trailer is not written back.
    EXPECT_EQ(saved, image);

    tKdr shortTrailer;
    // Leaves 100 of the 232 trailer bytes. A partial trailer counts as none and reads as zeros.
    withTrailer.resize(image.size() + 100);
    ASSERT_TRUE(shortTrailer.LoadFromBytes(withTrailer.data(), withTrailer.size(), true));
    EXPECT_EQ(shortTrailer.Trailer(), (std::array<std::uint8_t, kTrailerSize>{}));
}

TEST(Reading, DamagedFilesFailAsTheyShould) {
    tKdr history;
    Build(history, {6, 0, 49, 6}, test::Schedule(2020, 1, 1, 60, {3, 6}));
    const std::vector<std::uint8_t> image = history.SaveToBytes();

    tKdr model;
    // One byte less than the header needs.
    EXPECT_FALSE(model.LoadFromBytes(image.data(), 255, true));
    EXPECT_FALSE(model.IsValid());
    std::vector<std::uint8_t> wrongMagic = image;
    wrongMagic[0] = 'k';
    EXPECT_FALSE(model.LoadFromBytes(wrongMagic.data(), wrongMagic.size(), true));

    // Packed data shorter than announced: the header loads, the drawings do not.
    ASSERT_TRUE(model.LoadFromBytes(image.data(), image.size() - 1, true));
    EXPECT_TRUE(model.IsValid());
    EXPECT_EQ(model.DrawCount(), 0);

    // More than 25 numbers per drawing cannot be held in a record.
    std::vector<std::uint8_t> wide = image;
    // 20 drawn numbers and 6 bonus numbers make 26, one above the limit; it is the sum that
    // counts.
    wide[44] = 20;
    wide[45] = 6;
    EXPECT_FALSE(model.LoadFromBytes(wide.data(), wide.size(), true));
}

TEST(Reading, IncompleteDrawingsAtTheEndAreDropped) {
    tKdr history;
    std::vector<Draw> draws = test::Schedule(2020, 1, 1, 30, {3, 6});
    draws.push_back({2020, 2, 5, {1, 2, 3, 0, 0, 0}});
    Build(history, {6, 0, 49, 6}, draws);
    // The writer drops them as well, so raw bytes carry them in.
    std::vector<std::uint8_t> image = history.SaveToBytes();
    // SaveToBytes has already removed the half-filled drawing from the model, so Records() below
    // returns only the 30 complete ones.
    ASSERT_EQ(history.DrawCount(), static_cast<int>(draws.size()) - 1);
    // Mode 0 marks the data as raw, so plain records can replace the packed bytes. Count and
    // length must be patched to match.
    image[255] = 0;
    const int count = static_cast<int>(draws.size());
    image[4] = static_cast<std::uint8_t>(count);
    std::vector<std::uint8_t> records = history.Records();
    // A tenth drawing's worth of bytes in raw form: date, one zero byte, three numbers and three
    // zeros. The data grows to 31 * 9 = 279 bytes, which is why both length bytes are set below.
    records.insert(records.end(), {0x45, 0x90, 0, 1, 2, 3, 0, 0, 0});
    image.resize(256);
    image.insert(image.end(), records.begin(), records.end());
    image[251] = static_cast<std::uint8_t>(records.size());
    image[252] = static_cast<std::uint8_t>(records.size() >> 8);
    tKdr loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(image.data(), image.size(), true));
    EXPECT_EQ(loaded.DrawCount(), count - 1);
    // The end of the range must follow the count down, or it would point at the dropped drawing.
    EXPECT_EQ(loaded.RangeStop(), count - 1);
}

TEST(Saving, WritesTheFileAndMarksTheHistorySaved) {
    test::TempDir dir;
    const std::string path = dir.Path("zz0649.kdr");
    tKdr history;
    Build(history, {6, 0, 49, 6}, test::Schedule(2020, 1, 1, 60, {3, 6}));
    history.SetFileName(path);
    EXPECT_FALSE(history.SaveToFile()) << "a new model is read only";
    history.SetReadOnly(false);
    ASSERT_TRUE(history.SaveToFile());

    ASSERT_TRUE(history.LoadFromFile(path, true));
    history.SetReadOnly(false);
    // Drawing and position both count from 1. A number and a name are changed so that records and
    // header both have something new to save.
    history.SetNumber(3, 1, 44);
    history.SetLottoName("Changed");
    ASSERT_TRUE(history.IsModified());
    ASSERT_TRUE(history.SaveToFile());
    EXPECT_FALSE(history.IsModified());
    tKdr loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path, true));
    EXPECT_EQ(loaded.Records(), history.Records());
    EXPECT_EQ(loaded.Number(3, 1), 44);
    EXPECT_EQ(loaded.LottoName(), "Changed");
    // Counts the directory entries, since a leftover under any other name would not show in the
    // checks above.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

// A full disk is staged with a POSIX file-size limit, which Windows lacks.
#ifndef _WIN32
TEST(Saving, AFullDiskLeavesTheOldFileAndTheModelModified) {
    test::TempDir dir;
    const std::string path = dir.Path("zz0649.kdr");
    tKdr history;
    Build(history, {6, 0, 49, 6}, test::Schedule(2020, 1, 1, 30, {3, 6}));
    history.SetFileName(path);
    history.SetReadOnly(false);
    ASSERT_TRUE(history.SaveToFile());
    const std::vector<std::uint8_t> before = test::ReadAll(path);
    ASSERT_TRUE(history.LoadFromFile(path, true));
    history.SetReadOnly(false);
    for (int i = 0; i < 400; ++i)
        history.AppendDrawing();
    // Fills the appended drawings as well, so that none is dropped as incomplete. Position s takes
    // values from 7s to 7s + 6, so the six numbers are distinct and end at 48 at most.
    for (int i = 1; i <= history.DrawCount(); ++i)
        for (int s = 1; s <= 6; ++s)
            history.SetNumber(i, s, static_cast<std::uint8_t>(s * 7 + i % 7));
    ASSERT_TRUE(history.IsModified());

    // The process may write no file larger than the old one: the new file cannot be completed.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that SaveToFile can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // afterwards.
    tight.rlim_cur = before.size() + 10;
    setrlimit(RLIMIT_FSIZE, &tight);
    // The result is kept and checked after limit and handler are restored, so that a failing check
    // cannot leave them in place for later tests.
    const bool saved = history.SaveToFile();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(history.IsModified());
    EXPECT_FALSE(history.LastError().empty());
    EXPECT_EQ(test::ReadAll(path), before);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path("")))
        ++files;
    EXPECT_EQ(files, 1);
}
#endif

// FIFOs and sparse files are POSIX matters.
#ifndef _WIN32
TEST(Loading, OnlyRegularFilesAreReadAndNeverMoreThanAHistoryHolds) {
    test::TempDir dir;
    tKdr built;
    Build(built, {6, 0, 49, 6}, test::Schedule(2020, 1, 1, 60, {3, 6}));
    const std::vector<std::uint8_t> image = built.SaveToBytes();
    test::WriteAll(dir.Path("long.kdr"), image);
    // Sparse where the file system allows: nothing beyond the largest history is read.
    std::filesystem::resize_file(dir.Path("long.kdr"), std::uintmax_t(2) << 30);
    std::filesystem::create_directory(dir.Path("folder.kdr"));
    // Opening a FIFO to read normally waits for a writer, and none exists here, so a loader that
    // did not refuse it would hang the test.
    ASSERT_EQ(::mkfifo(dir.Path("fifo.kdr").c_str(), 0600), 0);

    tKdr history;
    ASSERT_TRUE(history.LoadFromFile(dir.Path("long.kdr"), true));
    EXPECT_EQ(history.Records(), built.Records());
    EXPECT_EQ(history.Trailer(), (std::array<std::uint8_t, kTrailerSize>{}));
    const struct {
        const char* name;
        int code;
    } refused[] = {{"folder.kdr", EISDIR}, {"fifo.kdr", EINVAL}};
    for (const auto& r : refused) {
        EXPECT_FALSE(history.LoadFromFile(dir.Path(r.name), true)) << r.name;
        EXPECT_EQ(history.LastError(),
                  "Unable to Open file " + dir.Path(r.name) + " (Error " + std::to_string(r.code) + ").");
        // The model held a good history from long.kdr before; a refused file must not leave it
        // looking valid.
        EXPECT_FALSE(history.IsValid());
    }
}

#endif

TEST(Loading, AMissingFileIsReportedToTheUser) {
    // Keeps the last warning in place of showing it. It is declared before the history, so it
    // outlives the model that holds its address.
    struct Recorder : tUserNotice {
        std::string caption, text;
        void Warning(const std::string& c, const std::string& t) override { caption = c, text = t; }
    } recorder;
    tKdr history;
    history.SetNotice(&recorder);
    EXPECT_FALSE(history.LoadFromFile("/nonexistent/folder/xx0101.kdr", true));
    EXPECT_EQ(recorder.caption, "Error");
    // Error 2 is ENOENT, no such file or directory.
    EXPECT_EQ(recorder.text, "Unable to Open file /nonexistent/folder/xx0101.kdr (Error 2).");
    EXPECT_FALSE(history.IsValid());
}

} // namespace
} // namespace kdr

namespace kdr {
namespace {

TEST(Saving, TheModelHoldsWhatTheFileWillGiveBack) {
    // Day 0 of March cannot be carried by the day gaps: it comes back as the last day of February.
    tKdr history;
    test::Build(history, {2, 0, 9, 2}, {{2020, 2, 27, {1, 2}}, {2020, 2, 28, {3, 4}}, {2020, 3, 1, {5, 6}}});
    tDrawRecord damaged = history.Drawing(3);
    // Year 2020 as 70 in the upper bits, month 3, and day 0, which is no calendar day.
    damaged.date = static_cast<PackedDate>((70 << 9) | (3 << 5));
    history.SetDrawing(3, damaged);
    const std::vector<std::uint8_t> image = history.SaveToBytes();
    tKdr reread;
    ASSERT_TRUE(reread.LoadFromBytes(image.data(), image.size(), true));
    // Saving has to write the date that will be read back into the model too. The gap from 28
    // February is one day, so in the leap year 2020 both sides show 29 February.
    EXPECT_EQ(history.Records(), reread.Records());
    EXPECT_EQ(history.Header().U16(hdr::kLastDate), test::P(2020, 2, 29));
    reread.SetReadOnly(false);
    // A second save changes nothing more, since the date was already settled by the first.
    EXPECT_EQ(reread.SaveToBytes(), image);
}

} // namespace
} // namespace kdr

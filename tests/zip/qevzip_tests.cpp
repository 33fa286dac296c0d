#include "corruption.h"
#include "hostilezip.h"
#include "qevzip.h"
#include "sampledata.h"
#include "zipwriter.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kdr {
namespace {

using ziptest::HistoryLikeBytes;
using ziptest::RandomBytes;

// Offsets of fields in the local header, the central directory header and the end record.
constexpr std::size_t kLocalCrc = 14, kLocalPackedSize = 18, kLocalSize = 22, kLocalHeader = 30;
constexpr std::size_t kCentralFlags = 8, kCentralMethod = 10, kCentralCrc = 16, kCentralPackedSize = 20,
                      kCentralSize = 24, kCentralLocalOffset = 42;
constexpr std::size_t kEndDisk = 4, kEndCountOnDisk = 8, kEndCount = 10, kEndDirectorySize = 12,
                      kEndDirectoryOffset = 16, kEndRecord = 22;

std::uint32_t Get32At(const std::string& bytes, std::size_t pos) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[pos + i]);
    return value;
}

void PutAt(std::string& bytes, std::size_t pos, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[pos + i] = static_cast<char>(value >> 8 * i & 0xFF);
}

// Position of the end record and of the first directory entry, for archives without a comment.
std::size_t EndAt(const std::string& archive) {
    return archive.size() - kEndRecord;
}
std::size_t CentralAt(const std::string& archive) {
    return Get32At(archive, EndAt(archive) + kEndDirectoryOffset);
}

const tDosDateTime kStamp = PackDosDateTime({2019, 11, 23, 18, 30, 42});

struct tSample {
    std::string name;
    std::string data;
    tZipMethod method;
};

std::vector<tSample> Samples() {
    return {{"empty stored.kdr", "", zmStored},
            {"empty deflated.kdr", "", zmDeflated},
            {"one.txt", "x", zmDeflated},
            {"hist/ny_lotto.kdr", HistoryLikeBytes(1, 100000), zmDeflated},
            {"random.bin", RandomBytes(2, 20000), zmStored},
            {"random deflated.bin", RandomBytes(3, 5000), zmDeflated},
            {"Z\xFCrich.kdr", HistoryLikeBytes(4, 3000), zmStored}};
}

std::string Archive(const std::vector<tSample>& samples, const std::string& comment = {}) {
    tZipWriter writer;
    for (const tSample& s : samples)
        writer.Add(s.name, s.data, kStamp, s.method);
    writer.SetComment(comment);
    return writer.Bytes();
}

std::vector<std::string> Contents(const std::vector<tSample>& samples) {
    std::vector<std::string> contents;
    for (const tSample& s : samples)
        contents.push_back(s.data);
    return contents;
}

void ExpectSamples(const std::string& archive, const std::vector<tSample>& samples) {
    tQevZipFile zip;
    ASSERT_TRUE(zip.Open(archive));
    ASSERT_EQ(zip.EntryCount(), static_cast<int>(samples.size()));
    for (int i = 0; i < zip.EntryCount(); ++i) {
        const tSample& s = samples[static_cast<std::size_t>(i)];
        const TFileIndexEntry& entry = zip.GetEntry(i);
        EXPECT_EQ(entry.name, s.name);
        EXPECT_EQ(entry.method, s.method);
        EXPECT_EQ(entry.uncompressedSize, s.data.size());
        EXPECT_EQ(entry.Stamp(), kStamp);
        EXPECT_EQ(zip.ExtractFile(i), s.data) << s.name;
    }
}

TEST(ZipWriterReader, RoundTripsNamesStampsMethodsAndBytes) {
    const std::vector<tSample> samples = Samples();
    const std::string archive = Archive(samples);
    ExpectSamples(archive, samples);
    tQevZipFile zip;
    ASSERT_TRUE(zip.Open(archive));
    EXPECT_LT(zip.GetEntry(3).compressedSize, zip.GetEntry(3).uncompressedSize);
    EXPECT_EQ(zip.GetEntry(4).compressedSize, zip.GetEntry(4).uncompressedSize);
}

TEST(ZipWriterReader, AnArchiveWithoutEntriesOpensEmpty) {
    const std::string archive = tZipWriter().Bytes();
    EXPECT_EQ(archive.size(), kEndRecord);
    tQevZipFile zip;
    ASSERT_TRUE(zip.Open(archive));
    EXPECT_EQ(zip.EntryCount(), 0);
    EXPECT_THROW(zip.GetEntry(0), std::out_of_range);
}

TEST(ZipReader, FindsTheEndRecordBehindAnyComment) {
    const std::vector<tSample> samples = {{"a.kdr", HistoryLikeBytes(5, 300), zmDeflated}};
    const std::string signature("PK\x05\x06", 4);
    const std::string comments[] = {"x", std::string(65535, 'c'), signature,
                                    signature + std::string(18, '\0') + signature + std::string(200, 'x'),
                                    std::string(40000, 'c') + signature + std::string(60, '\0')};
    for (const std::string& comment : comments)
        ExpectSamples(Archive(samples, comment), samples);
}

TEST(ZipReader, ReadsAnArchiveBehindOtherData) {
    const std::vector<tSample> samples = Samples();
    const std::string archive = Archive(samples);
    for (const std::size_t prefix : {1u, 4104u, 70000u})
        ExpectSamples(RandomBytes(6, prefix) + archive, samples);
}

TEST(ZipReader, TakesSizesAndCrcFromTheDirectory) {
    // As written with a data descriptor: the local header leaves sizes and CRC zero.
    const std::vector<tSample> samples = {{"a.kdr", HistoryLikeBytes(7, 3000), zmDeflated},
                                          {"b.kdr", HistoryLikeBytes(8, 2000), zmStored}};
    std::string archive = Archive(samples);
    tQevZipFile zip;
    ASSERT_TRUE(zip.Open(archive));
    for (int i = 0; i < 2; ++i) {
        const std::size_t local = zip.GetEntry(i).localHeaderOffset;
        for (const std::size_t field : {kLocalCrc, kLocalPackedSize, kLocalSize})
            PutAt(archive, local + field, 0, 4);
    }
    ExpectSamples(archive, samples);
}

TEST(ZipReader, OpenRefusesArchivesWithoutASoundDirectory) {
    const std::string good = Archive({{"a.kdr", "abc", zmStored}, {"b.kdr", "defg", zmDeflated}});
    const std::size_t end = EndAt(good);
    struct tCase {
        const char* what;
        std::function<std::string()> make;
    };
    const tCase cases[] = {
        {"empty", [] { return std::string(); }},
        {"shorter than an end record", [&] { return good.substr(good.size() - kEndRecord + 1); }},
        {"no end record", [&] { return good.substr(0, end) + std::string(kEndRecord, 'x'); }},
        {"end record cut", [&] { return good.substr(0, good.size() - 1); }},
        {"comment length beyond the end",
         [&] {
             std::string a = good;
             PutAt(a, end + 20, 1, 2);
             return a;
         }},
        {"second disk",
         [&] {
             std::string a = good;
             PutAt(a, end + kEndDisk, 1, 2);
             return a;
         }},
        {"counts differ",
         [&] {
             std::string a = good;
             PutAt(a, end + kEndCountOnDisk, 1, 2);
             return a;
         }},
        {"more entries than stated",
         [&] {
             std::string a = good;
             PutAt(a, end + kEndCountOnDisk, 1, 2);
             PutAt(a, end + kEndCount, 1, 2);
             return a;
         }},
        {"fewer entries than stated",
         [&] {
             std::string a = good;
             PutAt(a, end + kEndCountOnDisk, 3, 2);
             PutAt(a, end + kEndCount, 3, 2);
             return a;
         }},
        {"directory larger than the archive",
         [&] {
             std::string a = good;
             PutAt(a, end + kEndDirectorySize, 0xFFFFFFF0, 4);
             return a;
         }},
        {"directory offset beyond its place",
         [&] {
             std::string a = good;
             PutAt(a, end + kEndDirectoryOffset, CentralAt(good) + 1, 4);
             return a;
         }},
        {"directory entry signature",
         [&] {
             std::string a = good;
             a[CentralAt(good)] = 'X';
             return a;
         }},
        {"name beyond the directory",
         [&] {
             std::string a = good;
             PutAt(a, CentralAt(good) + 28, 0xFFFF, 2);
             return a;
         }},
    };
    for (const tCase& c : cases) {
        const std::string archive = c.make();
        tQevZipFile zip;
        EXPECT_FALSE(zip.Open(archive)) << c.what;
        EXPECT_FALSE(zip.IsOpen()) << c.what;
        EXPECT_EQ(zip.EntryCount(), 0) << c.what;
    }
}

TEST(ZipReader, ExtractRaisesItsErrorsForBadEntries) {
    const std::string data = HistoryLikeBytes(9, 4000);
    const std::string stored = Archive({{"s.kdr", data, zmStored}});
    const std::string deflated = Archive({{"d.kdr", data, zmDeflated}});
    const auto patched = [](const std::string& archive, std::size_t field, std::uint32_t value, int width) {
        std::string a = archive;
        PutAt(a, CentralAt(a) + field, value, width);
        return a;
    };
    const auto add = [](const std::string& archive, std::size_t field, std::uint32_t delta) {
        std::string a = archive;
        PutAt(a, CentralAt(a) + field, Get32At(a, CentralAt(a) + field) + delta, 4);
        return a;
    };
    struct tCase {
        const char* what;
        std::string archive;
        tZipErrorKind kind;
    };
    std::string badBlock = deflated;
    badBlock[kLocalHeader + 5] = 0x07; // final block of the reserved type
    std::string noLocalHeader = stored;
    noLocalHeader[0] = 'X';
    const tCase cases[] = {
        {"encrypted", patched(stored, kCentralFlags, 1, 2), zeEncrypted},
        {"method", patched(deflated, kCentralMethod, 12, 2), zeMethod},
        {"stored sizes differ", add(stored, kCentralSize, 1), zeSizeMismatch},
        {"inflates to fewer bytes", add(deflated, kCentralSize, 1), zeSizeMismatch},
        {"inflates to more bytes", add(deflated, kCentralSize, 0xFFFFFFFF), zeSizeMismatch},
        {"deflated data cut", add(deflated, kCentralPackedSize, 0xFFFFFFF0), zeSizeMismatch},
        {"stored crc", add(stored, kCentralCrc, 1), zeCrcMismatch},
        {"deflated crc", add(deflated, kCentralCrc, 1), zeCrcMismatch},
        {"bad deflate block", badBlock, zeInflate},
        {"local header signature", noLocalHeader, zeLocalHeader},
        {"local header beyond the archive", patched(stored, kCentralLocalOffset, 0xFFFFFFF0, 4),
         zeLocalHeader},
        {"local header offset off by one", add(stored, kCentralLocalOffset, 1), zeLocalHeader},
        {"data beyond the archive", add(deflated, kCentralPackedSize, 0x10000), zeDataBounds},
        {"size beyond the limit", patched(stored, kCentralSize, 0xFFFFFFFF, 4), zeTooLarge},
    };
    for (const tCase& c : cases) {
        tQevZipFile zip;
        ASSERT_TRUE(zip.Open(c.archive)) << c.what;
        try {
            zip.ExtractFile(0);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EZipError& e) {
            EXPECT_EQ(e.Kind(), c.kind) << c.what << ": " << e.what();
        }
    }
}

TEST(ZipReader, ErrorsCarryTheirFixedTexts) {
    const std::string archive = Archive({{"a.kdr", "abc", zmStored}});
    tQevZipFile zip;
    const auto text = [&](int index) {
        try {
            zip.ExtractFile(index);
        } catch (const EZipError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(text(0), "ExtractFile: ZipFile Not Open");
    ASSERT_TRUE(zip.Open(archive));
    EXPECT_EQ(text(-1), "ExtractFile: Index out of bounds");
    EXPECT_EQ(text(1), "ExtractFile: Index out of bounds");
    EXPECT_EQ(zip.ExtractFile(0), "abc");
    zip.Close();
    EXPECT_EQ(text(0), "ExtractFile: ZipFile Not Open");
    EXPECT_STREQ(EZipError(zeSizeMismatch).what(), "Decompression Bytes Read does not match header");
    EXPECT_STREQ(EZipError(zeCrcMismatch).what(), "Decompressed CRC does not match.");
    EXPECT_STREQ(EZipError(zeInflate, "invalid block type").what(),
                 "Decompression error: invalid block type");
}

TEST(ZipReader, RefusesEntriesOverTheSizeLimit) {
    const std::string archive = Archive({{"small.kdr", std::string(1000, 'a'), zmDeflated},
                                         {"large.kdr", std::string(1001, 'a'), zmDeflated}});
    tQevZipFile zip(1000);
    ASSERT_TRUE(zip.Open(archive));
    EXPECT_EQ(zip.ExtractFile(0).size(), 1000u);
    try {
        zip.ExtractFile(1);
        ADD_FAILURE() << "no error";
    } catch (const EZipError& e) {
        EXPECT_EQ(e.Kind(), zeTooLarge);
    }
}

void ExpectRefused(const tQevZipFile& zip, int index, tZipErrorKind kind) {
    try {
        zip.ExtractFile(index);
        ADD_FAILURE() << "entry " << index << " extracted";
    } catch (const EZipError& e) {
        EXPECT_EQ(e.Kind(), kind) << e.what();
    }
    EXPECT_THROW(zip.ExtractHead(index, 10), EZipError);
}

TEST(ZipReader, RefusesEveryEntryThatSharesOrOverlapsAnotherOnesRecord) {
    const std::string data(60000, 'z');
    const std::string shared =
        ziptest::SharedDataArchive(data, 200, [](int i) { return "f" + std::to_string(i) + ".kdr"; });
    ASSERT_LT(shared.size(), 20000u) << "200 x 60 000 bytes from a small archive";
    tQevZipFile zip;
    ASSERT_TRUE(zip.Open(shared));
    ASSERT_EQ(zip.EntryCount(), 200);
    for (int i = 0; i < zip.EntryCount(); ++i)
        ExpectRefused(zip, i, zeOverlap);

    // The second entry's record lies inside the first one's stored data.
    const std::string overlapping = ziptest::OverlappingArchive("outer.kdr", "inner.kdr", data);
    ASSERT_TRUE(zip.Open(overlapping));
    ASSERT_EQ(zip.EntryCount(), 2);
    ExpectRefused(zip, 0, zeOverlap);
    ExpectRefused(zip, 1, zeOverlap);

    // Records that merely follow one another are sound, in any directory order.
    tZipWriter writer;
    writer.Add("a.kdr", "first", kStamp);
    writer.Add("b.kdr", "second", kStamp);
    const std::string reordered =
        ziptest::WithDirectory(writer.Bytes(), {{1, "b.kdr", -1}, {0, "a.kdr", -1}});
    ASSERT_TRUE(zip.Open(reordered));
    EXPECT_EQ(zip.ExtractFile(0), "second");
    EXPECT_EQ(zip.ExtractFile(1), "first");
}

TEST(ZipReader, ExtractHeadInflatesOnlyTheFirstBytes) {
    const std::vector<tSample> samples = {{"deflated.kdr", HistoryLikeBytes(20, 60000), zmDeflated},
                                          {"stored.kdr", HistoryLikeBytes(21, 900), zmStored},
                                          {"short.kdr", "abc", zmDeflated},
                                          {"empty.kdr", "", zmDeflated}};
    const std::string archive = Archive(samples);
    tQevZipFile zip;
    ASSERT_TRUE(zip.Open(archive));
    for (int i = 0; i < zip.EntryCount(); ++i) {
        const std::string& data = samples[static_cast<std::size_t>(i)].data;
        EXPECT_EQ(zip.ExtractHead(i, 256), data.substr(0, 256)) << i;
        EXPECT_EQ(zip.ExtractHead(i, data.size()), data) << i;
    }
    // Data that ends before the head does is refused, as a whole extraction would be.
    std::string cut = archive;
    PutAt(cut, kLocalPackedSize, 0, 4);
    PutAt(cut, CentralAt(cut) + kCentralPackedSize, 8, 4);
    ASSERT_TRUE(zip.Open(cut));
    EXPECT_THROW(zip.ExtractHead(0, 256), EZipError);
}

TEST(ZipReader, AChangedByteNeverGivesWrongBytes) {
    const std::vector<tSample> samples = {{"a.kdr", HistoryLikeBytes(10, 700), zmDeflated},
                                          {"b.kdr", HistoryLikeBytes(11, 300), zmStored},
                                          {"c.kdr", "", zmDeflated}};
    ziptest::ExpectNoWrongBytes(Archive(samples, "set comment"), Contents(samples));
}

TEST(ZipWriter, RefusesWhatNeedsZip64OrLongerFields) {
    tZipWriter writer;
    EXPECT_THROW(writer.Add(std::string(65536, 'n'), "x", kStamp), std::length_error);
    EXPECT_THROW(writer.SetComment(std::string(65536, 'c')), std::length_error);
    for (int i = 0; i < 65535; ++i)
        writer.Add("e", "", kStamp, zmStored);
    EXPECT_THROW(writer.Add("e", "", kStamp, zmStored), std::length_error);
    tQevZipFile zip;
    const std::string archive = writer.Bytes();
    ASSERT_TRUE(zip.Open(archive));
    EXPECT_EQ(zip.EntryCount(), 65535);
}

} // namespace
} // namespace kdr

#include "qevutils.h"
#include "versionsformat.h"

#include <gtest/gtest.h>

namespace kdr {
namespace {

constexpr std::uint32_t kMask = 0x12345678;
const std::string kContent =
    "[upgrades=exes]\r\nkdredit=1.0.0.0,1.2.0.0,,setup.exe\r\n[info]\r\n[messages=m]\r\n[end]\r\n";

std::string HeaderFor(std::uint32_t digits) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", digits);
    return std::string("#ZVV") + hex;
}

TEST(VersionsFileTest, ReadsPlainAndCompressedContent) {
    const std::string plain = "#ZVV00000000" + kContent;
    const std::string compressed = EncodeVersionsFile(kContent, kMask);
    EXPECT_EQ(compressed.substr(0, 12), HeaderFor(static_cast<std::uint32_t>(kContent.size()) ^ kMask));
    for (const auto& [data, isCompressed] : {std::pair{plain, false}, std::pair{compressed, true}}) {
        const tDecodedVersions decoded = DecodeVersionsFile(data, kMask);
        EXPECT_EQ(decoded.fault, tVersionsFault::vfNone);
        EXPECT_EQ(decoded.compressed, isCompressed);
        EXPECT_EQ(decoded.content, kContent);
        EXPECT_EQ(decoded.header, data.substr(0, 12));
    }
}

TEST(VersionsFileTest, LengthThatMasksToZeroIsWrittenPlain) {
    const std::string content = "[a]\n";
    const std::string file = EncodeVersionsFile(content, static_cast<std::uint32_t>(content.size()));
    EXPECT_EQ(file, "#ZVV00000000" + content);
}

TEST(VersionsFileTest, RefusesDamagedFiles) {
    const std::string good = EncodeVersionsFile(kContent, kMask);
    std::string flipped = good;
    flipped[20] = static_cast<char>(flipped[20] ^ 0x55);
    const std::string stream = good.substr(12);
    const std::uint32_t length = static_cast<std::uint32_t>(kContent.size());
    const std::string huge(kMaxVersionsContent + 1, 'x');
    const struct {
        const char* what;
        std::string data;
        tVersionsFault fault;
    } cases[] = {
        {"nothing", "", tVersionsFault::vfNoData},
        {"no signature", "#ZVX00000000" + kContent, tVersionsFault::vfSignature},
        {"lower-case signature", "#zvv00000000" + kContent, tVersionsFault::vfSignature},
        {"corrupt stream", flipped, tVersionsFault::vfDecompress},
        {"truncated stream", good.substr(0, good.size() - 3), tVersionsFault::vfDecompress},
        {"stream longer than announced", HeaderFor((length - 1) ^ kMask) + stream,
         tVersionsFault::vfDecompress},
        {"stream shorter than announced", HeaderFor((length + 1) ^ kMask) + stream,
         tVersionsFault::vfDecompress},
        {"wrong mask", EncodeVersionsFile(kContent, kMask ^ 0x100), tVersionsFault::vfDecompress},
        {"header only, compressed", HeaderFor(7), tVersionsFault::vfDecompress},
        {"announced length beyond the cap", EncodeVersionsFile(huge, kMask), tVersionsFault::vfDecompress},
        {"announced 4 GiB", HeaderFor(0xFFFFFFFFu ^ kMask) + stream, tVersionsFault::vfDecompress},
        {"plain content beyond the cap", "#ZVV00000000" + huge, tVersionsFault::vfDecompress},
    };
    for (const auto& c : cases) {
        const tDecodedVersions decoded = DecodeVersionsFile(c.data, kMask);
        EXPECT_EQ(decoded.fault, c.fault) << c.what;
        EXPECT_EQ(decoded.content, "") << c.what;
    }
}

TEST(VersionsBlocksTest, SplitsFourBlocks) {
    const struct {
        const char* what;
        std::string content;
        std::array<std::string, 4> blocks;
        bool loaded;
    } cases[] = {
        {"line feeds and empty lines",
         "[u=exes]\n\nkdredit=1,2,,a.exe\nkdrhttp=1,2,,b.exe\n[second]\nab\ncd\n\n[m=msg]\nnews=x\n[end]\n",
         {"[u=exes]kdredit=1,2,,a.exe;kdrhttp=1,2,,b.exe;", "[second]abcd", "[m=msg]news=x;", "[end]"},
         true},
        {"CR LF and no final line end",
         "[u]\r\na=1\r\n[s]\r\n[m]\r\n[e]\r\nx",
         {"[u]a=1;", "[s]", "[m]", "[e]x;"},
         true},
        {"a fifth block is not read",
         "[u]\n[s]\n[m]\n[e]\ne\n[fifth]\nf\n",
         {"[u]", "[s]", "[m]", "[e]e;"},
         true},
        {"three blocks", "[u]\n[s]\n[m]\n", {"[u]", "[s]", "[m]", ""}, false},
        {"text before the first header", "x\n[s]\n[m]\n[e]\n", {"x", "[s]", "[m]", "[e]"}, false},
        {"nothing", "", {"", "", "", ""}, false},
    };
    for (const auto& c : cases) {
        const tVersionsBlocks blocks = SplitBlocks(c.content);
        EXPECT_EQ(blocks.block, c.blocks) << c.what;
        EXPECT_EQ(blocks.Loaded(), c.loaded) << c.what;
    }
}

TEST(VersionsEntryTest, FindsOnlyNamesThatStartAnEntry) {
    const std::string block = "[upgrades=exes]kdredit=1.0.0.0,1.2.0.0,,a.exe;mykdrhttp=1,2,,kdrsite=b.exe;"
                              "kdrhttp=2.0.0.0,2.1.0.0,x,b.exe,SIG;";
    const struct {
        const char* key;
        int position;
    } cases[] = {
        {"kdredit", 15},
        {"KDREDIT", 15},
        // "kdrhttp=" occurs first inside "mykdrhttp=", then as an entry of its own.
        {"kdrhttp", static_cast<int>(block.find(";kdrhttp=") + 1)},
        // Found only inside another entry's text.
        {"kdrsite", -1},
        {"upgrades", -1},
        {"kdr", -1},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindEntry(block, c.key), c.position) << c.key;

    const int http = FindEntry(block, "kdrhttp");
    EXPECT_EQ(EntryValue(block, http), "2.0.0.0,2.1.0.0,x,b.exe,SIG");
    const std::vector<std::string> fields = {"2.0.0.0", "2.1.0.0", "x", "b.exe", "SIG", ""};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(EntryField(block, http, n), fields[static_cast<std::size_t>(n - 1)]) << n;
    EXPECT_EQ(EntryField(block, FindEntry(block, "kdredit"), 5), "");
    EXPECT_EQ(EntryField(block, -1, 1), "");
    EXPECT_EQ(BlockFolder(block), "exes");
    EXPECT_EQ(BlockFolder("[upgrades]a=1;"), "");
    // The last entry may lack its ";".
    EXPECT_EQ(EntryField("[u]a=1,2", 3, 2), "2");
}

TEST(MessageFileTest, PacksAndUnpacks) {
    const std::string text = "{\\rtf1 News}|Parameters|news,1/5/2026,\"Title\"";
    const std::string packed = PackMessage(text, 77);
    std::string unpacked;
    ASSERT_TRUE(UnpackMessage(packed, 77, unpacked));
    EXPECT_EQ(unpacked, text);
    EXPECT_FALSE(UnpackMessage(packed, 78, unpacked));
    EXPECT_EQ(unpacked, "");
    EXPECT_EQ(MessageKey(77).size(), 50u);
}

TEST(MessageFileTest, RefusesShortDamagedAndOverlongFiles) {
    const std::string text(1000, 'm');
    const std::string packed = PackMessage(text, 5);
    // Rewrites the announced length of a packed file.
    const auto withLength = [&](std::uint32_t length) {
        std::string bytes = packed;
        const std::string key = MessageKey(5);
        SubtractKey(key, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes[kMessageLengthOffset + static_cast<std::size_t>(i)] = static_cast<char>(length >> (8 * i));
        AddKey(key, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
        return bytes;
    };
    std::string damaged = packed;
    damaged[60] = static_cast<char>(damaged[60] + 1);
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"header only", packed.substr(0, kMessageDataOffset)},
        {"damaged stream", damaged},
        {"truncated stream", packed.substr(0, packed.size() - 4)},
        {"length one short", withLength(999)},
        {"length one long", withLength(1001)},
        {"length beyond the cap", withLength(static_cast<std::uint32_t>(kMaxMessageText + 1))},
        {"length 4 GiB", withLength(0xFFFFFFFFu)},
    };
    for (const auto& c : cases) {
        std::string unpacked = "stale";
        EXPECT_FALSE(UnpackMessage(c.data, 5, unpacked)) << c.what;
        EXPECT_EQ(unpacked, "") << c.what;
    }
    std::string unpacked;
    EXPECT_TRUE(UnpackMessage(withLength(1000), 5, unpacked));
}

} // namespace
} // namespace kdr

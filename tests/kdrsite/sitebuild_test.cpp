/*
 * Builds whole sites from sample histories in a temporary folder and reads the published files
 * back. The fixture supplies inputs and options; a test alters them, calls BuildSite or
 * ReadSiteConfig, then checks either the output tree or the tSiteError. Successful builds are
 * decoded with the archive, versions and message readers, so the tests cover what a reader gets
 * and not just that files exist. Refusals are checked together with their side effects: a refused
 * build must leave no output behind.
 */
#include "qevutils.h"
#include "qevzip.h"
#include "sitetest.h"
#include "upgradesignature.h"
#include "uzvvers.h"
#include "versionsformat.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

namespace kdr::test {
namespace {

namespace fs = std::filesystem;

using SiteBuildTest = SiteTest;

// Splits at line feeds only, so a carriage return would stay in the line. A final line feed adds
// no empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(SiteBuildTest, RefusesHistoriesWithoutTheDiscontinuedPennsylvaniaGame) {
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"no pa0640", [&] { fs::remove(Histories() / "pa0640.kdr"); }},
        {"pa0640 ending on another day",
         [&] {
             // The replacement is a valid history with a different last day, so the name alone is
             // not enough to pass the check.
             fs::copy_file(Histories() / "tx0336.kdr", Histories() / "pa0640.kdr",
                           fs::copy_options::overwrite_existing);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs the fixture's setup again to rewrite the samples, because the case before has
        // removed or overwritten pa0640.kdr in the same folder.
        SetUp();
        c.change();
        try {
            BuildSite(Options());
            // Reached only when BuildSite returns without throwing. The failure is not fatal, so
            // the remaining cases still run.
            ADD_FAILURE() << "built";
        } catch (const tSiteError& error) {
            // The message must give the required name and last day: 32188 is 15 February 1988 in
            // day numbers.
            EXPECT_NE(std::string(error.what()).find("pa0640=32188"), std::string::npos) << error.what();
        }
        EXPECT_FALSE(fs::exists(Out()));
    }
}

TEST_F(SiteBuildTest, RefusesHistoriesTheProgramsCouldNotPlace) {
    // Three cases put the bytes of a good history under a bad name, so the name alone causes the
    // refusal. tx9999.kdr is the reverse: a good name over bytes that are not a history.
    const struct {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"lotto649.kdr", ReadBytes(Histories() / "tx0336.kdr")}, // six letters: no location
        {"a0640.kdr", ReadBytes(Histories() / "tx0336.kdr")},
        {"tx9999.kdr", "KDR\x01 not a history"},
        {"toolongname.kdr", ReadBytes(Histories() / "tx0336.kdr")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteBytes(Histories() / c.file, c.bytes);
        EXPECT_THROW(BuildSite(Options()), tSiteError);
        // Takes the bad file away again, so that the next case fails for its own reason and not
        // for this one.
        fs::remove(Histories() / c.file);
    }
    EXPECT_FALSE(fs::exists(Out()));
}

TEST(SetOfHistoryTest, SortsByLocationAndKeno) {
    // A keno name wins over the location, which is why ohkeno and cankeno share a set. Otherwise
    // two letters before the digits give the usa set and three the nonusa set, whatever their
    // case. One, four or five letters, or a name without digits, give an empty result.
    const std::map<std::string, std::string> cases = {
        {"pa0640", "usa.exe"},   {"us0569", "usa.exe"},  {"can0649", "nonusa.exe"}, {"ohkeno", "keno.exe"},
        {"cankeno", "keno.exe"}, {"kenoab", "keno.exe"}, {"lotto649", ""},          {"a0640", ""},
        {"abcd0640", ""},        {"pick", ""},           {"TX0336", "usa.exe"}};
    for (const auto& [name, set] : cases)
        EXPECT_EQ(SetOfHistory(name), set) << name;
}

TEST_F(SiteBuildTest, IndexAndSetsHoldEveryHistoryExactlyOnce) {
    // Keno names go to the keno set only, whatever their location.
    fs::copy_file(Histories() / "ohkeno.kdr", Histories() / "cankeno.kdr");
    tSiteBuildOptions options = Options();
    // A fixed time makes the first index line predictable.
    options.buildTime = std::chrono::system_clock::from_time_t(1767623400); // 5 January 2026
    const tSiteReport report = BuildSite(options);
    EXPECT_TRUE(report.warnings.empty());

    const std::vector<std::string> index = Lines(ReadBytes(Out() / "update/kdr/kdrindex.dat"));
    ASSERT_FALSE(index.empty());
    EXPECT_EQ(index[0], IndexDateLine(options.buildTime));
    // The comparison above uses the builder's own formatting function, so the pattern checks the
    // layout independently. The day of the month has no leading zero or padding.
    EXPECT_TRUE(
        std::regex_match(index[0], std::regex("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                                              "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                              "[1-9][0-9]? [0-2][0-9]:[0-5][0-9]:[0-5][0-9] [0-9]{4}")))
        << index[0];
    std::vector<std::string> expected;
    for (const tSampleGame& game : SampleGames()) {
        const std::string name = BaseName(game.fileName);
        const auto size = fs::file_size(Histories() / game.fileName);
        // An index line is name=last day,size in bytes,game name.
        expected.push_back(name + '=' + std::to_string(game.lastDay) + ',' + std::to_string(size) + ',' +
                           game.lottoName);
        // cankeno.kdr is a byte copy of ohkeno.kdr, so its line differs only in the name.
        // substr(6) drops the six letters of ohkeno and keeps everything from the equals sign on.
        if (name == "ohkeno") expected.push_back("cankeno" + expected.back().substr(6));
    }
    // The lines after the date are expected in sorted order, whatever order the samples are listed
    // in.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(std::vector<std::string>(index.begin() + 1, index.end()), expected);
    EXPECT_TRUE(std::find(index.begin(), index.end(),
                          "pa0640=32188," + std::to_string(fs::file_size(Histories() / "pa0640.kdr")) +
                              ",Lotto 6/40") != index.end());

    EXPECT_EQ(ReadBytes(Out() / "update/kdr/abbrev.dat"), ReadBytes(Abbrev()));
    const std::map<std::string, std::set<std::string>> sets = {
        {"usa.exe", {"pa0640.kdr", "tx0336.kdr", "us0569.kdr"}},
        {"nonusa.exe", {"can0649.kdr"}},
        {"keno.exe", {"cankeno.kdr", "ohkeno.kdr"}},
    };
    for (const auto& [set, names] : sets) {
        SCOPED_TRACE(set);
        const std::string archive = ReadBytes(Out() / "ship" / set);
        // The set is opened as a zip archive straight from the bytes in memory. Each entry must
        // match both the source history and the copy published singly under update/kdr.
        tQevZipFile zip;
        ASSERT_TRUE(zip.Open(archive));
        std::set<std::string> found;
        for (int i = 0; i < zip.EntryCount(); ++i) {
            const std::string& name = zip.GetEntry(i).name;
            found.insert(name);
            EXPECT_EQ(zip.ExtractFile(i), ReadBytes(Histories() / name)) << name;
            EXPECT_EQ(ReadBytes(Out() / "update/kdr" / name), ReadBytes(Histories() / name)) << name;
        }
        EXPECT_EQ(found, names);
        // The set of names hides duplicates, so the entry count is compared as well: a history
        // packed twice would pass the check above but fail here.
        EXPECT_EQ(zip.EntryCount(), static_cast<int>(names.size()));
    }
}

TEST_F(SiteBuildTest, VersionsFilesNameSignedInstallersAndPackedMessages) {
    const tSigningKeys keys = GenerateSigningKeys();
    WriteBytes(Root() / "setup" / "kdredit-setup.exe", "MZ the installer");
    WriteBytes(Root() / "news.rtf", "{\\rtf1 News}");
    WriteBytes(Root() / "kdrsite.ini", "[vendor]\r\nVersionsMask=0BADCAFE\r\nMessageKeySeed=4242\r\n"
                                       "[site]\r\nUpgradeFolder=downloads/setup\r\n"
                                       "[upgrade kdredit]\r\nMinVersion=1.0.0.0\r\nNewVersion=1.2.0.5\r\n"
                                       "Installer=setup/kdredit-setup.exe\r\n"
                                       "[message news]\r\nStart=1/5/2026\r\nDays=30\r\nTitle=New release\r\n"
                                       "RequireOne=kdredit kdrhttp\r\nFile=news.rtf\r\n");
    tSiteBuildOptions options = Options();
    options.config = ReadSiteConfig(Root() / "kdrsite.ini");
    options.secretKey = keys.secretKey;
    BuildSite(options);

    const std::string file = ReadBytes(Out() / "exes/zvvers.dat");
    EXPECT_EQ(ReadBytes(Out() / "exes/tzvvers.dat"), file);
    // The mask must be the one written as VersionsMask in the configuration above.
    const tDecodedVersions decoded = DecodeVersionsFile(file, 0x0BADCAFE);
    ASSERT_EQ(decoded.fault, tVersionsFault::vfNone);
    EXPECT_TRUE(decoded.compressed);
    // Eight hex digits at offset 4 hold the length of the decoded content, combined with the mask
    // by exclusive or. Applying the mask again gives the length back.
    EXPECT_EQ(HexToCard(file.substr(4, 8), 8) ^ 0x0BADCAFEu, decoded.content.size());
    const tVersionsBlocks blocks = SplitBlocks(decoded.content);
    ASSERT_TRUE(blocks.Loaded());
    EXPECT_EQ(BlockFolder(blocks.block[0]), "downloads/setup");
    const int entry = FindEntry(blocks.block[0], "kdredit");
    // Fields count from 1 after the key: 1 is the minimum version, 2 the new version, 4 the
    // installer's file name without its source folder, and 5 its signature.
    EXPECT_EQ(EntryField(blocks.block[0], entry, 1), "1.0.0.0");
    EXPECT_EQ(EntryField(blocks.block[0], entry, 2), "1.2.0.5");
    EXPECT_EQ(EntryField(blocks.block[0], entry, 4), "kdredit-setup.exe");
    const std::string installer = ReadBytes(Out() / "downloads/setup/kdredit-setup.exe");
    EXPECT_EQ(installer, "MZ the installer");
    EXPECT_TRUE(VerifyInstaller(installer, EntryField(blocks.block[0], entry, 5), keys.publicKey));
    // The start date is padded to two digits, and the title gains quotes. The two empty fields are
    // the require-all and require-none lists, which the configuration leaves out.
    EXPECT_EQ(blocks.block[2], "[messages=messages]news=01/05/2026,30,\"New release\",,,kdredit kdrhttp;");
    std::string message;
    ASSERT_TRUE(UnpackMessage(ReadBytes(Out() / "messages/news.dat"), 4242, message));
    // The packed text ends with a parameters part that repeats name, start and title. Here the
    // date stays as written in the configuration, without padding.
    EXPECT_EQ(message, "{\\rtf1 News}|Parameters|news,1/5/2026,\"New release\"");
}

TEST_F(SiteBuildTest, RefusesConfigurationsTheProgramsCouldNotRead) {
    WriteBytes(Root() / "setup.exe", "MZ");
    WriteBytes(Root() / "news.rtf", "{\\rtf1}");
    // Both snippets are valid by themselves. Cases that reuse them add a single fault, and the end
    // of the test proves that the snippets are accepted.
    const std::string upgrade =
        "[upgrade kdredit]\r\nMinVersion=1.0.0.0\r\nNewVersion=1.2.0.0\r\nInstaller=setup.exe\r\n";
    const std::string message = "[message news]\r\nStart=1/5/2026\r\nTitle=News\r\nFile=news.rtf\r\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"version with three parts",
         "[upgrade kdredit]\r\nMinVersion=1.0.0\r\nNewVersion=1.2.0.0\r\nInstaller=setup.exe\r\n"},
        {"version that packs over another",
         "[upgrade kdredit]\r\nMinVersion=1.0.0.0\r\nNewVersion=1.40.0.0\r\nInstaller=setup.exe\r\n"},
        {"minimum above new",
         "[upgrade kdredit]\r\nMinVersion=2.0.0.0\r\nNewVersion=1.2.0.0\r\nInstaller=setup.exe\r\n"},
        {"no installer", "[upgrade kdredit]\r\nMinVersion=1.0.0.0\r\nNewVersion=1.2.0.0\r\n"},
        {"upper-case key",
         "[upgrade KDR;edit]\r\nMinVersion=1.0.0.0\r\nNewVersion=1.2.0.0\r\nInstaller=setup.exe\r\n"},
        {"title with a comma", "[message news]\r\nStart=1/5/2026\r\nTitle=News, more\r\nFile=news.rtf\r\n"},
        {"no start date", "[message news]\r\nTitle=News\r\nFile=news.rtf\r\n"},
        {"days not a number", message + "Days=soon\r\n"},
        {"folder leaving the site", "[site]\r\nUpgradeFolder=../exes\r\n" + upgrade},
        {"unknown section", "[upgrades kdredit]\r\n"},
    };
    for (const auto& c : cases) {
        // The configuration is overwritten as a whole, so nothing of the previous case is left in
        // it.
        WriteBytes(Root() / "kdrsite.ini", c.text);
        EXPECT_THROW(ReadSiteConfig(Root() / "kdrsite.ini"), tSiteError) << c.what;
    }
    WriteBytes(Root() / "kdrsite.ini", upgrade + message);
    const tSiteConfig config = ReadSiteConfig(Root() / "kdrsite.ini");
    EXPECT_EQ(config.upgrades.size(), 1u);
    EXPECT_EQ(config.messages.size(), 1u);
}

TEST_F(SiteBuildTest, RebuildReplacesItsOwnTreeAndNeverTouchesOtherFolders) {
    BuildSite(Options());
    // A file the builder did not write must survive the rebuild, while the published copy of a
    // history that is gone from the source must disappear.
    WriteBytes(Out() / "notes.txt", "kept");
    fs::remove(Histories() / "tx0336.kdr");
    BuildSite(Options());
    EXPECT_FALSE(fs::exists(Out() / "update/kdr/tx0336.kdr"));
    EXPECT_TRUE(fs::exists(Out() / "update/kdr/us0569.kdr"));
    EXPECT_EQ(ReadBytes(Out() / "notes.txt"), "kept");

    // This folder has contents but no earlier build, so BuildSite must refuse it before writing
    // anything there.
    const fs::path foreign = Root() / "foreign";
    WriteBytes(foreign / "precious.txt", "mine");
    tSiteBuildOptions options = Options();
    options.out = foreign;
    EXPECT_THROW(BuildSite(options), tSiteError);
    EXPECT_EQ(ReadBytes(foreign / "precious.txt"), "mine");
    EXPECT_FALSE(fs::exists(foreign / "update"));
}

} // namespace
} // namespace kdr::test

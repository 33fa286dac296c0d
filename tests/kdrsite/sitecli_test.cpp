/*
 * Runs the kdrsite program as a separate process and checks its exit codes, output streams and
 * files. Further tests serve a demo site on loopback, one from inside the test for the upgrade and
 * message code, the other through the program's own serve command. RunSite waits for a command to
 * end, while the serve test keeps its process running and stops it by signal. Key files get
 * special attention: they must be private, never replaced by a second keygen, and not reachable
 * over HTTP.
 */
#include "demosite.h"
#include "process.h"
#include "scriptedprompt.h"
#include "siteserver.h"
#include "sitetest.h"
#include "uzvvers.h"

#include <QFileInfo>
#include <QProcess>
#include <csignal>

namespace kdr::test {
namespace {

namespace fs = std::filesystem;

struct tRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs one command to its end, waiting at most a minute, and collects both streams. A crash is
// reported as -1, which keeps it apart from the exit code 1 of an ordinary refusal.
tRun RunSite(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(KDRSITE_PROGRAM), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

using SiteCliTest = SiteTest;

TEST_F(SiteCliTest, BuildFailsWithOneLineAndWritesNothingWithoutPennsylvania) {
    fs::remove(Histories() / "pa0640.kdr");
    const tRun run = RunSite({QStringLiteral("build"), QStringLiteral("--histories"), Q(Histories()),
                              QStringLiteral("--abbrev"), Q(Abbrev()), Q(Out())});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("pa0640"), std::string::npos) << run.err;
    // A single line feed means that the error is one complete line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_FALSE(fs::exists(Out()));
}

TEST_F(SiteCliTest, KeygenKeepsTheSecretKeyPrivateAndNeverReplacesIt) {
    const fs::path keys = Root() / "keys";
    const tRun first = RunSite({QStringLiteral("keygen"), Q(keys)});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string secret = ReadBytes(keys / "upgrade.key");
    // Masking with perms::all leaves just the read, write and execute bits, which must amount to
    // 0600: the owner may read and write, and nobody else has access.
    EXPECT_EQ(fs::status(keys / "upgrade.key").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The key file's text is trimmed before use, and the public file must hold the matching key
    // followed by one line feed.
    EXPECT_EQ(PublicKeyOf(Trim(secret)) + '\n', ReadBytes(keys / "upgrade.pub"));
    EXPECT_NE(first.out.find(Trim(ReadBytes(keys / "upgrade.pub"))), std::string::npos);

    // A second run on the same folder must fail and leave the key as it was: a new key would no
    // longer match a public key already given out.
    EXPECT_EQ(RunSite({QStringLiteral("keygen"), Q(keys)}).exitCode, 1);
    EXPECT_EQ(ReadBytes(keys / "upgrade.key"), secret);
}

TEST_F(SiteCliTest, SignedBuildAndVersionsDump) {
    const fs::path keys = Root() / "keys";
    ASSERT_EQ(RunSite({QStringLiteral("keygen"), Q(keys)}).exitCode, 0);
    WriteBytes(Root() / "setup.exe", "MZ");
    WriteBytes(Root() / "kdrsite.ini",
               "[upgrade kdrhttp]\r\nMinVersion=1.0.0.0\r\nNewVersion=1.0.0.9\r\nInstaller=setup.exe\r\n");
    const tRun build = RunSite({QStringLiteral("build"), QStringLiteral("--histories"), Q(Histories()),
                                QStringLiteral("--abbrev"), Q(Abbrev()), QStringLiteral("--config"),
                                Q(Root() / "kdrsite.ini"), QStringLiteral("--signing-key"),
                                Q(keys / "upgrade.key"), Q(Out())});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    // A successful build must print nothing to the error stream, so a warning there fails the
    // test.
    EXPECT_EQ(build.err, "");
    const tRun dump = RunSite({QStringLiteral("versions"), Q(Out() / "exes/zvvers.dat")});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    // The test signs the same two bytes again and looks for that exact text in the dump, so
    // signing must give the same signature each time.
    const std::string signature = SignInstaller("MZ", Trim(ReadBytes(keys / "upgrade.key")));
    // Without an UpgradeFolder in the configuration the folder is exes. The third field is empty.
    EXPECT_NE(dump.out.find("[upgrades=exes]\n  kdrhttp=1.0.0.0,1.0.0.9,,setup.exe," + signature + "\n"),
              std::string::npos)
        << dump.out;
    EXPECT_NE(dump.out.find("\n[end]\n"), std::string::npos) << dump.out;
}

// The demo site served on loopback, read by the programs' own versions object.
TEST(DemoSiteTest, ProgramsUpgradeAndReadMessagesFromTheDemoSite) {
    QTemporaryDir temp;
    const fs::path out = fs::path(temp.path().toStdString()) / "demo";
    const tDemoSite demo = BuildDemoSite(out);
    EXPECT_TRUE(demo.report.warnings.empty());
    EXPECT_TRUE(fs::exists(out / "ship/keno.exe"));
    SiteServer server(out);
    ASSERT_TRUE(server.Start());

    QTemporaryDir shared;
    tScriptedPrompt prompt;
    std::vector<QString> started;
    tVersionsSetup setup;
    setup.vendor.site = server.Address();
    setup.vendor.upgradePublicKey = demo.publicKey;
    setup.sharedDir = shared.path();
    setup.prompt = &prompt;
    // Records the program that would be started and reports success, so no installer really runs
    // during the test.
    setup.startProgram = [&](const QString& program, const QStringList&) {
        started.push_back(program);
        return true;
    };
    {
        // The setup is moved in and must not be used afterwards. The object refers to the prompt
        // and the recorded starts, which are declared before it and therefore outlive it.
        TzvVers versions(std::move(setup));
        versions.LoadFile();
        ASSERT_TRUE(versions.Loaded()) << versions.ErrorText().toStdString();
        const std::string offered = versions.UpgradeOffer("kdredit", ProgramVersion().toStdString());
        // The demo offers the running version with its last number raised, so an upgrade is on
        // offer whatever the current version is.
        EXPECT_EQ(offered, RaiseLastNumber(ProgramVersion().toStdString()));
        EXPECT_TRUE(versions.GetUpgrade("kdredit", QStringLiteral("History Editor")));
        // An upgrade that succeeds asks and reports nothing through the prompt.
        EXPECT_TRUE(prompt.shown.empty());
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(QFileInfo(started[0]).fileName(), QStringLiteral("kdredit-setup.sh"));
        EXPECT_NE(versions.FetchMessage("welcome").find("Welcome to the demo site"), std::string::npos);
        std::string index;
        EXPECT_TRUE(versions.WebGetFile(QStringLiteral("Index"),
                                        server.Address() + "/update/kdr/kdrindex.dat", index));
        EXPECT_NE(index.find("\npa0640=32188,"), std::string::npos);
    }
    // A second demo over the first replaces it.
    const tDemoSite again = BuildDemoSite(out);
    // Each demo build makes a new key pair, so programs set up with the first public key cannot
    // verify the second site.
    EXPECT_NE(again.publicKey, demo.publicKey);
    EXPECT_TRUE(fs::exists(out / "source/kdrsite.ini"));
}

TEST(SiteCommandLineTest, AnswersHelpVersionAndWrongCommandsAsTheOtherTools) {
    const struct {
        QStringList arguments;
        int exitCode;
        const char* firstLine; // of stdout, or of stderr when the run fails
    } cases[] = {
        {{}, 1, "kdrsite: no command given"},
        {{QStringLiteral("frobnicate")}, 1, "kdrsite: unknown command frobnicate"},
        {{QStringLiteral("-h")}, 0, "kdrsite - builds, inspects and serves"},
        {{QStringLiteral("--help")}, 0, "kdrsite - builds, inspects and serves"},
        {{QStringLiteral("--version")}, 0, "kdrsite 1."},
    };
    for (const auto& c : cases) {
        const tRun run = RunSite(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.firstLine;
        const std::string& text = c.exitCode == 0 ? run.out : run.err;
        // rfind from position 0 can match only at the start, so this is a prefix test on the first
        // line. That lets kdrsite 1. stand for the whole 1.x range.
        EXPECT_EQ(text.substr(0, text.find('\n')).rfind(c.firstLine, 0), 0u) << text;
    }
}

TEST(ServeTest, ServesTheTreeOnLoopbackButNeverTheSigningKeys) {
    QTemporaryDir temp;
    const fs::path out = fs::path(temp.path().toStdString()) / "demo";
    BuildDemoSite(out);
    QProcess serve;
    serve.start(QStringLiteral(KDRSITE_PROGRAM), {QStringLiteral("serve"), Q(out)});
    ASSERT_TRUE(serve.waitForStarted());
    // The server prints its address once it is running, and the test must wait for that line
    // because the port is not known beforehand.
    ASSERT_TRUE(serve.waitForReadyRead(10000));
    const std::string line = serve.readLine().toStdString();
    const std::size_t from = line.find("http://127.0.0.1:");
    ASSERT_NE(from, std::string::npos) << line;
    // Cuts at the slash followed by a blank, so the address has no final slash and the paths below
    // can be appended directly.
    const std::string address = line.substr(from, line.find("/ ", from) - from);
    // Keys that appear after the start, and the folder under another case or encoding, stay hidden.
    fs::create_directories(out / "Keys");
    // The streams are temporaries and close at the end of each statement, so the bytes are in the
    // files before the first request.
    std::ofstream(out / "keys/later.key") << "secret";
    std::ofstream(out / "Keys/other.key") << "secret";
    {
        thttpAccess web;
        // Fetching a public file first proves that the server answers, so the empty results below
        // mean refusal and not a dead connection.
        EXPECT_EQ(web.GetFile(address + "/exes/zvvers.dat"), ReadBytes(out / "exes/zvvers.dat"));
        // %6B is the letter k and %2F a slash, so these paths reach the folder only after
        // decoding. The last one gets there through a parent step.
        for (const char* key :
             {"/keys/upgrade.key", "/keys/upgrade.pub", "/keys/later.key", "/Keys/other.key",
              "/%6Beys/upgrade.key", "/keys%2Fupgrade.key", "/KEYS/../keys/upgrade.key"}) {
            EXPECT_EQ(web.GetFileSize(address + key), 0) << key;
            EXPECT_EQ(web.GetFile(address + key), "") << key;
        }
    }
    ::kill(static_cast<pid_t>(serve.processId()), SIGTERM);
    // The process must handle SIGTERM and leave with code 0. Dying from the signal would show up
    // as a crash exit instead.
    ASSERT_TRUE(serve.waitForFinished(10000));
    EXPECT_EQ(serve.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(serve.exitCode(), 0);
}

} // namespace
} // namespace kdr::test

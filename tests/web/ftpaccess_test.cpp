/*
 * Runs tftpAccess against FakeFtpServer over a real local connection. The tests check both ends:
 * what the client returns and reports in ErrorText, and which files and commands the server holds
 * afterwards. Relative names start from the login folder "/home" until SetCurrentDir changes it.
 */
#include "fakeftpserver.h"
#include "webaccess.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kdr::test {
namespace {

// Each test gets a fresh server and client. The server must be declared first: the client needs
// its address, and the server then also outlives it.
class FtpAccessTest : public ::testing::Test {
protected:
    FakeFtpServer server;
    tftpAccess ftp{server.Host(), "kdr", "secret"};
};

TEST_F(FtpAccessTest, LogsInAndStartsInTheLoginFolder) {
    EXPECT_TRUE(ftp.UseFtp);
    EXPECT_TRUE(ftp.Connect()) << ftp.ErrorText;
    EXPECT_EQ(ftp.GetCurrentDir(), "/home");
}

// Failure shows as empty text or -1, never as an exception.
TEST_F(FtpAccessTest, WrongPasswordFailsEveryOperation) {
    tftpAccess wrong(server.Host(), "kdr", "guess");
    EXPECT_FALSE(wrong.Connect());
    EXPECT_NE(wrong.ErrorText, "");
    EXPECT_EQ(wrong.GetCurrentDir(), "");
    EXPECT_EQ(wrong.GetFileSize("a.dat"), -1);
    EXPECT_EQ(wrong.GetFile("a.dat"), "");
}

TEST_F(FtpAccessTest, UploadedFileComesBackWithItsSize) {
    // The content is longer than the server's 4096 byte read buffer and lies outside ASCII, so
    // lost pieces or converted characters would show.
    const std::string content(5000, '\x93');
    std::string lastName;
    std::int64_t lastDone = 0, lastTotal = 0;
    ftp.OnProgress = [&](const std::string& fileName, std::int64_t done, std::int64_t total, bool&) {
        lastName = fileName;
        lastDone = done;
        lastTotal = total;
    };
    ASSERT_TRUE(ftp.PutFile(content, "upload me.dat")) << ftp.ErrorText;
    EXPECT_EQ(lastName, "upload me.dat");
    EXPECT_EQ(lastDone, 5000);
    EXPECT_EQ(lastTotal, 5000);
    EXPECT_EQ(server.File("/home/upload me.dat"), content);
    EXPECT_EQ(ftp.GetFileSize("upload me.dat"), 5000);

    // Reset, so that the value checked below must come from the download.
    lastDone = 0;
    EXPECT_EQ(ftp.GetFile("/home/upload me.dat"), content);
    EXPECT_EQ(lastName, "/home/upload me.dat");
    EXPECT_EQ(lastDone, 5000);
}

TEST_F(FtpAccessTest, EmptyTextIsNotSent) {
    EXPECT_FALSE(ftp.PutFile("", "empty.dat"));
    EXPECT_FALSE(server.HasFile("/home/empty.dat"));
}

TEST_F(FtpAccessTest, MissingFileGivesNeutralResults) {
    EXPECT_EQ(ftp.GetFileSize("none.dat"), -1);
    EXPECT_EQ(ftp.GetFile("none.dat"), "");
    EXPECT_NE(ftp.ErrorText, "");
    EXPECT_FALSE(ftp.DeleteFile("none.dat"));
}

TEST_F(FtpAccessTest, CurrentFolderGuidesRelativeNames) {
    // The same name in two folders with different content shows which folder a relative name
    // really used.
    server.PutFile("/home/sub/x.kdr", "sub file");
    server.PutFile("/x.kdr", "root file");

    ASSERT_TRUE(ftp.SetCurrentDir("sub")) << ftp.ErrorText;
    EXPECT_EQ(ftp.GetCurrentDir(), "/home/sub");
    EXPECT_EQ(ftp.GetFile("x.kdr"), "sub file");
    // A failed change must leave the current folder as it was.
    EXPECT_FALSE(ftp.SetCurrentDir("nowhere"));
    EXPECT_EQ(ftp.GetCurrentDir(), "/home/sub");

    // The server does not resolve "..", so the client has to work out "/" from "/home/sub" itself
    // before sending.
    ASSERT_TRUE(ftp.SetCurrentDir("../.."));
    EXPECT_EQ(ftp.GetCurrentDir(), "/");
    EXPECT_EQ(ftp.GetFile("x.kdr"), "root file");
    EXPECT_TRUE(ftp.DeleteFile("home/sub/x.kdr")) << ftp.ErrorText;
    EXPECT_FALSE(server.HasFile("/home/sub/x.kdr"));
    EXPECT_TRUE(server.HasFile("/x.kdr"));
}

// FTP commands end at a line break, so a name holding one could carry a second command. Such
// names, and those with a zero byte, are refused by all three calls.
TEST_F(FtpAccessTest, NamesCannotSmuggleCommands) {
    server.PutFile("/home/victim.dat", "keep");
    // The third name needs its length of 21 given, since the text would otherwise end at the zero
    // byte.
    for (const std::string& name :
         {std::string("a.dat\r\nDELE victim.dat"), std::string("a.dat\nDELE victim.dat"),
          std::string("a.dat\0DELE victim.dat", 21)}) {
        EXPECT_FALSE(ftp.DeleteFile(name));
        EXPECT_FALSE(ftp.PutFile("x", name));
        EXPECT_FALSE(ftp.SetCurrentDir(name));
    }
    EXPECT_TRUE(server.HasFile("/home/victim.dat"));
    // The server records each received line by itself, so a command hidden in a name would appear
    // here as its own DELE entry.
    const auto commands = server.Commands();
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const std::string& line) { return line.starts_with("DELE"); }),
              0);
}

} // namespace
} // namespace kdr::test

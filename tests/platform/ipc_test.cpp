// Broadcasts and single instances between real processes of the helper program.

#include "broadcast.h"
#include "runtimefolder.h"
#include "singleinstance.h"
#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <memory>

namespace kdr::test {
namespace {

const QString kChannel = QStringLiteral("ZentavoAbbrevChanged");

// Owns one child process: commands go to its stdin, and its stdout is read back line by line. The
// destructor ends a child that still runs, so a test that stops early at a failed assertion leaves
// no process behind.
class Helper {
public:
    explicit Helper(const QStringList& arguments) {
        // The child's stderr goes straight to the test's own, so its messages cannot mix with the
        // stdout lines that the tests compare.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(KDR_PLATFORM_HELPER), arguments);
    }
    ~Helper() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished();
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // The next line of output; empty when none comes before the bound.
    QString NextLine() {
        QString line;
        // WaitUntil runs the event loop, which fills the process buffer and also lets the objects
        // in the test's own process react meanwhile. A child that has ended with nothing left to
        // read stops the wait early, so the caller gets an empty line without waiting the full 10
        // seconds.
        WaitUntil([&] {
            if (m_process.canReadLine()) {
                line = QString::fromUtf8(m_process.readLine()).trimmed();
                return true;
            }
            return m_process.state() == QProcess::NotRunning && m_process.bytesAvailable() == 0;
        });
        m_lines << line;
        return line;
    }
    void Tell(const char* command) {
        m_process.write(command);
        m_process.write("\n");
    }
    void Kill() {
        m_process.kill();
        m_process.waitForFinished();
    }
    // The state is asked first because waitForFinished returns false for a process that has
    // already ended.
    bool Finished() { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(10000); }
    const QStringList& Lines() const { return m_lines; }

private:
    QProcess m_process;
    QStringList m_lines;
};

// Joins the channel as a helper process and returns its identity.
QString Join(Helper& helper) {
    // The helper prints "ready <id>" after it has joined the channel, so from here on a sender
    // must count it. mid(6) drops the six characters of "ready " and leaves the identity.
    const QString ready = helper.NextLine();
    EXPECT_TRUE(ready.startsWith(u"ready ")) << ready.toStdString();
    return ready.mid(6);
}

class IpcTest : public PlatformTest {};

TEST_F(IpcTest, BroadcastReachesEveryOtherProgramAndNeverItsSender) {
    Broadcast self(kChannel);
    ASSERT_TRUE(self.IsListening());
    QStringList heard;
    QObject::connect(&self, &Broadcast::received, [&](const QString& sender) { heard << sender; });

    Helper a({QStringLiteral("listen"), kChannel});
    Helper b({QStringLiteral("listen"), kChannel});
    const QString idA = Join(a);
    const QString idB = Join(b);

    // Send returns how many others were reached: a and b here, without self. When a sends below,
    // the two are self and b.
    EXPECT_EQ(self.Send(), 2);
    EXPECT_EQ(a.NextLine(), QStringLiteral("received ") + self.Id());
    EXPECT_EQ(b.NextLine(), QStringLiteral("received ") + self.Id());

    a.Tell("send");
    EXPECT_EQ(a.NextLine(), QStringLiteral("sent 2"));
    EXPECT_EQ(b.NextLine(), QStringLiteral("received ") + idA);
    // self lives in the test's own process, so its notice is waited for by running the event loop
    // rather than by reading a line.
    ASSERT_TRUE(WaitUntil([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard.first(), idA);

    // b's notice reaches a after a's own would have: a printed nothing of its own in between.
    b.Tell("send");
    EXPECT_EQ(b.NextLine(), QStringLiteral("sent 2"));
    EXPECT_EQ(a.NextLine(), QStringLiteral("received ") + idB);
    ASSERT_TRUE(WaitUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, QStringList({idA, idB}));
}

TEST_F(IpcTest, ChannelsAndRuntimeFoldersKeepNoticesApart) {
    Broadcast self(kChannel);
    Broadcast otherChannel(QStringLiteral("SomethingElse"));
    // The variable changes between the two constructions, so self and otherUser share a channel
    // name but not a runtime folder. self must keep the folder it started with, or its Send would
    // find otherUser and return 1.
    m_env.Set("KDR_RUNTIME_DIR", Path(QStringLiteral("other-user-run")));
    Broadcast otherUser(kChannel);
    ASSERT_TRUE(otherChannel.IsListening());
    ASSERT_TRUE(otherUser.IsListening());
    EXPECT_EQ(self.Send(), 0);
    EXPECT_EQ(otherUser.Send(), 0);
}

TEST_F(IpcTest, KilledMemberIsClearedAndSkipped) {
    Broadcast self(kChannel);
    Helper dead({QStringLiteral("listen"), kChannel});
    const QString idDead = Join(dead);
    // Repeats the layout on disk: a folder "b-" plus the channel's tag, holding a .lock and a
    // .sock file named after each member's identity. A change to that layout has to be made here
    // too.
    const QString member =
        QDir(RuntimeFolder()).filePath(QStringLiteral("b-") + NameTag(kChannel)) + u'/' + idDead;
    ASSERT_TRUE(QFileInfo::exists(member + QStringLiteral(".lock")));
    ASSERT_TRUE(QFileInfo::exists(member + QStringLiteral(".sock")));
    // A killed process cannot tidy up, so its two files stay behind. They must be gone once
    // another member has joined and self has sent, and the count of 1 is the living helper alone.
    dead.Kill();

    Helper alive({QStringLiteral("listen"), kChannel});
    Join(alive);
    EXPECT_EQ(self.Send(), 1);
    EXPECT_EQ(alive.NextLine(), QStringLiteral("received ") + self.Id());
    EXPECT_FALSE(QFileInfo::exists(member + QStringLiteral(".lock")));
    EXPECT_FALSE(QFileInfo::exists(member + QStringLiteral(".sock")));
}

TEST_F(IpcTest, SecondInstanceHandsItsMessageToTheFirst) {
    const QString name = QStringLiteral("Zentavo_Kdr_File_Editor_Mutex_Name");
    Helper first({QStringLiteral("instance"), name, QString()});
    ASSERT_EQ(first.NextLine(), QStringLiteral("primary"));

    const QString file = QStringLiteral("/home/u/zentavo/mx/ny 5.kdr");
    // The empty message matters as well: a start without a file must still reach the first
    // instance, which then prints "message []".
    for (const QString& message : {file, QString()}) {
        Helper second({QStringLiteral("instance"), name, message});
        EXPECT_EQ(second.NextLine(), QStringLiteral("delivered"));
        EXPECT_TRUE(second.Finished());
        EXPECT_EQ(first.NextLine(), QStringLiteral("message [") + message + u']');
    }
}

TEST_F(IpcTest, KilledInstanceDoesNotBlockTheNextStart) {
    const QString name = QStringLiteral("/opt/zentavo/kdrhttp");
    {
        Helper first({QStringLiteral("instance"), name, QString()});
        ASSERT_EQ(first.NextLine(), QStringLiteral("primary"));
        // The kill leaves no chance for an orderly release. If what remains still counted as a
        // running instance, the next start would print "delivered" or "failed" instead of
        // "primary".
        first.Kill();
    }
    Helper next({QStringLiteral("instance"), name, QStringLiteral("x")});
    EXPECT_EQ(next.NextLine(), QStringLiteral("primary"));
    next.Tell("quit");
    EXPECT_TRUE(next.Finished());

    // A clean end leaves nothing behind either.
    Helper after({QStringLiteral("instance"), name, QString()});
    EXPECT_EQ(after.NextLine(), QStringLiteral("primary"));
}

TEST_F(IpcTest, InstancesOfDifferentNamesDoNotBlockEachOther) {
    // Names that differ only in their folder are separate instances, so both objects become
    // primary although they live in one process.
    SingleInstance here(QStringLiteral("/opt/a/kdrhttp"));
    SingleInstance there(QStringLiteral("/opt/b/kdrhttp"));
    EXPECT_EQ(here.Start(QString()), SingleInstance::Outcome::soPrimary);
    EXPECT_EQ(there.Start(QString()), SingleInstance::Outcome::soPrimary);
    EXPECT_TRUE(here.IsPrimary());

    QStringList messages;
    QObject::connect(&here, &SingleInstance::messageReceived, [&](const QString& m) { messages << m; });
    SingleInstance again(QStringLiteral("/opt/a/kdrhttp"));
    EXPECT_EQ(again.Start(QStringLiteral("front")), SingleInstance::Outcome::soDelivered);
    EXPECT_FALSE(again.IsPrimary());
    // soDelivered is not taken to mean that the signal has already been emitted, so the event loop
    // runs until the message is there.
    ASSERT_TRUE(WaitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("front")});
}

TEST_F(IpcTest, UnusableRuntimeFolderFailsInsteadOfGuessing) {
    // A plain file stands where the runtime folder should be. The result must be an empty folder
    // name, not a fallback to XDG_RUNTIME_DIR, which the fixture sets too; instance and broadcast
    // then report failure, and Send reaches nobody.
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("plainfile")), "x"));
    m_env.Set("KDR_RUNTIME_DIR", Path(QStringLiteral("plainfile")));
    EXPECT_EQ(RuntimeFolder(), QString());
    SingleInstance instance(QStringLiteral("x"));
    EXPECT_EQ(instance.Start(QString()), SingleInstance::Outcome::soFailed);
    Broadcast broadcast(kChannel);
    EXPECT_FALSE(broadcast.IsListening());
    EXPECT_EQ(broadcast.Send(), 0);
}

} // namespace
} // namespace kdr::test

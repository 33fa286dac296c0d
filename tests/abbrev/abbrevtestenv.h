#pragma once

// Every test runs in folders of its own: the user's folders, the common documents and application
// data folders and the runtime folder where the broadcast meets all point into a temporary folder.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sys/resource.h>
#include <utility>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace kdr::test {

class AbbrevEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        Set("HOME", Path(u"home"));
        Set("XDG_CONFIG_HOME", Path(u"config"));
        Set("XDG_DATA_HOME", Path(u"data"));
        Set("KDR_RUNTIME_DIR", Path(u"run"));
        Set("KDR_COMMON_DOCUMENTS", Path(u"docs"));
        Set("KDR_COMMON_APPDATA", Path(u"appdata"));
        Set("KDR_LOG_DIR", Path(u"log"));
        QDir().mkpath(Path(u"home"));
    }
    void TearDown() override {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }

    void Set(const char* name, const QString& value) {
        std::optional<QByteArray> old;
        if (qEnvironmentVariableIsSet(name)) old = qgetenv(name);
        m_saved.emplace_back(QByteArray(name), std::move(old));
        qputenv(name, value.toUtf8());
    }

    QString Path(QStringView relative) const { return m_dir.path() + u'/' + relative.toString(); }
    // Where the store of a program that is not portable keeps abbrev.dat.
    QString DocumentsFile() const { return Path(u"docs/zentavo/abbrev.dat"); }

    QTemporaryDir m_dir;

private:
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the event loop until done() holds or 10 s pass (a bound against hangs, not a timing).
inline bool WaitUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Makes every write of a regular file beyond the given size fail, as a full disk or a crash in the
// middle of writing would leave it; also for root, whom a read-only folder does not stop.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace kdr::test

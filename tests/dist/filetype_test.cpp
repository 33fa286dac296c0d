#include "samplehistories.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kdr {
namespace {

// The type is looked up the way a desktop does: from the installed package of shared-mime-info,
// here the project's own file alone in a data folder of a fresh process.
class HistoryFileType : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_data = new QTemporaryDir();
        const QString packages = s_data->filePath(u"mime/packages"_s);
        ASSERT_TRUE(QDir().mkpath(packages));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KDR_MIME_PACKAGE),
                                packages + u"/io.github.kdrtools.KdrHistory.xml"_s));
        qputenv("XDG_DATA_HOME", s_data->path().toUtf8());
        qputenv("XDG_DATA_DIRS", s_data->path().toUtf8());
    }
    static void TearDownTestSuite() { delete s_data; }

    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = m_files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray SampleHistory() {
        QTemporaryDir folder;
        std::string error;
        const std::vector<std::string> written = WriteSampleHistories(folder.path().toStdString(), error);
        EXPECT_FALSE(written.empty()) << error;
        QFile file(QString::fromStdString(written.front()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static inline QTemporaryDir* s_data = nullptr;
    QTemporaryDir m_files;
    QMimeDatabase m_types;
};

TEST_F(HistoryFileType, KnownByItsExtensionAndByItsHeader) {
    const QByteArray history = SampleHistory();
    struct Case {
        QString name;
        QByteArray bytes;
        bool isHistory;
    };
    const Case cases[] = {
        {u"can0649.kdr"_s, history, true},
        {u"download.part"_s, history, true},       // no helpful name: the header tells
        {u"UPPER.KDR"_s, "not yet written", true}, // the name alone is enough
        {u"notes"_s, "KDR is what the vendor calls a history.\n", false},
        {u"copy.bin"_s, history.left(3) + '\x01' + history.mid(4),
         false}, // a version the programs never write
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString type = m_types.mimeTypeForFile(Write(c.name, c.bytes)).name();
        EXPECT_EQ(type == u"application/x-kdr-history"_s, c.isHistory) << type.toStdString();
    }
}

TEST_F(HistoryFileType, DescribedForFileManagers) {
    const QMimeType type = m_types.mimeTypeForName(u"application/x-kdr-history"_s);
    ASSERT_TRUE(type.isValid());
    EXPECT_EQ(type.comment(), u"Lottery draw history"_s);
    EXPECT_EQ(type.suffixes(), QStringList{u"kdr"_s});
    EXPECT_EQ(type.genericIconName(), u"application-x-kdr-history"_s);
}

} // namespace
} // namespace kdr

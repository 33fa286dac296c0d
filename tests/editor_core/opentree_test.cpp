// The open dialog's tree over a folder of the sample histories and shared locations.

#include "editortestenv.h"
#include "opentree.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace kdr::test {
namespace {

using namespace Qt::StringLiterals;

// Georgia and Texas share the multi-state game.
const char kAbbreviations[] = "can=Canada\r\nga=Georgia\r\noh=Ohio\r\npa=Pennsylvania\r\n"
                              "tx=Texas\r\nus=Multi-State;ga,tx,\r\n";

class OpenTreeTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        std::string error;
        ASSERT_FALSE(WriteSampleHistories(Histories().toStdString(), error).empty()) << error;
        ASSERT_TRUE(WriteFile(Path(u"docs/zentavo/abbrev.dat"_s), kAbbreviations));
        m_config = CreateConfig();
        m_config->SetKdrPath(Histories());
        m_model = std::make_unique<tOpenTreeModel>(*m_config, PinnedDates());
    }
    void TearDown() override {
        m_model.reset();
        m_config.reset();
        EditorTest::TearDown();
    }
    QString File(const QString& name) const { return Histories() + u"/"_s + name + u".kdr"_s; }
    QString Text(const QModelIndex& index, int column) const {
        return m_model->index(index.row(), column, index.parent()).data().toString();
    }
    QStringList FileNodes() const {
        QStringList files;
        for (int g = 0; g < m_model->rowCount(); ++g) {
            const QModelIndex group = m_model->index(g, 0);
            for (int l = 0; l < m_model->rowCount(group); ++l) {
                const QModelIndex location = m_model->index(l, 0, group);
                for (int f = 0; f < m_model->rowCount(location); ++f)
                    files << m_model->Abbrev(location) + u":"_s + Text(m_model->index(f, 0, location), 1);
            }
        }
        files.sort();
        return files;
    }

    std::unique_ptr<tConfigData> m_config;
    std::unique_ptr<tOpenTreeModel> m_model;
};

TEST_F(OpenTreeTest, GroupsLocationsAndFilesWithTheirColumns) {
    EXPECT_EQ(m_model->columnCount(), 4);
    QStringList titles;
    for (int c = 0; c < 4; ++c)
        titles << m_model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"Lottery"_s, u"Filename"_s, u"Drawings"_s, u"Last Draw"_s}));
    QStringList groups;
    for (int g = 0; g < m_model->rowCount(); ++g)
        groups << m_model->index(g, 0).data().toString();
    groups.sort();
    EXPECT_EQ(groups, (QStringList{u"INTERNATIONAL"_s, u"USA"_s}));
    EXPECT_EQ(FileNodes().join(u' ').toStdString(),
              "can:can0649 ga:us0569 m%:us0569 oh:ohkeno pa:pa0640 tx:tx0336 tx:us0569")
        << "m%: multi-state";

    const QModelIndex shared = m_model->FileIndex(File(u"us0569"_s), u"GA"_s);
    ASSERT_TRUE(m_model->IsFile(shared));
    EXPECT_FALSE(m_model->IsFile(shared.parent()));
    EXPECT_EQ(shared.parent().data().toString(), u"Georgia"_s);
    const int i = m_model->Catalogue().IndexOfFile(u"us0569"_s);
    EXPECT_EQ(Text(shared, 2), PinnedLocale().toString(m_model->Catalogue().EntryDrawings(i)));
    EXPECT_EQ(m_model->index(shared.row(), 2, shared.parent()).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(Text(shared, 3).size(), 10) << "a two-digit month and day";

    const std::optional<tOpenChoice> choice = m_model->Choice(shared);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path, File(u"us0569"_s));
    EXPECT_EQ(choice->abbrev, u"ga"_s) << "the location it was chosen under";
    EXPECT_FALSE(m_model->Choice(shared.parent()));
    EXPECT_TRUE(m_model->Caption().startsWith(u"Open History File - "_s));
}

TEST_F(OpenTreeTest, TypedLettersFindTheFirstMatchingFile) {
    struct Step {
        QChar key;
        QString search;
        QString file; // empty: nothing found
    };
    const std::vector<Step> steps = {
        {u'p', u"p"_s, u"pa0640"_s},     {u'a', u"pa"_s, u"pa0640"_s},  {u'6', u"pa06"_s, u"pa0640"_s},
        {u'4', u"pa064"_s, u"pa0640"_s}, {u'x', QString(), QString()},  {u't', u"t"_s, u"tx0336"_s},
        {u'X', u"tx"_s, u"tx0336"_s},    {u'u', u"txu"_s, u"us0569"_s}, {u'c', u"c"_s, u"can0649"_s},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QString(s.key).toStdString());
        const QModelIndex found = m_model->TypeKey(s.key);
        EXPECT_EQ(m_model->SearchText(), s.search);
        EXPECT_EQ(found.isValid() ? Text(found, 1) : QString(), s.file);
    }
    m_model->Backspace();
    EXPECT_EQ(m_model->SearchText(), QString());
}

TEST_F(OpenTreeTest, QueuedFilesLeaveTheTreeAtOnceAndTheFolderWhenTheModelGoes) {
    m_model->QueueDelete(m_model->FileIndex(File(u"pa0640"_s), u"pa"_s));
    EXPECT_FALSE(FileNodes().contains(u"pa:pa0640"_s));
    EXPECT_EQ(FileNodes().size(), 6) << "the emptied location went with it";
    EXPECT_TRUE(QFileInfo::exists(File(u"pa0640"_s)));
    m_model.reset();
    EXPECT_FALSE(QFileInfo::exists(File(u"pa0640"_s)));

    m_model = std::make_unique<tOpenTreeModel>(*m_config, PinnedDates());
    EXPECT_FALSE(m_model->FileIndex(File(u"pa0640"_s), u"pa"_s).isValid());
    m_model->QueueDelete(m_model->FileIndex(File(u"can0649"_s), u"can"_s));
    m_model->Refresh();
    m_model.reset();
    EXPECT_TRUE(QFileInfo::exists(File(u"can0649"_s))) << "Refresh empties the queue";
}

TEST_F(OpenTreeTest, RenameMovesTheFileUnlessTheNameIsTaken) {
    EXPECT_FALSE(m_model->Rename(m_model->FileIndex(File(u"tx0336"_s), u"tx"_s), u"pa0640"_s));
    EXPECT_FALSE(m_model->Rename(m_model->FileIndex(File(u"tx0336"_s), u"tx"_s), u"TX0336"_s));
    for (const QString& withFolder : {u"../tx0337"_s, u"sub/tx0337"_s, u"sub\\tx0337"_s, Path(u"tx0337"_s)})
        EXPECT_FALSE(m_model->Rename(m_model->FileIndex(File(u"tx0336"_s), u"tx"_s), withFolder))
            << withFolder.toStdString();
    EXPECT_TRUE(m_model->Rename(m_model->FileIndex(File(u"tx0336"_s), u"tx"_s), u"tx0337"_s));
    EXPECT_TRUE(QFileInfo::exists(File(u"tx0337"_s)));
    EXPECT_FALSE(QFileInfo::exists(File(u"tx0336"_s)));
    EXPECT_TRUE(m_model->IsFile(m_model->FileIndex(File(u"tx0337"_s), u"tx"_s)));
}

} // namespace
} // namespace kdr::test

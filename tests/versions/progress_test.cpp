#include "recordingprogress.h"
#include "textprogress.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace kdr {
namespace {

QStringList Amounts(const QStringList& events) {
    QStringList amounts;
    for (const QString& event : events)
        if (event.startsWith(u"amount: ")) amounts.append(event.mid(8));
    return amounts;
}

TEST(DownloadProgressTest, AmountIsRewrittenOnlyWhenTheCountChanges) {
    tRecordingProgress progress;
    progress.InitProgress(QStringLiteral("Kdredit"), QStringLiteral("setup.exe"), 123456);
    EXPECT_EQ(progress.LastShown(), -1);
    for (const qint64 done : {0, 0, 65536, 65536, 123456})
        progress.SetPosition(done);
    EXPECT_EQ(Amounts(progress.events),
              QStringList({QStringLiteral("0 of 123,456 bytes"), QStringLiteral("65,536 of 123,456 bytes"),
                           QStringLiteral("123,456 of 123,456 bytes")}));
    EXPECT_EQ(progress.positions, (std::vector<qint64>{0, 0, 0, 65536, 65536, 123456}));
    EXPECT_TRUE(progress.events.contains(QStringLiteral("title: Kdredit")));
    EXPECT_TRUE(progress.events.contains(QStringLiteral("file: setup.exe")));

    progress.SetUnitText(QStringLiteral("files"));
    progress.SetPosition(7);
    EXPECT_EQ(Amounts(progress.events).last(), QStringLiteral("7 of 123,456 files"));
}

TEST(DownloadProgressTest, PauseHoldsTheTransferUntilResumeOrCancel) {
    const auto pause = [](tDownloadProgress& p) { p.Pause(); };
    const auto resume = [](tDownloadProgress& p) { p.Resume(); };
    const auto cancel = [](tDownloadProgress& p) { p.Cancel(); };
    const auto nothing = [](tDownloadProgress&) {};
    const struct {
        const char* what;
        std::vector<tRecordingProgress::tUserAction> actions;
        bool cancelled;
    } cases[] = {
        {"resumed after waiting", {pause, nothing, nothing, resume}, false},
        {"cancel while paused", {pause, nothing, cancel}, true},
        {"cancel while running", {cancel}, true},
        {"left paused for good", {pause}, true},
    };
    for (const auto& c : cases) {
        tRecordingProgress progress;
        progress.InitProgress(QStringLiteral("t"), QStringLiteral("f"), 10);
        progress.userActions.assign(c.actions.begin(), c.actions.end());
        progress.SetPosition(1);
        EXPECT_TRUE(progress.userActions.empty()) << c.what;
        EXPECT_FALSE(progress.Paused()) << c.what;
        EXPECT_EQ(progress.Cancelled(), c.cancelled) << c.what;
    }
}

TEST(DownloadProgressTest, CloseButtonCancelsAndClosesOnlyOnce) {
    tRecordingProgress progress;
    progress.InitProgress(QStringLiteral("t"), QStringLiteral("f"), 10);
    progress.Pause();
    EXPECT_TRUE(progress.CloseRequested());
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(progress.Paused());
    EXPECT_FALSE(progress.CloseRequested());
    // A cancelled window cannot be paused again.
    progress.Pause();
    EXPECT_FALSE(progress.Paused());

    progress.InitProgress(QStringLiteral("next"), QStringLiteral("g"), 5);
    EXPECT_FALSE(progress.Cancelled());
    EXPECT_EQ(progress.LastShown(), -1);
    EXPECT_EQ(progress.UnitText(), QStringLiteral("bytes"));
}

TEST(TextProgressTest, RewritesOneLineAtEveryWholePercent) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        tTextProgress progress(out);
        progress.InitProgress(QStringLiteral("Index"), QStringLiteral("kdrindex.dat"), 2000);
        for (const qint64 done : {0, 10, 19, 20, 1000, 2000})
            progress.SetPosition(done);
        progress.Close();
    }
    std::rewind(out);
    char text[512] = {};
    const std::size_t length = std::fread(text, 1, sizeof text - 1, out);
    std::fclose(out);
    EXPECT_EQ(std::string(text, length),
              "\rkdrindex.dat 0% (0 of 2,000 bytes)\rkdrindex.dat 1% (20 of 2,000 bytes)"
              "\rkdrindex.dat 50% (1,000 of 2,000 bytes)"
              "\rkdrindex.dat 100% (2,000 of 2,000 bytes)\n");
}

} // namespace
} // namespace kdr

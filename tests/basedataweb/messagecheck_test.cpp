#include "inifile.h"
#include "webtest.h"

namespace kdr::test {
namespace {

using namespace Qt::StringLiterals;

const QString kCaption = u"Check for Message from Zentavo"_s;
const QString kEditorQuestion =
    u"A new message to users of this program is available from Zentavo.\n\nDo you want to view this message now?"_s;
const QString kDownloaderQuestion =
    u"A new message to users of this program is available from Zentavo. Do you want to view this message now?"_s;
const std::string kText = "{\\rtf1 The news}|Parameters|news,1/1/2026,\"Shown title\"";

class MessageCheckTest : public WebTest {
protected:
    void PublishNews(const std::string& title = "Big news", int offset = 0) {
        PublishMessages({{.name = "news", .offset = offset, .title = title}});
        PublishMessageFile("news", kText);
    }
    QString LogValue() const {
        return tIniFile(CommonIni()).ReadString(u"messagelog"_s, u"news"_s, u"(none)"_s);
    }
    QString Alerts() const { return SharedFolder() + u"/alerts/"_s; }
};

TEST_F(MessageCheckTest, InteractiveCheckReportsNoAccessAndNothingNewQuietOneStaysSilent) {
    TBaseDataWeb& editor = Editor();
    editor.CheckAlertMessage(false);
    editor.CheckAlertMessage(true);
    PublishMessages({});
    editor.CheckAlertMessage(false);
    editor.CheckAlertMessage(true);
    EXPECT_EQ(Shown(),
              (std::vector<QString>{
                  kCaption + u" | Unable to access the Internet or the Zentavo web site. If you are sure "
                             "you are connected to the Internet please try again later. If this problem "
                             "persists please advise Zentavo of this problem via email."_s,
                  kCaption + u" | The Zentavo web site was checked and there are no new messages from "
                             "Zentavo."_s}));
    EXPECT_EQ(prompt.shown[1].icon, tPromptIcon::Information);
    EXPECT_TRUE(viewer.shown.empty());
}

TEST_F(MessageCheckTest, EditorShowsTheMessageAndRecordsNothing) {
    PublishNews();
    TBaseDataWeb& editor = Editor();
    prompt.Answer(tPromptButton::Yes);
    editor.CheckAlertMessage(false);
    ASSERT_EQ(Shown(), std::vector<QString>{u"Big news | "_s + kEditorQuestion});
    EXPECT_EQ(prompt.shown[0].buttons, tPromptButton::Yes | tPromptButton::No);
    EXPECT_EQ(prompt.shown[0].icon, tPromptIcon::Information);
    ASSERT_EQ(viewer.shown.size(), 1u);
    EXPECT_EQ(viewer.shown[0].view.page.text, QByteArray("{\\rtf1 The news}"));
    EXPECT_EQ(viewer.shown[0].view.page.title, u"Shown title"_s);
    // The editor keeps its latest message in ".rtf".
    EXPECT_EQ(ReadFile(Alerts() + u".rtf"_s), QByteArray::fromStdString(kText));
    EXPECT_EQ(LogValue(), u"(none)"_s);

    prompt.Answer(tPromptButton::No);
    editor.CheckAlertMessage(true);
    EXPECT_EQ(prompt.shown.size(), 2u) << "offered again";
    EXPECT_EQ(viewer.shown.size(), 1u);
}

TEST_F(MessageCheckTest, DownloaderRecordsTheAnswerAndTheEditorNoLongerOffersIt) {
    PublishNews();
    TBaseDataWeb& downloader = Downloader();
    prompt.Answer(tPromptButton::Ok);
    downloader.CheckAlertMessage(false);
    ASSERT_EQ(Shown(), std::vector<QString>{u"Big news | "_s + kDownloaderQuestion});
    EXPECT_EQ(prompt.shown[0].buttons, tPromptButton::Ok | tPromptButton::Cancel);
    EXPECT_EQ(prompt.shown[0].defaultButton, tPromptButton::Ok);
    EXPECT_EQ(prompt.shown[0].verification, u"Don't offer this message again.\n"_s);
    ASSERT_EQ(viewer.shown.size(), 1u);
    EXPECT_EQ(viewer.shown[0].files, std::vector<QString>{u"news.rtf"_s});
    EXPECT_EQ(viewer.shown[0].current, 0);
    EXPECT_EQ(LogValue(), QString::number(today) + u",1,Big news"_s);
    EXPECT_EQ(downloader.LastNotice(), today);

    TBaseDataWeb& editor = Editor();
    EXPECT_TRUE(editor.InternetChecks());
    EXPECT_FALSE(editor.AlertAvailable());

    // Republished with a later start date, it is offered again.
    now = now.addDays(10);
    PublishNews("Big news again", 4);
    editor.RefreshVersions();
    EXPECT_TRUE(editor.InternetChecks());
    EXPECT_TRUE(editor.AlertAvailable());
    EXPECT_EQ(editor.AlertTitle(), u"Big news again"_s);
}

TEST_F(MessageCheckTest, DownloaderAnswersTickedOrCancelled) {
    const struct {
        tPromptAnswer answer;
        bool published;
        QString log;
    } cases[] = {
        {{tPromptButton::Ok, true}, true, u",0,Big news"_s},
        {{tPromptButton::Cancel, true}, true, u",0,Big news"_s},
        {{tPromptButton::Cancel, false}, true, {}},
        {{tPromptButton::None, false}, true, {}},
    };
    for (const auto& c : cases) {
        ClearSharedFolder();
        PublishNews();
        if (!c.published) QFile::remove(Path(u"site/messages/news.dat"_s));
        prompt.answers.push_back(c.answer);
        viewer.shown.clear();
        Downloader().CheckAlertMessage(true);
        EXPECT_EQ(LogValue(), c.log.isEmpty() ? u"(none)"_s : QString::number(today) + c.log)
            << static_cast<int>(c.answer.button) << c.answer.verified;
        EXPECT_TRUE(viewer.shown.empty());
        EndPrograms();
    }
}

TEST_F(MessageCheckTest, MessageThatCannotBeFetchedOpensTheStoredOnesAndSaysWhy) {
    PublishNews();
    QFile::remove(Path(u"site/messages/news.dat"_s));
    // The downloader has no earlier copy: the viewer opens on the empty page.
    prompt.Answer(tPromptButton::Ok);
    Downloader().CheckAlertMessage(true);
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[1].title, kCaption);
    EXPECT_TRUE(
        prompt.shown[1].content.startsWith(u"The message could not be fetched from the Zentavo web site ("_s))
        << prompt.shown[1].content.toStdString();
    EXPECT_TRUE(prompt.shown[1].content.contains(u"news.dat"_s)) << prompt.shown[1].content.toStdString();
    ASSERT_EQ(viewer.shown.size(), 1u);
    EXPECT_TRUE(viewer.shown[0].files.empty());
    EXPECT_EQ(viewer.shown[0].current, -1);
    // A message that never arrived is not marked as seen.
    EXPECT_EQ(LogValue(), u"(none)"_s);
    EndPrograms();

    // The editor opens on its earlier copy.
    ASSERT_TRUE(WriteFile(Alerts() + u".rtf"_s, "{\\rtf1 Earlier}"));
    prompt.shown.clear();
    viewer.shown.clear();
    prompt.Answer(tPromptButton::Yes);
    Editor().CheckAlertMessage(true);
    EXPECT_EQ(prompt.shown.size(), 2u);
    ASSERT_EQ(viewer.shown.size(), 1u);
    EXPECT_EQ(viewer.shown[0].files, std::vector<QString>{u".rtf"_s});
    EXPECT_EQ(viewer.shown[0].view.page.text, QByteArray("{\\rtf1 Earlier}"));
}

TEST_F(MessageCheckTest, EditorOpensNoViewerOnAMessageThatCannotBeUnpacked) {
    PublishNews();
    Publish("messages/news.dat", std::string(100, 'x'));
    prompt.Answer(tPromptButton::Yes);
    Editor().CheckAlertMessage(true);
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(viewer.shown.empty());
    EXPECT_FALSE(QFile::exists(Alerts() + u".rtf"_s));
}

TEST_F(MessageCheckTest, TitlesFromTheSiteAreShownAsTheyAre) {
    PublishNews("100% %s %n %1");
    prompt.Answer(tPromptButton::No);
    Editor().CheckAlertMessage(false);
    PublishNews("");
    prompt.Answer(tPromptButton::No);
    Editor().CheckAlertMessage(true);
    EXPECT_EQ(Shown(), (std::vector<QString>{u"100% %s %n %1 | "_s + kEditorQuestion,
                                             u"Message from Zentavo | "_s + kEditorQuestion}));
}

TEST_F(MessageCheckTest, BrowsingShowsTheStoredMessagesNewestFirst) {
    PublishNews();
    prompt.Answer(tPromptButton::Ok);
    TBaseDataWeb& downloader = Downloader();
    downloader.CheckAlertMessage(true);
    EXPECT_EQ(downloader.BrowseAlerts(), u"news.rtf"_s);
    ASSERT_EQ(viewer.shown.size(), 2u);
    EXPECT_EQ(viewer.shown[1].current, 0);
    EXPECT_EQ(downloader.AlertsFolder(), Alerts().chopped(1));
}

TEST_F(MessageCheckTest, PortableInstallationKeepsMessagesInItsDataFolder) {
    ASSERT_TRUE(WriteFile(Path(u"stick/mxmenu.exe"_s), "menu"));
    tBaseDataSetup setup;
    setup.programKey = u"kdrhttp"_s;
    setup.kind = tProgramKind::pkDownloader;
    setup.program = {Path(u"stick/mx/kdrhttp"_s), {}};
    tWebSetup web;
    web.versions.vendor.site = address;
    const TBaseDataWeb portable(setup, std::move(web));
    EXPECT_EQ(QDir::fromNativeSeparators(portable.AlertsFolder()), Path(u"stick/mx/alerts"_s));
}

} // namespace
} // namespace kdr::test

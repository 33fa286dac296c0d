#include "alertsite.h"
#include "inifile.h"
#include "uzvalerts.h"

#include <climits>

namespace kdr::test {
namespace {

using namespace Qt::StringLiterals;

class AlertsTest : public AlertSiteTest {
protected:
    // The site waits for open connections when it stops.
    void TearDown() override {
        alerts.reset();
        versions.reset();
        AlertSiteTest::TearDown();
    }
    // A program's view of the site: its versions object fresh from the site and its messages.
    void Open() {
        alerts.reset();
        tVersionsSetup setup;
        setup.vendor.site = address;
        setup.clock = [this] { return now; };
        versions = std::make_unique<TzvVers>(std::move(setup));
        versions->ForceDownload();
        ASSERT_TRUE(versions->Loaded());
        tAlertsSetup alertsSetup;
        alertsSetup.places = tInventoryPlaces::ForProgram(ProgramPath(u"kdredit"_s), {});
        alertsSetup.clock = [this] { return now; };
        alerts = std::make_unique<TzvAlerts>(*versions, std::move(alertsSetup));
    }
    bool Offers(const tPublishedMessage& message) {
        PublishMessages({message});
        Open();
        return alerts->AlertAvailable();
    }
    QString LogValue(const QString& name) const {
        return tIniFile(CommonIni()).ReadString(u"messagelog"_s, name, u"(none)"_s);
    }

    std::unique_ptr<TzvVers> versions;
    std::unique_ptr<TzvAlerts> alerts;
};

TEST_F(AlertsTest, OfferedFromItsStartThroughStartPlusDays) {
    const struct {
        int offset;
        int days;
        bool offered;
    } cases[] = {
        {1, 30, false},                                          // starts tomorrow
        {0, 0, true},                                            // starts today
        {-30, 30, true},                                         // start + days is today
        {-31, 30, false}, {-10, -1, false}, {-1, INT_MAX, true}, // no overflow past the end of the window
    };
    for (const auto& c : cases)
        EXPECT_EQ(Offers({.name = "news", .offset = c.offset, .days = c.days}), c.offered)
            << c.offset << " + " << c.days;
}

TEST_F(AlertsTest, StartDateThatIsNoDateIsNeverOnOffer) {
    PublishVersions("news=1/5/26,36500,\"Short date\",,,\nbad=02/30/2026,36500,\"No day\",,,\n");
    Open();
    EXPECT_FALSE(alerts->AlertAvailable());
}

TEST_F(AlertsTest, ProductRulesAgainstTheInventory) {
    Install(u"lotpro.exe"_s);
    Install(u"kenopro.exe"_s);
    const struct {
        const char* all;
        const char* none;
        const char* one;
        bool offered;
    } cases[] = {
        {"", "", "", true}, // an empty required-one list admits everybody
        {"any", "", "", false},   {"lotpro kenopro", "", "", true},  {"lotpro charts", "", "", false},
        {"", "none", "", true},   {"", "charts", "", true},          {"", "charts kenopro", "", false},
        {"", "any", "", false},   {"", "", "charts statpad", false}, {"", "", "charts kenopro", true},
        {"", "", "any", true},    {"", "", "unknownkey", true}, // unknown keys count for nothing
        {"LotPro", "", "", true},                               // the entry is lower-cased
    };
    for (const auto& c : cases)
        EXPECT_EQ(Offers({.name = "news", .all = c.all, .none = c.none, .one = c.one}), c.offered)
            << "all=" << c.all << " none=" << c.none << " one=" << c.one;
}

TEST_F(AlertsTest, RequireAllAnyNeedsEveryProduct) {
    const tProductTable table = LoadProductTable(ProductsFile());
    for (const tProduct& product : table.products)
        if (product.bit != 5) Install(product.files.first());
    EXPECT_FALSE(Offers({.name = "news", .all = "any"}));
    Install(table.products[5].files.first());
    EXPECT_TRUE(Offers({.name = "news", .all = "any"}));
    EXPECT_EQ(alerts->Inventory(), kAllProducts);
}

TEST_F(AlertsTest, FirstMessageNeitherHandledNorRuledOutBecomesCurrent) {
    PublishMessages({{.name = "old", .title = "Old"},
                     {.name = "later", .offset = 1, .title = "Later"},
                     {.name = "../escape", .title = "Unsafe name"},
                     {.name = "fresh", .title = "Fresh news"},
                     {.name = "second", .title = "Second"}});
    PublishMessageFile("fresh", "{\\rtf1 Fresh text}");
    ASSERT_TRUE(
        WriteFile(CommonIni(), QByteArray("[messagelog]\nold=") + QByteArray::number(today) + ",1,Old\n"));
    Open();
    EXPECT_TRUE(alerts->AlertTitle().isEmpty());
    EXPECT_TRUE(alerts->DownloadAlert().empty());
    ASSERT_TRUE(alerts->AlertAvailable());
    EXPECT_EQ(alerts->AlertName(), u"fresh"_s);
    EXPECT_EQ(alerts->AlertTitle(), u"Fresh news"_s);
    EXPECT_EQ(alerts->DownloadAlert(), "{\\rtf1 Fresh text}");
}

TEST_F(AlertsTest, HandledWhenLoggedOnOrAfterTheStart) {
    PublishVersions({});
    Open();
    const tAlertEntry entry = ParseAlertEntry("News=" + DateText(-3) + ",30,\"T\",,,");
    const QByteArray start = QByteArray::number(today - 3);
    const struct {
        QByteArray line;
        bool handled;
    } cases[] = {
        {"news=" + start + ",1,T", true}, // names match without regard to case
        {"News=" + QByteArray::number(today) + ",0,T", true},
        {"News=" + QByteArray::number(today - 4) + ",1,T", false}, // republished with a later start
        {"News=" + start + ",2,T", false},
        {"News=" + start, false},
        {"News=soon,1,T", false},
        {"Other=" + start + ",1,T", false},
        {"", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(CommonIni(), "[messagelog]\n" + c.line + "\n"));
        EXPECT_EQ(alerts->AlertHandled(tIniFile(CommonIni()), entry), c.handled) << c.line.constData();
    }
}

TEST_F(AlertsTest, MarkedMessageIsNotOfferedAgainUntilRepublishedLater) {
    PublishMessages({{.name = "news", .offset = -2, .title = "100% %s %n news"}});
    Open();
    EXPECT_FALSE(alerts->MarkAlertHandled(false)); // none current yet
    ASSERT_TRUE(alerts->AlertAvailable());
    ASSERT_TRUE(alerts->MarkAlertHandled(false));
    // The title is stored as it is, never read as a format.
    EXPECT_EQ(LogValue(u"news"_s), QString::number(today) + u",1,100% %s %n news"_s);

    Open(); // the other program
    EXPECT_FALSE(alerts->AlertAvailable());

    now = now.addDays(5);
    PublishMessages({{.name = "news", .offset = 3, .title = "Again"}});
    Open();
    ASSERT_TRUE(alerts->AlertAvailable());
    EXPECT_EQ(alerts->AlertTitle(), u"Again"_s);
    ASSERT_TRUE(alerts->MarkAlertHandled(true));
    EXPECT_EQ(LogValue(u"news"_s), QString::number(today + 5) + u",0,Again"_s);
}

TEST_F(AlertsTest, MessageThatCannotBeFetchedOrUnpackedGivesNoText) {
    PublishMessages({{.name = "news"}});
    Open();
    ASSERT_TRUE(alerts->AlertAvailable());
    EXPECT_TRUE(alerts->DownloadAlert().empty()); // not published
    Publish("messages/news.dat", std::string(200, 'x'));
    EXPECT_TRUE(alerts->DownloadAlert().empty());
    PublishMessageFile("news", "{\\rtf1 ok}");
    EXPECT_EQ(alerts->DownloadAlert(), "{\\rtf1 ok}");
}

} // namespace
} // namespace kdr::test

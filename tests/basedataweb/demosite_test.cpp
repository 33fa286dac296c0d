#include "demosite.h"
#include "process.h"
#include "uzvvers.h"
#include "webtest.h"

namespace kdr::test {
namespace {

using namespace Qt::StringLiterals;

using DemoSiteTest = WebTest;

// The site tool and the programs agree on every format and scrambling value.
TEST_F(DemoSiteTest, ProgramsReadTheSiteToolsMessageAndUpgrade) {
    BuildDemoSite(Path(u"site"_s).toStdString());
    TBaseDataWeb& editor = Start(tProgramKind::pkEditor, {}, {});
    prompt.Answer(tPromptButton::Yes);
    editor.CheckAlertMessage(true);
    EXPECT_EQ(editor.UpgradeVersion(), RaiseLastNumber(ProgramVersion().toStdString()));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].title, u"Welcome to the demo site"_s);
    ASSERT_EQ(viewer.shown.size(), 1u);
    EXPECT_TRUE(viewer.shown[0].view.page.text.contains("Welcome to the demo site of the history programs"));
    EXPECT_EQ(viewer.shown[0].view.page.title, u"Welcome to the demo site"_s);
}

} // namespace
} // namespace kdr::test

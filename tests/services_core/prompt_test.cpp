#include "prompt.h"
#include "scriptedprompt.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace kdr {
namespace {

using namespace Qt::StringLiterals;

TEST(Prompt, WithoutAnImplementationMessagesGoNowhere) {
    ShowInfo(u"nobody sees this"_s);
    EXPECT_FALSE(CurrentPrompt().Question(u"t"_s, u"q"_s));
}

TEST(Prompt, ShowInfoIsCaptionedWithTheApplicationName) {
    tScriptedPrompt prompt;
    ShowInfo(u"done"_s);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].title, QCoreApplication::applicationName());
    EXPECT_EQ(prompt.shown[0].content, u"done"_s);
    EXPECT_EQ(prompt.shown[0].icon, tPromptIcon::Information);
    EXPECT_EQ(prompt.shown[0].buttons, tPromptButtons(tPromptButton::Ok));
}

TEST(Prompt, QuestionsAreAnsweredFromTheScriptInOrder) {
    tScriptedPrompt prompt;
    prompt.Answer(tPromptButton::Yes);
    prompt.Answer(tPromptButton::No);
    EXPECT_TRUE(CurrentPrompt().Question(u"t"_s, u"first"_s));
    EXPECT_FALSE(CurrentPrompt().Question(u"t"_s, u"second"_s));
    EXPECT_FALSE(CurrentPrompt().Question(u"t"_s, u"script ran out"_s));
    ASSERT_EQ(prompt.shown.size(), 3u);
    EXPECT_EQ(prompt.shown[1].content, u"second"_s);
}

TEST(Prompt, ConfirmDontShowAgainNegatesATickedBoxOnlyWhenItsTextWasGiven) {
    tScriptedPrompt prompt;
    const auto okCancel = tPromptButton::Ok | tPromptButton::Cancel;
    const int ok = static_cast<int>(tPromptButton::Ok);
    prompt.Answer(tPromptButton::Ok, true);
    EXPECT_EQ(ConfirmDontShowAgain(u"t"_s, u"i"_s, u"c"_s, tPromptIcon::Information, okCancel,
                                   u"Don't offer this message again.\n"_s),
              -ok);
    prompt.Answer(tPromptButton::Ok, false);
    EXPECT_EQ(ConfirmDontShowAgain(u"t"_s, u"i"_s, u"c"_s, tPromptIcon::Information, okCancel, u"v"_s), ok);
    prompt.Answer(tPromptButton::Ok, true);
    EXPECT_EQ(ConfirmDontShowAgain(u"t"_s, u"i"_s, u"c"_s, tPromptIcon::Information, okCancel), ok);
    ASSERT_EQ(prompt.shown.size(), 3u);
    EXPECT_EQ(prompt.shown[2].verification, u"Don't show this message again\n "_s);
    EXPECT_EQ(prompt.shown[0].instruction, u"i"_s);
}

TEST(Prompt, TheScriptedPromptPutsThePreviousOneBack) {
    tScriptedPrompt outer;
    {
        tScriptedPrompt inner;
        ShowInfo(u"inner"_s);
    }
    ShowInfo(u"outer"_s);
    ASSERT_EQ(outer.shown.size(), 1u);
    EXPECT_EQ(outer.shown[0].content, u"outer"_s);
}

} // namespace
} // namespace kdr

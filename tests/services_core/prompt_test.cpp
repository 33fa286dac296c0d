#include "consoleprompt.h"
#include "prompt.h"
#include "scriptedprompt.h"

#include <QCoreApplication>
#include <cstdio>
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

TEST(Prompt, InputQuestionsAreAnsweredFromTheirOwnScript) {
    tScriptedPrompt prompt;
    prompt.AnswerText(u"12"_s);
    prompt.AnswerNumber(7);
    prompt.AnswerDate(QDate(2026, 2, 28));
    prompt.CancelInput();
    tPrompt& ask = CurrentPrompt();
    EXPECT_EQ(ask.AskText(u"Go to Record Number"_s, u"Enter desired record number:"_s), u"12"_s);
    EXPECT_EQ(ask.AskNumber(u"t"_s, u"n"_s, 3, 1, 10), 7);
    EXPECT_EQ(ask.AskDate(u"t"_s, u"d"_s, QDate(2026, 1, 1)), QDate(2026, 2, 28));
    EXPECT_EQ(ask.AskText(u"t"_s, u"cancelled"_s), std::nullopt);
    EXPECT_EQ(ask.AskNumber(u"t"_s, u"script ran out"_s, 1), std::nullopt);
    EXPECT_TRUE(prompt.shown.empty()) << "questions and messages keep apart";

    ASSERT_EQ(prompt.asked.size(), 5u);
    EXPECT_EQ(prompt.asked[0].kind, tInputKind::Text);
    EXPECT_EQ(prompt.asked[0].title, u"Go to Record Number"_s);
    EXPECT_EQ(prompt.asked[0].instruction, u"Enter desired record number:"_s);
    EXPECT_EQ(prompt.asked[1].kind, tInputKind::Number);
    EXPECT_EQ(prompt.asked[1].number, 3);
    EXPECT_EQ(prompt.asked[1].minimum, 1);
    EXPECT_EQ(prompt.asked[1].maximum, 10);
    EXPECT_EQ(prompt.asked[2].kind, tInputKind::Date);
    EXPECT_EQ(prompt.asked[2].date, QDate(2026, 1, 1));
}

TEST(Prompt, WithoutAnImplementationInputQuestionsAreCancelled) {
    EXPECT_EQ(CurrentPrompt().AskText(u"t"_s, u"q"_s, u"kept?"_s), std::nullopt);
    EXPECT_EQ(CurrentPrompt().AskDate(u"t"_s, u"q"_s, QDate(2026, 1, 1)), std::nullopt);
}

TEST(Prompt, TheConsolePrintsAnInputQuestionAndLeavesItUnanswered) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    tConsolePrompt console(out, true);
    tInputQuestion question;
    question.instruction = u"Enter a new location\rwith its abbreviation"_s;
    EXPECT_FALSE(console.Ask(question).accepted) << "a yes on the command line is no value";
    std::rewind(out);
    char buffer[256] = {};
    const std::size_t size = std::fread(buffer, 1, sizeof buffer - 1, out);
    std::fclose(out);
    EXPECT_EQ(std::string(buffer, size), "Enter a new location\nwith its abbreviation\n[not answered]\n");
}

} // namespace
} // namespace kdr

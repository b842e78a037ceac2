/*
 * Checks that queued answers come out in order before the default, and that an empty save-path
 * queue reads as a cancelled choice.
 */
#include "support/scripted_host.h"

#include <gtest/gtest.h>

using zarvo::host::ScriptedHost;

TEST(ScriptedHost, AnswersQuestionsFromTheQueueThenTheDefault) {
  ScriptedHost host;
  host.answers = {false, true};
  host.defaultAnswer = false;
  EXPECT_FALSE(host.AskYesNo("a"));
  EXPECT_TRUE(host.AskYesNo("b"));
  // The queue is empty by now, so the false default is returned.
  EXPECT_FALSE(host.AskYesNo("c"));
  // Questions are logged even when the default answers them.
  EXPECT_EQ(host.questions.size(), 3u);
}

TEST(ScriptedHost, EmptySavePathQueueMeansCancelled) {
  ScriptedHost host;
  EXPECT_FALSE(host.ChooseSaveFile({"x.pbn", "/tmp", "*.pbn"}).has_value());
  host.savePaths = {"/tmp/y.pbn"};
  EXPECT_EQ(host.ChooseSaveFile({"x.pbn", "/tmp", "*.pbn"}).value(), "/tmp/y.pbn");
}

/*
 * Checks how SummarizeOutcomes picks the status of each answer, first from two environment
 * variables and then from calls made while it runs. Both tests drive it through next() and compare
 * the sequence of statuses, since a pending failure is used up by the answer it affects.
 */
#include "tools/dev_backend/summarize_outcomes.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

namespace tessarel::devbackend::summarize_outcomes_test {
namespace {

TEST(SummarizeOutcomes, TheEnvironmentSetsTheStatusAndTheFailuresBeforeIt) {
  struct Case {
    std::optional<std::string> status;
    std::optional<std::string> failures;
    std::vector<unsigned> answers;
  };
  // A status of 404 and the counts "two" and "1x" all leave the default 201, so a number with
  // trailing text is not read as 1. With "202" and "1", one 500 comes first, then 202.
  const std::vector<Case> cases{
      {std::nullopt, std::nullopt, {201, 201}},
      {"500", std::nullopt, {500, 500}},
      {"202", std::nullopt, {202, 202}},
      {"404", std::nullopt, {201}},
      {std::nullopt, "2", {500, 500, 201}},
      {"202", "1", {500, 202}},
      {std::nullopt, "two", {201}},
      {std::nullopt, "1x", {201}},
  };
  for (const Case& given : cases) {
    const auto set = [](const char* name, const std::optional<std::string>& value) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        // Without this, a value set by the previous case would carry over into a case that expects
        // none.
        unsetenv(name);
      }
    };
    set("TESSAREL_DEV_SUMMARIZE_STATUS", given.status);
    set("TESSAREL_DEV_SUMMARIZE_FAILURES", given.failures);
    SummarizeOutcomes outcomes = SummarizeOutcomes::fromEnvironment();
    std::vector<unsigned> answers;
    for (std::size_t i = 0; i < given.answers.size(); ++i) answers.push_back(outcomes.next());
    EXPECT_EQ(answers, given.answers) << given.status.value_or("-") << " " << given.failures.value_or("-");
  }
  unsetenv("TESSAREL_DEV_SUMMARIZE_STATUS");
  unsetenv("TESSAREL_DEV_SUMMARIZE_FAILURES");
}

TEST(SummarizeOutcomes, ASwitchWhileRunningHoldsForTheNextAnswersAndEachIsWatched) {
  SummarizeOutcomes outcomes;
  std::vector<unsigned> watched;
  outcomes.onAnswer([&watched](unsigned status) { watched.push_back(status); });
  outcomes.answerWith(500);
  EXPECT_EQ(outcomes.next(), 500u);
  outcomes.answerWith(201);
  // The failure goes ahead of the 201 chosen above without replacing it: 500, then 201.
  outcomes.failNext(1);
  EXPECT_EQ(outcomes.next(), 500u);
  EXPECT_EQ(outcomes.next(), 201u);
  EXPECT_EQ(watched, (std::vector<unsigned>{500, 500, 201}));
}

}  // namespace
}  // namespace tessarel::devbackend::summarize_outcomes_test

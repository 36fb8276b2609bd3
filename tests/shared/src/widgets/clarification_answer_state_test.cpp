/*
 * Drives ClarificationAnswerState through callbacks that record what was sent and return futures
 * the test completes by hand. A case can therefore look at the state while an answer is still on
 * its way, then let it succeed or fail. The cases cover free text, a single choice and several
 * choices.
 */
#include "shared/src/widgets/clarification_answer_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/run_loop.h"

namespace tessarel::clarification_answer_state_test {
namespace {

using Form = ClarificationAnswerState::Form;

// Holds each answer until the test completes it.
struct Answers {
  std::vector<std::string> texts;
  std::vector<std::vector<std::string>> lists;
  // Holding each completer by pointer keeps it at one address while the vector grows.
  std::vector<std::unique_ptr<platform::Completer<void>>> pending;

  // The newest answer is at the back, so a test completes pending.back() right after the call that
  // sent it.
  platform::Future<void> take() {
    pending.push_back(std::make_unique<platform::Completer<void>>());
    return pending.back()->future();
  }
  // The callback keeps a pointer to this object, so Answers has to outlive the state; the tests
  // declare it first for that reason.
  ClarificationAnswerState::Answer answer() {
    return [this](std::string text) {
      texts.push_back(std::move(text));
      return take();
    };
  }
  ClarificationAnswerState::AnswerMulti answerMulti() {
    return [this](std::vector<std::string> list) {
      lists.push_back(std::move(list));
      return take();
    };
  }
};

TEST(ClarificationAnswerStateTest, TheFormFollowsTheOptions) {
  Answers answers;
  const auto formOf = [&](std::optional<std::vector<std::string>> options, bool multi) {
    return ClarificationAnswerState(std::move(options), multi, answers.answer(), {}, [] {}).form();
  };
  // Without options, or with an empty list, the form is free text even when several choices are
  // allowed.
  EXPECT_EQ(formOf(std::nullopt, true), Form::freeText);
  EXPECT_EQ(formOf(std::vector<std::string>{}, true), Form::freeText);
  EXPECT_EQ(formOf(std::vector<std::string>{"A"}, false), Form::singleChoice);
  EXPECT_EQ(formOf(std::vector<std::string>{"A"}, true), Form::multipleChoice);
}

TEST(ClarificationAnswerStateTest, FreeTextSendsTheTrimmedTextAndNothingWhenBlank) {
  Answers answers;
  ClarificationAnswerState state(std::nullopt, false, answers.answer(), {}, [] {});
  EXPECT_FALSE(test::runUntilComplete(state.submitText("   ")));
  EXPECT_TRUE(answers.texts.empty());
  platform::Future<bool> sending = state.submitText("  yes please ");
  // The flag has to be set before submitText returns, and the callback must have run by then too,
  // or pending would be empty on the next line.
  EXPECT_TRUE(state.submitting());
  answers.pending.back()->complete();
  EXPECT_TRUE(test::runUntilComplete(std::move(sending)));
  EXPECT_EQ(answers.texts, (std::vector<std::string>{"yes please"}));
  EXPECT_FALSE(state.submitting());
}

TEST(ClarificationAnswerStateTest, AFailedTextAnswerIsNotDeliveredSoTheFieldKeepsIt) {
  Answers answers;
  ClarificationAnswerState state(std::nullopt, false, answers.answer(), {}, [] {});
  platform::Future<bool> sending = state.submitText("north wall");
  // A failed text answer comes back as false rather than as an exception, unlike submitSelection,
  // which passes the error on.
  answers.pending.back()->completeError(std::make_exception_ptr(std::runtime_error("offline")));
  EXPECT_FALSE(test::runUntilComplete(std::move(sending)));
  EXPECT_FALSE(state.submitting()) << "ready to send again";
}

TEST(ClarificationAnswerStateTest, TwoQuickTapsDeliverOneAnswer) {
  Answers answers;
  ClarificationAnswerState state(std::vector<std::string>{"A", "B"}, false, answers.answer(), {}, [] {});
  platform::Future<void> first = state.choose("A");
  // The second tap arrives while the first answer is open and must send nothing. Had it called the
  // callback, pending.back() would be the answer for B and the first future would stay open. Its
  // own future still has to complete.
  platform::Future<void> second = state.choose("B");
  answers.pending.back()->complete();
  test::runUntilComplete(std::move(first));
  test::runUntilComplete(std::move(second));
  EXPECT_EQ(answers.texts, (std::vector<std::string>{"A"}));
}

TEST(ClarificationAnswerStateTest, ChoicesGoInTheOrderChosen) {
  Answers answers;
  ClarificationAnswerState listed(std::vector<std::string>{"A", "B", "C"}, true, answers.answer(),
                                  answers.answerMulti(), [] {});
  // B is toggled before A, against the order of the options, so the list sent shows which order
  // was used.
  listed.toggle("B");
  listed.toggle("A");
  EXPECT_EQ(listed.submitLabel(), "Submit (2 selected)");
  platform::Future<void> submitting = listed.submitSelection();
  answers.pending.back()->complete();
  test::runUntilComplete(std::move(submitting));
  EXPECT_EQ(answers.lists, (std::vector<std::vector<std::string>>{{"B", "A"}}));
  EXPECT_TRUE(listed.selected().empty());

  // With no callback for lists, the choices go through the text callback as one string joined by a
  // comma and a space.
  ClarificationAnswerState joined(std::vector<std::string>{"A", "B"}, true, answers.answer(), {}, [] {});
  joined.toggle("B");
  joined.toggle("A");
  submitting = joined.submitSelection();
  answers.pending.back()->complete();
  test::runUntilComplete(std::move(submitting));
  EXPECT_EQ(answers.texts, (std::vector<std::string>{"B, A"}));
}

TEST(ClarificationAnswerStateTest, DeselectingTheLastChoiceHidesTheSubmitAndAFailureKeepsTheSelection) {
  Answers answers;
  ClarificationAnswerState state(std::vector<std::string>{"A", "B"}, true, answers.answer(), {}, [] {});
  state.toggle("A");
  state.toggle("A");
  // The second toggle took A out again, and an empty selection has no label at all rather than one
  // that counts zero.
  EXPECT_EQ(state.submitLabel(), std::nullopt);
  state.toggle("B");
  platform::Future<void> submitting = state.submitSelection();
  answers.pending.back()->completeError(std::make_exception_ptr(std::runtime_error("offline")));
  // The error reaches the caller, while B stays selected and the state is ready for another try.
  EXPECT_THROW(test::runUntilComplete(std::move(submitting)), std::runtime_error);
  EXPECT_EQ(state.selected(), (std::vector<std::string>{"B"}));
  EXPECT_FALSE(state.submitting());
}

}  // namespace
}  // namespace tessarel::clarification_answer_state_test

/*
 * Checks how the answer to a clarification question is typed or chosen, sent once, and then
 * cleared or kept. The fixture gets a controller per question key from a provider container and
 * opens it with its options. Answers stands in for the receiver: it records what was sent and
 * returns a future that stays open until the test completes it, so the state between sending and
 * delivery can be examined. Success and failure both pass through the run loop before the
 * controller's state is read.
 */
#include "shared/src/widgets/state/clarification_answer_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "tests/support/run_loop.h"

namespace tessarel::clarification_answer_controller_test {
namespace {

using Form = ClarificationAnswerController::Form;

// Holds each answer until the test completes it.
struct Answers {
  std::vector<std::string> texts;
  std::vector<std::vector<std::string>> lists;
  // Every send adds one completer and none is removed, so the last one belongs to the newest
  // answer. The pointers keep a completer in place when the vector grows.
  std::vector<std::unique_ptr<platform::Completer<void>>> pending;

  platform::Future<void> take() {
    pending.push_back(std::make_unique<platform::Completer<void>>());
    return pending.back()->future();
  }
  ClarificationAnswerController::Answer answer() {
    // The callback captures this object, so Answers has to outlive any controller call that may
    // still use it.
    return [this](std::string text) {
      texts.push_back(std::move(text));
      return take();
    };
  }
  ClarificationAnswerController::AnswerMulti answerMulti() {
    return [this](std::vector<std::string> list) {
      lists.push_back(std::move(list));
      return take();
    };
  }
  // Needs at least one answer sent. The run loop must turn after the completion, because the
  // controller reacts to the finished future there; without it the expectations would read the
  // state from before delivery.
  void finish() {
    pending.back()->complete();
    test::runUntilIdle();
  }
};

// The answer of one question as its controls bind it: kept while the test holds it.
class ClarificationAnswerControllerTest : public testing::Test {
 protected:
  ClarificationAnswerController& question(const std::string& key, std::optional<std::vector<std::string>> options,
                                          bool multi) {
    // The subscription comes before the controller is fetched and stays in shown_ until the test
    // ends, so typed text and selections last between calls with the same key.
    shown_.push_back(container_.listen(clarificationAnswerControllerProvider(key),
                                       [](const std::uint64_t*, const std::uint64_t&) {}));
    ClarificationAnswerController& controller = container_.notifier(clarificationAnswerControllerProvider(key));
    controller.open(std::move(options), multi);
    return controller;
  }

  // Declared before the subscriptions, so it is destroyed after them.
  platform::ProviderContainer container_;
  std::vector<platform::ProviderSubscription> shown_;
  Answers answers_;
};

TEST_F(ClarificationAnswerControllerTest, TheFormFollowsTheOptions) {
  EXPECT_EQ(question("a", std::nullopt, true).form(), Form::freeText);
  EXPECT_EQ(question("b", std::vector<std::string>{}, true).form(), Form::freeText);
  EXPECT_EQ(question("c", std::vector<std::string>{"A"}, false).form(), Form::singleChoice);
  EXPECT_EQ(question("d", std::vector<std::string>{"A"}, true).form(), Form::multipleChoice);
  // The second open of "d" passes no options and no multiple choice, which alone would give free
  // text as for "a". The form set by the first open stands.
  EXPECT_EQ(question("d", std::nullopt, false).form(), Form::multipleChoice) << "a control made again finds the first";
}

TEST_F(ClarificationAnswerControllerTest, FreeTextSendsTheTrimmedTextAndNothingWhenBlank) {
  ClarificationAnswerController& state = question("q", std::nullopt, false);
  state.type("   ");
  // Three spaces trim to nothing, so the callback is not called and the controller does not start
  // submitting. No completer is pending here, which is why the test doesn't call finish.
  state.submitText(answers_.answer());
  EXPECT_TRUE(answers_.texts.empty());
  EXPECT_FALSE(state.submitting());
  state.type("  yes please ");
  state.submitText(answers_.answer());
  EXPECT_TRUE(state.submitting());
  answers_.finish();
  EXPECT_EQ(answers_.texts, (std::vector<std::string>{"yes please"}));
  EXPECT_FALSE(state.submitting());
  EXPECT_EQ(state.text(), "") << "a delivered text leaves the field";
}

TEST_F(ClarificationAnswerControllerTest, AFailedTextAnswerIsNotDeliveredSoTheFieldKeepsItAndWordsTypedMeanwhileStay) {
  ClarificationAnswerController& state = question("q", std::nullopt, false);
  state.type("north wall");
  state.submitText(answers_.answer());
  // finish would deliver the answer, so the failure is set on the completer directly and the loop
  // is run by hand.
  answers_.pending.back()->completeError(std::make_exception_ptr(std::runtime_error("offline")));
  test::runUntilIdle();
  EXPECT_FALSE(state.submitting()) << "ready to send again";
  EXPECT_EQ(state.text(), "north wall");

  state.submitText(answers_.answer());
  // The field changes between sending "north wall" and its delivery. Clearing it regardless on
  // success would lose " and roof", which was not part of the answer sent.
  state.type("north wall and roof");
  answers_.finish();
  EXPECT_EQ(state.text(), "north wall and roof") << "what was typed while the answer went stays";
}

TEST_F(ClarificationAnswerControllerTest, TwoQuickTapsDeliverOneAnswerAlsoFromAControlMadeAgain) {
  ClarificationAnswerController& state = question("q", std::vector<std::string>{"A", "B"}, false);
  state.choose("A", answers_.answer());
  // The same key gives the same controller, whose answer "A" is still pending, so "B" is dropped
  // before it reaches the callback. A submitting state held per control would let both through.
  question("q", std::nullopt, false).choose("B", answers_.answer());
  answers_.finish();
  EXPECT_EQ(answers_.texts, (std::vector<std::string>{"A"}));
}

TEST_F(ClarificationAnswerControllerTest, ChoicesGoInTheOrderChosen) {
  ClarificationAnswerController& listed = question("listed", std::vector<std::string>{"A", "B", "C"}, true);
  listed.toggle("B");
  listed.toggle("A");
  EXPECT_EQ(listed.submitLabel(), "Submit (2 selected)");
  // With a list callback the selection goes out as a list, in the order of the toggles and not of
  // the options: "B" before "A".
  listed.submitSelection(answers_.answer(), answers_.answerMulti());
  answers_.finish();
  EXPECT_EQ(answers_.lists, (std::vector<std::vector<std::string>>{{"B", "A"}}));
  EXPECT_TRUE(listed.selected().empty());

  ClarificationAnswerController& joined = question("joined", std::vector<std::string>{"A", "B"}, true);
  joined.toggle("B");
  joined.toggle("A");
  // An empty list callback makes the controller join the selection with ", " and send it through
  // the text callback as one answer.
  joined.submitSelection(answers_.answer(), {});
  answers_.finish();
  EXPECT_EQ(answers_.texts, (std::vector<std::string>{"B, A"}));
}

TEST_F(ClarificationAnswerControllerTest, DeselectingTheLastChoiceHidesTheSubmitAndAFailureKeepsTheSelection) {
  ClarificationAnswerController& state = question("q", std::vector<std::string>{"A", "B"}, true);
  state.toggle("A");
  // A second toggle takes the choice out again. With nothing selected there is no label at all,
  // rather than one that counts 0.
  state.toggle("A");
  EXPECT_EQ(state.submitLabel(), std::nullopt);
  state.toggle("B");
  state.submitSelection(answers_.answer(), {});
  answers_.pending.back()->completeError(std::make_exception_ptr(std::runtime_error("offline")));
  test::runUntilIdle();
  EXPECT_EQ(state.selected(), (std::vector<std::string>{"B"}));
  EXPECT_FALSE(state.submitting());
}

}  // namespace
}  // namespace tessarel::clarification_answer_controller_test

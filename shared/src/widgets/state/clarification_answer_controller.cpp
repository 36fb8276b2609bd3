/*
 * Holds the input for one question and carries it to the host's callback. The three sending
 * methods call the callback and hand its future to run, which raises the submitting flag and
 * starts a coroutine that clears delivered input and lowers the flag again. While the flag is up,
 * toggles and further answers are dropped, but typing still goes through.
 */
#include "shared/src/widgets/state/clarification_answer_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

ClarificationAnswerController::ClarificationAnswerController(const std::string& /*key*/) {}

void ClarificationAnswerController::open(std::optional<std::vector<std::string>> options, bool multiSelect) {
  // The flag is set by the first call whatever it passes, so a later call with other choices
  // changes nothing.
  if (std::exchange(opened_, true)) return;
  options_ = options.value_or(std::vector<std::string>{});
  multiSelect_ = multiSelect;
}

ClarificationAnswerController::Form ClarificationAnswerController::form() const {
  // An empty list counts as no choices, even when multiSelect is set.
  if (options_.empty()) return Form::freeText;
  return multiSelect_ ? Form::multipleChoice : Form::singleChoice;
}

bool ClarificationAnswerController::isSelected(const std::string& option) const {
  return std::ranges::find(selected_, option) != selected_.end();
}

std::optional<std::string> ClarificationAnswerController::submitLabel() const {
  if (selected_.empty()) return std::nullopt;
  return "Submit (" + std::to_string(selected_.size()) + " selected)";
}

void ClarificationAnswerController::type(std::string text) { text_ = std::move(text); }

void ClarificationAnswerController::toggle(const std::string& option) {
  if (submitting_) return;
  if (const auto found = std::ranges::find(selected_, option); found != selected_.end()) {
    selected_.erase(found);
  } else {
    // Choosing A and B, then toggling A off and on, leaves B, A, and the answer is sent in that
    // order.
    selected_.push_back(option);
  }
  changed();
}

void ClarificationAnswerController::submitText(const Answer& onAnswer) {
  const std::string answer(trimUnicodeSpace(text_));
  if (answer.empty() || submitting_) return;
  // The callback runs before run raises the flag, so one that throws at once leaves the controller
  // ready to send again. For " yes " the sent text is "yes", and the field empties later if it
  // still trims to "yes".
  run(onAnswer(answer), Clears::text, answer);
}

void ClarificationAnswerController::choose(const std::string& option, const Answer& onAnswer) {
  if (submitting_) return;
  run(onAnswer(option), Clears::nothing);
}

void ClarificationAnswerController::submitSelection(const Answer& onAnswer, const AnswerMulti& onAnswerMulti) {
  if (submitting_ || selected_.empty()) return;
  if (onAnswerMulti) {
    run(onAnswerMulti(selected_), Clears::selection);
    return;
  }
  std::string joined;
  for (const std::string& option : selected_) joined += (joined.empty() ? "" : ", ") + option;
  run(onAnswer(std::move(joined)), Clears::selection);
}

void ClarificationAnswerController::run(platform::Future<void> answering, Clears clears, std::string sent) {
  submitting_ = true;
  changed();
  // The shared pointer in the coroutine keeps the controller alive until the answer has ended.
  spawnHeld(running(self<ClarificationAnswerController>(), std::move(answering), clears, std::move(sent)));
}

platform::Future<void> ClarificationAnswerController::running(std::shared_ptr<ClarificationAnswerController> self,
                                                              platform::Future<void> answering, Clears clears,
                                                              std::string sent) {
  // The host reports a failed answer; what was given stays to be sent again.
  const std::exception_ptr failure = co_await platform::failureOf(answering, platform::Cancellation::returned);
  // Toggles were refused meanwhile, so this clears exactly the choices that were sent.
  if (!failure && clears == Clears::selection) self->selected_.clear();
  // Words typed while the answer went stay.
  if (!failure && clears == Clears::text && trimUnicodeSpace(self->text_) == sent) self->text_.clear();
  self->submitting_ = false;
  self->changed();
}

const platform::NotifierProviderFamily<ClarificationAnswerController, std::string>
    clarificationAnswerControllerProvider("clarificationAnswerControllerProvider");

}  // namespace tessarel

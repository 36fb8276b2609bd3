/*
 * Tracks the answer to one clarification question: which options are ticked and whether an answer
 * is on its way. Typed text, a single choice and a submitted selection all pass through running,
 * which raises submitting_, waits for the host's handler and then lowers it, calling changed_ each
 * time. While submitting_ is set, toggles and further answers are ignored.
 */
#include "shared/src/widgets/clarification_answer_state.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

ClarificationAnswerState::ClarificationAnswerState(std::optional<std::vector<std::string>> options, bool multiSelect,
                                                   Answer onAnswer, AnswerMulti onAnswerMulti,
                                                   std::function<void()> changed)
    : options_(options.value_or(std::vector<std::string>{})),
      multiSelect_(multiSelect),
      onAnswer_(std::move(onAnswer)),
      onAnswerMulti_(std::move(onAnswerMulti)),
      changed_(std::move(changed)) {}

ClarificationAnswerState::Form ClarificationAnswerState::form() const {
  // Absent and empty options both become an empty list, so either gives the free text form
  // whatever multiSelect_ says.
  if (options_.empty()) return Form::freeText;
  return multiSelect_ ? Form::multipleChoice : Form::singleChoice;
}

bool ClarificationAnswerState::isSelected(const std::string& option) const {
  return std::ranges::find(selected_, option) != selected_.end();
}

std::optional<std::string> ClarificationAnswerState::submitLabel() const {
  if (selected_.empty()) return std::nullopt;
  return "Submit (" + std::to_string(selected_.size()) + " selected)";
}

void ClarificationAnswerState::toggle(const std::string& option) {
  if (submitting_) return;
  if (const auto found = std::ranges::find(selected_, option); found != selected_.end()) {
    selected_.erase(found);
  } else {
    // Appended, so the selection keeps the order of ticking, not that of the options.
    selected_.push_back(option);
  }
  changed_();
}

platform::Future<bool> ClarificationAnswerState::submitText(std::string text) {
  const std::string answer(trimUnicodeSpace(text));
  // Text of white space alone counts as no answer; false tells the caller that nothing was
  // delivered.
  if (answer.empty() || submitting_) co_return false;
  // Taken before the wait, because scope_ may not be reachable through this object afterwards.
  const platform::CancellationToken alive = scope_.token();
  // The host reports a failed answer; the text is not delivered then, so that the field keeps it.
  const std::exception_ptr failure = co_await platform::failureOf(running(this, alive, onAnswer_(answer), false));
  co_return !failure && !alive.isCancelled();
}

platform::Future<void> ClarificationAnswerState::choose(std::string option) {
  if (submitting_) return platform::Future<void>::ready();
  return running(this, scope_.token(), onAnswer_(std::move(option)), false);
}

platform::Future<void> ClarificationAnswerState::submitSelection() {
  if (submitting_ || selected_.empty()) return platform::Future<void>::ready();
  // The list handler takes precedence; without one the choices go to onAnswer_ as a single text.
  if (onAnswerMulti_) return running(this, scope_.token(), onAnswerMulti_(selected_), true);
  std::string joined;
  // Ticking "C" and then "A" sends "C, A".
  for (const std::string& option : selected_) joined += (joined.empty() ? "" : ", ") + option;
  return running(this, scope_.token(), onAnswer_(std::move(joined)), true);
}

platform::Future<void> ClarificationAnswerState::running(ClarificationAnswerState* self,
                                                         platform::CancellationToken alive,
                                                         platform::Future<void> answering, bool clearSelection) {
  self->submitting_ = true;
  self->changed_();
  // Caught rather than thrown here, so that submitting_ is lowered after a failed answer too and
  // the user can try again.
  const std::exception_ptr failure = co_await platform::failureOf(answering, platform::Cancellation::returned);
  // self is a plain pointer that may be stale after the wait, so it is touched only while the
  // token, which this coroutine holds itself, is not cancelled.
  if (!alive.isCancelled()) {
    // A failed answer keeps the ticks for another attempt. Clearing before changed_ lets one
    // notification show the final state.
    if (!failure && clearSelection) self->selected_.clear();
    self->submitting_ = false;
    self->changed_();
  }
  // Passed on to the caller of choose or submitSelection; submitText catches it and answers false
  // instead.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tessarel

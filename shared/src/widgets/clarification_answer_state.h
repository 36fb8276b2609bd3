#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

// The rules of the answer control for a question put to the user: free text, one tap of a choice, or toggled
// choices with a submit. It knows nothing of where answers go: they leave only through the host's callbacks. Only
// one answer runs at a time, so two quick taps deliver once. A failing callback ends the submitting state, keeps
// the text or selection and passes the error on. Main loop only; its work dies with it.
class ClarificationAnswerState {
 public:
  enum class Form : std::uint8_t { freeText, singleChoice, multipleChoice };
  using Answer = std::function<platform::Future<void>(std::string)>;
  using AnswerMulti = std::function<platform::Future<void>(std::vector<std::string>)>;

  // `changed` redraws the control; `onAnswerMulti` may be empty, and the choices then go as one text joined by ", ".
  ClarificationAnswerState(std::optional<std::vector<std::string>> options, bool multiSelect, Answer onAnswer,
                           AnswerMulti onAnswerMulti, std::function<void()> changed);

  [[nodiscard]] Form form() const;
  [[nodiscard]] const std::vector<std::string>& options() const { return options_; }
  [[nodiscard]] bool submitting() const { return submitting_; }
  // The chosen options in the order they were chosen.
  [[nodiscard]] const std::vector<std::string>& selected() const { return selected_; }
  [[nodiscard]] bool isSelected(const std::string& option) const;
  // "Submit (2 selected)", none with nothing chosen.
  [[nodiscard]] std::optional<std::string> submitLabel() const;

  void toggle(const std::string& option);
  // Sends the trimmed text; true when it was delivered, so the field empties, false after a failed answer (which the
  // host reports) or for blank text, which sends nothing.
  [[nodiscard]] platform::Future<bool> submitText(std::string text);
  [[nodiscard]] platform::Future<void> choose(std::string option);
  [[nodiscard]] platform::Future<void> submitSelection();

 private:
  static platform::Future<void> running(ClarificationAnswerState* self, platform::CancellationToken alive,
                                        platform::Future<void> answering, bool clearSelection);

  std::vector<std::string> options_;
  bool multiSelect_ = false;
  Answer onAnswer_;
  AnswerMulti onAnswerMulti_;
  std::function<void()> changed_;
  std::vector<std::string> selected_;
  bool submitting_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// The answer to a question put to the user: free text, one tap of a choice, or toggled choices with a submit. It
// knows nothing of where answers go: they leave only through the host's callbacks, given with each intent. Only one
// answer runs at a time, so two quick taps deliver once, also across a control made again. A failing callback ends
// the submitting state and keeps the text or the selection (the host reports the failure); a delivered text
// empties the field's text unless more was typed meanwhile. Keyed by the host's name for the question, so a new
// question starts afresh; disposed with the last control of it once no answer of it runs. Main loop only.
class ClarificationAnswerController final : public platform::ControllerNotifier {
 public:
  enum class Form : std::uint8_t { freeText, singleChoice, multipleChoice };
  using Answer = std::function<platform::Future<void>(std::string)>;
  using AnswerMulti = std::function<platform::Future<void>(std::vector<std::string>)>;

  explicit ClarificationAnswerController(const std::string& key);

  // The first control of the question gives its choices; later ones find them.
  void open(std::optional<std::vector<std::string>> options, bool multiSelect);

  [[nodiscard]] Form form() const;
  [[nodiscard]] const std::vector<std::string>& options() const { return options_; }
  [[nodiscard]] bool submitting() const { return submitting_; }
  // The chosen options in the order they were chosen.
  [[nodiscard]] const std::vector<std::string>& selected() const { return selected_; }
  [[nodiscard]] bool isSelected(const std::string& option) const;
  // "Submit (2 selected)", none with nothing chosen.
  [[nodiscard]] std::optional<std::string> submitLabel() const;

  // The free-text field's text as typed.
  [[nodiscard]] const std::string& text() const { return text_; }
  void type(std::string text);

  void toggle(const std::string& option);
  // Sends the trimmed text (nothing when blank); once it is delivered the text empties, unless it changed since.
  void submitText(const Answer& onAnswer);
  void choose(const std::string& option, const Answer& onAnswer);
  // The choices through `onAnswerMulti`, or without it as one text joined by ", " through `onAnswer`.
  void submitSelection(const Answer& onAnswer, const AnswerMulti& onAnswerMulti);

 private:
  enum class Clears : std::uint8_t { nothing, text, selection };
  void run(platform::Future<void> answering, Clears clears, std::string sent = {});
  [[nodiscard]] static platform::Future<void> running(std::shared_ptr<ClarificationAnswerController> self,
                                                      platform::Future<void> answering, Clears clears,
                                                      std::string sent);

  bool opened_ = false;
  std::vector<std::string> options_;
  bool multiSelect_ = false;
  std::string text_;
  std::vector<std::string> selected_;
  bool submitting_ = false;
};

extern const platform::NotifierProviderFamily<ClarificationAnswerController, std::string>
    clarificationAnswerControllerProvider;

}  // namespace tessarel

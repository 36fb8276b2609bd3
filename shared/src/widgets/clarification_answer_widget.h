#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/state/clarification_answer_controller.h"

namespace Gtk {
class Button;
class Entry;
class ToggleButton;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The control with which the user answers a question: a free-text field with "Shared with the AI assistant.", a row
// of one-tap choices, or toggled choices with "Submit (N selected)". Answers leave only through the host's
// callbacks, which report their own failures (a failed text answer stays in the field). The answer's work is its
// controller's in `container`, keyed by the host's name for the question (`key`), so a control made again finds
// the answer that runs and what was typed, and a new question starts afresh. Main loop only.
class ClarificationAnswerWidget : public Gtk::Box {
 public:
  ClarificationAnswerWidget(platform::ProviderContainer& container, const std::string& key,
                            std::optional<std::vector<std::string>> options, bool multiSelect,
                            ClarificationAnswerController::Answer onAnswer,
                            ClarificationAnswerController::AnswerMulti onAnswerMulti = {});

  [[nodiscard]] const ClarificationAnswerController& state() const { return *state_; }
  // Puts an answer given before into the free-text field, while the field is empty; choices have no text to keep.
  void restoreAnswerText(const std::string& text);

 private:
  void build();
  void apply();
  void submitText();

  ClarificationAnswerController* state_ = nullptr;
  ClarificationAnswerController::Answer onAnswer_;
  ClarificationAnswerController::AnswerMulti onAnswerMulti_;
  Gtk::Entry* entry_ = nullptr;
  Gtk::Button* send_ = nullptr;
  std::vector<Gtk::Button*> choices_;
  std::vector<Gtk::ToggleButton*> toggles_;
  Gtk::Button* submit_ = nullptr;
  bool applying_ = false;
};

}  // namespace tessarel

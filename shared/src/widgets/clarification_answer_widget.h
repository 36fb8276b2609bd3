#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/clarification_answer_state.h"

namespace Gtk {
class Button;
class Entry;
class ToggleButton;
}  // namespace Gtk

namespace tessarel {

// The control with which the user answers a question: a free-text field with "Shared with the AI assistant.", a row
// of one-tap choices, or toggled choices with "Submit (N selected)". Answers leave only through the host's
// callbacks, which report their own failures (a failed text answer stays in the field); the host keys it by the
// question's id, so a new question starts afresh. Main loop only; nothing it started touches it after it goes.
class ClarificationAnswerWidget : public Gtk::Box {
 public:
  ClarificationAnswerWidget(std::optional<std::vector<std::string>> options, bool multiSelect,
                            ClarificationAnswerState::Answer onAnswer,
                            ClarificationAnswerState::AnswerMulti onAnswerMulti = {});

  [[nodiscard]] const ClarificationAnswerState& state() const { return state_; }
  // Puts an answer given before into the free-text field, while the field is empty; choices have no text to keep.
  void restoreAnswerText(const std::string& text);

 private:
  void build();
  void apply();
  void submitText();

  ClarificationAnswerState state_;
  Gtk::Entry* entry_ = nullptr;
  Gtk::Button* send_ = nullptr;
  std::vector<Gtk::Button*> choices_;
  std::vector<Gtk::ToggleButton*> toggles_;
  Gtk::Button* submit_ = nullptr;
  bool applying_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

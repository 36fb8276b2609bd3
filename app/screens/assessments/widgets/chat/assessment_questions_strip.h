#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/chat/clarification_answers.h"
#include "platform/async/cancellation_scope.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/clarification.h"

namespace tessarel {

// The strip of the assessment's open questions above the chat input ("assessment_questions_strip"): one question at
// a time ("questions_strip_card") with its accent by severity, its context or interim assumption, the answer
// control ("strip_answer_<id>", a spinner "questions_strip_submitting" while one answer is sent), the position
// ("questions_strip_position", "2 / 5") between "questions_strip_previous" and "questions_strip_next", and
// "questions_strip_view_all", which opens the full list. It takes no space while the list loads, fails (logged) or
// holds no open question. A focus request for an open question moves the strip to it once; any request is cleared.
// Main loop only; nothing it started touches it after it goes.
class AssessmentQuestionsStrip final : public Gtk::Box {
 public:
  AssessmentQuestionsStrip(platform::ProviderContainer& container, std::string assessmentId);

  [[nodiscard]] const std::string& assessmentId() const { return assessmentId_; }
  // The position shown among the open questions.
  [[nodiscard]] int index() const { return index_; }

 private:
  void onClarifications(const platform::AsyncValue<std::vector<Clarification>>& list);
  void onFocusRequest(const std::optional<std::string>& id);
  void applyFocusRequest();
  void rebuild();
  void showAt(int index);
  void submit(const Clarification& question, ClarificationReply reply);
  void openFullList();

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::vector<Clarification> open_;
  std::optional<std::string> focusRequest_;
  int index_ = 0;
  bool submitting_ = false;
  platform::CancellationScope scope_;
  // Renewed by every rebuild, so a deferred decision of an older build does nothing.
  std::unique_ptr<platform::CancellationScope> buildScope_;
};

}  // namespace tessarel

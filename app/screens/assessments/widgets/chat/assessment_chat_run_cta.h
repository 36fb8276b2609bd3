#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>

#include "app/services/chat/assessment_run_cta_visibility.h"
#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"

namespace tessarel {

// The full-width "Run Assessment" button above the assessment chat's input, shown by isAssessmentRunCtaShown over
// the workspace's assessment (the tender workspace's in document mode), the chat's messages and run state and the
// line-item tree. Its face ("assessment_chat_run_cta_button") is the trigger of the run menu, opening above it (or
// running at once while the company has no custom prompts).
class AssessmentChatRunCta final : public Gtk::Box {
 public:
  static constexpr const char* kName = "assessment_chat_run_cta";

  AssessmentChatRunCta(platform::ProviderContainer& container, std::string assessmentId, ChatPanelMode mode);

 private:
  void update();
  void run(std::optional<std::string> customPrompt);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  AssessmentRunCtaInputs inputs_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

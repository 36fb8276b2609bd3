#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <string>

#include "app/services/chat/assessment_run_cta_visibility.h"
#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"

namespace tessarel {

// The full-width "Run Assessment" button above the assessment chat's input, shown by isAssessmentRunCtaShown over
// the workspace's assessment (the tender workspace's in document mode), the chat's messages and run state and the
// line-item tree. Until the run menu exists, pressing it runs the assessment at once with its run delivery.
class AssessmentChatRunCta final : public Gtk::Box {
 public:
  static constexpr const char* kName = "assessment_chat_run_cta";

  AssessmentChatRunCta(platform::ProviderContainer& container, std::string assessmentId, ChatPanelMode mode);

 private:
  void update();
  void run();

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  AssessmentRunCtaInputs inputs_;
  Gtk::Button button_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

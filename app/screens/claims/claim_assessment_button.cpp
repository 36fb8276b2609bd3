/*
 * Configures the general assessment button for one claim, supplying the claim's context, the
 * caller's success callback and an error toast. The creation itself happens in that button.
 */
#include "app/screens/claims/claim_assessment_button.h"

#include <string>
#include <utility>

#include "app/widgets/shared/assessment_creation_button.h"
#include "shared/src/models/event.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

Gtk::Button* makeClaimAssessmentButton(Gtk::Widget& view, platform::ProviderContainer& container,
                                       const std::shared_ptr<Event>& event, std::function<void()> onSuccess) {
  // The error callback runs after this function has returned and keeps this bare pointer, so
  // `view` must live at least as long as the button can report an error.
  Gtk::Widget* toastView = &view;
  auto* button = Gtk::make_managed<AssessmentCreationButton>(
      container, AssessmentCreationContext::forEvent(event, "DAMAGEASSESSMENT"),
      AssessmentCreationButton::Options{.label = "Create Assessment",
                                        .iconSize = 16,
                                        .onSuccess = std::move(onSuccess),
                                        // Runs only while the button, and so the view around it, is shown.
                                        .onError =
                                            [toastView](const std::string& message) {
                                              showErrorToast(*toastView, "Failed to create assessment: " + message);
                                            },
                                        .direct = true});
  // `event` must not be null. An id of "42" gives "claim_create_assessment_42"; without an id the
  // name ends at the underscore.
  button->set_name("claim_create_assessment_" + event->id.value_or(""));
  return button;
}

}  // namespace tessarel

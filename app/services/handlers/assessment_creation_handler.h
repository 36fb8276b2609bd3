#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/shared/assessment_creation_context.h"
#include "platform/async/future.h"
#include "platform/state/ref.h"

namespace tessarel {

class Assessment;
class AssessmentCreationService;
class Event;
class GoAgentRestService;
struct AgentMessage;

inline constexpr const char* kAssessmentCreationErrorLog = "Assessment creation error: ";
inline constexpr const char* kAssessmentCreationCancelled = "Assessment creation cancelled";

// The view that started a creation, as the handler needs it: whether it is still shown, its navigator and the
// creation dialog. Main loop only.
class AssessmentCreationHost {
 public:
  virtual ~AssessmentCreationHost() = default;

  [[nodiscard]] virtual bool isMounted() const = 0;
  // Pushes on the view's navigator with `payload` as the page's record; throws when it cannot.
  virtual void push(const std::string& location, std::any payload) = 0;
  // Shows the creation dialog for `context`, which a click outside does not close, calling `onCompleted` with the
  // created assessment just before it closes; completes with the assessment it closed with, or null.
  [[nodiscard]] virtual platform::Future<std::shared_ptr<Assessment>> showCreationDialog(
      AssessmentCreationContext context, std::function<void(std::shared_ptr<Assessment>)> onCompleted) = 0;
};

// Turns a creation context into a new assessment and opens it. Failures never reach the caller as exceptions:
// every one is logged with kAssessmentCreationErrorLog and handed to `onError`. Cheap; one per view or action.
// The flows keep what they need, so the handler may go while they run. Main loop only.
class AssessmentCreationHandler {
 public:
  using ErrorCallback = std::function<void(const std::string&)>;
  using SuccessCallback = std::function<void()>;

  AssessmentCreationHandler(std::shared_ptr<AssessmentCreationHost> host, platform::Ref ref);

  // Completes the context with the user's country, validates it and shows the dialog. A created assessment runs
  // `onSuccess` twice (as the dialog reports it and after it closed) and opens; a closed dialog reports
  // kAssessmentCreationCancelled. Never fails.
  [[nodiscard]] platform::Future<void> handleAssessmentCreation(AssessmentCreationContext context,
                                                                ErrorCallback onError, SuccessCallback onSuccess);
  // A draft claim assessment linked to the event with the country's defaults, made without a dialog and opened;
  // the claim's photos and an AI summary follow in the background, where failures are only logged. Completes once
  // the assessment opened or a failure was reported; never fails.
  [[nodiscard]] platform::Future<void> handleDirectClaimAssessmentCreation(AssessmentCreationContext context,
                                                                           ErrorCallback onError,
                                                                           SuccessCallback onSuccess = {});
  // "/assessments/tender/<id>" for a tender, else "/assessments/<id>", with the record as the page's payload.
  void navigateToAssessment(const std::shared_ptr<Assessment>& assessment) const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The markdown the claim summary is asked from: the incident, the claim summary, the extracted details and the
// conversation, each only when it has text, joined by an empty line; empty when none has.
[[nodiscard]] std::string buildClaimSummaryPrompt(const Event& event, const std::vector<AgentMessage>& messages);

}  // namespace tessarel

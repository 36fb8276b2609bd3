#include "app/services/handlers/assessment_card_flows.h"

#include <utility>

#include "app/core/auth_controller.h"
#include "app/services/providers/assessment_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/models/user.h"

namespace tessarel {
namespace {

// The body is the backend's own words about the copy, shown to the user who asked for it; only its start, so that
// a page of HTML from a proxy cannot fill the toast.
constexpr std::size_t kShownBodyLength = 300;

// Closes the progress on every way out of the flow, a cancelled or destroyed frame included.
class ProgressClose {
 public:
  explicit ProgressClose(std::function<void()> close) : close_(std::move(close)) {}
  ProgressClose(const ProgressClose&) = delete;
  ProgressClose& operator=(const ProgressClose&) = delete;
  ~ProgressClose() { close(); }
  void close() {
    if (auto done = std::exchange(close_, nullptr)) done();
  }

 private:
  std::function<void()> close_;
};

platform::Future<void> copyForSignedInUser(platform::Ref ref, std::shared_ptr<Assessment> assessment,
                                           bool copyLineItems, DuplicationPost post) {
  const platform::AsyncValue<std::shared_ptr<User>>& auth = ref.read(authControllerProvider);
  const std::shared_ptr<User>* user = auth.value();
  if (!user || !*user || !(*user)->id) throw ApiError(kDuplicateUnauthenticated, "AUTH_ERROR");
  const std::string userId = *(*user)->id;
  if (!post) {
    post = [](platform::HttpRequest request) { return sendOnceAsSignedInUser(std::move(request)); };
  }
  platform::ProviderContainer* container = &ref.container();
  platform::Future<Json> copying = confirmedOrNot(
      duplicateAssessment(*assessment, copyLineItems, userId, std::move(post)), kAssessmentDuplicateNotConfirmed);
  const std::exception_ptr failure = co_await platform::failureOf(copying);
  if (failure) {
    // The copy may exist all the same: the lists read again show it, or not.
    if (notConfirmed(failure)) platform::publishChange(*container, {record_kinds::assessment, ""});
    std::rethrow_exception(failure);
  }
  const Json reply = copying.get();
  (void)acceptedOrRefused(reply, "The server refused to copy the assessment");
  const Json* id = reply.is_object() ? findValue(reply, "id") : nullptr;
  platform::publishChange(*container,
                          {record_kinds::assessment, id && id->is_string() ? id->get<std::string>() : std::string()});
}

}  // namespace

platform::Future<void> archiveAssessment(platform::Ref ref, std::shared_ptr<Assessment> assessment) {
  AssessmentController& controller = ref.container().notifier(assessmentControllerProvider);
  platform::Future<void> updating =
      controller.updateAssessment(*assessment, {{"status", ProcessingStatus(ProcessingStatus::archived)}});
  co_await updating;
}

platform::Future<void> runAssessmentDuplication(platform::Ref ref, std::shared_ptr<Assessment> assessment,
                                                AssessmentDuplicationHooks hooks, DuplicationPost post) {
  platform::Future<std::optional<bool>> asking = hooks.askCopyLineItems();
  const std::optional<bool> copyLineItems = co_await asking;
  if (!copyLineItems || hooks.alive.isCancelled()) co_return;
  ProgressClose progress(hooks.showProgress());
  platform::Future<void> attempt = [](platform::Ref ref, std::shared_ptr<Assessment> assessment, DuplicationPost post,
                                      std::optional<bool> copyLineItems) -> platform::Future<void> {
    platform::Future<void> copying = copyForSignedInUser(ref, assessment, *copyLineItems, std::move(post));
    co_await copying;
  }(std::move(ref), std::move(assessment), std::move(post), std::move(copyLineItems));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  progress.close();
  if (hooks.alive.isCancelled()) co_return;
  if (failure) {
    if (notConfirmed(failure)) {
      // Not a failure: whether the copy exists is not known yet.
      hooks.showError(kAssessmentDuplicateNotConfirmed);
    } else if (!platform::isCancellation(failure)) {
      hooks.showError(kAssessmentDuplicateFailedPrefix + duplicationFailureText(failure));
    }
    co_return;
  }
  hooks.duplicated();
  // The owner's refresh may have rebuilt the list and taken the card with it.
  if (!hooks.alive.isCancelled()) hooks.showSuccess(kAssessmentDuplicatedToast);
}

std::string duplicationFailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError& error) {
    const auto* body = std::get_if<std::string>(&error.details());
    if (body && error.code() && error.code()->starts_with("HTTP_")) {
      return "Failed to duplicate assessment: " + body->substr(0, kShownBodyLength);
    }
  } catch (...) {
  }
  return apiErrorMessageOr(failure);
}

}  // namespace tessarel

/*
 * Turns a release that yields a count into the plain confirm action of the base class, and brings
 * the count to the success toast.
 */
#include "hub/features/project_hub/intercept/cadix_release_link.h"

#include <memory>
#include <optional>
#include <utility>

#include "hub/models/proposals/cadix_intercept_format.h"

namespace cadix {
namespace {

using tessarel::platform::Future;

// Both parameters are taken by value so that they live in the coroutine across the wait. If the
// wait throws, the count is left untouched.
Future<void> releasing(Future<std::int64_t> release, std::shared_ptr<std::int64_t> requeued) {
  *requeued = co_await release;
}

CadixConfirmActionOptions confirmOptions(CadixReleaseLinkOptions options) {
  // Shared by two callbacks: onConfirm stores the count, and successToastAfter reads it
  // afterwards. A release that gives 3 has its subtitle made from 3.
  auto requeued = std::make_shared<std::int64_t>(0);
  return CadixConfirmActionOptions{
      .label = options.label,
      .title = std::move(options.confirmTitle),
      .message = std::move(options.confirmBody),
      .onConfirm = [release = std::move(options.onRelease), requeued] { return releasing(release(), requeued); },
      .cancelLabel = "Keep it",
      .busyLabel = "Releasing…",
      .failureTitle = "Could not release it",
      .failureLog = "Constraint release failed",
      .successToastAfter = [requeued]() -> std::optional<CadixToastEvent> {
        return CadixToastEvent{.title = "Released", .subtitle = cadixReleasedSubtitle(*requeued)};
      }};
}

}  // namespace

CadixReleaseLink::CadixReleaseLink(tessarel::platform::ProviderContainer& container, CadixReleaseLinkOptions options)
    : CadixConfirmAction(container, confirmOptions(std::move(options))) {}

}  // namespace cadix

/*
 * Runs a project card's star, archive, unarchive and delete requests and turns each result into
 * the text to show. Each request is wrapped in a small coroutine whose failure is collected as a
 * value, then mapped by one shared helper that logs it or passes a cancellation on. The second
 * half decides whether the signed-in user may manage a project, as a plain function and as a
 * provider that watches the list and the user.
 */
#include "hub/providers/project_card_actions.h"

#include <exception>
#include <utility>

#include "hub/providers/project_notifier.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/role.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

// The fallback replaces a missing name only; a name that is present but empty gives a bare pair of
// quotes.
std::string projectCardQuoted(const tessarel::Assessment& project, const char* unnamed) {
  return "\"" + project.name.value_or(unnamed) + "\"";
}

// The failure as the card shows it, logged; a cancellation goes on as it is.
ProjectCardOutcome projectCardFailure(const std::string& prefix, const std::exception_ptr& error) {
  // Thrown out of the calling coroutine, so the caller's future ends in the cancellation instead
  // of an outcome.
  if (platform::isCancellation(error)) std::rethrow_exception(error);
  const std::string text = prefix + tessarel::describeException(error).text;
  tessarel::logError(text);
  return ProjectCardOutcome{.text = text, .failed = true};
}

// Shared by archive and unarchive, which differ only in the status and the texts. The strings are
// taken by value so that the coroutine's frame owns them across the await. With the name "Tower"
// and done "Archived", success shows: Archived "Tower".
Future<ProjectCardOutcome> projectCardStatusSet(platform::ProviderContainer& container, ProjectCardProject project,
                                                std::string status, std::string done, std::string failure) {
  // Built before the project is moved into the request below, after which the pointer here is
  // empty.
  const std::string shown = done + " " + projectCardQuoted(*project, "project");
  // Without captures, so nothing depends on the lambda object after a suspension; the container
  // goes in as a pointer that must stay valid until the request ends.
  Future<void> updating = [](platform::ProviderContainer* container, ProjectCardProject project,
                             std::string status) -> Future<void> {
    Future<ProjectCardProject> updated =
        container->notifier(projectProvider).updateProject(std::move(project), tessarel::Json{{"status", status}});
    (void)co_await updated;
  }(&container, std::move(project), std::move(status));
  if (const std::exception_ptr error = co_await platform::failureOf(updating))
    co_return projectCardFailure(failure, error);
  co_return ProjectCardOutcome{.text = shown};
}

}  // namespace

Future<ProjectCardOutcome> toggleProjectCardStar(platform::ProviderContainer& container, ProjectCardProject project) {
  Future<void> starring = [](platform::ProviderContainer* container, ProjectCardProject project) -> Future<void> {
    Future<ProjectCardProject> starred = container->notifier(projectProvider).toggleStar(std::move(project));
    (void)co_await starred;
  }(&container, std::move(project));
  if (const std::exception_ptr error = co_await platform::failureOf(starring))
    co_return projectCardFailure("Failed to update star: ", error);
  // The default outcome has an empty text and no failure, so a successful star change shows
  // nothing.
  co_return ProjectCardOutcome{};
}

Future<ProjectCardOutcome> archiveProjectCard(platform::ProviderContainer& container, ProjectCardProject project) {
  return projectCardStatusSet(container, std::move(project), "ARCHIVED", "Archived", "Failed to archive project: ");
}

Future<ProjectCardOutcome> unarchiveProjectCard(platform::ProviderContainer& container, ProjectCardProject project) {
  return projectCardStatusSet(container, std::move(project), "NOT_STARTED", "Unarchived",
                              "Failed to unarchive project: ");
}

Future<ProjectCardOutcome> deleteProjectCard(platform::ProviderContainer& container, ProjectCardProject project) {
  // Taken first, since the project pointer is moved into the delete and its name is needed
  // afterwards.
  const std::string shown = "Deleted " + projectCardQuoted(*project, "project");
  Future<void> deleting = [](platform::ProviderContainer* container, ProjectCardProject project) -> Future<void> {
    Future<void> deleted = container->notifier(projectProvider).deleteProject(std::move(project));
    co_await deleted;
  }(&container, std::move(project));
  if (const std::exception_ptr error = co_await platform::failureOf(deleting))
    co_return projectCardFailure("Failed to delete project: ", error);
  co_return ProjectCardOutcome{.text = shown};
}

std::string projectCardDeleteQuestion(const tessarel::Assessment& project) {
  return "This will delete " + projectCardQuoted(project, "Unnamed Project") +
         " and all of its tasks. This action cannot be undone.";
}

// Entries without a user, or of another user, are skipped. The first match ends the search
// whatever it holds: an entry without a role followed by an OWNER entry for the same user still
// gives false.
bool projectCardCanManage(const tessarel::Assessment& project, const std::optional<std::string>& userId) {
  if (!userId) return false;
  for (const auto& entry : project.userRoles) {
    if (!entry || !entry->user || entry->user->id != *userId) continue;
    if (!entry->role) return false;
    const std::string role = std::string(entry->role->toJson());
    return role == "OWNER" || role == "ADMIN" || role == "MANAGER";
  }
  return false;
}

const platform::ProviderFamily<bool, std::string> projectCardCanManageProvider =
    platform::ProviderFamily<bool, std::string>(
        "projectCardCanManageProvider", [](platform::Ref& ref, const std::string& projectId) {
          // Watched, not just read, so the answer is worked out again when the list changes. Until
          // the list has a value the answer is false, and the user is not watched yet.
          const auto* projects = ref.watch(projectProvider).value();
          if (!projects || !tessarel::hasAuthControllerSeam()) return false;
          const std::optional<std::string> userId = tessarel::authControllerSeam().watchSignedInUserId(ref);
          for (const auto& project : *projects) {
            if (project && project->id == projectId) return projectCardCanManage(*project, userId);
          }
          return false;
        });

}  // namespace cadix

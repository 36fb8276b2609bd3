#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/state/provider_family.h"

namespace tessarel {
class Assessment;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

// The project card's requests, each through ProjectNotifier (so the list takes the server's answer), each ending in
// what the card shows: a snackbar text, an error one after a failure, which is also logged. A cancellation is
// raised, never logged or shown. Main loop only; `container` outlives the call.
namespace cadix {

using ProjectCardProject = std::shared_ptr<tessarel::Assessment>;

struct ProjectCardOutcome {
  // Empty when nothing is to be shown.
  std::string text;
  bool failed = false;

  friend bool operator==(const ProjectCardOutcome&, const ProjectCardOutcome&) = default;
};

// PUT or DELETE ".../star" by whether the project is starred; nothing shown on success.
[[nodiscard]] tessarel::platform::Future<ProjectCardOutcome> toggleProjectCardStar(
    tessarel::platform::ProviderContainer& container, ProjectCardProject project);
// {"status": "ARCHIVED"}: "Archived "Name"".
[[nodiscard]] tessarel::platform::Future<ProjectCardOutcome> archiveProjectCard(
    tessarel::platform::ProviderContainer& container, ProjectCardProject project);
// {"status": "NOT_STARTED"}: "Unarchived "Name"".
[[nodiscard]] tessarel::platform::Future<ProjectCardOutcome> unarchiveProjectCard(
    tessarel::platform::ProviderContainer& container, ProjectCardProject project);
// Only once confirmed: "Deleted "Name"".
[[nodiscard]] tessarel::platform::Future<ProjectCardOutcome> deleteProjectCard(
    tessarel::platform::ProviderContainer& container, ProjectCardProject project);

// "This will delete "Name" and all of its tasks. This action cannot be undone.", "Unnamed Project" without a name.
[[nodiscard]] std::string projectCardDeleteQuestion(const tessarel::Assessment& project);

// The card's own check, kept as it stands: the first role entry of that user decides, and only an OWNER, ADMIN or
// MANAGER role manages; nobody signed in manages nothing. The backend authorises the requests.
[[nodiscard]] bool projectCardCanManage(const tessarel::Assessment& project, const std::optional<std::string>& userId);

// projectCardCanManage for the listed project of this id and the signed-in user; false while the list has none.
extern const tessarel::platform::ProviderFamily<bool, std::string> projectCardCanManageProvider;

}  // namespace cadix

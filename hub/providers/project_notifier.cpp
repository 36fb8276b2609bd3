/*
 * Loads the signed-in user's projects and changes the held list after each write the server has
 * accepted. A public write hands a weak pointer, the ref and copied values to a static coroutine,
 * which waits for the API, sends, patches the list and, for some writes, publishes a project
 * change. This notifier follows project changes itself, so publishing_ is raised around its own
 * publishes to keep them from causing a rebuild. Updates, stars, locations and programme dates all
 * go through replacing and differ in what they send and whether they publish.
 */
#include "hub/providers/project_notifier.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/src/cadix_project_api.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/auth_required_exception.h"
#include "shared/src/models/assessment.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Projects = ProjectNotifier::Projects;
using ProjectsValue = platform::AsyncValue<Projects>;

// Having no seam counts as signed out, and the short circuit keeps authControllerSeam() from being
// called in that case.
bool signedIn(const platform::Ref& ref) {
  return tessarel::hasAuthControllerSeam() && tessarel::authControllerSeam().readSignedInUserId(ref).has_value();
}

// The held list of a notifier still there, or null (also while loading or failed).
const Projects* held(const std::shared_ptr<ProjectNotifier>& notifier) {
  // The pointer reaches into the notifier's state, so it must be used before the next setState.
  // The callers copy the entries they need first.
  return notifier && notifier->mounted() ? notifier->state().value() : nullptr;
}

}  // namespace

void ProjectNotifier::sortByUpdatedAt(Projects& projects) {
  std::ranges::stable_sort(projects, [](const Project& a, const Project& b) {
    // Testing a first also answers false when both are undated, as a strict ordering requires, and
    // the stable sort then keeps their order. Stamps 5, none, 9 become 9, 5, none.
    if (!a->updatedAt) return false;
    if (!b->updatedAt) return true;
    return a->updatedAt->microsecondsSinceEpoch() > b->updatedAt->microsecondsSinceEpoch();
  });
}

// Call it after the list holds the change, since the follower in build ignores whatever arrives
// while publishing_ is set. The flag covers only followers that run during publishChange itself.
void ProjectNotifier::publishOwn(const Self& self, const platform::Ref& ref, platform::RecordChange change) {
  if (!ref.mounted()) return;
  // Locked once and kept to the end, so the notifier that had its flag raised is still there to
  // have it lowered.
  const std::shared_ptr<ProjectNotifier> notifier = self.lock();
  if (notifier) notifier->publishing_ = true;
  platform::publishChange(ref.container(), std::move(change));
  if (notifier) notifier->publishing_ = false;
}

Future<Projects> ProjectNotifier::build() {
  platform::followChanges(ref(), record_kind::project, [this](const platform::RecordChange&) {
    // A rebuild for this list's own write would ask the server again for what the list already
    // shows.
    if (!publishing_ && mounted()) ref().invalidateSelf();
  });
  return load(ref());
}

Future<Projects> ProjectNotifier::load(platform::Ref ref) {
  if (!signedIn(ref)) co_return Projects{};
  Future<CadixProjectApi> reading = tessarel::readApiOverClient<CadixProjectApi>(ref);
  // Kept as a local so that the API object lives in the coroutine frame while the listing is
  // awaited.
  const CadixProjectApi api = co_await reading;
  Future<Projects> listing = api.list();
  Projects projects = co_await listing;
  sortByUpdatedAt(projects);
  co_return projects;
}

Future<void> ProjectNotifier::refresh() { return reloading(weak_from_this(), ref()); }

Future<void> ProjectNotifier::reloading(Self self, platform::Ref ref) {
  if (auto notifier = self.lock()) notifier->setState(ProjectsValue::loading());
  // The values are passed as parameters, not captured, because the closure is gone after this
  // statement while its coroutine may still be waiting.
  Future<void> attempt = [](Self self, platform::Ref ref) -> Future<void> {
    Future<Projects> loading = load(ref);
    Projects projects = co_await loading;
    if (auto notifier = self.lock()) notifier->setState(ProjectsValue::data(std::move(projects)));
  }(self, std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (auto notifier = self.lock()) notifier->setState(ProjectsValue::error({failure, {}}));
}

Future<ProjectNotifier::Project> ProjectNotifier::createProject(std::string name,
                                                                std::optional<std::string> description,
                                                                tessarel::ProcessingStatus status) {
  // Checked before any coroutine starts, and reported as a failed future instead of a throw, so
  // callers handle it like a server error.
  if (!signedIn(ref())) {
    return Future<Project>::failed(
        std::make_exception_ptr(tessarel::AuthRequiredException("Cannot create project: no authenticated user.")));
  }
  return creating(weak_from_this(), ref(), std::move(name), std::move(description), status);
}

Future<ProjectNotifier::Project> ProjectNotifier::creating(Self self, platform::Ref ref, std::string name,
                                                           std::optional<std::string> description,
                                                           tessarel::ProcessingStatus status) {
  Future<CadixProjectApi> reading = tessarel::readApiOverClient<CadixProjectApi>(ref);
  const CadixProjectApi api = co_await reading;
  Future<Project> sending = api.create(std::move(name), std::move(description), status);
  Project created = co_await sending;
  if (auto notifier = self.lock(); notifier && notifier->mounted()) {
    Projects projects{created};
    // The new project goes ahead of the held ones without a sort: creating p3 over p2, p1 gives
    // p3, p2, p1. The next load puts it in its place by updatedAt.
    if (const Projects* current = held(notifier)) projects.insert(projects.end(), current->begin(), current->end());
    notifier->setState(ProjectsValue::data(std::move(projects)));
  }
  publishOwn(self, ref, {record_kind::project, ""});
  co_return created;
}

// The project must not be null, as it is dereferenced at once. Only its id is taken from it, an
// empty string when it has none.
Future<ProjectNotifier::Project> ProjectNotifier::updateProject(Project project, tessarel::Json fields) {
  return replacing(
      weak_from_this(), ref(),
      [id = project->id.value_or(""), fields = std::move(fields)](const CadixProjectApi& api) {
        return api.update(id, fields);
      },
      true);
}

Future<ProjectNotifier::Project> ProjectNotifier::toggleStar(Project project) {
  // Worked out from the caller's copy before anything is sent, not from the held list, so two
  // calls with the same unstarred project both ask for a star.
  const bool star = project->starred != true;
  return replacing(
      weak_from_this(), ref(),
      [id = project->id.value_or(""), star](const CadixProjectApi& api) { return api.setStarred(id, star); }, false);
}

Future<ProjectNotifier::Project> ProjectNotifier::setLocation(Project project, std::string address, double latitude,
                                                              double longitude) {
  // The closing false means that the list is patched but no project change is published, as with a
  // star.
  return replacing(
      weak_from_this(), ref(),
      [id = project->id.value_or(""), address = std::move(address), latitude, longitude](const CadixProjectApi& api) {
        return api.setLocation(id, address, latitude, longitude);
      },
      false);
}

Future<ProjectNotifier::Project> ProjectNotifier::updateProgrammeBaseline(Project project,
                                                                          tessarel::DateTime commencement,
                                                                          tessarel::DateTime contractCompletion) {
  // The expected version is read here, before any wait, so it is the one the caller was looking at
  // even if the list moves on meanwhile.
  return replacing(
      weak_from_this(), ref(),
      [id = project->id.value_or(""), commencement, contractCompletion,
       expected = project->updatedAt](const CadixProjectApi& api) {
        return api.updateProgrammeBaseline(id, commencement, contractCompletion, expected);
      },
      true);
}

// The send function stays in the coroutine frame as a parameter, so the values it captured last
// until the answer is in. If sending throws, neither the list nor the hub is touched.
Future<ProjectNotifier::Project> ProjectNotifier::replacing(Self self, platform::Ref ref, Send send, bool publishes) {
  Future<CadixProjectApi> reading = tessarel::readApiOverClient<CadixProjectApi>(ref);
  const CadixProjectApi api = co_await reading;
  Future<Project> sending = send(api);
  Project updated = co_await sending;
  auto notifier = self.lock();
  if (notifier && notifier->mounted()) {
    if (const Projects* current = held(notifier)) {
      // Works on a copy and sets it as a new state, so the list being shown is not altered in
      // place.
      Projects projects = *current;
      // The entry keeps its position even if its updatedAt is now the newest; the order is
      // restored at the next load. With no entry of that id the list stays the same.
      std::ranges::replace_if(
          projects, [&updated](const Project& entry) { return entry->id == updated->id; }, updated);
      notifier->setState(ProjectsValue::data(std::move(projects)));
    }
  }
  // Comes after the list is patched, so a follower that reads the list while handling the change
  // finds the new entry.
  if (publishes) publishOwn(self, ref, {record_kind::project, updated ? updated->id.value_or("") : std::string()});
  co_return updated;
}

Future<void> ProjectNotifier::deleteProject(Project project) {
  return deleting(weak_from_this(), ref(), project->id.value_or(""));
}

Future<void> ProjectNotifier::deleting(Self self, platform::Ref ref, std::string id) {
  Future<CadixProjectApi> reading = tessarel::readApiOverClient<CadixProjectApi>(ref);
  const CadixProjectApi api = co_await reading;
  // The id is passed without being moved, because the filter and the published change below use it
  // again. A failed removal throws at the wait, leaving the list whole and nothing published.
  Future<void> sending = api.remove(id);
  co_await sending;
  auto notifier = self.lock();
  if (notifier && notifier->mounted()) {
    if (const Projects* current = held(notifier)) {
      Projects projects;
      std::ranges::copy_if(*current, std::back_inserter(projects),
                           [&id](const Project& entry) { return entry->id != id; });
      notifier->setState(ProjectsValue::data(std::move(projects)));
    }
  }
  publishOwn(self, ref, {record_kind::project, id, true});
}

const platform::AsyncNotifierProvider<ProjectNotifier> projectProvider =
    platform::AsyncNotifierProvider<ProjectNotifier>("projectProvider").autoDispose(false);

}  // namespace cadix

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/change_hub.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class Assessment;
}

namespace cadix {

class CadixProjectApi;

// The module's projects, newest updatedAt first, undated last. Signed out (read, not watched, at each build) the
// list is empty and nothing is asked. Writes change the list only after the server answered, and raise the
// client's errors unchanged with the list as it was; a create, an update, a new programme and a delete publish the
// project's change (the change hub), which the attention feeds follow (every provider that watches the list follows
// the list itself). The list follows the projects too: it reads again after a change published elsewhere. Each call
// takes the current HTTP client. Main loop only; after disposal an answer changes nothing.
class ProjectNotifier : public tessarel::platform::AsyncNotifier<std::vector<std::shared_ptr<tessarel::Assessment>>>,
                        public std::enable_shared_from_this<ProjectNotifier> {
 public:
  using Project = std::shared_ptr<tessarel::Assessment>;
  using Projects = std::vector<Project>;

  [[nodiscard]] tessarel::platform::Future<Projects> build() override;
  // Loading, then the list or the error; never fails.
  [[nodiscard]] tessarel::platform::Future<void> refresh();

  // Signed out it fails at once with AuthRequiredException "Cannot create project: no authenticated user.". The
  // new project goes first whatever its updatedAt.
  [[nodiscard]] tessarel::platform::Future<Project> createProject(std::string name,
                                                                  std::optional<std::string> description,
                                                                  tessarel::ProcessingStatus status);
  // The fields as they are (not the set/remove form).
  [[nodiscard]] tessarel::platform::Future<Project> updateProject(Project project, tessarel::Json fields);
  [[nodiscard]] tessarel::platform::Future<void> deleteProject(Project project);
  // Stars unless the project is starred (starred none counts as not).
  [[nodiscard]] tessarel::platform::Future<Project> toggleStar(Project project);
  [[nodiscard]] tessarel::platform::Future<Project> setLocation(Project project, std::string address, double latitude,
                                                                double longitude);
  // Sends the project's updatedAt as the expected version; a project changed since is the server's 409, raised as
  // it is, never retried here.
  [[nodiscard]] tessarel::platform::Future<Project> updateProgrammeBaseline(Project project,
                                                                            tessarel::DateTime commencement,
                                                                            tessarel::DateTime contractCompletion);

  // Newest updatedAt first, undated last, stable.
  static void sortByUpdatedAt(Projects& projects);

 private:
  using Self = std::weak_ptr<ProjectNotifier>;
  using Send = std::function<tessarel::platform::Future<Project>(const CadixProjectApi&)>;

  [[nodiscard]] static tessarel::platform::Future<Projects> load(tessarel::platform::Ref ref);
  [[nodiscard]] static tessarel::platform::Future<void> reloading(Self self, tessarel::platform::Ref ref);
  [[nodiscard]] static tessarel::platform::Future<Project> creating(Self self, tessarel::platform::Ref ref,
                                                                    std::string name,
                                                                    std::optional<std::string> description,
                                                                    tessarel::ProcessingStatus status);
  [[nodiscard]] static tessarel::platform::Future<Project> replacing(Self self, tessarel::platform::Ref ref, Send send,
                                                                     bool publishes);
  // Publishes what a write of this list changed, which the list has applied already.
  static void publishOwn(const Self& self, const tessarel::platform::Ref& ref, tessarel::platform::RecordChange change);
  [[nodiscard]] static tessarel::platform::Future<void> deleting(Self self, tessarel::platform::Ref ref,
                                                                 std::string id);

  bool publishing_ = false;
};

// Kept for the life of the program.
extern const tessarel::platform::AsyncNotifierProvider<ProjectNotifier> projectProvider;

}  // namespace cadix

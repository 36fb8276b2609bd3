#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/models/project_file_entry.h"
#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {
class AssessmentFile;
}

namespace cadix {

// The files of one project in one name-ordered list: its own documents and images, its issues' attachments and its
// daily logs' files, each row knowing its owner. Main loop only; each call takes the current HTTP client; after
// disposal an answer changes nothing.
class ProjectFilesNotifier : public tessarel::platform::AsyncNotifier<std::vector<ProjectFileEntry>>,
                             public std::enable_shared_from_this<ProjectFilesNotifier> {
 public:
  using Rows = std::vector<ProjectFileEntry>;

  explicit ProjectFilesNotifier(std::string projectId) : projectId_(std::move(projectId)) {}

  [[nodiscard]] tessarel::platform::Future<Rows> build() override;
  // Loading, then the list or the error; never fails.
  [[nodiscard]] tessarel::platform::Future<void> refresh();
  // Stores the file by its content hash and registers it on the project (its type by the text after the name's last
  // ".", "isImage" for an image type), indexed under the project. A registration without "id" or "uid" only logs
  // "ProjectFilesNotifier: upload failed for " and the name; otherwise the user's file list reloads. The list here
  // is left as it is: the caller refreshes once its batch is done.
  [[nodiscard]] tessarel::platform::Future<void> addFile(tessarel::PlatformFile file);
  // Sends every id in order, then the user's file list reloads and this list is refreshed (awaited). Nothing is
  // sent for an empty list.
  [[nodiscard]] tessarel::platform::Future<void> attachExistingFiles(
      std::vector<std::shared_ptr<tessarel::AssessmentFile>> files);

 private:
  using Self = std::weak_ptr<ProjectFilesNotifier>;

  [[nodiscard]] static tessarel::platform::Future<Rows> load(tessarel::platform::Ref ref, std::string projectId);
  [[nodiscard]] static tessarel::platform::Future<void> reloading(Self self, tessarel::platform::Ref ref,
                                                                  std::string projectId);
  [[nodiscard]] static tessarel::platform::Future<void> adding(tessarel::platform::Ref ref, std::string projectId,
                                                               tessarel::PlatformFile file);
  [[nodiscard]] static tessarel::platform::Future<void> attaching(Self self, tessarel::platform::Ref ref,
                                                                  std::string projectId, std::vector<std::string> ids);

  std::string projectId_;
};

// One member per project id, kept for the life of the program.
extern const tessarel::platform::AsyncNotifierProviderFamily<ProjectFilesNotifier, std::string> projectFilesProvider;

}  // namespace cadix

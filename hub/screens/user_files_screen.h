#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/user_files_levels.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"

namespace tessarel {
class AssessmentFile;
class FilesView;
class PlatformFile;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

// The module's "/files" page: "Files" over the shared files view at one level of the user's files at a time: the
// root (path folders and "Projects" by name, then the files of no folder), "Projects" (one folder per project, named
// by its assessment id when its name is blank), a project's files, or a path folder's. Upload and delete only at the
// root and in a path folder (into that folder); delete only for an OWNER or ADMIN role of the signed-in user, after
// "Delete file". A file with a stored object opens the module's "/file-preview". Every level searches every file.
// Named "user_files_screen", with "user_files_title"; the question "user_files_delete". Main loop only; `container`
// outlives the screen.
class UserFilesScreen : public Gtk::Box {
 public:
  explicit UserFilesScreen(tessarel::platform::ProviderContainer& container);
  ~UserFilesScreen() override;

  [[nodiscard]] tessarel::FilesView& view() { return *view_; }
  [[nodiscard]] const UserFilesNavigation& navigation() const { return navigation_; }

 private:
  void buildLevel();
  void update();
  void navigated();
  void say(const std::string& text, bool isError);
  [[nodiscard]] bool canDelete(const tessarel::AssessmentFile& file) const;
  [[nodiscard]] static tessarel::platform::Future<void> upload(UserFilesScreen* self,
                                                               tessarel::platform::CancellationToken alive,
                                                               std::optional<std::string> folder);
  void deleteFile(std::shared_ptr<tessarel::AssessmentFile> file);

  tessarel::platform::ProviderContainer& container_;
  UserFilesNavigation navigation_;
  tessarel::FilesView* view_ = nullptr;
  bool uploading_ = false;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater updateLater_{scope_, [this] { update(); }};
};

}  // namespace cadix

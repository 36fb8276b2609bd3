#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {
class FilesView;
class PlatformFile;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

class FilesTabController;

// `FilesTab`: the files of a project, or of one container issue and everything below it (`scopeIssueId`), in the
// shared files browser: uploads by picking or dropping (kept to the supported types, a warning toast naming the
// refused ones), "From Assessments" and "From Records" leaving out what the target already holds, and an entry with a
// stored object opening the module's file preview. The uploads and attaches are the FilesTabController's, which the
// tab binds: busy while one runs, and the outcome of each batch one toast ("Uploaded 2 files.", "1 file failed to
// upload.", "1 file attached.", "Could not attach the selected files.") from the tab shown when it ends.
// Named "FilesTab". Main loop only; `container` outlives this.
class FilesTab : public Gtk::Box {
 public:
  FilesTab(tessarel::platform::ProviderContainer& container, std::string projectId,
           std::optional<std::string> scopeIssueId);
  ~FilesTab() override;

  [[nodiscard]] tessarel::FilesView& view() { return *view_; }
  // What a drop of these paths does, for hosts and tests that hand files over without a desktop drag.
  void uploadDropped(std::vector<std::string> paths);

 private:
  void update();
  // The browser again with pickers that leave out `attached`.
  void buildView(std::set<std::string> attached);
  void upload(std::vector<tessarel::PlatformFile> files);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::optional<std::string> scopeIssueId_;
  // The tab's, in the container; it outlives the tab.
  FilesTabController* controller_ = nullptr;
  tessarel::FilesView* view_ = nullptr;
  std::set<std::string> attached_;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix

#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <functional>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class FilesView;

// The "/files" page at its root level: the files browser over the user's library (its folders, the files at the
// root and every file as the search scope). A file opens in "/file-preview"; downloads and refresh are the
// browser's own; sharing a file or a selection opens the file sharing dialogs, and a change there reloads the files.
// Named "global_files_screen". Main loop only; `container` outlives the screen.
class GlobalFilesScreen : public Gtk::Box {
 public:
  explicit GlobalFilesScreen(platform::ProviderContainer& container);
  ~GlobalFilesScreen() override;

  [[nodiscard]] FilesView& view() { return *view_; }

 private:
  void update();
  // What a sharing dialog runs after a change: the user's files read again.
  [[nodiscard]] std::function<void()> filesChanged();

  platform::ProviderContainer& container_;
  FilesView* view_ = nullptr;
  platform::CancellationScope scope_;
  platform::CoalescedLater updateLater_{scope_, [this] { update(); }};
};

}  // namespace tessarel

#pragma once

#include <functional>
#include <memory>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/widgets/files/state/files_browser_state.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}
class S3Object;
struct DownloadSource;

// What the download service needs of a stored object: its bytes through the object loader, until `owner` is
// cancelled.
[[nodiscard]] DownloadSource browserDownloadSource(const std::shared_ptr<S3Object>& object,
                                                   const platform::CancellationToken& owner);

// The files browser's downloads: a selection as one ZIP archive or, holding one file, that file alone, and the
// single download of a tile. Every outcome reaches the user only through `notify`; nothing is told, and no state
// changes, once `owner` (the view's scope) is cancelled. At most one archive is built at a time. Main loop only.
class FilesDownloader {
 public:
  using Notify = std::function<void(const ScreenNotice&)>;

  FilesDownloader(platform::FileSelectorClient& selector, platform::CancellationToken owner, Notify notify);

  [[nodiscard]] bool isDownloading() const { return state_->downloading; }
  // Runs each time isDownloading changes.
  void setOnDownloadingChanged(std::function<void()> changed) { state_->changed = std::move(changed); }

  // Does nothing while an archive is being built. A cancelled save dialog announces nothing.
  [[nodiscard]] platform::Future<void> downloadSelection(FilesDownloadPlan plan);
  // Not limited: several may run at once.
  [[nodiscard]] platform::Future<void> downloadObject(std::shared_ptr<S3Object> object);

 private:
  // Shared with the running downloads, so that one ending after the downloader went touches only this.
  struct State {
    bool downloading = false;
    std::function<void()> changed;
    Notify notify;
  };

  static platform::Future<void> zipping(platform::FileSelectorClient* selector, platform::CancellationToken owner,
                                        std::shared_ptr<State> state, FilesDownloadPlan plan);
  static platform::Future<void> saving(platform::FileSelectorClient* selector, platform::CancellationToken owner,
                                       std::shared_ptr<State> state, std::shared_ptr<S3Object> object);

  platform::FileSelectorClient& selector_;
  platform::CancellationToken owner_;
  std::shared_ptr<State> state_;
};

}  // namespace tessarel

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/router/navigator.h"
#include "shared/src/widgets/decorated_box.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

class Assessment;

namespace platform {
class ProviderContainer;
}

// The snapshots of one assessment ("snapshots_dialog"), ten a page: "Snapshots" over the count, "Create Snapshot",
// the rows (name, creation time, "Snapshot actions" with Rename, Restore and Delete) or "No snapshots yet", the
// paging controls when there is more than one page, and on a window of 768 px and more a "Close" footer. A row opens
// its snapshot read-only through `navigator`. Every list change reloads the page from the backend except a rename.
// Work still running when it closes touches nothing and runs no callback. Main loop only; `container` outlives it.
class SnapshotsDialog : public DecoratedBox {
 public:
  static constexpr int kPageSize = 10;

  SnapshotsDialog(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment,
                  std::function<void()> onRestored, std::function<void()> onSnapshotCreated,
                  platform::Navigator navigator, std::function<void()> close);
  ~SnapshotsDialog() override;

  // Over the window of `context`: the whole window below 768 px wide, else at most 500 by 600. Completes when it
  // closes.
  [[nodiscard]] static platform::Future<void> show(Gtk::Widget& context, platform::ProviderContainer& container,
                                                   std::shared_ptr<Assessment> assessment,
                                                   std::function<void()> onRestored,
                                                   std::function<void()> onSnapshotCreated);

  void loadPage(int page);
  void createSnapshot();
  void renameSnapshot(std::shared_ptr<Assessment> snapshot);
  void confirmDelete(std::shared_ptr<Assessment> snapshot);
  void confirmRestore(std::shared_ptr<Assessment> snapshot);
  void openSnapshot(std::shared_ptr<Assessment> snapshot);

  [[nodiscard]] std::string headerCountText() const;
  [[nodiscard]] const std::vector<std::shared_ptr<Assessment>>& snapshots() const { return snapshots_; }
  [[nodiscard]] int currentPage() const { return currentPage_; }
  [[nodiscard]] int pageCount() const;
  [[nodiscard]] bool isLoading() const { return isLoading_; }

 private:
  void scheduleRebuild();
  void rebuild();
  [[nodiscard]] Gtk::Widget* makeHeader(bool mobile);
  [[nodiscard]] Gtk::Widget* makeCreateButton();
  [[nodiscard]] Gtk::Widget* makeBody();
  [[nodiscard]] Gtk::Widget* makeRow(const std::shared_ptr<Assessment>& snapshot, int index);
  [[nodiscard]] Gtk::Widget* makePaging();

  [[nodiscard]] static platform::Future<void> loading(SnapshotsDialog* self, platform::CancellationToken token,
                                                      int page);
  [[nodiscard]] static platform::Future<void> creating(SnapshotsDialog* self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> renaming(SnapshotsDialog* self, platform::CancellationToken token,
                                                       std::shared_ptr<Assessment> snapshot);
  [[nodiscard]] static platform::Future<void> deleting(SnapshotsDialog* self, platform::CancellationToken token,
                                                       std::shared_ptr<Assessment> snapshot);
  [[nodiscard]] static platform::Future<void> restoring(SnapshotsDialog* self, platform::CancellationToken token,
                                                        std::shared_ptr<Assessment> snapshot);

  platform::ProviderContainer& container_;
  std::shared_ptr<Assessment> assessment_;
  std::function<void()> onRestored_;
  std::function<void()> onSnapshotCreated_;
  platform::Navigator navigator_;
  std::function<void()> close_;
  platform::CancellationScope scope_;
  bool isCreating_ = false;
  bool isRestoring_ = false;
  bool isLoading_ = true;
  std::string busySnapshotId_;
  std::vector<std::shared_ptr<Assessment>> snapshots_;
  std::int64_t totalCount_ = 0;
  int currentPage_ = 0;
  bool rebuildPending_ = false;
};

// "Rename Snapshot": the field "Snapshot name" starting with `name`, focused; answers the field's text on "Save" or
// Enter, none on "Cancel" or a tap outside. Fails as showOverlayDialog without an overlay.
[[nodiscard]] platform::Future<std::optional<std::string>> showRenameSnapshotDialog(Gtk::Widget& context,
                                                                                    std::string name);

}  // namespace tessarel

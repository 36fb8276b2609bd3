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
class AssessmentSnapshotsController;

namespace platform {
class ProviderContainer;
}

// The snapshots of one assessment ("snapshots_dialog"), ten a page: "Snapshots" over the count, "Create Snapshot",
// the rows (name, creation time, "Snapshot actions" with Rename, Restore and Delete) or "No snapshots yet", the
// paging controls when there is more than one page, and on a window of 768 px and more a "Close" footer. A row opens
// its snapshot read-only through `navigator`. Every list change reloads the page from the backend except a rename.
// The page and the writes are the assessment's AssessmentSnapshotsController's: a write goes on when the dialog
// closes, and a dialog opened meanwhile shows it running and its outcome. The callbacks run from a dialog that is
// open when its create or restore ends. Main loop only; `container` outlives it.
class SnapshotsDialog : public DecoratedBox {
 public:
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
  [[nodiscard]] const std::vector<std::shared_ptr<Assessment>>& snapshots() const;
  [[nodiscard]] int currentPage() const;
  [[nodiscard]] int pageCount() const;
  [[nodiscard]] bool isLoading() const;

 private:
  void scheduleRebuild();
  void rebuild();
  [[nodiscard]] Gtk::Widget* makeHeader(bool mobile);
  [[nodiscard]] Gtk::Widget* makeCreateButton();
  [[nodiscard]] Gtk::Widget* makeBody();
  [[nodiscard]] Gtk::Widget* makeRow(const std::shared_ptr<Assessment>& snapshot, int index);
  [[nodiscard]] Gtk::Widget* makePaging();

  platform::ProviderContainer& container_;
  std::shared_ptr<Assessment> assessment_;
  std::function<void()> onRestored_;
  std::function<void()> onSnapshotCreated_;
  platform::Navigator navigator_;
  std::function<void()> close_;
  platform::CancellationScope scope_;
  // The page shown and the writes, which outlive this dialog.
  AssessmentSnapshotsController* controller_ = nullptr;
  // The creations and restores seen so far: one more calls the caller back.
  int createdBefore_ = 0;
  int restoredBefore_ = 0;
  bool rebuildPending_ = false;
};

// "Rename Snapshot": the field "Snapshot name" starting with `name`, focused; answers the field's text on "Save" or
// Enter, none on "Cancel" or a tap outside. Fails as showOverlayDialog without an overlay.
[[nodiscard]] platform::Future<std::optional<std::string>> showRenameSnapshotDialog(Gtk::Widget& context,
                                                                                    std::string name);

}  // namespace tessarel

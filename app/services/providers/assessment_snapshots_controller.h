#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

class Assessment;

// The snapshots dialog's work for one assessment (by its id), below the dialog: the page of snapshots shown, its
// load, and the create, rename, delete and restore, each once at a time. A dialog opened again while one runs finds
// it running and is not offered it a second time; how it ended is left as a notice for the dialog bound then. Every
// list change reads the page again but a rename, which renames the listed record. Disposed with the last dialog of
// the assessment once none of its work runs. Main loop only.
class AssessmentSnapshotsController final : public platform::ControllerNotifier {
 public:
  static constexpr int kPageSize = 10;

  explicit AssessmentSnapshotsController(std::string assessmentId);

  // A dialog opened: the first page is read afresh (the writes running go on).
  void opened();
  [[nodiscard]] const std::vector<std::shared_ptr<Assessment>>& snapshots() const { return snapshots_; }
  [[nodiscard]] std::int64_t totalCount() const { return totalCount_; }
  [[nodiscard]] int currentPage() const { return currentPage_; }
  [[nodiscard]] int pageCount() const { return static_cast<int>((totalCount_ + kPageSize - 1) / kPageSize); }
  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] bool creating() const { return creating_; }
  [[nodiscard]] bool restoring() const { return restoring_; }
  // The snapshot being renamed or deleted, or "".
  [[nodiscard]] const std::string& busySnapshotId() const { return busySnapshotId_; }
  // How many snapshots were made, and restores done, here: a dialog acts on one more than when it opened.
  [[nodiscard]] int created() const { return created_; }
  [[nodiscard]] int restored() const { return restored_; }

  // A page that fails keeps what is shown, silently; of overlapping loads the last to complete wins.
  void loadPage(int page);
  // "Snapshot created", then the first page; or "Failed to create snapshot: <why>".
  void create(std::shared_ptr<Assessment> assessment);
  // `name` as the user gave it; nothing for an empty or unchanged name. The listed record takes the stored name.
  void rename(std::shared_ptr<Assessment> snapshot, std::string name);
  // The user agreed. "Snapshot deleted", then the page (the one before, for the last row of a later page).
  void remove(std::string snapshotId);
  // The user agreed. "Assessment restored from snapshot", or "Failed to restore: <why>".
  void restore(std::shared_ptr<Assessment> assessment, std::string snapshotId);

  // The outcomes not yet shown; the dialog bound takes them when it shows, each once.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  using Self = std::shared_ptr<AssessmentSnapshotsController>;
  [[nodiscard]] static platform::Future<void> runLoad(Self self, int page, std::uint64_t load);
  [[nodiscard]] static platform::Future<void> runCreate(Self self, std::shared_ptr<Assessment> assessment);
  [[nodiscard]] static platform::Future<void> runRename(Self self, std::shared_ptr<Assessment> snapshot,
                                                        std::string name);
  [[nodiscard]] static platform::Future<void> runRemove(Self self, std::string snapshotId);
  [[nodiscard]] static platform::Future<void> runRestore(Self self, std::shared_ptr<Assessment> assessment,
                                                         std::string snapshotId);
  void tell(UserNotificationSeverity severity, std::string text);

  std::string assessmentId_;
  std::vector<std::shared_ptr<Assessment>> snapshots_;
  std::int64_t totalCount_ = 0;
  int currentPage_ = 0;
  bool loading_ = false;
  std::uint64_t loads_ = 0;
  bool creating_ = false;
  bool restoring_ = false;
  std::string busySnapshotId_;
  int created_ = 0;
  int restored_ = 0;
  Notices<> notices_;
};

extern const platform::NotifierProviderFamily<AssessmentSnapshotsController, std::string>
    assessmentSnapshotsControllerProvider;

}  // namespace tessarel

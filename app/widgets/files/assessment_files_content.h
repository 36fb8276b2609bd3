#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class Assessment;
class AssessmentFile;
class AssessmentImage;
class FilesView;
class PlatformFile;

// One assessment's images and files in the files browser, as "Images" and "Files". Picked or dropped files go up
// into the assessment (images as images), editors attach files they hold elsewhere, a file is taken out of the
// assessment after asking ("assessment_files_remove_file"), an image is deleted at once unless things depend on it,
// which the "Delete Image" question ("assessment_files_delete_image") names first; files are shared through the file
// sharing dialogs and open in "/file-preview". Read-only (a snapshot's), it offers no upload, no attach and no
// delete. Named "assessment_files_content". Main loop only; `container` outlives the view.
class AssessmentFilesContent : public Gtk::Box {
 public:
  AssessmentFilesContent(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment,
                         bool readOnly = false);
  ~AssessmentFilesContent() override;

  [[nodiscard]] FilesView& view() { return *view_; }

 private:
  void update();
  void say(const std::string& text, bool isError);
  [[nodiscard]] platform::Future<void> pickAndUpload();
  void uploadDropped(std::vector<std::string> paths);
  [[nodiscard]] platform::Future<void> upload(std::vector<PlatformFile> files, std::string failureLog);
  void attach(std::vector<std::shared_ptr<AssessmentFile>> files);
  void removeFile(std::shared_ptr<AssessmentFile> file);
  void deleteImage(std::shared_ptr<AssessmentImage> image);
  void setBusy(bool busy);
  [[nodiscard]] bool canEdit() const;
  [[nodiscard]] std::set<std::string> heldFileIds() const;
  // What a sharing dialog runs after a change: the lists read again, while the view lives.
  [[nodiscard]] std::function<void()> filesChanged();

  platform::ProviderContainer& container_;
  std::shared_ptr<Assessment> assessment_;
  std::string assessmentId_;
  bool readOnly_ = false;
  FilesView* view_ = nullptr;
  bool busy_ = false;
  platform::CancellationScope scope_;
  platform::CoalescedLater updateLater_{scope_, [this] { update(); }};
};

}  // namespace tessarel

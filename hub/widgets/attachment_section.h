#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/spinner.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/services/files/file_type_utils.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
class AssessmentFile;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

class AttachmentSectionController;

// The outline icon of a file kind; the kinds share nine pictures (pdf with markdown; the spreadsheets; word
// documents with every unknown kind; images; audio; e-mail; html; cad; bim).
[[nodiscard]] std::string attachmentKindIcon(tessarel::SupportedFileType kind);

// `AttachmentSection`: the files of one issue in a card ("attachment_section"): the heading "Attachments" and the
// attach button ("attachment_attach", "Attach file"; a spinner "attachment_uploading" while a file goes up), then the
// list as attachmentProvider holds it (a spinner, "Failed to load attachments", "No attachments" or one tile per
// file). A pick of an unsupported type is refused by the picker and never uploads. Main loop only; `container`
// outlives this.
class AttachmentSection : public tessarel::DecoratedBox {
 public:
  AttachmentSection(tessarel::platform::ProviderContainer& container, std::string issueId);
  ~AttachmentSection() override;

 private:
  void showUploading();
  [[nodiscard]] static tessarel::platform::Future<void> picking(AttachmentSection* self,
                                                                tessarel::platform::CancellationToken alive);

  tessarel::platform::ProviderContainer& container_;
  std::string issueId_;
  // The issue's, in the container; it outlives the view.
  AttachmentSectionController* controller_ = nullptr;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Button attach_;
  Gtk::Spinner uploading_;
  tessarel::platform::CancellationScope scope_;
};

// `_AttachmentTile`: one attached file ("attachment_tile_" + id): the preview area ("attachment_preview_" + id,
// "Preview": the kind icon, or a spinner while downloading, and the name or "Unnamed file"), which opens the module's
// preview screen; "Download" ("attachment_download_" + id), which saves the stored bytes where the user chooses
// ("Saving <name>...", then "Saved <name>" for 3 s, nothing after a cancel, or "Save failed: " and the error); and
// "Delete" ("attachment_delete_" + id), at once. Without a stored object the preview is inert and download off.
class AttachmentTile : public Gtk::Box {
 public:
  AttachmentTile(std::shared_ptr<tessarel::AssessmentFile> file, std::function<void()> onDelete);

 private:
  void openPreview();
  void download();
  void showDownloading();
  [[nodiscard]] static tessarel::platform::Future<void> downloading(AttachmentTile* self,
                                                                    tessarel::platform::CancellationToken alive,
                                                                    std::shared_ptr<tessarel::AssessmentFile> file);

  std::shared_ptr<tessarel::AssessmentFile> file_;
  bool downloading_ = false;
  Gtk::Button preview_;
  Gtk::Box previewRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Widget* kindIcon_ = nullptr;
  Gtk::Spinner previewSpinner_;
  Gtk::Button download_;
  Gtk::Widget* downloadIcon_ = nullptr;
  Gtk::Spinner downloadSpinner_;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix

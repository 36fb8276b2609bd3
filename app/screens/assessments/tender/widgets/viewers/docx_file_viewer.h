#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

class AssessmentFile;

// A Word document of an assessment under the viewer toolbar (badge "DOCX", for legacy .doc files too): a spinner over
// "Loading document..." while its bytes come through the stored-file loader, then the Word document view. A
// download failure shows the error icon over "Failed to load document: ..." and "Retry"; a file without stored object
// "No document file attached". A new file id reloads; a load for a file no longer shown is dropped. Main loop only.
//
// Widget names: "docx_file_viewer", "docx_file_viewer_loading", "docx_file_viewer_loading_text",
// "docx_file_viewer_error", "docx_file_viewer_error_icon", "docx_file_viewer_error_text", "docx_file_viewer_retry".
class DocxFileViewer : public Gtk::Box {
 public:
  using Bytes = std::vector<std::uint8_t>;

  explicit DocxFileViewer(std::shared_ptr<AssessmentFile> file);

  void update(std::shared_ptr<AssessmentFile> file);
  [[nodiscard]] bool loading() const { return loading_; }

 private:
  void load();
  static platform::Future<void> run(DocxFileViewer* self, platform::CancellationToken token,
                                    std::shared_ptr<AssessmentFile> file, std::uint64_t generation);
  void showError(const std::string& text);

  std::shared_ptr<AssessmentFile> file_;
  Gtk::Box toolbarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Stack content_;
  Gtk::Box loadingBox_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Spinner spinner_;
  Gtk::Label loadingText_;
  Gtk::Box error_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Label errorIcon_;
  Gtk::Label errorText_;
  Gtk::Button retry_;
  std::string errorMessage_;
  ThemeData theme_;
  Gtk::Widget* document_ = nullptr;
  bool loading_ = false;
  std::uint64_t generation_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

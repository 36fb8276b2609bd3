#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>

#include "hub/models/file_preview_item.h"
#include "hub/providers/file_preview_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace Gtk {
class Button;
class Spinner;
class Widget;
}  // namespace Gtk

namespace cadix {

class UnsupportedPreview;

// Chooses and shows the preview of the item's kind: PDF, image, markdown (plain text too), HTML, Word, spreadsheet
// or the unsupported view with its "Download". Keeps no state of its own. Named "file_preview_body". Main loop only.
class FilePreviewBody : public Gtk::Box {
 public:
  FilePreviewBody(FilePreviewItem item, std::function<void()> download, bool downloading);

  [[nodiscard]] PreviewPane pane() const { return pane_; }
  [[nodiscard]] Gtk::Widget* preview() { return preview_; }
  // Passed on to the unsupported view's button.
  void setDownloading(bool downloading);

 private:
  PreviewPane pane_;
  Gtk::Widget* preview_ = nullptr;
  UnsupportedPreview* unsupported_ = nullptr;
};

// The module's full-page preview of one stored file: a title bar with "Back" (which closes the page when the
// navigator can pop it), the item's name and "Download" (on only with a stored object and no save running, a spinner
// while one runs), over FilePreviewBody. "Download" loads the bytes and offers them in the "Save file" dialog under
// the item's safe base name: "Saved <name>", nothing on cancel, "Save failed: <error>" (logged). A save that ends
// after the screen went shows nothing. Named "file_preview_screen", with "file_preview_back", "file_preview_heading"
// and "file_preview_download". Main loop only.
class FilePreviewScreen : public Gtk::Box {
 public:
  explicit FilePreviewScreen(FilePreviewItem item);
  ~FilePreviewScreen() override;

  [[nodiscard]] FilePreviewBody& body() { return *body_; }
  [[nodiscard]] bool downloading() const { return downloading_; }
  void download();

 private:
  [[nodiscard]] static tessarel::platform::Future<void> saving(FilePreviewScreen* self,
                                                               tessarel::platform::CancellationToken alive,
                                                               FilePreviewItem item);
  void setDownloading(bool downloading);

  FilePreviewItem item_;
  bool downloading_ = false;
  Gtk::Button* download_ = nullptr;
  Gtk::Widget* downloadIcon_ = nullptr;
  Gtk::Spinner* downloadSpinner_ = nullptr;
  FilePreviewBody* body_ = nullptr;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix

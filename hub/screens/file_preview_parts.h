#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/services/files/file_type_utils.h"

namespace Gtk {
class Spinner;
}

namespace cadix {

struct FilePreviewItem;

// The pieces every preview of the module's file preview shares. Main loop only; all follow the screen's theme.

// The row above a preview's content with a thin bottom border: the kind's icon in the primary colour, the item's
// name in bold (ellipsized), the label in a chip when there is one, then the trailing controls (managed; the
// toolbar takes them). Named "file_preview_toolbar", with "file_preview_title" and "file_preview_label".
class PreviewToolbar : public Gtk::Box {
 public:
  PreviewToolbar(const FilePreviewItem& item, tessarel::SupportedFileType kind, std::optional<std::string> label,
                 std::vector<Gtk::Widget*> trailing = {});

 private:
  Gtk::Label title_;
};

// The zoom controls of the PDF and image previews: "Zoom out", the percentage in a chip, "Zoom in" and an outlined
// "Fit". Named "file_preview_zoom_out", "file_preview_zoom", "file_preview_zoom_in" and "file_preview_fit".
struct PreviewZoomControls {
  Gtk::Button* zoomOut = nullptr;
  Gtk::Label* percent = nullptr;
  Gtk::Button* zoomIn = nullptr;
  Gtk::Button* fit = nullptr;

  [[nodiscard]] static PreviewZoomControls make(std::function<void()> zoomOut, std::function<void()> zoomIn,
                                                std::function<void()> fit);
  [[nodiscard]] std::vector<Gtk::Widget*> widgets() const;
};

// A centred error icon over the message, and a raised "Retry" with a refresh icon that runs `retry`. Managed. Named
// "file_preview_error", with "file_preview_error_text" and "file_preview_retry".
[[nodiscard]] Gtk::Widget* makeErrorPreview(const std::string& message, std::function<void()> retry);
// A centred muted text without retry ("No content available."). Managed, named "file_preview_empty".
[[nodiscard]] Gtk::Widget* makeEmptyPreview(const std::string& text);
// The centred spinner of a load. Managed, named "file_preview_loading".
[[nodiscard]] Gtk::Widget* makeLoadingPreview();

// A file the module cannot show: the toolbar, then, centred, the kind's icon large and muted, the name (two lines at
// most), "Preview not available for this file type" and a filled "Download" that runs the screen's download; while
// a download runs the button is off and shows a spinner in place of its icon. Named "file_preview_unsupported", with
// "file_preview_unsupported_text" and "file_preview_unsupported_download".
class UnsupportedPreview : public Gtk::Box {
 public:
  UnsupportedPreview(const FilePreviewItem& item, tessarel::SupportedFileType kind, std::function<void()> download,
                     bool downloading);

  void setDownloading(bool downloading);

 private:
  Gtk::Button* button_ = nullptr;
  Gtk::Widget* icon_ = nullptr;
  Gtk::Spinner* spinner_ = nullptr;
};

}  // namespace cadix

#pragma once

#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>

#include "hub/models/file_preview_item.h"
#include "hub/providers/pdf_preview_pager.h"
#include "hub/providers/preview_bytes_loader.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/files/image_zoom.h"

namespace Gtk {
class Button;
}
namespace tessarel {
class ImageCanvas;
namespace platform {
class PdfPageView;
}
}  // namespace tessarel

namespace cadix {

// The previews of the module's file preview that show a stored file's bytes. Each loads once when made (and again
// from its error view's "Retry") through its PreviewBytesLoader, shows the spinner meanwhile, and drops its bytes
// with itself. Main loop only.

// A PDF: the zoom controls in the toolbar, the pages, and the page bar below them ("Previous page", "Page n of m",
// "Next page") once the document is open and nothing failed. A render error shows "Unable to display this PDF"
// with "Retry". Named "file_preview_pdf", "file_preview_pdf_view", "file_preview_page_bar",
// "file_preview_previous_page", "file_preview_page" and "file_preview_next_page".
class PdfPreview : public Gtk::Box {
 public:
  explicit PdfPreview(FilePreviewItem item);
  ~PdfPreview() override;

  // The viewer, while one is shown.
  [[nodiscard]] tessarel::platform::PdfPageView* viewer() { return viewer_; }
  [[nodiscard]] const PdfPreviewPager& pager() const { return pager_; }

  void goToPage(int index);
  void zoomIn();
  void zoomOut();
  void resetZoom();

 private:
  void load();
  void rebuild();
  void viewerChanged();
  void updateBars();

  FilePreviewItem item_;
  PdfPreviewPager pager_;
  PreviewBytesLoader loader_;
  std::optional<std::string> renderError_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label* percent_ = nullptr;
  Gtk::Box* pageBar_ = nullptr;
  Gtk::Button* previous_ = nullptr;
  Gtk::Button* next_ = nullptr;
  Gtk::Label* pageText_ = nullptr;
  tessarel::platform::PdfPageView* viewer_ = nullptr;
};

// An image: the zoom controls, and the picture fitted and centred, which the buttons scale from the top-left corner
// (the percentage follows only them) and which drags pan and Ctrl with the wheel zooms. Named "file_preview_image"
// and "file_preview_image_canvas".
class ImagePreview : public Gtk::Box {
 public:
  explicit ImagePreview(FilePreviewItem item);
  ~ImagePreview() override;

  void setZoom(double factor);
  [[nodiscard]] const tessarel::ImageZoom& zoom() const { return zoom_; }
  [[nodiscard]] tessarel::ImageCanvas* canvas() { return canvas_; }

 private:
  void load();
  void rebuild();
  static tessarel::platform::Future<void> decode(ImagePreview* self, tessarel::platform::CancellationToken alive,
                                                 std::shared_ptr<const PreviewBytesLoader::Bytes> bytes);

  FilePreviewItem item_;
  tessarel::ImageZoom zoom_;
  PreviewBytesLoader loader_;
  Glib::RefPtr<Gdk::Pixbuf> image_;
  bool decoding_ = false;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label* percent_ = nullptr;
  tessarel::ImageCanvas* canvas_ = nullptr;
  tessarel::platform::CancellationScope scope_;
};

// Markdown or plain text, selectable, links inert, in a vertical scroller; an empty file shows nothing. Named
// "file_preview_markdown" and "file_preview_markdown_view".
class MarkdownPreview : public Gtk::Box {
 public:
  explicit MarkdownPreview(FilePreviewItem item);

 private:
  void rebuild();

  FilePreviewItem item_;
  PreviewBytesLoader loader_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
};

// Stored HTML (possibly captured mail) in the sandboxed summary view: no scripts, no remote loads, no navigation;
// blank HTML reads "No content available.". Named "file_preview_html" and "file_preview_html_view".
class HtmlPreview : public Gtk::Box {
 public:
  explicit HtmlPreview(FilePreviewItem item);

 private:
  void rebuild();

  FilePreviewItem item_;
  PreviewBytesLoader loader_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
};

// A Word document in the shared document view; without bytes "No document content found". Named
// "file_preview_docx".
class DocxPreview : public Gtk::Box {
 public:
  explicit DocxPreview(FilePreviewItem item);

 private:
  void rebuild();

  FilePreviewItem item_;
  PreviewBytesLoader loader_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
};

}  // namespace cadix

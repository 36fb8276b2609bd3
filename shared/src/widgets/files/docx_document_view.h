#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/widgets/files/docx_pages.h"

namespace tessarel {

class DocxPageArea;

// A Word document drawn from its bytes as its pages: a progress ring while the bytes are parsed, their fonts
// registered, their pictures decoded and the pages laid out on the worker pool, then the pages in one vertically
// scrolling column inside the padding, each as wide as the view at its page's aspect and painted only while in view.
// Pages follow the application's scheme (dark paper and light "auto" text while it is dark), switched live. Bytes
// that are no readable DOCX (a legacy .doc, say) or past the document's bounds show "This document could not be
// rendered." and log the reason; nothing is retried until update() brings other bytes. Main loop only; a parse that
// finishes after the view went, or after it took other bytes, changes nothing.
//
// Widget names: "docx_document_view", "docx_document_view_loading", "docx_document_view_pages",
// "docx_document_view_error", and "docx_document_view_page_<n>" for page n from 1.
class DocxDocumentView : public Gtk::Stack {
 public:
  using Bytes = std::vector<std::uint8_t>;

  explicit DocxDocumentView(std::shared_ptr<const Bytes> bytes, int padding = 16);
  ~DocxDocumentView() override;

  // Shows other bytes: the same array parses nothing; another one (even of equal content) parses again.
  void update(std::shared_ptr<const Bytes> bytes);

  // True once the bytes shown are laid out or have failed.
  [[nodiscard]] bool settled() const { return settled_; }
  // How many times this view has started parsing bytes.
  [[nodiscard]] int parses() const { return parses_; }
  [[nodiscard]] std::size_t pageCount() const { return pages_ ? pages_->pages().size() : 0; }
  [[nodiscard]] const DocxPages* pages() const { return pages_.get(); }
  [[nodiscard]] const DocxPageColors& colors() const { return colors_; }

 private:
  static platform::Future<void> render(DocxDocumentView* self, platform::CancellationToken token,
                                       std::shared_ptr<const Bytes> bytes);
  void start();
  void show(std::shared_ptr<DocxPages> pages);
  void clearPages();

  std::shared_ptr<const Bytes> bytes_;
  std::shared_ptr<DocxPages> pages_;
  DocxPageColors colors_;
  Gtk::Spinner spinner_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box column_;
  Gtk::Label error_;
  std::vector<std::unique_ptr<DocxPageArea>> areas_;
  bool settled_ = false;
  int parses_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

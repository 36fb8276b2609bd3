#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>
#include <gtkmm/textview.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

struct DocxDocument;

// A Word document drawn from its bytes: they are parsed on the worker pool, then the paragraphs go into a read-only
// text view (bold, italic, underline, strike-through, headings, list items) and each table into a grid anchored in
// the text. Bytes that are no readable DOCX (a legacy .doc, say) show "This document could not be rendered.".
// Main loop only; a parse that finishes after the view went changes nothing.
//
// Widget names: "docx_document_view", "docx_document_view_text", "docx_document_view_error",
// "docx_document_view_table".
class DocxDocumentView : public Gtk::Stack {
 public:
  using Bytes = std::vector<std::uint8_t>;

  explicit DocxDocumentView(std::shared_ptr<const Bytes> bytes);
  ~DocxDocumentView() override;

  // True once the document is shown or has failed.
  [[nodiscard]] bool settled() const { return settled_; }

 private:
  static platform::Future<void> render(DocxDocumentView* self, platform::CancellationToken token,
                                       std::shared_ptr<const Bytes> bytes);
  void show(const DocxDocument& document);

  Gtk::Label placeholder_;
  Gtk::ScrolledWindow scroller_;
  Gtk::TextView text_;
  Gtk::Label error_;
  bool settled_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

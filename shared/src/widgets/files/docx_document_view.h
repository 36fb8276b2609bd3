#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>
#include <gtkmm/textview.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/utils/text_cell.h"
#include "shared/src/widgets/cell_grid.h"
#include "shared/src/widgets/text_buffer_feed.h"

namespace tessarel {

struct DocxPages;

// A Word document drawn from its bytes: a spinner while they are parsed on the worker pool, then the paragraphs in a
// read-only text view (bold, italic, underline, strike-through, headings, list items) and each table as one painted
// grid anchored in the text, put in a slice at a time (TextBufferFeed) so that a long document or a table of
// hundreds of thousands of cells never holds the main loop. Bytes that are no readable DOCX (a legacy .doc, say) or
// past the document's bounds show "This document could not be rendered.". Main loop only; a parse that finishes
// after the view went changes nothing.
//
// Widget names: "docx_document_view", "docx_document_view_loading", "docx_document_view_text",
// "docx_document_view_error", "docx_document_view_table".
class DocxDocumentView : public Gtk::Stack {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // A table cell shows up to this many lines of its text.
  static constexpr int kTableCellLines = 20;

  explicit DocxDocumentView(std::shared_ptr<const Bytes> bytes);
  ~DocxDocumentView() override;

  // True once the whole document is shown or has failed.
  [[nodiscard]] bool settled() const { return settled_; }

 private:
  static platform::Future<void> render(DocxDocumentView* self, platform::CancellationToken token,
                                       std::shared_ptr<const Bytes> bytes);
  void show(DocxPages&& pages);
  Gtk::Widget* tableGrid(std::int32_t table);

  // The tables' cells, by their place in the text; the grids draw them from here, so they go last.
  std::vector<TextCellRows> tables_;
  Gtk::Spinner spinner_;
  Gtk::ScrolledWindow scroller_;
  Gtk::TextView text_;
  Gtk::Label error_;
  CellGrid::Colors gridColors_{};
  std::vector<CellGrid*> grids_;
  std::unique_ptr<TextBufferFeed> feed_;
  bool settled_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

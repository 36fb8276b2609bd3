#include "shared/src/widgets/files/docx_document_view.h"

#include <gtkmm/frame.h>
#include <gtkmm/grid.h>

#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/utils/files/docx_document.h"

namespace tessarel {
namespace {

constexpr const char* kUnrenderable = "This document could not be rendered.";
constexpr double kHeadingScale[6] = {1.8, 1.5, 1.3, 1.15, 1.05, 1.0};

DocxDocument parseJob(std::shared_ptr<const DocxDocumentView::Bytes> bytes) { return DocxDocument::parse(*bytes); }

}  // namespace

DocxDocumentView::DocxDocumentView(std::shared_ptr<const Bytes> bytes) {
  set_name("docx_document_view");
  add(placeholder_, "pending");
  text_.set_name("docx_document_view_text");
  text_.set_editable(false);
  text_.set_cursor_visible(false);
  text_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  text_.set_left_margin(32);
  text_.set_right_margin(32);
  text_.set_top_margin(24);
  text_.set_bottom_margin(24);
  text_.set_pixels_below_lines(8);
  scroller_.add(text_);
  scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  add(scroller_, "document");
  error_.set_name("docx_document_view_error");
  error_.set_text(kUnrenderable);
  error_.set_justify(Gtk::JUSTIFY_CENTER);
  add(error_, "error");
  show_all();
  set_visible_child("pending");
  platform::spawn(scope_, render(this, scope_.token(), std::move(bytes)));
}

DocxDocumentView::~DocxDocumentView() = default;

platform::Future<void> DocxDocumentView::render(DocxDocumentView* self, platform::CancellationToken token,
                                                std::shared_ptr<const Bytes> bytes) {
  std::optional<DocxDocument> document;
  try {
    platform::Future<DocxDocument> parsing = platform::runOnWorker(&parseJob, std::move(bytes));
    document = co_await parsing;
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
    if (token.isCancelled()) co_return;
    self->settled_ = true;
    self->set_visible_child("error");
    co_return;
  }
  if (token.isCancelled()) co_return;
  self->show(*document);
  self->settled_ = true;
  self->set_visible_child("document");
}

void DocxDocumentView::show(const DocxDocument& document) {
  const Glib::RefPtr<Gtk::TextBuffer> buffer = text_.get_buffer();
  const Glib::RefPtr<Gtk::TextBuffer::TagTable> tags = buffer->get_tag_table();
  auto tag = [&](const char* name) {
    Glib::RefPtr<Gtk::TextTag> found = tags->lookup(name);
    if (!found) {
      found = Gtk::TextTag::create(name);
      tags->add(found);
    }
    return found;
  };
  tag("bold")->property_weight() = Pango::WEIGHT_BOLD;
  tag("italic")->property_style() = Pango::STYLE_ITALIC;
  tag("underline")->property_underline() = Pango::UNDERLINE_SINGLE;
  tag("strike")->property_strikethrough() = true;
  tag("list")->property_left_margin() = 56;
  for (int level = 1; level <= 6; ++level) {
    const Glib::RefPtr<Gtk::TextTag> heading = tag(("h" + std::to_string(level)).c_str());
    heading->property_scale() = kHeadingScale[level - 1];
    heading->property_weight() = Pango::WEIGHT_SEMIBOLD;
    heading->property_pixels_above_lines() = 8;
  }
  buffer->set_text("");
  for (const DocxBlock& block : document.blocks) {
    if (const auto* paragraph = std::get_if<DocxParagraph>(&block)) {
      std::vector<Glib::ustring> base;
      if (paragraph->headingLevel > 0) base.push_back("h" + std::to_string(paragraph->headingLevel));
      if (paragraph->listItem) {
        base.emplace_back("list");
        buffer->insert_with_tags_by_name(buffer->end(), "\u2022 ", base);
      }
      for (const DocxRun& run : paragraph->runs) {
        std::vector<Glib::ustring> names = base;
        if (run.bold) names.emplace_back("bold");
        if (run.italic) names.emplace_back("italic");
        if (run.underline) names.emplace_back("underline");
        if (run.strike) names.emplace_back("strike");
        buffer->insert_with_tags_by_name(buffer->end(), run.text, names);
      }
      buffer->insert(buffer->end(), "\n");
      continue;
    }
    const auto& table = std::get<DocxTable>(block);
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_name("docx_document_view_table");
    grid->set_row_spacing(0);
    grid->set_column_spacing(0);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
        auto* frame = Gtk::make_managed<Gtk::Frame>();
        auto* cell = Gtk::make_managed<Gtk::Label>(table.rows[r][c]);
        cell->set_xalign(0);
        cell->set_line_wrap(true);
        cell->set_max_width_chars(40);
        cell->set_margin_start(8);
        cell->set_margin_end(8);
        cell->set_margin_top(4);
        cell->set_margin_bottom(4);
        frame->add(*cell);
        grid->attach(*frame, static_cast<int>(c), static_cast<int>(r));
      }
    }
    const Glib::RefPtr<Gtk::TextChildAnchor> anchor = buffer->create_child_anchor(buffer->end());
    text_.add_child_at_anchor(*grid, anchor);
    grid->show_all();
    buffer->insert(buffer->end(), "\n");
  }
}

}  // namespace tessarel

#include "shared/src/widgets/files/docx_document_view.h"

#include <string>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/files/docx_document.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

// A parsed document as the view puts it in: the text under its tag names, and the tables by their places.
struct DocxPages {
  TextFeed feed;
  std::vector<TextCellRows> tables;
};

namespace {

constexpr const char* kUnrenderable = "This document could not be rendered.";
constexpr double kHeadingScale[6] = {1.8, 1.5, 1.3, 1.15, 1.05, 1.0};

// Read and laid out as pieces on the worker: nothing of the toolkit is touched here. Held by pointer, as a future's
// awaiter gets a copy of its value.
std::shared_ptr<DocxPages> pagesOf(std::shared_ptr<const DocxDocumentView::Bytes> bytes) {
  DocxDocument document = DocxDocument::parse(*bytes);
  auto held = std::make_shared<DocxPages>();
  DocxPages& pages = *held;
  for (DocxBlock& block : document.blocks) {
    if (auto* paragraph = std::get_if<DocxParagraph>(&block)) {
      std::vector<std::string> base;
      if (paragraph->headingLevel > 0) base.push_back("h" + std::to_string(paragraph->headingLevel));
      if (paragraph->listItem) {
        base.emplace_back("list");
        pages.feed.add("\u2022 ", base);
      }
      for (const DocxRun& run : paragraph->runs) {
        std::vector<std::string> names = base;
        if (run.bold) names.emplace_back("bold");
        if (run.italic) names.emplace_back("italic");
        if (run.underline) names.emplace_back("underline");
        if (run.strike) names.emplace_back("strike");
        pages.feed.add(run.text, names);
      }
      pages.feed.add("\n", {});
      continue;
    }
    pages.feed.addChild(static_cast<std::int32_t>(pages.tables.size()));
    pages.tables.push_back(std::move(std::get<DocxTable>(block).rows));
    pages.feed.add("\n", {});
  }
  return held;
}

}  // namespace

DocxDocumentView::DocxDocumentView(std::shared_ptr<const Bytes> bytes) {
  set_name("docx_document_view");
  spinner_.set_name("docx_document_view_loading");
  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.start();
  add(spinner_, "pending");
  text_.set_name("docx_document_view_text");
  text_.set_editable(false);
  text_.set_cursor_visible(false);
  text_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  text_.set_left_margin(32);
  text_.set_right_margin(32);
  text_.set_top_margin(24);
  text_.set_bottom_margin(24);
  text_.set_pixels_below_lines(8);
  const Glib::RefPtr<Gtk::TextBuffer::TagTable> tags = text_.get_buffer()->get_tag_table();
  auto tag = [&tags](const std::string& name) {
    Glib::RefPtr<Gtk::TextTag> made = Gtk::TextTag::create(name);
    tags->add(made);
    return made;
  };
  tag("bold")->property_weight() = Pango::WEIGHT_BOLD;
  tag("italic")->property_style() = Pango::STYLE_ITALIC;
  tag("underline")->property_underline() = Pango::UNDERLINE_SINGLE;
  tag("strike")->property_strikethrough() = true;
  tag("list")->property_left_margin() = 56;
  for (int level = 1; level <= 6; ++level) {
    const Glib::RefPtr<Gtk::TextTag> heading = tag("h" + std::to_string(level));
    heading->property_scale() = kHeadingScale[level - 1];
    heading->property_weight() = Pango::WEIGHT_SEMIBOLD;
    heading->property_pixels_above_lines() = 8;
  }
  scroller_.add(text_);
  scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  add(scroller_, "document");
  error_.set_name("docx_document_view_error");
  error_.set_text(kUnrenderable);
  error_.set_justify(Gtk::JUSTIFY_CENTER);
  add(error_, "error");
  followScreenTheme(*this, [this](const ThemeData& theme) {
    const ColorScheme& scheme = theme.colorScheme;
    gridColors_ = {scheme.onSurface, scheme.onSurface, scheme.surfaceContainerHighest, scheme.surface,
                   theme.dividerColor};
    for (CellGrid* grid : grids_) grid->setColors(gridColors_);
  });
  show_all();
  set_visible_child("pending");
  platform::spawn(scope_, render(this, scope_.token(), std::move(bytes)));
}

DocxDocumentView::~DocxDocumentView() = default;

platform::Future<void> DocxDocumentView::render(DocxDocumentView* self, platform::CancellationToken token,
                                                std::shared_ptr<const Bytes> bytes) {
  std::shared_ptr<DocxPages> pages;
  try {
    platform::Future<std::shared_ptr<DocxPages>> parsing = platform::runOnWorker(&pagesOf, std::move(bytes));
    pages = co_await parsing;
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
    if (token.isCancelled()) co_return;
    self->spinner_.stop();
    self->settled_ = true;
    self->set_visible_child("error");
    co_return;
  }
  if (token.isCancelled()) co_return;
  self->show(std::move(*pages));
}

void DocxDocumentView::show(DocxPages&& pages) {
  tables_ = std::move(pages.tables);
  const Glib::RefPtr<Gtk::TextBuffer::TagTable> tags = text_.get_buffer()->get_tag_table();
  feed_ = std::make_unique<TextBufferFeed>(
      text_, std::move(pages.feed), [tags](const std::string& name) { return tags->lookup(name); },
      [this](std::int32_t table) { return tableGrid(table); }, [this] { settled_ = true; });
  spinner_.stop();
  set_visible_child("document");
}

Gtk::Widget* DocxDocumentView::tableGrid(std::int32_t table) {
  auto* grid = Gtk::make_managed<CellGrid>(CellGrid::Style{.headerRow = false, .maxLines = kTableCellLines});
  grid->set_name("docx_document_view_table");
  grid->setRows(&tables_[static_cast<std::size_t>(table)], gridColors_);
  grids_.push_back(grid);
  return grid;
}

}  // namespace tessarel

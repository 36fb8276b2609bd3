/*
 * Parses and lays out a DOCX on a worker and shows the result as a column of page widgets. The
 * constructor and update() call start(), which clears the old pages, shows the spinner and spawns
 * render(); render() ends in show() or on the error page. A DocxPageArea keeps only an index and
 * reads its page through the view, so pages_ must be set before areas are made and may be reset
 * only once they are gone. Colours are applied while painting, so a theme switch needs no new
 * layout.
 */
#include "shared/src/widgets/files/docx_document_view.h"

#include <gtkmm/drawingarea.h>

#include <string>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/services/files/docx_document.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

// One page of the document, as wide as it is given and as tall as its page's aspect makes it.
class DocxPageArea : public Gtk::DrawingArea {
 public:
  DocxPageArea(const DocxDocumentView& view, std::size_t index) : view_(view), index_(index) {
    set_name("docx_document_view_page_" + std::to_string(index + 1));
    set_hexpand(true);
  }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    // A small minimum lets the column shrink with the view; a page's own width is only its natural
    // size.
    minimum = 48;
    natural = static_cast<int>(page().width);
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    // The height follows the page's aspect: a page of 816 x 1056 given a width of 408 asks for 408
    // * 1056 / 816 = 528. The bounds of 1 avoid a division by zero and an empty request.
    minimum = natural = std::max(1, static_cast<int>(width * page().height / std::max(1.0, page().width)));
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    minimum = natural = static_cast<int>(page().height);
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    if (!view_.pages()) return true;
    view_.pages()->paint(cr->cobj(), index_, get_allocated_width() / std::max(1.0, page().width), view_.colors());
    return true;
  }

 private:
  // Requires the view to have pages and index_ to lie within them, which holds from show() until
  // clearPages().
  [[nodiscard]] const DocxPages::Page& page() const { return view_.pages()->pages()[index_]; }

  const DocxDocumentView& view_;
  std::size_t index_;
};

namespace {

constexpr const char* kUnrenderable = "This document could not be rendered.";

// Read, de-obfuscated, decoded and laid out on the worker: nothing of the toolkit's widgets is touched here.
std::shared_ptr<DocxPages> docxPagesOf(std::shared_ptr<const DocxDocumentView::Bytes> bytes) {
  return DocxPages::layOut(DocxDocument::parse(*bytes));
}

std::string docxErrorText(const std::exception_ptr& error) {
  // Rethrowing is how the text is got out of the pointer. It must not be null, so call this from a
  // handler.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& known) {
    return known.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

DocxDocumentView::DocxDocumentView(std::shared_ptr<const Bytes> bytes, int padding)
    : column_(Gtk::ORIENTATION_VERTICAL, padding) {
  set_name("docx_document_view");
  spinner_.set_name("docx_document_view_loading");
  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  add(spinner_, "pending");
  column_.set_name("docx_document_view_pages");
  column_.property_margin() = padding;
  scroller_.add(column_);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  add(scroller_, "document");
  error_.set_name("docx_document_view_error");
  error_.set_text(kUnrenderable);
  error_.set_justify(Gtk::JUSTIFY_CENTER);
  error_.set_halign(Gtk::ALIGN_CENTER);
  error_.set_valign(Gtk::ALIGN_CENTER);
  add(error_, "error");
  followScreenTheme(*this, [this](const ThemeData& theme) {
    const bool dark = theme.brightness == Brightness::dark;
    colors_ = dark ? DocxPageColors{0x1E1F22, 0xE3E3E3, 0x8A8A8A} : DocxPageColors{0xFFFFFF, 0x000000, 0x9E9E9E};
    // On a theme change the laid-out pages stay as they are and are just painted again with the
    // new colours.
    for (const auto& area : areas_) area->queue_draw();
  });
  show_all();
  bytes_ = std::move(bytes);
  start();
}

// scope_ is the last member declared and therefore destroyed first, ahead of the widgets and pages
// that a render would write to.
DocxDocumentView::~DocxDocumentView() = default;

void DocxDocumentView::update(std::shared_ptr<const Bytes> bytes) {
  // The arrays are compared by identity, not by content.
  if (bytes == bytes_) return;
  bytes_ = std::move(bytes);
  start();
}

void DocxDocumentView::start() {
  clearPages();
  settled_ = false;
  ++parses_;
  spinner_.start();
  set_visible_child("pending");
  platform::spawn(scope_, render(this, scope_.token(), bytes_));
}

void DocxDocumentView::clearPages() {
  // The widgets go before pages_ is reset, because their size requests read the page through it
  // without a null check.
  for (const auto& area : areas_) column_.remove(*area);
  areas_.clear();
  pages_.reset();
}

platform::Future<void> DocxDocumentView::render(DocxDocumentView* self, platform::CancellationToken token,
                                                std::shared_ptr<const Bytes> bytes) {
  std::shared_ptr<DocxPages> pages;
  try {
    // Thrown inside the try block, so missing bytes take the same way as unreadable ones: a log
    // line and the error page.
    if (!bytes) throw std::runtime_error("No document bytes");
    platform::Future<std::shared_ptr<DocxPages>> laying = platform::runOnWorker(&docxPagesOf, bytes);
    pages = co_await laying;
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
    if (token.isCancelled() || self->bytes_ != bytes) co_return;
    logError("Failed to render DOCX document: " + docxErrorText(std::current_exception()));
    self->spinner_.stop();
    self->settled_ = true;
    self->set_visible_child("error");
    co_return;
  }
  // Other bytes may have come while these were laid out: only the bytes shown are put in.
  if (token.isCancelled() || self->bytes_ != bytes) co_return;
  self->show(std::move(pages));
}

void DocxDocumentView::show(std::shared_ptr<DocxPages> pages) {
  // Set before the loop, since a page area can be asked for its size as soon as it is packed and
  // shown.
  pages_ = std::move(pages);
  for (std::size_t i = 0; i < pages_->pages().size(); ++i) {
    areas_.push_back(std::make_unique<DocxPageArea>(*this, i));
    column_.pack_start(*areas_.back(), Gtk::PACK_SHRINK);
    areas_.back()->show();
  }
  spinner_.stop();
  settled_ = true;
  set_visible_child("document");
}

}  // namespace tessarel

/*
 * Loads an item's HTML and switches a Gtk::Stack between a spinner, a note for blank text, an
 * error and the rendered document. The constructor and a change of item id both end in load(),
 * which shows inline HTML at once or spawns run() for stored bytes; the two paths meet again in
 * showContent(). Every load takes a new generation_ number, and run() compares its own copy after
 * waiting, so a late answer for an earlier item changes nothing.
 */
#include "app/screens/assessments/tender/widgets/viewers/html_file_viewer.h"

#include <exception>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"
#include "app/widgets/html_summary_view.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {

HtmlFileViewer::HtmlFileViewer(FileViewerItem item, InteractiveHtmlLinkOpener openLink)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), item_(std::move(item)), openLink_(std::move(openLink)) {
  set_name("html_file_viewer");
  pack_start(*Gtk::make_managed<FileViewerToolbar>(
                 FileViewerToolbar::Fields{item_.id, item_.name, "HTML", SupportedFileType::html, std::string("HTML")}),
             Gtk::PACK_SHRINK);
  pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
  spinner_.set_name("html_file_viewer_loading");
  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  content_.add(spinner_, "loading");
  empty_.set_name("html_file_viewer_empty");
  content_.add(empty_, "empty");
  error_.set_name("html_file_viewer_error");
  error_.set_line_wrap(true);
  error_.set_justify(Gtk::JUSTIFY_CENTER);
  content_.add(error_, "error");
  // Comes before load() because a Gtk::Stack switches only to a child that is already visible.
  show_all();
  load();
}

void HtmlFileViewer::update(FileViewerItem item) {
  const bool sameId = item.id == item_.id;
  item_ = std::move(item);
  if (sameId) return;
  Gtk::Widget* toolbar = get_children().front();
  discardChild(*this, *toolbar);
  auto* replaced = Gtk::make_managed<FileViewerToolbar>(
      FileViewerToolbar::Fields{item_.id, item_.name, "HTML", SupportedFileType::html, std::string("HTML")});
  pack_start(*replaced, Gtk::PACK_SHRINK);
  // pack_start places the new toolbar after content_, so it is moved back to the top, which is
  // also where the next update() looks for it with front().
  reorder_child(*replaced, 0);
  load();
}

void HtmlFileViewer::load() {
  // Raised before any early return, so inline HTML outdates a fetch too: if item A is loading as 1
  // and inline item B takes 2, A's bytes arrive with 1 != 2 and are dropped.
  const std::uint64_t generation = ++generation_;
  // The old view has to leave the stack first, since showContent() adds the next one under the
  // same child name, "document".
  if (document_) discardChild(content_, *document_);
  document_ = nullptr;
  if (item_.html) {
    loading_ = false;
    showContent(*item_.html);
    return;
  }
  if (!item_.s3Object) {
    loading_ = false;
    content_.set_visible_child("empty");
    return;
  }
  loading_ = true;
  spinner_.start();
  content_.set_visible_child("loading");
  platform::spawn(scope_, run(this, scope_.token(), item_, generation));
}

platform::Future<void> HtmlFileViewer::run(HtmlFileViewer* self, platform::CancellationToken token, FileViewerItem item,
                                           std::uint64_t generation) {
  platform::Future<std::shared_ptr<const FileViewerItem::Bytes>> fetching = item.loadBytes();
  const std::exception_ptr failure = co_await platform::failureOf(fetching, platform::Cancellation::returned);
  if (platform::isCancellation(failure)) co_return;
  if (failure) {
    // Tested before logging, so a failure for an item no longer shown is neither logged nor
    // displayed. The token comes first: once it is cancelled, self is not touched.
    if (token.isCancelled() || self->generation_ != generation) co_return;
    const std::string error = errorText(failure);
    logError("Error loading HTML file: " + error,
             {{"fileId", item.s3Object->id.value_or("unknown")}, {"stackTrace", ""}});
    self->loading_ = false;
    self->spinner_.stop();
    self->error_.set_text("Failed to load document: " + error);
    self->content_.set_visible_child("error");
    co_return;
  }
  if (token.isCancelled() || self->generation_ != generation) co_return;
  self->loading_ = false;
  self->spinner_.stop();
  self->showContent(decodeUtf8Lenient(*fetching.get()));
}

void HtmlFileViewer::showContent(const std::string& html) {
  if (trimUnicodeSpace(html).empty()) {
    content_.set_visible_child("empty");
    return;
  }
  document_ =
      Gtk::make_managed<HtmlSummaryView>(HtmlSummaryInputs{.text = html, .scrollable = true, .openLink = openLink_});
  content_.add(*document_, "document");
  // The view joins the stack after the constructor's show_all(), so it needs its own show() before
  // the stack can switch to it.
  document_->show();
  content_.set_visible_child("document");
}

}  // namespace tessarel

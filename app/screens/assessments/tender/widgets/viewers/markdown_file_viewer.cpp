/*
 * Loads a file's text and renders it as markdown in a centred column, with a spinner and an error
 * page beside it in a Gtk::Stack. load() numbers each attempt and spawns run(), which waits for
 * the text and then fills the view, unless a newer load has begun. The view calls back into the
 * viewer for its images, which share one request store and one web-image consent. Each change of
 * the view's width passes through centreColumn().
 */
#include "app/screens/assessments/tender/widgets/viewers/markdown_file_viewer.h"

#include <glib.h>

#include <algorithm>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"
#include "app/services/assessment_files/file_viewer_text.h"
#include "platform/async/owned_work.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {

namespace {

// The text's padding inside its column.
constexpr int kMarkdownFileViewerSidePadding = 24;
constexpr int kMarkdownFileViewerEndPadding = 16;

}  // namespace

MarkdownFileViewer::MarkdownFileViewer(FileViewerItem item, AssessmentImageRequests::Loader imageLoader)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), item_(std::move(item)), images_(std::move(imageLoader)) {
  set_name("markdown_file_viewer");
  pack_start(toolbarSlot_, Gtk::PACK_SHRINK);
  pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
  spinner_.set_name("markdown_file_viewer_loading");
  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  content_.add(spinner_, "loading");
  error_.set_name("markdown_file_viewer_error");
  error_.set_line_wrap(true);
  error_.set_justify(Gtk::JUSTIFY_CENTER);
  content_.add(error_, "error");
  view_.set_name("markdown_file_viewer_view");
  view_.set_left_margin(kMarkdownFileViewerSidePadding);
  view_.set_right_margin(kMarkdownFileViewerSidePadding);
  view_.set_top_margin(kMarkdownFileViewerEndPadding);
  view_.set_bottom_margin(kMarkdownFileViewerEndPadding);
  // Each image gets references to images_ and webImages_, which are declared before view_ and so
  // are destroyed after it. The width limit is the column less its side padding: 900 - 2 * 24 =
  // 852.
  view_.setImageBuilder([this](const std::string& source, const std::string& alt) -> Gtk::Widget* {
    return Gtk::make_managed<MarkdownImage>(source, alt, images_, webImages_,
                                            kMaxWidth - 2 * kMarkdownFileViewerSidePadding);
  });
  view_.signal_size_allocate().connect([this](Gtk::Allocation& allocation) { centreColumn(allocation.get_width()); });
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(view_);
  content_.add(scroller_, "document");
  rebuildToolbar();
  show_all();
  load();
}

void MarkdownFileViewer::update(FileViewerItem item) {
  const bool sameId = item.id == item_.id;
  item_ = std::move(item);
  if (sameId) return;
  // Consent was given for the previous file's web images, so it is withdrawn before the new text
  // is loaded and its images are built.
  webImages_.reset();
  rebuildToolbar();
  load();
}

void MarkdownFileViewer::centreColumn(int width) {
  // Half of the spare width goes to each side, on top of the padding. At 1200 wide, (1200 - 900) /
  // 2 + 24 gives margins of 174 and leaves 852 for text; at 600 the spare width is negative, max()
  // makes it 0 and the margins stay at 24.
  const int side = std::max(0, (width - kMaxWidth) / 2) + kMarkdownFileViewerSidePadding;
  // Changing the margins lays the text out again: only when they change.
  if (view_.get_left_margin() != side) view_.set_left_margin(side);
  if (view_.get_right_margin() != side) view_.set_right_margin(side);
}

void MarkdownFileViewer::rebuildToolbar() {
  discardChildren(toolbarSlot_);
  toolbarSlot_.pack_start(*Gtk::make_managed<FileViewerToolbar>(FileViewerToolbar::Fields{
                              item_.id, item_.name, "Markdown", SupportedFileType::markdown, std::string("MD")}),
                          Gtk::PACK_SHRINK);
}

void MarkdownFileViewer::load() {
  const std::uint64_t generation = ++generation_;
  loading_ = true;
  spinner_.start();
  content_.set_visible_child("loading");
  platform::spawn(scope_, run(this, scope_.token(), item_, generation));
}

platform::Future<void> MarkdownFileViewer::run(MarkdownFileViewer* self, platform::CancellationToken token,
                                               FileViewerItem item, std::uint64_t generation) {
  platform::Future<std::shared_ptr<FileViewerText>> loading = loadFileViewerText(std::move(item));
  const std::shared_ptr<FileViewerText> loaded = co_await loading;
  // The token is tested before generation_ because self must not be read once the work is
  // cancelled.
  if (!loaded || token.isCancelled() || self->generation_ != generation) co_return;
  self->loading_ = false;
  self->spinner_.stop();
  // A failed load arrives as a message in the result, not as an exception, so the co_await above
  // stands outside any try block.
  if (loaded->failure) {
    self->error_.set_text("Failed to load file: " + *loaded->failure);
    self->content_.set_visible_child("error");
    co_return;
  }
  // The text goes in by slices, so loading() can remain true through view_.filling() although
  // loading_ is already false and the document page is showing.
  self->view_.setMarkdownInSlices(std::move(loaded->text));
  self->content_.set_visible_child("document");
}

}  // namespace tessarel

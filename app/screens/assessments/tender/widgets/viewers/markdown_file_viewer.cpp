#include "app/screens/assessments/tender/widgets/viewers/markdown_file_viewer.h"

#include <glib.h>

#include <algorithm>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer_text.h"
#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"
#include "platform/async/owned_work.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {

void MaxWidthBin::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  natural = 0;
  if (const Gtk::Widget* child = get_child()) child->get_preferred_width(minimum, natural);
  natural = std::min(natural, maxWidth_);
  minimum = std::min(minimum, natural);
}

void MaxWidthBin::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = 0;
  natural = 0;
  if (const Gtk::Widget* child = get_child())
    child->get_preferred_height_for_width(std::min(width, maxWidth_), minimum, natural);
}

void MaxWidthBin::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  Gtk::Widget* child = get_child();
  if (!child || !child->get_visible()) return;
  const int width = std::min(allocation.get_width(), maxWidth_);
  Gtk::Allocation inner(allocation.get_x() + (allocation.get_width() - width) / 2, allocation.get_y(), width,
                        allocation.get_height());
  child->size_allocate(inner);
}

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
  view_.set_margin_start(24);
  view_.set_margin_end(24);
  view_.set_margin_top(16);
  view_.set_margin_bottom(16);
  view_.setImageBuilder([this](const std::string& source, const std::string& alt) -> Gtk::Widget* {
    return Gtk::make_managed<MarkdownImage>(source, alt, images_, kMaxWidth - 48);
  });
  column_.add(view_);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(column_);
  content_.add(scroller_, "document");
  rebuildToolbar();
  show_all();
  load();
}

void MarkdownFileViewer::update(FileViewerItem item) {
  const bool sameId = item.id == item_.id;
  item_ = std::move(item);
  if (sameId) return;
  rebuildToolbar();
  load();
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
  platform::Future<std::optional<FileViewerText>> loading = loadFileViewerText(std::move(item));
  const std::optional<FileViewerText> loaded = co_await loading;
  if (!loaded || token.isCancelled() || self->generation_ != generation) co_return;
  self->loading_ = false;
  self->spinner_.stop();
  if (loaded->failure) {
    self->error_.set_text("Failed to load file: " + *loaded->failure);
    self->content_.set_visible_child("error");
    co_return;
  }
  self->view_.setMarkdown(loaded->text);
  self->content_.set_visible_child("document");
}

}  // namespace tessarel

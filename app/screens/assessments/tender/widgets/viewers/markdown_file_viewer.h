#pragma once

#include <cstdint>
#include <string>

#include <gtkmm/bin.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "app/screens/assessments/tender/widgets/viewers/markdown_image.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/utils/files/file_viewer_item.h"
#include "shared/src/widgets/markdown_view.h"

namespace tessarel {

// A bin that gives its child at most `maxWidth` of its width, centred, and the height the child needs there.
class MaxWidthBin : public Gtk::Bin {
 public:
  explicit MaxWidthBin(int maxWidth) : maxWidth_(maxWidth) {}

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  int maxWidth_;
};

// A markdown or plain-text file rendered read-only under the toolbar (badge "MD"), at most 900 wide, its images
// drawn by MarkdownImage (each assessment image requested once while the viewer lives). The bytes must
// be valid UTF-8: anything else shows "Failed to load file: ...", as does a failed load. A new item id reloads; a
// load for an item no longer shown is dropped. Main loop only.
//
// Widget names: "markdown_file_viewer", "markdown_file_viewer_loading", "markdown_file_viewer_error",
// "markdown_file_viewer_view".
class MarkdownFileViewer : public Gtk::Box {
 public:
  static constexpr int kMaxWidth = 900;

  explicit MarkdownFileViewer(FileViewerItem item, AssessmentImageRequests::Loader imageLoader = {});

  void update(FileViewerItem item);
  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] const MarkdownView& view() const { return view_; }

 private:
  void load();
  static platform::Future<void> run(MarkdownFileViewer* self, platform::CancellationToken token, FileViewerItem item,
                                    std::uint64_t generation);
  void rebuildToolbar();

  FileViewerItem item_;
  AssessmentImageRequests images_;
  Gtk::Box toolbarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Stack content_;
  Gtk::Spinner spinner_;
  Gtk::Label error_;
  Gtk::ScrolledWindow scroller_;
  MaxWidthBin column_{kMaxWidth};
  MarkdownView view_{MarkdownViewOptions{.selectable = true}};
  bool loading_ = false;
  std::uint64_t generation_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

#pragma once

#include <cstdint>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "app/screens/assessments/tender/widgets/viewers/markdown_image.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/widgets/markdown_view.h"

namespace tessarel {

// A markdown or plain-text file rendered read-only under the toolbar (badge "MD"), its text at most 900 wide, its
// images drawn by MarkdownImage (each assessment image requested once while the viewer lives, web images only once
// the user asks, for that file). The bytes must be valid UTF-8: anything else shows "Failed to load file: ...", as
// does a failed load. The text is read off the main loop and shown a slice at a time, so a file of any length opens
// without holding the loop. A new item id reloads; a load for an item no longer shown is dropped. Main loop only.
//
// Widget names: "markdown_file_viewer", "markdown_file_viewer_loading", "markdown_file_viewer_error",
// "markdown_file_viewer_view".
class MarkdownFileViewer : public Gtk::Box {
 public:
  static constexpr int kMaxWidth = 900;

  explicit MarkdownFileViewer(FileViewerItem item, AssessmentImageRequests::Loader imageLoader = {});

  void update(FileViewerItem item);
  // Until the file is loaded and all of its text is in the view.
  [[nodiscard]] bool loading() const { return loading_ || view_.filling(); }
  [[nodiscard]] const MarkdownView& view() const { return view_; }

 private:
  void load();
  static platform::Future<void> run(MarkdownFileViewer* self, platform::CancellationToken token, FileViewerItem item,
                                    std::uint64_t generation);
  void rebuildToolbar();
  // Keeps the text column at most kMaxWidth wide and centred, by the view's own margins: the view scrolls itself,
  // so that only what shows is laid out.
  void centreColumn(int width);

  FileViewerItem item_;
  AssessmentImageRequests images_;
  WebImageConsent webImages_;
  Gtk::Box toolbarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Stack content_;
  Gtk::Spinner spinner_;
  Gtk::Label error_;
  Gtk::ScrolledWindow scroller_;
  MarkdownView view_{MarkdownViewOptions{.selectable = true}};
  bool loading_ = false;
  std::uint64_t generation_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

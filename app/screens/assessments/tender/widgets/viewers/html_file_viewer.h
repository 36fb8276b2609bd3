#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "app/widgets/interactive_html/interactive_html_view.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/services/files/file_viewer_item.h"

namespace tessarel {

class HtmlSummaryView;

// An HTML file or in-memory HTML under the toolbar (badge "HTML"), shown by the HTML summary view: a stand-alone
// document in the interactive view, a fragment as a summary body, either with no script of its own running and no
// remote loads. Links the user clicks go to `openLink`, by default the user's browser. Inline HTML shows at once;
// stored bytes are read as UTF-8 with malformed sequences replaced. Blank text shows "No content available."; a failed
// load "Failed to load document: ...". A new item id reloads; a load for an item no longer shown is dropped. Main loop
// only.
//
// Widget names: "html_file_viewer", "html_file_viewer_loading", "html_file_viewer_empty", "html_file_viewer_error".
class HtmlFileViewer : public Gtk::Box {
 public:
  explicit HtmlFileViewer(FileViewerItem item, InteractiveHtmlLinkOpener openLink = nullptr);

  void update(FileViewerItem item);
  [[nodiscard]] bool loading() const { return loading_; }
  // The shown document's view, or null.
  [[nodiscard]] HtmlSummaryView* document() const { return document_; }

 private:
  void load();
  static platform::Future<void> run(HtmlFileViewer* self, platform::CancellationToken token, FileViewerItem item,
                                    std::uint64_t generation);
  void showContent(const std::string& html);

  FileViewerItem item_;
  Gtk::Stack content_;
  Gtk::Spinner spinner_;
  Gtk::Label empty_{"No content available."};
  Gtk::Label error_;
  InteractiveHtmlLinkOpener openLink_;
  HtmlSummaryView* document_ = nullptr;
  bool loading_ = false;
  std::uint64_t generation_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

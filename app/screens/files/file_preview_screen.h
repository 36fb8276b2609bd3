#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/services/files/file_viewer_item.h"

namespace tessarel {

class FileViewer;

// The full page of one file: a bar with back, the file's name (else "File preview") and download, over the file
// viewer, from page `pageIndex` on. Download is offered only for an item with a stored object. Given `onClose`, it is
// a panel inside another page instead: "Close preview" in place of back runs it. Main loop only.
//
// Widget names: "file_preview_page" (the panel "files_preview_panel"), "file_preview_back" (the panel's
// "file_preview_close"), "file_preview_title", "file_preview_download".
class FilePreviewScreen : public Gtk::Box {
 public:
  FilePreviewScreen(FileViewerItem item, std::string assessmentId, int pageIndex = 0,
                    std::function<void()> onClose = {});

  [[nodiscard]] const FileViewerItem& item() const { return item_; }
  [[nodiscard]] const std::string& assessmentId() const { return assessmentId_; }
  [[nodiscard]] int currentPage() const { return page_; }
  [[nodiscard]] int viewerBuilds() const { return viewerBuilds_; }
  // The viewer's reports of a workbook's or drawing's sheets: recorded, and the viewer given them only when they
  // differ from what it reported before.
  void recordPageCount(int count);
  void recordSheetNames(const std::vector<std::string>& names);

 private:
  void rebuildViewer();
  void download();
  static platform::Future<void> runDownload(FilePreviewScreen* self, FileViewerItem item,
                                            platform::CancellationToken token);

  FileViewerItem item_;
  std::string assessmentId_;
  int page_ = 0;
  int totalPages_ = 0;
  std::vector<std::string> sheetNames_;
  int viewerBuilds_ = 0;
  Gtk::Label title_;
  Gtk::Button download_;
  Gtk::Button close_;
  FileViewer* viewer_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

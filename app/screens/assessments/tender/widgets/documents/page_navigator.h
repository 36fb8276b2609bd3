#pragma once

#include <gtkmm/box.h>
#include <gtkmm/menu.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/assessment_files/page_navigator_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/pdf/pdf_document.h"

namespace Gtk {
class DrawingArea;
}

namespace tessarel {

class AssessmentFile;
class PageNavigatorState;
class PageThumbnailLoader;

// What the Measure tab gives the navigator at each rebuild.
struct PageNavigatorInputs {
  std::shared_ptr<AssessmentFile> file;
  std::vector<std::shared_ptr<AssessmentFile>> files;
  // 0-based.
  int selectedPage = 0;
  std::function<void(int)> onPageSelected;
  std::function<void(std::shared_ptr<AssessmentFile>)> onFileSelected;
  // Empty: the navigator offers no deletion at all.
  std::function<void(std::shared_ptr<AssessmentFile>)> onFileDelete;
  std::function<void(std::shared_ptr<AssessmentFile>)> onFileDownload;
  int totalPages = 0;
  std::optional<std::vector<std::string>> sheetNames;
};

// The Measure tab's left column: the open file with its switcher, download and delete, then the page thumbnails of
// a PDF (or of a CAD drawing's PDF rendition), the sheets of a spreadsheet, or what kind of file it is. The layout
// follows the column's width class, switched after the frame that found it. Thumbnails render only for the tiles in
// view. Main loop only; destroying the navigator drops its load, its renders, its pending pick and its open
// question.
//
// Widget names: "page_navigator_files_title", "page_navigator_file_dropdown", "page_navigator_download",
// "page_navigator_delete", "compact-file-selector", "compact-file-actions", "page_navigator_pages_header",
// "page_navigator_pages_label", "page_navigator_loading", "page_navigator_tile_<i>", "page_navigator_sheet_<i>",
// "page_navigator_file_information"; the delete question's card "page_navigator_delete_question_card".
class PageNavigator : public Gtk::Box {
 public:
  explicit PageNavigator(PageNavigatorInputs inputs);
  ~PageNavigator() override;

  void update(PageNavigatorInputs inputs);

  [[nodiscard]] PageNavigatorState& state() { return *state_; }
  [[nodiscard]] PageNavigatorWidth width() const { return width_; }
  // The menus of the file selector (one item per file, named "page_navigator_file_<i>") and of the file actions
  // ("page_navigator_action_download", "page_navigator_action_delete"); null when not shown.
  [[nodiscard]] Gtk::Menu* fileMenu() const { return fileMenu_.get(); }
  [[nodiscard]] Gtk::Menu* actionsMenu() const { return actionsMenu_.get(); }
  // The pages whose thumbnail is drawn now.
  [[nodiscard]] std::set<int> renderedPages() const;
  // The tile pick, as a tap does.
  void pickPage(int index);
  // "Delete File"; completes when the question is answered.
  [[nodiscard]] platform::Future<void> showDeleteConfirmation();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void rebuild();
  void clear();
  [[nodiscard]] Gtk::Widget* buildHeader();
  [[nodiscard]] Gtk::Widget* buildFullControls();
  [[nodiscard]] Gtk::Widget* buildCompactControls();
  [[nodiscard]] Gtk::Widget* buildPagesHeader(const PageNavigatorFileKind& kind);
  [[nodiscard]] Gtk::Widget* buildPageArea(const PageNavigatorFileKind& kind);
  [[nodiscard]] Gtk::Widget* buildPageGrid(const PageNavigatorFileKind& kind);
  [[nodiscard]] Gtk::Widget* buildSheetList();
  [[nodiscard]] Gtk::Widget* buildFileInformation(const PageNavigatorFileKind& kind);
  [[nodiscard]] Gtk::Widget* buildTile(int index, const PageNavigatorFileKind& kind);
  void buildFileMenu();
  void popup(Gtk::Menu& menu, Gtk::Widget& at);
  void updateVisibleTiles();
  void thumbnailDelivered(int pageIndex, platform::PdfPageImage image);
  [[nodiscard]] static platform::Future<void> confirmDelete(platform::CancellationToken token, PageNavigator* self);

  PageNavigatorInputs inputs_;
  std::unique_ptr<PageNavigatorState> state_;
  platform::Subscription stateChanges_;
  platform::Subscription statePicks_;
  PageNavigatorWidth width_;
  std::optional<PageNavigatorWidth> pendingWidth_;
  int columnWidth_ = 0;

  // The column's width is the host's: the layout of one class may be wider than a narrower column until it switches.
  Gtk::ScrolledWindow frame_;
  Gtk::Box holder_{Gtk::ORIENTATION_VERTICAL, 0};
  std::unique_ptr<Gtk::Widget> body_;
  std::unique_ptr<Gtk::Menu> fileMenu_;
  std::unique_ptr<Gtk::Menu> actionsMenu_;
  Gtk::ScrolledWindow* grid_ = nullptr;
  std::map<int, Gtk::DrawingArea*> tiles_;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  int columns_ = 2;
  int tileShadow_ = 0;

  std::shared_ptr<platform::PdfDocument> thumbnailDocument_;
  std::unique_ptr<PageThumbnailLoader> thumbnails_;
  std::map<int, platform::PdfPageImage> images_;
  std::set<int> inView_;

  platform::CancellationScope scope_;
};

}  // namespace tessarel

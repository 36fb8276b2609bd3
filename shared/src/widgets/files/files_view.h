#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "shared/src/widgets/files/files_callbacks.h"
#include "shared/src/widgets/files/state/files_browser_controller.h"
#include "shared/src/widgets/files/state/files_browser_state.h"
#include "shared/src/widgets/files/state/files_source_action.h"

namespace Gtk {
class Box;
class Button;
class Entry;
class Label;
class Overlay;
class ScrolledWindow;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class FileSelectorClient;
class ProviderContainer;
}  // namespace platform
class AssessmentFile;
class FilesDownloader;
struct ThemeData;

// How a host draws its further ways of adding files in the empty state.
struct FilesSourceViews {
  // The empty state's "or" and one labelled button per action, named "<name>..."; `stacked` puts them one under
  // the other. Null for none.
  std::function<Gtk::Widget*(const std::vector<FilesSourceAction>& actions, const std::string& name, bool stacked)>
      buttons;
};

struct FilesViewOptions {
  FilesCapabilities capabilities;
  FilesCallbacks callbacks;
  FilesEmptyStateConfig emptyState;
  FilesViewMode initialMode = FilesViewMode::list;
  // A generated gallery preview of a file (a PDF's first page, say), or null for none; `context` is the view.
  std::function<Gtk::Widget*(Gtk::Widget& context, const AssessmentFile& file)> thumbnailBuilder;
  // Further ways of adding files, after "Upload files" in the add actions and under the empty state's surface.
  std::vector<FilesSourceAction> sourceActions;
  FilesSourceViews sourceViews;
  // The save dialogs of downloads; none takes the installed one.
  platform::FileSelectorClient* selector = nullptr;
  // The browser's controller in the container: a view made again with the same key finds its search, sort,
  // selection and the refresh that runs. A host names each level it shows; empty gives the view one of its own.
  std::string key;
};

// The files browser: toolbar (search, sort, view mode, refresh, upload), selection bar, statistics, the directory
// panel, the paged listing of tiles, the page bar and the details panel of the focused entry. It binds the host's
// data to its FilesBrowserController in the container (the options' key), which holds the browser's choices, the
// listing and the refresh, and rebuilds after each change; the rules live there. Refresh reads once at a time.
// Main loop only; an outcome shows in the view of the key shown when it comes.
//
// Widget names: "files_view", "files_search", "files_search_clear", "files_sort_button", "files_sort_<field>",
// "files_refresh_button", "files_upload_button", "files_source_<i>", "files_add_button" and its entries
// "files_add_<i>" (upload first), "files_empty_sources" (the empty state's), "files_selection_bar"
// (at the listing's top while anything is selected), "files_selection_text", "files_select_all",
// "files_clear_selection", "files_batch_download_button", "files_share_selection", "files_listing",
// "files_section_title", "files_loading", "files_error", "files_empty_state", "files_busy_overlay". With an upload and
// a drop action the listing ("files_listing") takes files dropped from the desktop as well as the empty state's surface
// does.
class FilesView : public Gtk::Box {
 public:
  static constexpr auto kSearchPause = kFilesSearchPause;

  FilesView(platform::ProviderContainer& container, FilesViewOptions options);
  ~FilesView() override;

  void setData(FilesData data);
  // Busy: a dimmed overlay, the add actions off.
  void setBusy(bool busy);
  // The host has no data of the level yet: a centred progress in place of the listing. A host that reads again a
  // level it shows leaves it off, and the level stays shown.
  void setLoading(bool loading);
  // Shown instead of the listing as "Failed to load files: <error>"; none clears it.
  void setError(std::optional<std::string> error);
  // How the host's read of its files stands: a failure while none were read shows instead of the listing (false);
  // otherwise the progress while the first read runs, and `busy` for the host's own writes (true).
  bool showRead(const platform::AsyncError* error, bool loading, bool read, bool busy);

  [[nodiscard]] const FilesBrowserState& state() const { return controller_->state(); }
  [[nodiscard]] const FilesListing& listing() const { return controller_->listing(); }
  [[nodiscard]] const FilesData& data() const { return controller_->data(); }
  [[nodiscard]] FilesDownloader& downloader() { return *downloader_; }
  [[nodiscard]] std::size_t rebuildCount() const { return rebuilds_; }

 protected:
  // Each build shows what it makes and keeps hidden what it hides: showing the window's every widget only shows the
  // view, instead of walking every tile again and showing what was meant to stay hidden.
  void show_all_vfunc() override;

 private:
  void buildToolbar(const ThemeData& theme);
  void buildAddActions(const ThemeData& theme, double width);
  void rebuild();
  void rebuildLater();
  void searchChanged();
  void notify(const ScreenNotice& notice);
  void downloadSelection();
  void refresh();
  [[nodiscard]] double layoutWidth() const;
  // What of `width` the tiles have beside the directory and details panels the listing shows.
  [[nodiscard]] double listingWidth(double width) const;
  // How wide the selection bar's card is in a view `width` wide.
  [[nodiscard]] double selectionBarWidth(double width) const;
  // Whether the search field and the group fit side by side at `width`, as they are now built.
  [[nodiscard]] bool toolbarFitsOneRow(double width) const;
  [[nodiscard]] Gtk::Widget* buildBody(const ThemeData& theme);
  [[nodiscard]] Gtk::Widget* buildListing(const ThemeData& theme);
  [[nodiscard]] Gtk::Widget* buildEntryTile(const ThemeData& theme, const FilesEntry& entry);
  [[nodiscard]] Gtk::Widget* buildFolderTile(const ThemeData& theme, const FolderItem& folder);
  [[nodiscard]] Gtk::Widget* buildEmptyState(const ThemeData& theme);
  [[nodiscard]] Gtk::Widget* buildSelectionBar(const ThemeData& theme);
  FilesViewOptions options_;
  FilesBrowserController* controller_ = nullptr;
  int layoutKey_ = -1;
  bool toolbarOneRow_ = true;
  bool wideRows_ = true;
  bool wideSelectionBar_ = true;
  std::size_t rebuilds_ = 0;
  bool rebuildDue_ = false;
  bool themeFollowed_ = false;
  Gtk::Overlay* overlay_ = nullptr;
  Gtk::Box* column_ = nullptr;
  Gtk::Box* toolbar_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  Gtk::Button* clearSearch_ = nullptr;
  Gtk::Box* toolbarGroup_ = nullptr;
  Gtk::Box* addActions_ = nullptr;
  Gtk::Button* refresh_ = nullptr;
  Gtk::Widget* body_ = nullptr;
  Gtk::Widget* busyOverlay_ = nullptr;
  std::unique_ptr<FilesDownloader> downloader_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/src/logging/screen_notice.h"
#include "shared/src/models/sort_direction.h"
#include "shared/src/widgets/files/state/files_entry.h"
#include "shared/src/widgets/files/state/files_sort_field.h"
#include "shared/src/widgets/files/state/folder_item.h"

namespace tessarel {

class S3Object;

// The browser's layout thresholds, in pixels of the width available to its listing area.
inline constexpr int kFilesPageSize = 40;
inline constexpr double kFilesDirectoryPanelMinWidth = 640;
inline constexpr double kFilesDirectoryPanelWidth = 240;
inline constexpr double kFilesInspectorMinContentWidth = 720;
inline constexpr const char* kFilesSearchResultsTitle = "Search results";

// One page of the listing: the folders and the section slices on it, cut from one running sequence (folders first).
struct FilesPage {
  std::vector<FolderItem> folders;
  std::vector<FilesSection> sections;  // every shown section, its slice possibly empty
  int total = 0;
  int pageCount = 1;
  int page = 0;  // the page displayed: the asked page limited to the pages there are
};

// Everything one display of a level works out from the host's data and the browser's own state.
struct FilesListing {
  bool searchingScope = false;
  std::vector<FilesSection> shownSections;  // filtered and sorted, every page
  std::vector<FolderItem> sortedFolders;
  bool directoryPanelShown = false;
  std::vector<FolderItem> bodyFolders;  // the folders the listing itself shows
  bool wideEnoughForInspector = false;
  std::optional<FilesEntry> focusedEntry;
  bool inspectorShown = false;
  FilesPage page;
  int selectableCount = 0;  // body folders plus every shown entry
};

// The counters of the statistics strip.
struct FilesStats {
  int folders = 0;
  int files = 0;
  int images = 0;
  std::int64_t totalBytes = 0;
};

// One file a selection download fetches: its name inside the archive and its stored object.
struct FilesDownloadItem {
  std::string name;
  std::shared_ptr<S3Object> object;
};

struct FilesDownloadPlan {
  std::vector<FilesDownloadItem> items;
  std::string archiveName;  // before the archive service cleans it and adds ".zip"
};

// The browser's own state: search, sort, paging, view mode, selection and focus. Selection and focus go by entry
// id and folder name, so they survive the host's rebuilds; ids no longer in the data still count as selected.
// Pure and toolkit-free; the view owns one and redraws after each change.
class FilesBrowserState {
 public:
  explicit FilesBrowserState(FilesViewMode initialMode = FilesViewMode::list) : viewMode_(initialMode) {}

  [[nodiscard]] FilesListing listing(const FilesData& data, const FilesCapabilities& capabilities,
                                     double availableWidth) const;

  [[nodiscard]] FilesViewMode viewMode() const { return viewMode_; }
  void setViewMode(FilesViewMode mode) { viewMode_ = mode; }

  [[nodiscard]] FilesSortField sortField() const { return sortField_; }
  [[nodiscard]] SortDirection sortDirection() const { return sortDirection_; }
  // The field in use again flips the direction; another field sorts ascending by it. The page stays.
  void chooseSort(FilesSortField field);

  [[nodiscard]] const std::string& query() const { return query_; }
  // A settled search text (after the typing pause, or cleared): trimmed, page 1, no selection, no focus.
  void applyQuery(const std::string& text);

  [[nodiscard]] int requestedPage() const { return page_; }
  void showPreviousPage(const FilesListing& listing) { page_ = listing.page.page - 1 < 0 ? 0 : listing.page.page - 1; }
  void showNextPage(const FilesListing& listing) { page_ = listing.page.page + 1; }

  [[nodiscard]] bool isEntrySelected(const std::string& id) const { return selectedEntryIds_.contains(id); }
  [[nodiscard]] bool isFolderSelected(const std::string& name) const { return selectedFolderNames_.contains(name); }
  void toggleEntry(const std::string& id);
  void toggleFolder(const std::string& name);
  // Every body folder and every shown entry, on every page.
  void selectAll(const FilesListing& listing);
  void clearSelection();
  [[nodiscard]] int selectedCount() const {
    return static_cast<int>(selectedEntryIds_.size() + selectedFolderNames_.size());
  }
  // The selected entries of the source sections, unfiltered by the query, in section order.
  [[nodiscard]] std::vector<FilesEntry> selectedEntries(const FilesData& data) const;
  // The selected folders in the data's order.
  [[nodiscard]] std::vector<FolderItem> selectedFolders(const FilesData& data) const;
  // The selected entries' stored objects, then the selected folders' files as "<folder>/<name>", each stored key once.
  [[nodiscard]] FilesDownloadPlan downloadPlan(const FilesData& data) const;

  [[nodiscard]] const std::optional<std::string>& focusedEntryId() const { return focusedEntryId_; }
  void focus(const std::string& id) { focusedEntryId_ = id; }
  void clearFocus() { focusedEntryId_.reset(); }
  // New data from the host: a focus on an entry no longer among the source sections is dropped.
  void dataChanged(const FilesData& data);

 private:
  [[nodiscard]] std::vector<FilesSection> sourceSections(const FilesData& data) const;

  FilesViewMode viewMode_;
  FilesSortField sortField_ = FilesSortField::name;
  SortDirection sortDirection_ = SortDirection::ascending;
  std::string query_;
  int page_ = 0;
  std::set<std::string> selectedEntryIds_;
  std::set<std::string> selectedFolderNames_;
  std::optional<std::string> focusedEntryId_;
};

// `entries` sorted by `field` with no second key: name and type by lower-cased name, date by creation time (none
// as 1 January 1970 local), size by the stored object's size (none as 0).
[[nodiscard]] std::vector<FilesEntry> sortFilesEntries(std::vector<FilesEntry> entries, FilesSortField field,
                                                       SortDirection direction);
// `folders` then the sections' entries as one sequence, cut to page `page` (limited to the pages there are).
[[nodiscard]] FilesPage paginateFiles(const std::vector<FolderItem>& folders, const std::vector<FilesSection>& sections,
                                      int page, int pageSize = kFilesPageSize);
// The statistics strip's counts of the data as given: its folders, and each entry as an image or a file.
[[nodiscard]] FilesStats countFiles(const std::vector<FolderItem>& folders, const std::vector<FilesSection>& sections);

// "Showing 41–55 of 55" and "Page 2 of 2".
[[nodiscard]] std::string filesPageRangeText(int page, int pageSize, int total);
[[nodiscard]] std::string filesPageNumberText(int page, int pageCount);
// "3 of 45 selected".
[[nodiscard]] std::string filesSelectionText(int selected, int selectable);

// The browser's notices, for its host's onMessage or as its toasts: the failures as errors, the rest as info.
[[nodiscard]] ScreenNotice filesNothingToDownloadNotice();
[[nodiscard]] ScreenNotice filesPreparingArchiveNotice(std::size_t count);
// "Downloaded 3 files as a zip.", or with "; 1 could not be read." as an error.
[[nodiscard]] ScreenNotice filesArchiveDoneNotice(int zipped, int failed);
[[nodiscard]] ScreenNotice filesPreparingDownloadNotice();
[[nodiscard]] ScreenNotice filesDownloadFailedNotice(const std::string& error);
[[nodiscard]] ScreenNotice filesRefreshFailedNotice(const std::string& error);

}  // namespace tessarel

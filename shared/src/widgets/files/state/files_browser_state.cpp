/*
 * Turns the host's data and the browser's choices into what one display shows. listing() picks the
 * source sections, filters and sorts them, decides which panels fit the width, and cuts one page.
 * Search, sort, page, selection and focus live in FilesBrowserState, while sorting, paging and
 * counting are free functions that work on their arguments alone. Selections are kept as ids and
 * names and are matched against the current data when entries or a download plan are asked for.
 */
#include "shared/src/widgets/files/state/files_browser_state.h"

#include <algorithm>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Filters first, so sort keys are built just for the entries that are kept.
std::vector<FilesEntry> filteredAndSorted(const std::vector<FilesEntry>& entries, const std::string& query,
                                          FilesSortField field, SortDirection direction) {
  std::vector<FilesEntry> kept;
  kept.reserve(entries.size());
  for (const FilesEntry& entry : entries) {
    if (query.empty() || entry.matchesSearch(query)) kept.push_back(entry);
  }
  return sortFilesEntries(std::move(kept), field, direction);
}

// Looks through whole sections, without the query's filter or the page cut.
bool holdsEntry(const std::vector<FilesSection>& sections, const std::string& id) {
  return std::any_of(sections.begin(), sections.end(), [&](const FilesSection& section) {
    return std::any_of(section.entries.begin(), section.entries.end(),
                       [&](const FilesEntry& entry) { return entry.id() == id; });
  });
}

}  // namespace

std::vector<FilesEntry> sortFilesEntries(std::vector<FilesEntry> entries, FilesSortField field,
                                         SortDirection direction) {
  // The keys are worked out once per entry, not once per comparison.
  struct Keyed {
    // One of name and number is filled, depending on the field; index leads back to the entry.
    std::string name;
    std::int64_t number = 0;
    std::size_t index = 0;
  };
  std::vector<Keyed> keys(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    keys[i].index = i;
    switch (field) {
      case FilesSortField::name:
      case FilesSortField::type:
        keys[i].name = lowerCaseAscii(entries[i].name());
        break;
      case FilesSortField::date:
        keys[i].number = folderSortTime(entries[i].createdAt());
        break;
      case FilesSortField::size:
        keys[i].number = entries[i].size().value_or(0);
        break;
    }
  }
  const bool byName = field == FilesSortField::name || field == FilesSortField::type;
  const auto before = [byName](const Keyed& a, const Keyed& b) {
    return byName ? a.name < b.name : a.number < b.number;
  };
  const bool ascending = direction == SortDirection::ascending;
  // Descending swaps the arguments instead of reversing the result, so equal keys keep their
  // incoming order both ways. With sizes A 5, B 5, C 9, ascending gives A B C and descending gives
  // C A B.
  std::stable_sort(keys.begin(), keys.end(),
                   [&](const Keyed& a, const Keyed& b) { return ascending ? before(a, b) : before(b, a); });
  std::vector<FilesEntry> sorted;
  sorted.reserve(entries.size());
  // Each index occurs once among the keys, so no entry is moved from twice.
  for (const Keyed& key : keys) sorted.push_back(std::move(entries[key.index]));
  return sorted;
}

// Example with 5 folders, sections of 30 and 20 entries, page 1 and size 40: the total is 55,
// there are 2 pages and the window is [40, 80). The folders and the first section give empty
// slices. The second section starts at offset 35, so its entries 5 to 19 are shown, 15 in all.
FilesPage paginateFiles(const std::vector<FolderItem>& folders, const std::vector<FilesSection>& sections, int page,
                        int pageSize) {
  FilesPage result;
  std::size_t total = folders.size();
  for (const FilesSection& section : sections) total += section.entries.size();
  result.total = static_cast<int>(total);
  // Rounds up: 55 entries at 40 a page give 94 / 40 = 2. An empty listing still has one page,
  // which keeps the upper bound of the clamp below at 0 or more. pageSize must be above zero,
  // since it divides.
  result.pageCount = std::max(1, static_cast<int>((total + pageSize - 1) / pageSize));
  // A page asked for before the list shrank falls back to the last one there is.
  result.page = std::clamp(page, 0, result.pageCount - 1);

  const std::size_t start = static_cast<std::size_t>(result.page) * pageSize;
  const std::size_t end = start + pageSize;
  // Copies the part of [offset, offset + size) that falls in the window [start, end).
  const auto window = [&](std::size_t offset, std::size_t size) {
    // Clamping both ends into the part's own range makes a part wholly outside the window come out
    // with from equal to to, so the copy is empty and needs no special case.
    const std::size_t from = std::clamp(start, offset, offset + size) - offset;
    const std::size_t to = std::clamp(end, offset, offset + size) - offset;
    return std::make_pair(from, to);
  };
  auto [folderFrom, folderTo] = window(0, folders.size());
  result.folders.assign(folders.begin() + folderFrom, folders.begin() + folderTo);
  std::size_t offset = folders.size();
  for (const FilesSection& section : sections) {
    auto [from, to] = window(offset, section.entries.size());
    FilesSection slice{.title = section.title};
    slice.entries.assign(section.entries.begin() + from, section.entries.begin() + to);
    // Added even when empty, so section positions match those of the input.
    result.sections.push_back(std::move(slice));
    offset += section.entries.size();
  }
  return result;
}

FilesStats countFiles(const std::vector<FolderItem>& folders, const std::vector<FilesSection>& sections) {
  FilesStats stats;
  stats.folders = static_cast<int>(folders.size());
  for (const FilesSection& section : sections) {
    for (const FilesEntry& entry : section.entries) {
      // A file record whose type is detected as an image counts as an image too.
      if (entry.isImage()) {
        ++stats.images;
      } else {
        ++stats.files;
      }
      // An unknown size adds nothing, so the sum covers known sizes alone.
      stats.totalBytes += entry.size().value_or(0);
    }
  }
  return stats;
}

// A query widens the source to allEntries when the host supplies them; otherwise it filters the
// level's own sections. Listing, selection and focus checks share this choice, so they agree on
// which entries exist.
std::vector<FilesSection> FilesBrowserState::sourceSections(const FilesData& data) const {
  if (!query_.empty() && data.allEntries) {
    return {FilesSection{.title = kFilesSearchResultsTitle, .entries = *data.allEntries}};
  }
  return data.sections;
}

FilesListing FilesBrowserState::listing(const FilesData& data, const FilesCapabilities& capabilities,
                                        double availableWidth) const {
  FilesListing listing;
  // Must stay the same condition as in sourceSections(), or folders and panel would be laid out
  // for a different source than the entries.
  listing.searchingScope = !query_.empty() && data.allEntries.has_value();
  const std::vector<FilesSection> sources = sourceSections(data);
  for (const FilesSection& section : sources) {
    listing.shownSections.push_back(
        {.title = section.title, .entries = filteredAndSorted(section.entries, query_, sortField_, sortDirection_)});
  }
  // Folders are sorted but not filtered: a query without allEntries still lists every folder of
  // the level.
  if (capabilities.showFolders && !listing.searchingScope) {
    listing.sortedFolders = sortFolderItems(data.folders, sortField_, sortDirection_);
  }
  // Breadcrumbs alone are enough to keep the panel, so a level without subfolders can still show
  // it.
  listing.directoryPanelShown = !listing.searchingScope && capabilities.showFolders &&
                                (!data.breadcrumbs.empty() || !listing.sortedFolders.empty()) &&
                                availableWidth >= kFilesDirectoryPanelMinWidth;
  // Folders go either to the panel or to the body. Those in the panel therefore take no place in
  // the paging and aren't counted as selectable.
  if (!listing.directoryPanelShown) listing.bodyFolders = listing.sortedFolders;
  // The panel's width is taken off first: at 900 it leaves 660, too narrow for the inspector,
  // while 960 leaves exactly 720, which is enough. Without the panel, 720 available suffices.
  const double contentWidth = availableWidth - (listing.directoryPanelShown ? kFilesDirectoryPanelWidth : 0);
  listing.wideEnoughForInspector = contentWidth >= kFilesInspectorMinContentWidth;
  if (focusedEntryId_) {
    // Searches the sources rather than the page, so the focused entry is still found when it lies
    // on another page.
    for (const FilesSection& section : sources) {
      const auto found = std::find_if(section.entries.begin(), section.entries.end(),
                                      [&](const FilesEntry& entry) { return entry.id() == *focusedEntryId_; });
      if (found != section.entries.end()) {
        listing.focusedEntry = *found;
        break;
      }
    }
  }
  listing.inspectorShown =
      capabilities.showInspector && listing.focusedEntry.has_value() && listing.wideEnoughForInspector;
  // page_ is the page asked for and may lie past the end. The limited one is in listing.page.page,
  // which is where the previous and next steps start from.
  listing.page = paginateFiles(listing.bodyFolders, listing.shownSections, page_);
  listing.selectableCount = listing.page.total;
  return listing;
}

void FilesBrowserState::chooseSort(FilesSortField field) {
  if (field == sortField_) {
    sortDirection_ = sortDirection_ == SortDirection::ascending ? SortDirection::descending : SortDirection::ascending;
    return;
  }
  sortField_ = field;
  sortDirection_ = SortDirection::ascending;
}

void FilesBrowserState::applyQuery(const std::string& text) {
  // Stored trimmed, because the controller compares trimmed text with query() to see whether
  // anything changed.
  query_ = std::string(trimText(text));
  page_ = 0;
  clearSelection();
  clearFocus();
}

void FilesBrowserState::toggleEntry(const std::string& id) {
  // erase() returns how many ids it removed; 0 means the id wasn't selected, so it is added.
  if (!selectedEntryIds_.erase(id)) selectedEntryIds_.insert(id);
}

void FilesBrowserState::toggleFolder(const std::string& name) {
  if (!selectedFolderNames_.erase(name)) selectedFolderNames_.insert(name);
}

// Adds to the selection already there. Folders shown in the directory panel are left out, since
// bodyFolders is empty then.
void FilesBrowserState::selectAll(const FilesListing& listing) {
  for (const FolderItem& folder : listing.bodyFolders) selectedFolderNames_.insert(folder.name);
  for (const FilesSection& section : listing.shownSections) {
    for (const FilesEntry& entry : section.entries) selectedEntryIds_.insert(entry.id());
  }
}

void FilesBrowserState::clearSelection() {
  selectedEntryIds_.clear();
  selectedFolderNames_.clear();
}

// Ids that match no current entry yield nothing here, so the result can be shorter than
// selectedCount() suggests.
std::vector<FilesEntry> FilesBrowserState::selectedEntries(const FilesData& data) const {
  std::vector<FilesEntry> selected;
  for (const FilesSection& section : sourceSections(data)) {
    for (const FilesEntry& entry : section.entries) {
      if (selectedEntryIds_.contains(entry.id())) selected.push_back(entry);
    }
  }
  return selected;
}

std::vector<FolderItem> FilesBrowserState::selectedFolders(const FilesData& data) const {
  std::vector<FolderItem> selected;
  for (const FolderItem& folder : data.folders) {
    if (selectedFolderNames_.contains(folder.name)) selected.push_back(folder);
  }
  return selected;
}

FilesDownloadPlan FilesBrowserState::downloadPlan(const FilesData& data) const {
  FilesDownloadPlan plan;
  plan.archiveName = data.breadcrumbs.empty() ? "files" : data.breadcrumbs.back().name;
  std::set<std::string> keys;
  const auto add = [&](std::string name, const std::shared_ptr<S3Object>& object) {
    // An entry without a stored object is skipped. For a repeated key the first name wins, and
    // entries are added before folders: a file "a.pdf" selected both directly and through folder
    // "Reports" appears once, as "a.pdf".
    if (object && keys.insert(object->key).second) plan.items.push_back({std::move(name), object});
  };
  for (const FilesEntry& entry : selectedEntries(data)) {
    std::shared_ptr<S3Object> object;
    // Two checks: get_if() gives null when the item holds another type, and the shared pointer it
    // finds may itself be empty.
    if (const auto* file = std::get_if<std::shared_ptr<AssessmentFile>>(&entry.item); file && *file) {
      object = (*file)->file;
    } else if (const auto* image = std::get_if<std::shared_ptr<AssessmentImage>>(&entry.item); image && *image) {
      object = (*image)->image;
    }
    add(entry.name(), object);
  }
  for (const FolderItem& folder : selectedFolders(data)) {
    for (const std::shared_ptr<AssessmentFile>& file : folder.files) {
      if (!file) continue;
      // Wrapped in a temporary entry to get the same name fallbacks as a file selected directly.
      add(folder.name + "/" + FilesEntry{.item = file}.name(), file->file);
    }
  }
  return plan;
}

void FilesBrowserState::dataChanged(const FilesData& data) {
  // Only focus is checked; selected ids stay, so they apply again if their entries return.
  if (focusedEntryId_ && !holdsEntry(sourceSections(data), *focusedEntryId_)) clearFocus();
}

std::string filesPageRangeText(int page, int pageSize, int total) {
  // Pages count from 0: page 1 of size 40 starts at 41, and a total of 55 caps its end of 80.
  const int first = page * pageSize + 1;
  const int last = std::min((page + 1) * pageSize, total);
  return "Showing " + std::to_string(first) + "\u2013" + std::to_string(last) + " of " + std::to_string(total);
}

std::string filesPageNumberText(int page, int pageCount) {
  return "Page " + std::to_string(page + 1) + " of " + std::to_string(pageCount);
}

std::string filesSelectionText(int selected, int selectable) {
  return std::to_string(selected) + " of " + std::to_string(selectable) + " selected";
}

ScreenNotice filesNothingToDownloadNotice() {
  return {UserNotificationSeverity::error, "Nothing in the selection can be downloaded."};
}

ScreenNotice filesPreparingArchiveNotice(std::size_t count) {
  return {UserNotificationSeverity::info, "Preparing " + std::to_string(count) + " files for download\u2026"};
}

ScreenNotice filesArchiveDoneNotice(int zipped, int failed) {
  // A single unread file makes the whole notice an error, even though the zip was made.
  if (failed == 0) return {UserNotificationSeverity::info, "Downloaded " + std::to_string(zipped) + " files as a zip."};
  return {UserNotificationSeverity::error, "Downloaded " + std::to_string(zipped) + " files as a zip; " +
                                               std::to_string(failed) + " could not be read."};
}

ScreenNotice filesPreparingDownloadNotice() { return {UserNotificationSeverity::info, "Preparing download\u2026"}; }

ScreenNotice filesDownloadFailedNotice(const std::string& error) {
  return {UserNotificationSeverity::error, "Download failed: " + error};
}

ScreenNotice filesRefreshFailedNotice(const std::string& error) {
  return {UserNotificationSeverity::error, "Refresh failed: " + error};
}

}  // namespace tessarel

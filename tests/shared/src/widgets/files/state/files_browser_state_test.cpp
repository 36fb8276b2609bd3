/*
 * Drives FilesBrowserState the way a files screen would: selection, focus, query, sort and page
 * live in the state, while the data and the width are handed in for each listing. A listing is a
 * snapshot, so the tests ask for a new one after changing either side. Page moves and select-all
 * take a listing as their input. Around that, the tests check the free functions for paging,
 * counts and notice texts, and the plan of what a download would contain.
 */
#include "shared/src/widgets/files/state/files_browser_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {
namespace {

// The stored object gets no id of its own, so the ids these tests select and focus by are those of
// the AssessmentFile.
std::shared_ptr<AssessmentFile> storedFile(const std::string& id, const std::string& name,
                                           std::optional<std::int64_t> size = std::nullopt) {
  auto object = std::make_shared<S3Object>(std::nullopt, "bucket", "user/u1/" + id);
  object->size = size;
  return std::make_shared<AssessmentFile>(object, id, name);
}

FilesEntry entryOf(std::shared_ptr<AssessmentFile> file) { return FilesEntry{.item = std::move(file)}; }

// Numbering from 100 keeps three digits for up to 900 entries, so sorting by name gives the order
// of creation. entries(25) runs from e100.pdf to e124.pdf.
std::vector<FilesEntry> entries(int count, const std::string& prefix = "e") {
  std::vector<FilesEntry> list;
  for (int i = 0; i < count; ++i) {
    const std::string id = prefix + std::to_string(100 + i);
    list.push_back(entryOf(storedFile(id, id + ".pdf")));
  }
  return list;
}

std::vector<FolderItem> folders(int count) {
  std::vector<FolderItem> list;
  for (int i = 0; i < count; ++i) list.push_back({.name = "Folder " + std::to_string(100 + i), .fileCount = 1});
  return list;
}

std::vector<std::string> namesOf(const std::vector<FilesEntry>& list) {
  std::vector<std::string> names;
  for (const FilesEntry& entry : list) names.push_back(entry.name());
  return names;
}

// Tests that pass {} instead work with the default capabilities.
const FilesCapabilities kWithFolders{.showFolders = true, .showInspector = true};

TEST(FilesBrowserStateTest, FoldersAndEntriesShareOnePagedSequenceBelowThePanelWidth) {
  const FilesData data{.folders = folders(30), .sections = {{.entries = entries(25)}}};
  FilesBrowserState state;

  // A page holds 40 items and folders come first: 30 folders and 25 entries make 55, so page one
  // has all the folders and 10 entries. The remaining 15 start at the eleventh entry, e110.
  FilesListing narrow = state.listing(data, kWithFolders, 639);
  EXPECT_FALSE(narrow.directoryPanelShown);
  EXPECT_EQ(narrow.page.pageCount, 2);
  EXPECT_EQ(narrow.page.folders.size(), 30u);
  EXPECT_EQ(narrow.page.sections.at(0).entries.size(), 10u);
  EXPECT_EQ(filesPageRangeText(narrow.page.page, kFilesPageSize, narrow.page.total), "Showing 1\u201340 of 55");
  state.showNextPage(narrow);
  narrow = state.listing(data, kWithFolders, 639);
  EXPECT_TRUE(narrow.page.folders.empty());
  EXPECT_EQ(narrow.page.sections.at(0).entries.size(), 15u);
  EXPECT_EQ(narrow.page.sections.at(0).entries.front().name(), "e110.pdf");

  // From 640 on the folders move to the panel and no longer use up page slots. The 25 entries then
  // fit on one page, although page index 1 is still the one requested.
  const FilesListing wide = state.listing(data, kWithFolders, 640);
  EXPECT_TRUE(wide.directoryPanelShown);
  EXPECT_TRUE(wide.bodyFolders.empty());
  EXPECT_EQ(wide.sortedFolders.size(), 30u);
  EXPECT_EQ(wide.page.pageCount, 1);
  EXPECT_EQ(wide.page.page, 0) << "the asked page is limited to the pages there are";
  EXPECT_EQ(state.requestedPage(), 1) << "and stays asked for until a page button is used";
}

TEST(FilesBrowserStateTest, ThePageBarTextsCountTheItemsOfTheShownPage) {
  // Page indexes count from 0 and the texts from 1: index 1 covers positions 40 to 54, shown as 41
  // to 55.
  const FilesPage last = paginateFiles({}, {{.entries = entries(55)}}, 1);
  EXPECT_EQ(filesPageRangeText(last.page, kFilesPageSize, last.total), "Showing 41\u201355 of 55");
  EXPECT_EQ(filesPageNumberText(last.page, last.pageCount), "Page 2 of 2");
  // With no items there is still one page, and an index of 3 is brought down to 0.
  const FilesPage empty = paginateFiles({}, {}, 3);
  EXPECT_EQ(empty.pageCount, 1);
  EXPECT_EQ(empty.page, 0);
}

TEST(FilesBrowserStateTest, ASectionOutsideThePageWindowGetsAnEmptySliceAndKeepsItsTitle) {
  // Index 1 starts at position 40. Two folders and three entries of A take the first five
  // positions, so B begins at 5 and the page opens at its entry 40 - 5 = 35, named b135. The
  // emptied section A stays in the list, which keeps the section positions the same on each page.
  const FilesPage page = paginateFiles(
      folders(2), {{.title = "A", .entries = entries(3, "a")}, {.title = "B", .entries = entries(50, "b")}}, 1);
  ASSERT_EQ(page.sections.size(), 2u);
  EXPECT_EQ(page.sections[0].title, "A");
  EXPECT_TRUE(page.sections[0].entries.empty());
  EXPECT_EQ(page.sections[1].entries.size(), 15u);
  EXPECT_EQ(page.sections[1].entries.front().name(), "b135.pdf");
}

TEST(FilesBrowserStateTest, TheInspectorNeedsItsWidthBesideThePanelElseATapOpens) {
  struct Case {
    double width;
    bool panel;
    bool inspector;
  };
  const FilesData data{.folders = folders(1), .sections = {{.entries = entries(3)}}};
  FilesBrowserState state;
  state.focus("e101");
  // The widths sit on both sides of the two limits, 640 for the panel and 960 for the inspector
  // beside it. The focused entry is reported at the narrow widths too, where no inspector shows
  // it.
  for (const Case c :
       {Case{639, false, false}, Case{640, true, false}, Case{959, true, false}, Case{960, true, true}}) {
    SCOPED_TRACE(c.width);
    const FilesListing listing = state.listing(data, kWithFolders, c.width);
    EXPECT_EQ(listing.directoryPanelShown, c.panel);
    EXPECT_EQ(listing.inspectorShown, c.inspector);
    ASSERT_TRUE(listing.focusedEntry);
    EXPECT_EQ(listing.focusedEntry->id(), "e101");
  }
  // Without folders there is no panel, so 720 of listing already holds the inspector.
  EXPECT_TRUE(state.listing({.sections = {{.entries = entries(3)}}}, kWithFolders, 720).inspectorShown);
}

TEST(FilesBrowserStateTest, ASearchOfTheScopeListsOneResultsSectionWithoutFolders) {
  // While a query is set, allEntries is searched in place of the sections. Neither entry of the
  // section contains roof, so the hits can only come from there.
  FilesData data{.folders = folders(3),
                 .sections = {{.entries = entries(2)}},
                 .allEntries = std::vector<FilesEntry>{entryOf(storedFile("x1", "Roof plan.pdf")),
                                                       entryOf(storedFile("x2", "Invoice.pdf")),
                                                       entryOf(storedFile("x3", "roof photo.png"))},
                 .breadcrumbs = {{.name = "Plans"}}};
  FilesBrowserState state;
  // The query loses its outer blanks but keeps its case for display, while matching ignores case.
  // Sorting ignores case as well: roof photo comes before Roof plan because h precedes l, whereas
  // a plain byte order would put the capital R first.
  state.applyQuery("  ROOF ");
  EXPECT_EQ(state.query(), "ROOF");
  FilesListing listing = state.listing(data, kWithFolders, 1280);
  EXPECT_TRUE(listing.searchingScope);
  EXPECT_FALSE(listing.directoryPanelShown);
  EXPECT_TRUE(listing.bodyFolders.empty());
  ASSERT_EQ(listing.shownSections.size(), 1u);
  EXPECT_EQ(listing.shownSections[0].title, "Search results");
  EXPECT_EQ(namesOf(listing.shownSections[0].entries), (std::vector<std::string>{"roof photo.png", "Roof plan.pdf"}));

  // Without allEntries the query filters the sections themselves. The section stays with no
  // entries instead of disappearing.
  data.allEntries.reset();
  listing = state.listing(data, kWithFolders, 600);
  EXPECT_FALSE(listing.searchingScope);
  EXPECT_EQ(listing.bodyFolders.size(), 3u) << "without a scope the folders stay";
  EXPECT_TRUE(listing.shownSections.at(0).entries.empty());
}

TEST(FilesBrowserStateTest, ASettledQueryShowsPageOneWithoutSelectionOrFocus) {
  // 45 entries are needed for a second page to exist; otherwise the page move would do nothing and
  // the reset to 0 would prove nothing.
  const FilesData data{.sections = {{.entries = entries(45)}}};
  FilesBrowserState state;
  FilesListing listing = state.listing(data, {}, 600);
  state.showNextPage(listing);
  state.toggleEntry("e101");
  state.toggleFolder("Folder 100");
  state.focus("e101");
  // The query e1 matches the selected and focused e101, so both are dropped because the query
  // changed, not because the entry left the results.
  state.applyQuery("e1");
  EXPECT_EQ(state.requestedPage(), 0);
  EXPECT_EQ(state.selectedCount(), 0);
  EXPECT_FALSE(state.focusedEntryId());
}

TEST(FilesBrowserStateTest, SortingTheSameFieldAgainFlipsTheDirection) {
  const FilesData data{
      .sections = {{.entries = {entryOf(storedFile("b", "beta.pdf", 300)), entryOf(storedFile("a", "Alpha.pdf")),
                                entryOf(storedFile("c", "gamma.pdf", 20))}}}};
  FilesBrowserState state;
  // Takes a new listing on each call, since one taken earlier would not reflect a later
  // chooseSort.
  const auto order = [&] { return namesOf(state.listing(data, {}, 600).shownSections.at(0).entries); };
  EXPECT_EQ(order(), (std::vector<std::string>{"Alpha.pdf", "beta.pdf", "gamma.pdf"}));
  state.chooseSort(FilesSortField::name);
  EXPECT_EQ(state.sortDirection(), SortDirection::descending);
  EXPECT_EQ(order(), (std::vector<std::string>{"gamma.pdf", "beta.pdf", "Alpha.pdf"}));
  // A newly chosen field starts ascending even though the previous one was left descending.
  state.chooseSort(FilesSortField::size);
  EXPECT_EQ(state.sortDirection(), SortDirection::ascending);
  EXPECT_EQ(order(), (std::vector<std::string>{"Alpha.pdf", "gamma.pdf", "beta.pdf"})) << "no size counts as 0";
}

TEST(FilesBrowserStateTest, SelectAllTakesEveryPageAndADeletedEntryStillCounts) {
  FilesData data{.sections = {{.entries = entries(45)}}};
  FilesBrowserState state;
  FilesListing listing = state.listing(data, {}, 600);
  ASSERT_EQ(listing.page.page, 0);
  // The listing shows page one with 40 entries, yet the selection covers all 45.
  state.selectAll(listing);
  EXPECT_EQ(filesSelectionText(state.selectedCount(), listing.selectableCount), "45 of 45 selected");

  // Removes e100. The selection holds ids and is not pruned, so it still counts 45, while
  // selectedEntries looks the ids up in the data and finds 44.
  data.sections[0].entries.erase(data.sections[0].entries.begin());
  listing = state.listing(data, {}, 600);
  EXPECT_EQ(state.selectedCount(), 45);
  EXPECT_EQ(listing.selectableCount, 44);
  EXPECT_EQ(state.selectedEntries(data).size(), 44u);
  // Unselects an entry that still exists, so the 44 left include the id of the deleted e100.
  state.toggleEntry("e101");
  EXPECT_EQ(state.selectedCount(), 44);
  EXPECT_FALSE(state.isEntrySelected("e101"));
  state.clearSelection();
  EXPECT_EQ(state.selectedCount(), 0);
}

TEST(FilesBrowserStateTest, ADownloadPlanTakesEachStoredObjectOnceAndNamesFolderFilesUnderTheFolder) {
  const auto shared = storedFile("s", "shared.pdf");
  const auto unstored = std::make_shared<AssessmentFile>(nullptr, "u", "notes.txt");
  // The folder repeats a file that is also selected by itself, has one with an empty name and one
  // without a stored object, so each rule for the plan has its case.
  FolderItem folder{.name = "Invoices",
                    .fileCount = 4,
                    .files = {shared, storedFile("i1", "", 10), storedFile("i2", "march.pdf"), unstored}};
  const FilesData data{.folders = {folder}, .sections = {{.entries = {entryOf(shared), entryOf(unstored)}}}};
  FilesBrowserState state;
  state.toggleEntry("s");
  state.toggleEntry("u");
  state.toggleFolder("Invoices");
  const FilesDownloadPlan plan = state.downloadPlan(data);
  std::vector<std::string> names;
  for (const FilesDownloadItem& item : plan.items) names.push_back(item.name);
  // Directly selected entries come first, so shared.pdf keeps its bare name and is not repeated
  // under Invoices. The nameless file is listed as i1, and notes.txt is left out because it has no
  // object to download.
  EXPECT_EQ(names, (std::vector<std::string>{"shared.pdf", "Invoices/i1", "Invoices/march.pdf"}));
  EXPECT_EQ(plan.archiveName, "files") << "the root has no breadcrumbs";

  FilesData nested = data;
  nested.breadcrumbs = {{.name = "Plans"}, {.name = "2024"}};
  // The last breadcrumb, the folder being viewed, names the archive.
  EXPECT_EQ(state.downloadPlan(nested).archiveName, "2024");

  FilesBrowserState nothing;
  // A selection can be non-empty and still give an empty plan, so the selected count doesn't tell
  // whether there is something to download.
  nothing.toggleEntry("u");
  EXPECT_TRUE(nothing.downloadPlan(data).items.empty());
}

TEST(FilesBrowserStateTest, NewDataDropsAFocusOnAnEntryThatIsGone) {
  FilesData data{.sections = {{.entries = entries(2)}}};
  FilesBrowserState state;
  state.focus("e101");
  state.dataChanged(data);
  EXPECT_EQ(state.focusedEntryId(), "e101");
  // Takes away e101, the focused entry. The state holds just its id and learns of the loss through
  // dataChanged.
  data.sections[0].entries.pop_back();
  state.dataChanged(data);
  EXPECT_FALSE(state.focusedEntryId());
}

TEST(FilesBrowserStateTest, TheStatsCountAPngFileRecordAsAnImageAndAnEmptyLevelAsNothing) {
  const auto png = storedFile("p", "site.png", 2048);
  // The png counts as an image and not also as a file. The dxf has no size and adds 0 to the
  // total.
  const FilesStats stats = countFiles(folders(2), {{.entries = {entryOf(png), entryOf(storedFile("d", "a.dxf"))}}});
  EXPECT_EQ(stats.folders, 2);
  EXPECT_EQ(stats.images, 1);
  EXPECT_EQ(stats.files, 1);
  EXPECT_EQ(stats.totalBytes, 2048);
  EXPECT_EQ(formatFileSize(countFiles({}, {}).totalBytes), "0.0 B");
}

TEST(FilesBrowserStateTest, TheDownloadNoticesReadAsTheUserSeesThem) {
  EXPECT_EQ(filesNothingToDownloadNotice(),
            (ScreenNotice{UserNotificationSeverity::error, "Nothing in the selection can be downloaded."}));
  EXPECT_EQ(filesPreparingArchiveNotice(3),
            (ScreenNotice{UserNotificationSeverity::info, "Preparing 3 files for download\u2026"}));
  EXPECT_EQ(filesArchiveDoneNotice(3, 0),
            (ScreenNotice{UserNotificationSeverity::info, "Downloaded 3 files as a zip."}));
  // One unreadable file is enough to raise the notice to an error, even though the zip was
  // delivered with the other two.
  EXPECT_EQ(filesArchiveDoneNotice(2, 1),
            (ScreenNotice{UserNotificationSeverity::error, "Downloaded 2 files as a zip; 1 could not be read."}));
  EXPECT_EQ(filesPreparingDownloadNotice(), (ScreenNotice{UserNotificationSeverity::info, "Preparing download\u2026"}));
}

}  // namespace
}  // namespace tessarel

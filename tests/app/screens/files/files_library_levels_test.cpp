// The file library's levels without a window: how its operations move between them, what each level lists, its
// switches, the upload destinations offered and a selection's files.

#include "app/screens/files/files_library_levels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"

namespace tessarel {
namespace {

// An absent path and an empty one are different inputs here, and library() uses both. Giving an
// assessment name also sets the id, so "Roof" is linked as "as-Roof". The stored object is null
// because only the descriptive fields matter to the levels.
std::shared_ptr<AssessmentFile> fileOf(const std::string& id, std::optional<std::string> path,
                                       std::optional<std::string> assessmentName = std::nullopt) {
  auto file = std::make_shared<AssessmentFile>(nullptr, id, id + ".pdf");
  file->path = std::move(path);
  if (assessmentName) {
    file->assessmentId = "as-" + *assessmentName;
    file->assessmentName = assessmentName;
  }
  return file;
}

// A root file, two path folders (one stored with blanks), a file of a path that is also an assessment's, and two
// assessments.
AssessmentFileList library() {
  // Positions count as well as contents: the selection test picks files[6], which is p2, and
  // files[0], which is r1. A file added in the middle would shift them.
  return {fileOf("r1", std::nullopt),
          fileOf("p1", "Plans"),
          fileOf("s1", " Plans / 2024 "),
          fileOf("a1", "Plans", "Roof"),
          fileOf("a2", std::nullopt, "Attic"),
          fileOf("r2", ""),
          fileOf("p2", "Plans")};
}

std::vector<std::string> namesOf(const std::vector<FolderItem>& folders) {
  std::vector<std::string> names;
  for (const FolderItem& folder : folders) names.push_back(folder.name);
  return names;
}

// The sections are joined in their order, so the expectations cover which files are listed and in
// what sequence, but not how they are grouped.
std::vector<std::string> idsOf(const FilesData& data) {
  std::vector<std::string> ids;
  for (const FilesSection& section : data.sections) {
    for (const FilesEntry& entry : section.entries) ids.push_back(entry.id());
  }
  return ids;
}

FolderItem folderNamed(const std::vector<FolderItem>& folders, const std::string& name) {
  for (const FolderItem& folder : folders) {
    if (folder.name == name) return folder;
  }
  // ADD_FAILURE records the failure without returning, which a function with a result needs. The
  // caller goes on with an empty folder and the test still fails.
  ADD_FAILURE() << "no folder " << name;
  return {};
}

TEST(NormalizeFolderPathTest, BlanksAroundSegmentsAndDoubledOrOuterSlashesGo) {
  // The path is cut at its slashes, each segment is trimmed and empty ones are dropped. "/ /"
  // therefore leaves nothing, while "a b/ c d " becomes "a b/c d" because blanks inside a segment
  // stay.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" Plans / 2024 ", "Plans/2024"}, {"/Plans//2024/", "Plans/2024"}, {"Plans", "Plans"}, {"   ", ""}, {"/ /", ""},
      {"a b/ c d ", "a b/c d"},
  };
  for (const auto& [path, normalized] : cases) EXPECT_EQ(normalizeFolderPath(path), normalized) << path;
}

TEST(FilesLibraryLevelsTest, TheRootListsSortedFoldersWithTheContainerAndTheFilesOfNoFolder) {
  const FilesLibraryNavigation navigation;
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::root);
  const FilesData data = filesLibraryData(navigation, library());
  // Folder names are listed as stored, so the one with a leading blank sorts ahead of the letters.
  // "Plans" appears once although three files carry that path, and the container takes its place
  // in the same sorted order.
  EXPECT_EQ(namesOf(data.folders), (std::vector<std::string>{" Plans / 2024 ", "Assessments", "Plans"}));
  // a2 has no path either but is left out, because a file linked to an assessment is found through
  // the container.
  EXPECT_EQ(idsOf(data), (std::vector<std::string>{"r1", "r2"})) << "an empty path counts as none";
  ASSERT_TRUE(data.allEntries);
  // All seven files are counted here, including those that the root shows only inside a folder.
  EXPECT_EQ(data.allEntries->size(), 7u);
  EXPECT_TRUE(data.breadcrumbs.empty());
  EXPECT_EQ(navigation.currentFolderPath(), std::nullopt);
}

TEST(FilesLibraryLevelsTest, ACustomFolderListsItsPathsFilesWithoutLinkedOnesAndSetsTheNormalisedChatFolder) {
  FilesLibraryNavigation navigation;
  const AssessmentFileList files = library();
  // The folders are taken while the navigation is at the root, because the data of an open custom
  // folder lists none.
  const std::vector<FolderItem> root = filesLibraryData(navigation, files).folders;

  navigation.open(folderNamed(root, "Plans"));
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::customFolder);
  FilesData data = filesLibraryData(navigation, files);
  EXPECT_EQ(idsOf(data), (std::vector<std::string>{"p1", "p2"})) << "a1 carries the path but is an assessment's";
  EXPECT_TRUE(data.folders.empty());
  EXPECT_EQ(namesOf(data.breadcrumbs), (std::vector<std::string>{"Files", "Plans"}));

  // This opens while "Plans" is still open. The folder replaces it and is not nested in it, so the
  // single goBack() below leads straight to the root.
  navigation.open(folderNamed(root, " Plans / 2024 "));
  data = filesLibraryData(navigation, files);
  EXPECT_EQ(idsOf(data), (std::vector<std::string>{"s1"})) << "the listing matches the stored text";
  // One folder goes by two forms: the stored " Plans / 2024 " picks its files, while the path
  // handed on is the normalised "Plans/2024".
  EXPECT_EQ(navigation.currentFolderPath(), "Plans/2024");

  navigation.goBack();
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::root);
  EXPECT_EQ(navigation.currentFolderPath(), std::nullopt);
}

TEST(FilesLibraryLevelsTest, TheContainerAndAnAssessmentFolderWithBackAndBreadcrumbs) {
  FilesLibraryNavigation navigation;
  const AssessmentFileList files = library();
  navigation.open(folderNamed(filesLibraryData(navigation, files).folders, "Assessments"));
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::assessments);
  FilesData data = filesLibraryData(navigation, files);
  // The list is copied because data is assigned again below, and "Attic" is still needed after
  // that.
  const std::vector<FolderItem> assessments = data.folders;
  EXPECT_EQ(namesOf(assessments), (std::vector<std::string>{"Attic", "Roof"}));
  EXPECT_TRUE(data.sections.empty());
  EXPECT_EQ(namesOf(data.breadcrumbs), (std::vector<std::string>{"Files", "Assessments"}));

  navigation.openAssessmentFolder(folderNamed(assessments, "Roof"));
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::assessmentFolder);
  data = filesLibraryData(navigation, files);
  EXPECT_EQ(idsOf(data), (std::vector<std::string>{"a1"}));
  EXPECT_EQ(namesOf(data.breadcrumbs), (std::vector<std::string>{"Files", "Assessments", "Roof"}));
  // An assessment's folder is not a path in the library, so it gives none, even though its file a1
  // carries "Plans".
  EXPECT_EQ(navigation.currentFolderPath(), std::nullopt);

  // The steps count from zero: 0 is "Files", 1 is "Assessments" and 2 is "Roof", the folder now
  // open.
  navigation.navigateToBreadcrumb(2);
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::assessmentFolder) << "the current step does nothing";
  navigation.navigateToBreadcrumb(1);
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::assessments);
  navigation.openAssessmentFolder(folderNamed(assessments, "Attic"));
  // Going back climbs one level at a time, from the assessment's folder to the container and only
  // then to the root.
  navigation.goBack();
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::assessments);
  navigation.goBack();
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::root);

  navigation.open(folderNamed(filesLibraryData(navigation, files).folders, "Assessments"));
  // The first step leads to the root from wherever the user is.
  navigation.navigateToBreadcrumb(0);
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::root);
}

TEST(FilesLibraryLevelsTest, ANewFolderOpensEmptyAndIsGoneOnceLeftWithoutAnUpload) {
  FilesLibraryNavigation navigation;
  const AssessmentFileList files = library();
  // A name that is blank once trimmed is refused, and the refusal must leave the level as it was.
  EXPECT_FALSE(navigation.createFolder("   "));
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::root);

  // The trimmed name is used for the open folder and for its path, so the blanks around "Invoices"
  // appear in neither.
  ASSERT_TRUE(navigation.createFolder("  Invoices "));
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::customFolder);
  EXPECT_EQ(navigation.openFolder()->name, "Invoices");
  FilesData data = filesLibraryData(navigation, files);
  EXPECT_TRUE(data.isEmpty());
  EXPECT_EQ(navigation.currentFolderPath(), "Invoices");

  // The listing is derived from the paths of the files. No file carries "Invoices", so the folder
  // existed only in the navigation and ends with it.
  navigation.goBack();
  data = filesLibraryData(navigation, files);
  EXPECT_EQ(namesOf(data.folders), (std::vector<std::string>{" Plans / 2024 ", "Assessments", "Plans"}));
}

TEST(FilesLibraryLevelsTest, DeletingTheOpenFolderReturnsToTheRootAndAnotherLeavesItOpen) {
  FilesLibraryNavigation navigation;
  // A bare name is enough to open a folder, and folderDeleted() matches on that name too. No file
  // list is needed for either.
  navigation.open(FolderItem{.name = "Plans"});
  navigation.folderDeleted("Other");
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::customFolder);
  navigation.folderDeleted("Plans");
  EXPECT_EQ(navigation.level(), FilesLibraryLevel::root);
  EXPECT_EQ(navigation.currentFolderPath(), std::nullopt);
}

TEST(FilesLibraryLevelsTest, EachLevelHasItsSwitches) {
  struct Row {
    FilesLibraryLevel level;
    bool upload, remove, share;
  };
  // The container allows none of the three actions. An assessment's folder allows sharing alone,
  // so its files can be passed on but not added to or removed there.
  const std::vector<Row> rows = {
      {FilesLibraryLevel::root, true, true, true},
      {FilesLibraryLevel::customFolder, true, true, true},
      {FilesLibraryLevel::assessments, false, false, false},
      {FilesLibraryLevel::assessmentFolder, false, false, true},
  };
  for (const Row& row : rows) {
    const FilesCapabilities capabilities = filesLibraryCapabilities(row.level);
    // The level is printed as a number because a scoped enum has no stream output of its own.
    EXPECT_EQ(capabilities.canUpload, row.upload) << static_cast<int>(row.level);
    EXPECT_EQ(capabilities.canDelete, row.remove) << static_cast<int>(row.level);
    EXPECT_EQ(capabilities.canShare, row.share) << static_cast<int>(row.level);
    EXPECT_FALSE(capabilities.canReindex);
    EXPECT_TRUE(capabilities.showFolders && capabilities.canSearch && capabilities.canToggleViewMode &&
                capabilities.canSort && capabilities.showInspector && capabilities.showStats);
  }
}

TEST(FilesLibraryLevelsTest, UploadDestinationsFilterByTheLowerCasedTrimmedText) {
  const std::vector<std::string> names = {"Plans", "Assessments", "Site photos", "plans-old"};
  // " PLAN " is trimmed and lower-cased to "plan", which finds both "Plans" and "plans-old"; the
  // names come back in their own spelling and order. "photo" matches in the middle of a name, and
  // text of blanks alone narrows nothing.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"", names}, {"   ", names}, {" PLAN ", {"Plans", "plans-old"}}, {"photo", {"Site photos"}}, {"invoices", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(uploadFolderSuggestions(names, text), expected) << text;
}

TEST(FilesLibraryLevelsTest, ASelectionsFilesAreItsFilesThenItsFoldersFilesEachOnce) {
  const AssessmentFileList files = library();
  const std::vector<FolderItem> folders = filesLibraryData(FilesLibraryNavigation(), files).folders;
  // p2 is picked directly and also lies in "Plans". The picked files come first in the order
  // picked, then the folder adds p1 and skips p2 as already present, which gives p2, r1, p1. a1 is
  // not added, since it belongs to an assessment.
  const std::vector<FilesEntry> entries = {FilesEntry{.item = files[6]}, FilesEntry{.item = files[0]}};
  // This hides the helper of the same name above, which takes a level's data and not a selection.
  const auto idsOf = [](const LibraryShareSelection& selection) {
    std::vector<std::string> ids;
    for (const auto& file : selection.files) ids.push_back(*file->id);
    return ids;
  };
  const LibraryShareSelection selected =
      selectedLibraryFiles(FilesLibraryLevel::root, entries, {folderNamed(folders, "Plans")});
  EXPECT_EQ(idsOf(selected), (std::vector<std::string>{"p2", "r1", "p1"}));
  EXPECT_EQ(selected.warning, std::nullopt);

  // Without a file to share, a warning instead; a custom folder's selected folders give no files.
  const struct {
    FilesLibraryLevel level;
    std::vector<FolderItem> folders;
    std::vector<std::string> ids;
    std::optional<std::string> warning;
  } cases[] = {
      {FilesLibraryLevel::root, {FolderItem{.name = "Empty"}}, {}, "Select at least one file or folder to share."},
      {FilesLibraryLevel::assessmentFolder, {}, {}, "Select at least one file or folder to share."},
      {FilesLibraryLevel::customFolder, {folderNamed(folders, "Plans")}, {}, "Select at least one file to share."},
      {FilesLibraryLevel::assessmentFolder, {folderNamed(folders, "Plans")}, {"p1", "p2"}, std::nullopt},
  };
  // No file is picked directly in these rows, so each id comes from a folder. The warning is set
  // exactly when no file results, and in a custom folder it asks for files only.
  for (const auto& each : cases) {
    const LibraryShareSelection selection = selectedLibraryFiles(each.level, {}, each.folders);
    EXPECT_EQ(idsOf(selection), each.ids) << static_cast<int>(each.level);
    EXPECT_EQ(selection.warning, each.warning) << static_cast<int>(each.level);
  }
}

}  // namespace
}  // namespace tessarel

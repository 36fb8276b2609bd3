/*
 * Checks how a flat list of a user's files is presented as levels of folders, and how moving
 * between the levels works. A UserFilesNavigation holds the current level, and userFilesData
 * combines it with the whole list to give the folders, entries and breadcrumbs for that level. The
 * tests therefore call userFilesData again after a move, and open folders by passing back items
 * from the data of the level they are on.
 */
#include "hub/providers/user_files_levels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"

namespace cadix::user_files_levels_test {
namespace {

using tessarel::AssessmentFile;
using tessarel::AssessmentFileList;
using tessarel::FilesData;
using tessarel::FolderItem;

// A file's place follows from the optional fields: a path puts it in a path folder, an assessment
// id in a project, and neither leaves it loose at the root. The id is derived from the name, so
// names within a test should differ.
std::shared_ptr<AssessmentFile> file(const std::string& name, std::optional<std::string> path = std::nullopt,
                                     std::optional<std::string> assessmentId = std::nullopt,
                                     std::optional<std::string> assessmentName = std::nullopt) {
  auto made = std::make_shared<AssessmentFile>(nullptr, "id-" + name, name);
  made->path = std::move(path);
  made->assessmentId = std::move(assessmentId);
  made->assessmentName = std::move(assessmentName);
  return made;
}

// Two paths, a named project of two files and an unnamed one, and two loose files.
AssessmentFileList library() {
  // Deliberately out of order, with "Site photos" ahead of "Admin" and the files of p1 apart, so
  // that sorting and grouping have something to do.
  return {file("notes.txt"),
          file("site.png", "Site photos"),
          file("a.pdf", std::nullopt, "p1", "Harbour Tower"),
          file("budget.xlsx", "Admin"),
          file("b.pdf", std::nullopt, "p1", "Harbour Tower"),
          file("c.pdf", std::nullopt, "p2", "  "),
          file("plan.pdf")};
}

std::vector<std::string> folderNames(const FilesData& data) {
  std::vector<std::string> names;
  for (const FolderItem& folder : data.folders) names.push_back(folder.name);
  return names;
}

// Flattens the sections in their order, so a test sees one list however the entries are divided.
std::vector<std::string> entryNames(const FilesData& data) {
  std::vector<std::string> names;
  for (const auto& section : data.sections) {
    for (const auto& entry : section.entries) names.push_back(entry.name());
  }
  return names;
}

std::vector<std::string> crumbs(const FilesData& data) {
  std::vector<std::string> names;
  for (const FolderItem& folder : data.breadcrumbs) names.push_back(folder.name);
  return names;
}

// The result refers into `data`, which must live as long as it is used. Throws if the folder is
// not there, so that a test stops at the cause.
const FolderItem& folderNamed(const FilesData& data, const std::string& name) {
  for (const FolderItem& folder : data.folders) {
    if (folder.name == name) return folder;
  }
  throw std::runtime_error("no folder " + name);
}

TEST(UserFilesLevelsTest, TheRootShowsThePathFoldersAndProjectsByNameThenTheLooseFiles) {
  const UserFilesNavigation navigation;
  const FilesData data = userFilesData(navigation, library());
  // The Projects container is sorted in among the path folders by name and has no fixed place of
  // its own.
  EXPECT_EQ(folderNames(data), (std::vector<std::string>{"Admin", "Projects", "Site photos"}));
  EXPECT_TRUE(folderNamed(data, "Projects").isAssessmentsContainer);
  // Counts files and not projects: two in Harbour Tower and one in p2.
  EXPECT_EQ(folderNamed(data, "Projects").fileCount, 3);
  EXPECT_EQ(entryNames(data), (std::vector<std::string>{"notes.txt", "plan.pdf"}));
  EXPECT_TRUE(data.breadcrumbs.empty());
  // Asserted, because the next line dereferences it.
  ASSERT_TRUE(data.allEntries);
  EXPECT_EQ(data.allEntries->size(), 7U);
}

TEST(UserFilesLevelsTest, AProjectWithABlankNameIsAFolderNamedByItsIdAndItsBreadcrumbLeadsBack) {
  UserFilesNavigation navigation;
  const FilesData root = userFilesData(navigation, library());
  navigation.openFolder(folderNamed(root, "Projects"));
  EXPECT_EQ(navigation.level(), UserFilesLevel::projects);
  const FilesData projects = userFilesData(navigation, library());
  // The project p2 has a name of two spaces, which counts as blank, so its id is shown instead.
  EXPECT_EQ(folderNames(projects), (std::vector<std::string>{"Harbour Tower", "p2"}));
  EXPECT_EQ(crumbs(projects), (std::vector<std::string>{"Files", "Projects"}));
  EXPECT_TRUE(entryNames(projects).empty());

  navigation.openProjectFolder(folderNamed(projects, "Harbour Tower"));
  const FilesData project = userFilesData(navigation, library());
  EXPECT_EQ(crumbs(project), (std::vector<std::string>{"Files", "Projects", "Harbour Tower"}));
  EXPECT_EQ(entryNames(project), (std::vector<std::string>{"a.pdf", "b.pdf"}));
  EXPECT_EQ(project.allEntries->size(), 7U) << "a search reaches every file";

  // Goes up one level, from the project to the list of projects and not to the root.
  navigation.goBack();
  EXPECT_EQ(navigation.level(), UserFilesLevel::projects);
  // The data fetched earlier at the projects level is still valid here, because its folders do not
  // depend on where the navigation went since.
  navigation.openProjectFolder(folderNamed(projects, "p2"));
  // Breadcrumbs count from 0: Files is 0, Projects 1 and the open project 2, so this leads from p2
  // back to the list of projects.
  navigation.navigateToBreadcrumb(1);
  EXPECT_EQ(navigation.level(), UserFilesLevel::projects);
  // At this level the trail is just Files and Projects, so index 2 matches no crumb and the level
  // stays as it is.
  navigation.navigateToBreadcrumb(2);
  EXPECT_EQ(navigation.level(), UserFilesLevel::projects) << "the last entry is the level itself";
  navigation.navigateToBreadcrumb(0);
  EXPECT_EQ(navigation.level(), UserFilesLevel::root);
}

TEST(UserFilesLevelsTest, APathFolderHoldsItsOwnFilesAndTakesTheUploadsIntoIt) {
  UserFilesNavigation navigation;
  // No folder is given at the root, so an upload from there has no path to go into.
  EXPECT_EQ(userFilesUploadFolder(navigation), std::nullopt);
  // The folder belongs to a temporary FilesData that lives until the end of this statement, so it
  // can be used within the call but not kept by reference.
  navigation.openFolder(folderNamed(userFilesData(navigation, library()), "Admin"));
  const FilesData data = userFilesData(navigation, library());
  EXPECT_EQ(entryNames(data), (std::vector<std::string>{"budget.xlsx"}));
  EXPECT_EQ(crumbs(data), (std::vector<std::string>{"Files", "Admin"}));
  EXPECT_EQ(userFilesUploadFolder(navigation), "Admin");
  // The trail is Files, Admin, so index 1 is the open folder itself and choosing it changes
  // nothing.
  navigation.navigateToBreadcrumb(1);
  EXPECT_EQ(navigation.level(), UserFilesLevel::pathFolder);
  navigation.goBack();
  EXPECT_EQ(navigation.level(), UserFilesLevel::root);
}

// Project levels are for looking only: upload and delete are off there, while sharing and
// reindexing are off at all four levels and the viewing abilities are on at all four.
TEST(UserFilesLevelsTest, OnlyTheRootAndPathFoldersUploadAndDelete) {
  const struct {
    UserFilesLevel level;
    bool managed;
  } cases[] = {{UserFilesLevel::root, true},
               {UserFilesLevel::pathFolder, true},
               {UserFilesLevel::projects, false},
               {UserFilesLevel::projectFolder, false}};
  for (const auto& c : cases) {
    const tessarel::FilesCapabilities capabilities = userFilesCapabilities(c.level);
    EXPECT_EQ(capabilities.canUpload, c.managed) << static_cast<int>(c.level);
    EXPECT_EQ(capabilities.canDelete, c.managed) << static_cast<int>(c.level);
    EXPECT_FALSE(capabilities.canShare);
    EXPECT_FALSE(capabilities.canReindex);
    EXPECT_TRUE(capabilities.showFolders && capabilities.canSearch && capabilities.canSort &&
                capabilities.showInspector && capabilities.showStats && capabilities.canToggleViewMode);
  }
}

// The arguments are the files uploaded and the files tried. If they are equal the text has one
// number, with a singular for 1; otherwise it says "x of y files", in the plural even when y is 1,
// as in "0 of 1 files".
TEST(UserFilesLevelsTest, TheUploadAndDeleteTextsCountAndQuote) {
  EXPECT_EQ(uploadedFilesText(1, 1), "Uploaded 1 file");
  EXPECT_EQ(uploadedFilesText(3, 3), "Uploaded 3 files");
  EXPECT_EQ(uploadedFilesText(2, 3), "Uploaded 2 of 3 files");
  EXPECT_EQ(uploadedFilesText(0, 1), "Uploaded 0 of 1 files");
  EXPECT_EQ(deleteUserFileQuestion("plan.pdf"), "Delete \"plan.pdf\"? This cannot be undone.");
}

}  // namespace
}  // namespace cadix::user_files_levels_test

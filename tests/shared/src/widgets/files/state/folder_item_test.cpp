/*
 * Checks how a flat list of user files becomes folders, and how a folder's name leads back to its
 * files. Files are grouped by exact path, except that those linked to an assessment go to one
 * container, which is then split into subfolders by assessment. Deriving and filtering must agree
 * on the key, so several tests run both over the same list. Expected folders are written in the
 * one-line form that the shared helpers produce.
 */
#include "shared/src/widgets/files/state/folder_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "tests/shared/src/widgets/files/state/folder_test_files.h"

namespace tessarel {
namespace {

using test::describe;
using test::FileRow;
using test::filesOf;
using test::idsOf;

// Two fixed instants, so that the order of dates does not depend on the clock.
const DateTime kMay = DateTime::utc(2026, 5, 1);
const DateTime kJune = DateTime::utc(2026, 6, 1);

// A file with no path or an empty one stays at the root and makes no folder. Paths are compared as
// they stand, so "Plans", "Plans/" and " Plans " are three folders.
TEST(FolderItemTest, PathFoldersComeInFirstOccurrenceOrderThenTheAssessmentsContainer) {
  struct Case {
    const char* label;
    std::vector<FileRow> files;
    std::vector<std::string> folders;
  };
  // In the long case the folders follow the first file of each path: A from 1, B from 2, C from 4
  // and D from 10. File "l" stands seventh, yet its container comes last, since the container
  // follows the path folders wherever its files occur. An assessment id that is empty leaves the
  // file in its path folder.
  const std::vector<Case> cases = {
      {"no files", {}, {}},
      {"root files only", {{"r1"}, {"r2", std::string()}}, {}},
      {"paths, exact text",
       {{"a", "Plans"}, {"b", "Photos"}, {"c", "Plans"}, {"d", "Plans/"}},
       {"Plans:2:a,c", "Photos:1:b", "Plans/:1:d"}},
      {"blanks around a path make another folder", {{"a", "Plans"}, {"b", " Plans "}}, {"Plans:1:a", " Plans :1:b"}},
      {"one linked file among ten path files",
       {{"1", "A"},
        {"2", "B"},
        {"3", "A"},
        {"4", "C"},
        {"5", "B"},
        {"6", "A"},
        {"l", std::nullopt, "as-1", "Roof"},
        {"7", "C"},
        {"8", "A"},
        {"9", "B"},
        {"10", "D"}},
       {"A:4:1,3,6,8", "B:3:2,5,9", "C:2:4,7", "D:1:10", "+Assessments:1:l"}},
      {"a linked file never sits in its path folder",
       {{"a", "Plans"}, {"t", "Plans", "as-1", "Tender"}},
       {"Plans:1:a", "+Assessments:1:t"}},
      {"an empty assessment id is no link", {{"e", "Plans", std::string()}}, {"Plans:1:e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(describe(deriveUserFileFolders(filesOf(c.files), "Assessments")), c.folders);
  }
}

TEST(FolderItemTest, SubFoldersAreKeyedByTheAssessmentNameElseItsId) {
  // Files "a" and "d" belong to different assessments but share a name, and so share a folder. A
  // blank name, like a missing one, falls back to the id: "b" lands in "as-2". " Roof " is not
  // blank and keeps its spaces in the key. File "e" has no assessment and appears in no subfolder.
  const AssessmentFileList files = filesOf({{"a", std::nullopt, "as-1", "Tender"},
                                            {"b", std::nullopt, "as-2", "   "},
                                            {"c", std::nullopt, "as-3", std::nullopt},
                                            {"d", std::nullopt, "as-4", "Tender"},
                                            {"e", "Plans"},
                                            {"f", std::nullopt, "as-5", " Roof "}});
  EXPECT_EQ(describe(deriveAssessmentFileSubFolders(files)),
            (std::vector<std::string>{"Tender:2:a,d", "as-2:1:b", "as-3:1:c", " Roof :1:f"}));
  // The filter takes the folder's name exactly as derived. If either side trimmed it alone,
  // opening " Roof " would show an empty folder.
  EXPECT_EQ(idsOf(filterAssessmentFileFolderFiles(files, " Roof ")), (std::vector<std::string>{"f"}));
  EXPECT_TRUE(filterAssessmentFileFolderFiles(files, "Roof").empty());
  EXPECT_EQ(idsOf(filterAssessmentFileFolderFiles(files, "Tender")), (std::vector<std::string>{"a", "d"}));
  EXPECT_EQ(idsOf(filterAssessmentFileFolderFiles(files, "as-2")), (std::vector<std::string>{"b"}));
  EXPECT_EQ(idsOf(filterUserFilePathFolderFiles(files, "Plans")), (std::vector<std::string>{"e"}));
  EXPECT_TRUE(filterUserFilePathFolderFiles(files, "Plans/").empty());
}

TEST(FolderItemTest, AFolderIsDatedByItsEarliestFile) {
  // The later date is listed first, so taking the first file's date would fail. File "c" has no
  // date and is passed over rather than clearing the folder's; "Photos" holds undated files alone
  // and stays undated.
  const std::vector<FolderItem> folders =
      deriveUserFileFolders(filesOf({{"a", "Plans", std::nullopt, std::nullopt, kJune},
                                     {"b", "Plans", std::nullopt, std::nullopt, kMay},
                                     {"c", "Plans"},
                                     {"d", "Photos"}}),
                            "Assessments");
  // The size is asserted because the next lines index the list.
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_TRUE(folders[0].createdAt && folders[0].createdAt->isAtSameMomentAs(kMay));
  EXPECT_FALSE(folders[1].createdAt);
}

TEST(FolderItemTest, SortsCopyByNameDateOrCount) {
  // The input is in none of the expected orders, and "Alpha" is left without a date to fix where
  // undated folders go.
  std::vector<FolderItem> folders = {{.name = "beta", .fileCount = 1, .createdAt = kJune},
                                     {.name = "Alpha", .fileCount = 3},
                                     {.name = "gamma", .fileCount = 2, .createdAt = kMay}};
  const auto names = [](const std::vector<FolderItem>& sorted) {
    std::vector<std::string> out;
    for (const FolderItem& folder : sorted) out.push_back(folder.name);
    return out;
  };
  EXPECT_EQ(names(sortFolderItems(folders, FilesSortField::name, SortDirection::ascending)),
            (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // An undated folder ranks as the earliest: last when descending, first when ascending.
  EXPECT_EQ(names(sortFolderItems(folders, FilesSortField::date, SortDirection::descending)),
            (std::vector<std::string>{"beta", "gamma", "Alpha"}));
  // For folders, size means the number of files: 3, 2, 1.
  EXPECT_EQ(names(sortFolderItems(folders, FilesSortField::size, SortDirection::descending)),
            (std::vector<std::string>{"Alpha", "gamma", "beta"}));
  EXPECT_EQ(names(sortFolderItems(folders, FilesSortField::date, SortDirection::ascending)),
            (std::vector<std::string>{"Alpha", "gamma", "beta"}));
  // Folders have no type to tell them apart, so this field gives the order by name, here reversed.
  EXPECT_EQ(names(sortFolderItems(folders, FilesSortField::type, SortDirection::descending)),
            (std::vector<std::string>{"gamma", "beta", "Alpha"}));
  // The source list still begins with "beta", so the sorts worked on a copy.
  EXPECT_EQ(folders[0].name, "beta");
}

// In particular, no files means no container either, even though a name for it is passed.
TEST(FolderItemTest, EmptyInputGivesEmptyListsFromEveryFunction) {
  EXPECT_TRUE(deriveUserFileFolders({}, "Projects").empty());
  EXPECT_TRUE(deriveAssessmentFileSubFolders({}).empty());
  EXPECT_TRUE(filterAssessmentFileFolderFiles({}, "Roof").empty());
  EXPECT_TRUE(filterUserFilePathFolderFiles({}, "Plans").empty());
  EXPECT_TRUE(sortFolderItems({}, FilesSortField::name, SortDirection::ascending).empty());
}

TEST(FolderItemTest, TheContainerTakesTheGivenNameAndItsFilesStayOutOfTheirPathFolder) {
  // File "t" has both a path and an assessment. The link wins in the derived folders and in the
  // path filter alike, so a folder's count matches the files shown on opening it.
  const AssessmentFileList files = filesOf({{"p", "Plans"}, {"t", "Plans", "as-1", "Tender"}});
  EXPECT_EQ(describe(deriveUserFileFolders(files, "Projects")),
            (std::vector<std::string>{"Plans:1:p", "+Projects:1:t"}));
  EXPECT_EQ(idsOf(filterUserFilePathFolderFiles(files, "Plans")), (std::vector<std::string>{"p"}));
  EXPECT_EQ(describe(deriveAssessmentFileSubFolders(files)), (std::vector<std::string>{"Tender:1:t"}));
}

}  // namespace
}  // namespace tessarel

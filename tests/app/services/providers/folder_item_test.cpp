/*
 * Checks how a flat list of files becomes folders, how folders and files are sorted, and how the
 * providers built on those functions behave. Compact rows are turned into file objects, run
 * through the functions, and turned back into short strings, so a whole folder structure can be
 * compared in one expectation. The provider tests at the end feed the same derivation from a fake
 * backend, where a subscription must be held while the results are read.
 */
#include "app/services/providers/folder_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/storage/user_files_notifier.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

// One file in shorthand. Fields are filled by position, and those left off the end stay unset, so
// {"r1"} is a file with nothing but an id.
struct FileRow {
  std::string id;
  // Unset and empty both mean that the file lies in no folder.
  std::optional<std::string> path;
  // A non-empty id links the file to an assessment and takes it out of its path folder; an empty
  // one counts as no link.
  std::optional<std::string> assessmentId;
  std::optional<std::string> assessmentName;
  std::optional<DateTime> createdAt;
};

AssessmentFileList filesOf(const std::vector<FileRow>& rows) {
  AssessmentFileList files;
  for (const FileRow& row : rows) {
    // Each row gets its own file object, named after its id, such as "a.pdf" for "a". The order of
    // the rows is kept, which the order checks rely on.
    auto file = std::make_shared<AssessmentFile>(nullptr, row.id, row.id + ".pdf");
    file->path = row.path;
    file->assessmentId = row.assessmentId;
    file->assessmentName = row.assessmentName;
    file->createdAt = row.createdAt;
    files.push_back(std::move(file));
  }
  return files;
}

std::vector<std::string> idsOf(const AssessmentFileList& files) {
  std::vector<std::string> ids;
  // A file without an id still takes a slot as "?", so the list stays as long as the input.
  for (const auto& file : files) ids.push_back(file->id.value_or("?"));
  return ids;
}

// "name:count:ids" per folder, "+" marking the container.
std::vector<std::string> describe(const std::vector<FolderItem>& folders) {
  std::vector<std::string> lines;
  for (const FolderItem& folder : folders) {
    std::string ids;
    // The comma goes before every id except the first, so ids a and c give "a,c".
    for (const std::string& id : idsOf(folder.files)) ids += (ids.empty() ? "" : ",") + id;
    // The count comes from the folder's own field and the ids from its files, so a disagreement
    // between the two would show up in the line.
    lines.push_back((folder.isAssessmentsContainer ? "+" : "") + folder.name + ":" + std::to_string(folder.fileCount) +
                    ":" + ids);
  }
  return lines;
}

const DateTime kMay = DateTime::utc(2026, 5, 1);
const DateTime kJune = DateTime::utc(2026, 6, 1);

TEST(FolderItemTest, PathFoldersComeInFirstOccurrenceOrderThenTheAssessmentsContainer) {
  struct Case {
    const char* label;
    std::vector<FileRow> files;
    std::vector<std::string> folders;
  };
  // In the third row "Plans" comes first because file a precedes b, and it collects a and c.
  // "Plans/" stays a folder of its own, since paths are compared as exact text with no trimming of
  // the slash.
  const std::vector<Case> cases = {
      {"no files", {}, {}},
      {"root files only", {{"r1"}, {"r2", std::string()}}, {}},
      {"paths, exact text",
       {{"a", "Plans"}, {"b", "Photos"}, {"c", "Plans"}, {"d", "Plans/"}},
       {"Plans:2:a,c", "Photos:1:b", "Plans/:1:d"}},
      {"a linked file never sits in its path folder",
       {{"a", "Plans"}, {"t", "Plans", "as-1", "Tender"}},
       {"Plans:1:a", "+Assessments:1:t"}},
      {"an empty assessment id is no link", {{"e", "Plans", std::string()}}, {"Plans:1:e"}},
  };
  for (const Case& c : cases) {
    // Adds the row's label to a failure message, since all rows share one expectation.
    SCOPED_TRACE(c.label);
    EXPECT_EQ(describe(deriveUserFolders(filesOf(c.files))), c.folders);
  }
}

TEST(FolderItemTest, SubFoldersAreKeyedByTheAssessmentNameElseItsId) {
  // Files a and d belong to different assessments, as-1 and as-4, but share the name "Tender" and
  // so land in one folder. A name of only blanks counts as missing, so b falls back to "as-2",
  // just as the unnamed c falls back to "as-3". File e has no assessment and is left out.
  const AssessmentFileList files = filesOf({{"a", std::nullopt, "as-1", "Tender"},
                                            {"b", std::nullopt, "as-2", "   "},
                                            {"c", std::nullopt, "as-3", std::nullopt},
                                            {"d", std::nullopt, "as-4", "Tender"},
                                            {"e", "Plans"}});
  EXPECT_EQ(describe(deriveAssessmentSubFolders(files)),
            (std::vector<std::string>{"Tender:2:a,d", "as-2:1:b", "as-3:1:c"}));
  EXPECT_EQ(idsOf(filterAssessmentFolderFiles(files, "Tender")), (std::vector<std::string>{"a", "d"}));
  // The fallback id works as a lookup key too, so a folder shown under an id can be opened by that
  // same text.
  EXPECT_EQ(idsOf(filterAssessmentFolderFiles(files, "as-2")), (std::vector<std::string>{"b"}));
  EXPECT_EQ(idsOf(filterPathFolderFiles(files, "Plans")), (std::vector<std::string>{"e"}));
  EXPECT_TRUE(filterPathFolderFiles(files, "Plans/").empty());
}

TEST(FolderItemTest, AFolderIsDatedByItsEarliestFile) {
  // "Plans" holds a June file, a May file and an undated one: May wins and the undated file is
  // ignored. "Photos" has only an undated file, so the folder has no date either.
  const std::vector<FolderItem> folders = deriveUserFolders(filesOf({{"a", "Plans", std::nullopt, std::nullopt, kJune},
                                                                     {"b", "Plans", std::nullopt, std::nullopt, kMay},
                                                                     {"c", "Plans"},
                                                                     {"d", "Photos"}}));
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_TRUE(folders[0].createdAt && folders[0].createdAt->isAtSameMomentAs(kMay));
  EXPECT_FALSE(folders[1].createdAt);
}

TEST(FolderItemTest, SortsCopyByNameDateOrCount) {
  // Names, counts and dates each lead to a different order, so sorting by the wrong field would be
  // noticed. "Alpha" has no date.
  std::vector<FolderItem> folders = {{.name = "beta", .fileCount = 1, .createdAt = kJune},
                                     {.name = "Alpha", .fileCount = 3},
                                     {.name = "gamma", .fileCount = 2, .createdAt = kMay}};
  const auto names = [](const std::vector<FolderItem>& sorted) {
    std::vector<std::string> out;
    for (const FolderItem& folder : sorted) out.push_back(folder.name);
    return out;
  };
  // The last argument asks for ascending order when true. With false, dates run from June to May
  // with the undated "Alpha" last, and counts run 3, 2, 1.
  EXPECT_EQ(names(sortFolderItems(folders, FolderSort::name, true)),
            (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(names(sortFolderItems(folders, FolderSort::date, false)),
            (std::vector<std::string>{"beta", "gamma", "Alpha"}));
  EXPECT_EQ(names(sortFolderItems(folders, FolderSort::fileCount, false)),
            (std::vector<std::string>{"Alpha", "gamma", "beta"}));
  // The original list still begins with "beta", so the three sorts worked on copies.
  EXPECT_EQ(folders[0].name, "beta");
}

TEST(FolderItemTest, SortsFilesNewestFirstWithUndatedLast) {
  const AssessmentFileList files = filesOf({{"undated"},
                                            {"may", std::nullopt, std::nullopt, std::nullopt, kMay},
                                            {"june", std::nullopt, std::nullopt, std::nullopt, kJune}});
  // June comes before May, and the undated file moves from first place to last.
  EXPECT_EQ(idsOf(sortAssessmentFiles(files)), (std::vector<std::string>{"june", "may", "undated"}));
  // The caller's list must keep its order, because sorting returns a new one.
  EXPECT_EQ(idsOf(files), (std::vector<std::string>{"undated", "may", "june"}));
}

class FolderProvidersTest : public test::ProvidersTest {
 protected:
  template <class P>
  auto load(const P& provider) {
    // The subscription has to outlive this call, or the provider could be dropped between loading
    // it and reading it again later in the test.
    watching_.push_back(watch(provider));
    return test::runUntilComplete(container_.future(provider));
  }

  std::vector<platform::ProviderSubscription> watching_;
};

constexpr const char* kLibrary =
    R"({"files":[{"id":"s1","name":"schedule.pdf","path":"Schedules"},)"
    R"({"id":"p1","name":"site.jpg","path":"Site photos"},)"
    R"({"id":"t1","name":"plans.pdf","assessmentId":"as-1","assessmentName":"Harbour St"}]})";

TEST_F(FolderProvidersTest, TheProvidersDeriveFromTheUserFilesAndFollowARefresh) {
  backend_.respond("GET", "/go-api/user/files", 200, kLibrary);
  // Path folders appear in the order of the library's files, and the container follows them.
  EXPECT_EQ(describe(load(foldersProvider)),
            (std::vector<std::string>{"Schedules:1:s1", "Site photos:1:p1", "+Assessments:1:t1"}));
  EXPECT_EQ(describe(load(assessmentSubFoldersProvider)), (std::vector<std::string>{"Harbour St:1:t1"}));
  EXPECT_EQ(idsOf(load(folderFilesProvider("Schedules"))), (std::vector<std::string>{"s1"}));
  EXPECT_EQ(idsOf(load(assessmentFolderFilesProvider("Harbour St"))), (std::vector<std::string>{"t1"}));
  EXPECT_EQ(folderFilesProvider("Schedules").name(), "folderFilesProvider(Schedules)");

  backend_.respond("GET", "/go-api/user/files", 200,
                   R"({"files":[{"id":"s2","name":"schedule 2.pdf","path":"Schedules"}]})");
  // Refreshing the library's notifier is the only trigger; the folder providers must pick up the
  // change through their dependency on it.
  test::runUntilComplete(container_.notifier(userFilesProvider).refresh());
  // Reads the future directly, since the subscriptions taken by the earlier loads are still held.
  EXPECT_EQ(idsOf(test::runUntilComplete(container_.future(folderFilesProvider("Schedules")))),
            (std::vector<std::string>{"s2"}));
  EXPECT_EQ(describe(test::runUntilComplete(container_.future(foldersProvider))),
            (std::vector<std::string>{"Schedules:1:s2"}));
}

TEST_F(FolderProvidersTest, AFailedLibraryLoadIsPassedOn) {
  backend_.respond("GET", "/go-api/user/files", 403, R"({"message":"No files"})");
  // A failed library request must not look like an empty set of folders: the 403 comes out as an
  // AuthorizationError.
  EXPECT_THROW((void)load(foldersProvider), AuthorizationError);
}

}  // namespace
}  // namespace tessarel

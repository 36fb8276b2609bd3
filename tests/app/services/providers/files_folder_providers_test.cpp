/*
 * Checks the file and folder providers that are computed from the user's file library, together
 * with the plain functions that sort files, group them and wrap them as entries. The provider
 * tests serve a small library from the fake backend, load through a subscription the fixture
 * holds, and compare folders as short text lines. They also cover what follows from the
 * derivation: a refresh of the library reaches the derived providers, they go away once unwatched,
 * and a failed library load surfaces through them.
 */
#include "app/services/providers/files_folder_providers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/storage/user_files_notifier.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/widgets/files/state/folder_test_files.h"

namespace tessarel::files_folder_providers_test {
namespace {

using test::describe;
using test::filesOf;
using test::idsOf;

const DateTime kMay = DateTime::utc(2026, 5, 1);
const DateTime kJune = DateTime::utc(2026, 6, 1);

TEST(FilesFolderProvidersTest, SortsFilesNewestFirstWithUndatedLastAndLeavesTheInputAlone) {
  const AssessmentFileList files = filesOf({{"undated"},
                                            {"may", std::nullopt, std::nullopt, std::nullopt, kMay},
                                            {"june", std::nullopt, std::nullopt, std::nullopt, kJune}});
  // The undated file comes first in the input, so its last place is the work of the sort and not
  // of the starting order.
  EXPECT_EQ(idsOf(sortAssessmentFiles(files)), (std::vector<std::string>{"june", "may", "undated"}));
  EXPECT_EQ(idsOf(files), (std::vector<std::string>{"undated", "may", "june"}));
}

class FolderProvidersTest : public test::ProvidersTest {
 protected:
  template <class P>
  auto load(const P& provider) {
    // Storing the subscription keeps the provider alive after this function returns; a local one
    // would end here and let it be disposed.
    watching_.push_back(watch(provider));
    return test::runUntilComplete(container_.future(provider));
  }

  // Holds the subscriptions for the whole test. Clearing it is how a test stops watching
  // everything at once.
  std::vector<platform::ProviderSubscription> watching_;
};

// Two files lie in path folders and the third is linked to an assessment, so the library gives two
// path folders plus the assessments container.
constexpr const char* kLibrary =
    R"({"files":[{"id":"s1","name":"schedule.pdf","path":"Schedules"},)"
    R"({"id":"p1","name":"site.jpg","path":"Site photos"},)"
    R"({"id":"t1","name":"plans.pdf","assessmentId":"as-1","assessmentName":"Harbour St"}]})";

TEST_F(FolderProvidersTest, TheProvidersDeriveFromTheUserFilesAndFollowARefresh) {
  backend_.respond("GET", "/go-api/user/files", 200, kLibrary);
  EXPECT_EQ(describe(load(foldersProvider)),
            (std::vector<std::string>{"Schedules:1:s1", "Site photos:1:p1", "+Assessments:1:t1"}));
  // File t1 shows up at both levels: inside the container above, and here in the folder named
  // after its assessment.
  EXPECT_EQ(describe(load(assessmentSubFoldersProvider)), (std::vector<std::string>{"Harbour St:1:t1"}));
  EXPECT_EQ(idsOf(load(folderFilesProvider("Schedules"))), (std::vector<std::string>{"s1"}));
  EXPECT_EQ(idsOf(load(assessmentFolderFilesProvider("Harbour St"))), (std::vector<std::string>{"t1"}));
  EXPECT_EQ(folderFilesProvider("Schedules").name(), "folderFilesProvider(Schedules)");

  // The new library holds only s2, so the photo folder and the assessments container have to
  // disappear as well.
  backend_.respond("GET", "/go-api/user/files", 200,
                   R"({"files":[{"id":"s2","name":"schedule 2.pdf","path":"Schedules"}]})");
  // Only the source is refreshed. The derived providers are not invalidated by hand, so new values
  // prove that they follow it.
  test::runUntilComplete(container_.notifier(userFilesProvider).refresh());
  EXPECT_EQ(idsOf(test::runUntilComplete(container_.future(folderFilesProvider("Schedules")))),
            (std::vector<std::string>{"s2"}));
  EXPECT_EQ(describe(test::runUntilComplete(container_.future(foldersProvider))),
            (std::vector<std::string>{"Schedules:1:s2"}));
}

TEST_F(FolderProvidersTest, TheDerivedProvidersAreDisposedWhenUnwatched) {
  backend_.respond("GET", "/go-api/user/files", 200, kLibrary);
  EXPECT_EQ(idsOf(load(folderFilesProvider("Schedules"))), (std::vector<std::string>{"s1"}));
  (void)load(foldersProvider);
  EXPECT_EQ(folderFilesProvider("Plans").name(), "folderFilesProvider(Plans)");
  EXPECT_EQ(assessmentFolderFilesProvider("Harbour St").name(), "assessmentFolderFilesProvider(Harbour St)");
  // Confirms the provider is there to begin with; otherwise its absence below would prove nothing.
  ASSERT_TRUE(container_.exists(folderFilesProvider("Schedules")));
  watching_.clear();
  // Disposal is awaited on the event loop and not expected at the moment the subscriptions are
  // cleared.
  EXPECT_TRUE(test::runLoopUntil(
      [this] { return !container_.exists(folderFilesProvider("Schedules")) && !container_.exists(foldersProvider); }));
}

TEST(FilesFolderProvidersTest, UserFileEntriesWrapEachFileInOrderWithoutOwner) {
  const AssessmentFileList files = filesOf({{"b"}, {"a", "Plans"}});
  const std::vector<FilesEntry> entries = userFileEntries(files);
  ASSERT_EQ(entries.size(), 2u);
  // Compares pointers: the entry refers to the very same file object, not to a copy.
  EXPECT_EQ(entries[0].file(), files[0].get());
  EXPECT_EQ(entries[1].id(), "a");
  EXPECT_FALSE(entries[1].ownerLabel || entries[1].customId || entries[1].ownerIsChild);
  EXPECT_TRUE(userFileEntries({}).empty());
  // The file has both a path and an assessment. The link wins, so no "Plans" folder appears.
  EXPECT_EQ(describe(deriveUserFolders(filesOf({{"t", "Plans", "as-1", "Tender"}}))),
            (std::vector<std::string>{"+Assessments:1:t"}));
}

TEST_F(FolderProvidersTest, AFailedLibraryLoadIsPassedOn) {
  backend_.respond("GET", "/go-api/user/files", 403, R"({"message":"No files"})");
  // The 403 belongs to the library request, yet its error type reaches whoever loads the derived
  // provider.
  EXPECT_THROW((void)load(foldersProvider), AuthorizationError);
}

}  // namespace
}  // namespace tessarel::files_folder_providers_test

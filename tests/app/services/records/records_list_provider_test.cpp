/*
 * Exercises the providers behind the records list against a scripted backend, reading them through
 * a provider container as a screen would. The fixture's constructor sets the list answer before
 * anything is read, and loadTitles() holds one subscription and awaits the current load. Tests
 * then change the answer, invalidate the provider or call an update function, and judge the
 * outcome by the provider's value, its error, the log and the number of list requests. Since
 * reloads and disposals happen in later turns of the main loop, a test has to run the loop before
 * it can trust a count or a state.
 */
#include "app/services/records/records_list_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/state/container_ref_provider.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/storage/object_storage.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel::test {
namespace {

using RecordsValue = platform::AsyncValue<std::vector<RecordItem>>;

// Six entries, three of which are listable. An empty key, a missing file object and an entry that
// is a plain string are each skipped without failing the rest. "Undated" shows that neither a
// creation time nor a key under the user's folder is required, and "New" that a size may be
// absent.
constexpr const char* kThreeRecords = R"({"records":[
  {"id":"f-old","name":"Old","createdAt":"2025-01-01T10:00:00Z",
   "file":{"id":"s1","bucket":"b","key":"files/user-1/records/old.m4a","size":2048}},
  {"id":"f-nokey","name":"No key","file":{"id":"s2","bucket":"b","key":""}},
  {"id":"f-nofile","name":"No file"},
  "not an object",
  {"id":"f-undated","name":"Undated","file":{"id":"s3","bucket":"b","key":"elsewhere/undated.mp3"}},
  {"id":"f-new","name":"New","createdAt":"2025-03-01T10:00:00Z","status":"IN_PROGRESS",
   "file":{"id":"s4","bucket":"b","key":"files/user-1/records/new.m4a"}}
]})";

class RecordsListProviderTest : public UploadTest {
 protected:
  // Set here so that the answer stands before the first read; a later respond() for the same path
  // takes its place.
  RecordsListProviderTest() { backend_.respond("GET", kRecordsListPath, 200, kThreeRecords); }

  // Watches the list, as the records screen does, and waits for its load.
  std::vector<std::string> loadTitles() {
    // The flag keeps this to one listener however often a test loads. The subscription is a
    // fixture member, so the list stays watched between calls and not just while one load is
    // awaited.
    if (!watched_) watching_ = container_.listen(recordsListProvider, [](const RecordsValue*, const RecordsValue&) {});
    watched_ = true;
    // After an invalidate this awaits the new load, which is how the tests tell a reload's result
    // from the list that was kept.
    return titlesOf(runUntilComplete(container_.future(recordsListProvider)));
  }
  static std::vector<std::string> titlesOf(const std::vector<RecordItem>& records) {
    std::vector<std::string> titles;
    for (const RecordItem& record : records) titles.push_back(record.displayTitle());
    return titles;
  }
  // Tells a reload from a cached read: the first load makes it 1, and a refresh after an update
  // makes it 2.
  [[nodiscard]] std::size_t listRequests() const { return backend_.requestCount("GET", kRecordsListPath); }

  platform::ProviderSubscription watching_;
  bool watched_ = false;
};

TEST_F(RecordsListProviderTest, TheListHoldsEveryFileWithAStoredKeyNewestFirst) {
  // Newest first puts March before January; the entry without a creation time comes last.
  EXPECT_EQ(loadTitles(), (std::vector<std::string>{"New", "Old", "Undated"}));
  ASSERT_EQ(listRequests(), 1u);
  EXPECT_TRUE(requestsTo("GET", kRecordsListPath).front().headers.has("Authorization"));
  const std::vector<RecordItem>& records = *container_.read(recordsListProvider).value();
  // The backend's IN_PROGRESS reads as processing. The id is "new", the stem of the stored key's
  // file name, although the record itself is sent as "f-new".
  EXPECT_EQ(records.front().status(), RecordStatus::processing);
  EXPECT_EQ(records.front().id(), "new");
}

TEST_F(RecordsListProviderTest, SignedOutTheListIsEmptyAndNothingIsSent) {
  // Signing out has to come before the first load, or a request would already have been counted.
  container_.notifier(fakeAuthControllerProvider).signOut();
  EXPECT_TRUE(loadTitles().empty());
  EXPECT_EQ(listRequests(), 0u);
}

TEST_F(RecordsListProviderTest, AFailedOrUnreadableAnswerIsLoggedAndIsTheListsErrorWhichKeepsTheLastList) {
  // A good load comes first so that there is a last list for the failures below to keep.
  EXPECT_EQ(loadTitles().size(), 3u);
  struct Case {
    unsigned status;
    std::string body;
  };
  // One refused request, then three answers with status 200 that still cannot be read: an empty
  // body, an array in place of the object, and a record whose id is a number. A malformed record
  // object fails the whole list, unlike the string entry in kThreeRecords, which is skipped.
  for (const Case& c : std::vector<Case>{{403, R"({"error":"not yours"})"},
                                         {200, ""},
                                         {200, "[1]"},
                                         {200, R"({"records":[{"id":5}]})"}}) {
    SCOPED_TRACE(c.body);
    backend_.respond("GET", kRecordsListPath, c.status, c.body);
    // The old message count doubles as the index of the first message this case logs.
    const std::size_t before = loggedMessages().size();
    container_.invalidate(recordsListProvider);
    // Both conditions matter: the state left by the previous case is not loading either, so the
    // new log message is what shows that this case's answer was handled.
    ASSERT_TRUE(runLoopUntil([this, before] {
      return loggedMessages().size() > before && !container_.read(recordsListProvider).isLoading();
    }));
    EXPECT_TRUE(container_.read(recordsListProvider).hasError()) << "a failure is no empty list";
    // The error state carries the earlier value along with it, so hasError() and a non-null
    // value() hold together.
    ASSERT_NE(container_.read(recordsListProvider).value(), nullptr);
    EXPECT_EQ(container_.read(recordsListProvider).value()->size(), 3u) << "the last list stays";
    const std::vector<std::string> messages = loggedMessages();
    ASSERT_GT(messages.size(), before);
    EXPECT_TRUE(messages[before].starts_with("[recordsList] ERROR: ")) << messages[before];
    EXPECT_NE(messages[before].find("\nstacktrace: "), std::string::npos);
  }
  backend_.respond("GET", kRecordsListPath, 200, kThreeRecords);
  container_.invalidate(recordsListProvider);
  EXPECT_EQ(loadTitles().size(), 3u);
  EXPECT_FALSE(container_.read(recordsListProvider).hasError()) << "Retry reads it again";
}

TEST_F(RecordsListProviderTest, WhileItLoadsAgainTheLastListStaysAndTheFilteredListFollows) {
  EXPECT_EQ(loadTitles().size(), 3u);
  const auto filtered = container_.listen(filteredRecordsListProvider, [](const RecordsValue*, const RecordsValue&) {});
  EXPECT_EQ(titlesOf(runUntilComplete(container_.future(filteredRecordsListProvider))).size(), 3u);
  // The leading space and the capitals still find "Old": the query is trimmed and compared without
  // regard to case.
  container_.notifier(recordsSearchQueryProvider).set(" OLD");
  EXPECT_EQ(titlesOf(runUntilComplete(container_.future(filteredRecordsListProvider))),
            std::vector<std::string>{"Old"});

  backend_.respond("GET", kRecordsListPath, 200, R"({"records":[]})");
  container_.invalidate(recordsListProvider);
  // Stops the loop while the reload is still under way, so the next two checks see the old three
  // records and not yet the empty answer.
  runLoopUntil([this] { return container_.read(recordsListProvider).isLoading(); });
  ASSERT_NE(container_.read(recordsListProvider).value(), nullptr);
  EXPECT_EQ(container_.read(recordsListProvider).value()->size(), 3u);
  EXPECT_TRUE(loadTitles().empty());
  EXPECT_TRUE(titlesOf(runUntilComplete(container_.future(filteredRecordsListProvider))).empty());
}

TEST_F(RecordsListProviderTest, TheAudioUrlIsAnHourLongPresignedGetOfTheKeyAndItsFailureTheEntrysError) {
  using UrlValue = platform::AsyncValue<std::string>;
  const std::string key = "files/user-1/records/new.m4a";
  {
    // The inner block ends this subscription. The check after it depends on that, because an entry
    // that is still watched would not be dropped.
    const auto watching = container_.listen(recordAudioUrlProvider(key), [](const UrlValue*, const UrlValue&) {});
    const std::string url = runUntilComplete(container_.future(recordAudioUrlProvider(key)));
    EXPECT_NE(url.find("/" + Config::bucket() + "/" + key + "?"), std::string::npos);
    EXPECT_NE(url.find("X-Amz-Expires=3600"), std::string::npos);
    EXPECT_EQ(runUntilComplete(container_.future(recordAudioUrlProvider(key))), url);
  }
  // The entry is disposed of in a later loop turn, so the loop runs until nothing is pending
  // before its absence is checked.
  runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_FALSE(container_.exists(recordAudioUrlProvider(key)));

  // With no storage installed the signing fails. A different key gives a new entry, and the
  // failure shows up as that entry's error state, which a widget can read without catching
  // anything.
  ObjectStorage::install(nullptr);
  const auto failing = container_.listen(recordAudioUrlProvider("other"), [](const UrlValue*, const UrlValue&) {});
  runLoopUntil([this] { return container_.read(recordAudioUrlProvider("other")).hasError(); });
  EXPECT_EQ(container_.read(recordAudioUrlProvider("other")).error()->message(), "Object storage is not configured");
}

TEST_F(RecordsListProviderTest, RenamingPatchesTheFileAndTheListFollows) {
  EXPECT_EQ(loadTitles().size(), 3u);
  // The id "f/new" holds a slash. The backend matches on the decoded path, while rawPath below
  // proves the slash was sent as %2F and so stayed within one path segment.
  backend_.respond("PATCH", "/go-api/user/files/f/new", 200, R"({"name":"Renamed"})");
  const platform::Ref ref = container_.read(platform::containerRefProvider);
  platform::Future<std::string> renaming = updateRecordName(ref, "f/new", "Renamed");
  EXPECT_EQ(runUntilComplete(renaming), "Renamed");
  // The second request is the reload that follows the rename; the wait also covers its answer, so
  // no load is left running when the next step begins.
  EXPECT_TRUE(
      runLoopUntil([this] { return listRequests() == 2u && !container_.read(recordsListProvider).isLoading(); }));
  const std::vector<RecordedRequest> patches = requestsTo("PATCH", "/go-api/user/files/f/new");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches.front().rawPath, "/go-api/user/files/f%2Fnew");
  EXPECT_EQ(patches.front().body, R"({"name":"Renamed"})");

  backend_.respond("PATCH", "/go-api/user/files/f-new", 404, R"({"error":"gone"})");
  EXPECT_THROW(runUntilComplete(updateRecordName(ref, "f-new", "X")), ApiError);
  // Gives a mistaken refresh its turn to be sent; without this the count below could pass too
  // early.
  runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(listRequests(), 2u);
}

TEST_F(RecordsListProviderTest, SpeakerLabelsArePutThenTheListFollowsWithoutWaiting) {
  EXPECT_EQ(loadTitles().size(), 3u);
  backend_.respond("PUT", "/go-api/records/new/speaker-labels", 200, R"({"speakerLabels":{"1":"Ann"}})");
  const platform::Ref ref = container_.read(platform::containerRefProvider);
  // The labels are keyed by number in C++ and by string in JSON: {1, "Ann"} is sent as "1":"Ann"
  // and the answer is read back to the number 1.
  const SpeakerLabels stored = runUntilComplete(updateRecordSpeakerLabels(ref, "new", {{1, "Ann"}}));
  EXPECT_EQ(stored, (SpeakerLabels{{1, "Ann"}}));
  EXPECT_EQ(requestsTo("PUT", "/go-api/records/new/speaker-labels").at(0).body, R"({"speakerLabels":{"1":"Ann"}})");
  // The update's future can complete before the list is requested again, so the second request is
  // waited for and not checked at once.
  EXPECT_TRUE(runLoopUntil([this] { return listRequests() == 2u; }));

  backend_.respond("PUT", "/go-api/records/new/speaker-labels", 400, R"({"error":"bad"})");
  // A refused update throws to the caller and must leave the list alone: the count stays at 2
  // after the loop has run dry.
  EXPECT_THROW(runUntilComplete(updateRecordSpeakerLabels(ref, "new", {{2, "Bo"}})), ApiError);
  runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(listRequests(), 2u);
}

}  // namespace
}  // namespace tessarel::test

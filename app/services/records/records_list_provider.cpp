/*
 * Loads the signed-in user's records, derives the filtered list from them and sends changes of a
 * record to the backend. Reads flow from recordsList into filteredRecordsList, which watches it
 * together with the filter inputs. Writes never touch a list: they wait for the request and then
 * publish a change of record_kinds::recording, on which recordsList rebuilds and the filtered list
 * follows. The providers at the end only bind these coroutines and the inputs' starting values to
 * names.
 */
#include "app/services/records/records_list_provider.h"

#include <exception>
#include <memory>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/object_storage.h"
#include "shared/src/storage/user_files_api.h"

namespace tessarel {
namespace {

using Client = std::shared_ptr<HttpClientWrapper>;

// Waits for the HTTP client, then for the file list, and turns the usable files into records. A
// failure of either wait leaves through the returned future, where recordsList picks it up.
platform::Future<std::vector<RecordItem>> fetchRecordItems(platform::Ref ref) {
  platform::Future<Client> reading = ref.future(httpClientProvider);
  // The shared pointer lives in the coroutine's frame and so keeps the client alive while the
  // request is under way.
  const Client client = co_await reading;
  platform::Future<AssessmentFileList> fetching = UserFilesApi(client).listRecordsWithClientDefaults();
  const AssessmentFileList files = co_await fetching;
  std::vector<RecordItem> records;
  records.reserve(files.size());
  for (const std::shared_ptr<AssessmentFile>& file : files) {
    // The order of the tests matters: the entry and its file may each be null and are checked
    // before the key is read.
    if (file && file->file && !file->file->key.empty()) records.push_back(RecordItem::fromAssessmentFile(file));
  }
  // This order also settles ties later: the filter's sort is stable, so two records of the same
  // size stay newest first in either direction.
  sortRecordsNewestFirst(records);
  co_return records;
}

}  // namespace

platform::Future<std::vector<RecordItem>> recordsList(platform::Ref ref) {
  // Registered ahead of every wait and every return, so a list that ends up empty or failed is
  // rebuilt by a change as well.
  platform::rebuildOnChange(ref, record_kinds::recording);
  platform::Future<std::optional<std::string>> waiting = authControllerSeam().waitForSignedInUserId(ref);
  const std::optional<std::string> userId = co_await waiting;
  // The ref may have been disposed during the wait, so it is checked again before fetchRecordItems
  // uses it.
  if (!userId || !ref.mounted()) co_return std::vector<RecordItem>{};
  platform::Future<std::vector<RecordItem>> fetching = fetchRecordItems(ref);
  // The failure arrives as a value, null on success, so get() below runs only when there is a
  // result to take.
  const std::exception_ptr failure = co_await platform::failureOf(fetching);
  if (!failure) co_return fetching.get();
  // A list nobody watches any more reports nothing.
  if (!ref.mounted() || platform::isCancellation(failure)) std::rethrow_exception(failure);
  // C++ exceptions carry no stack; the thrown type stands in its place.
  const ExceptionText text = describeException(failure);
  logError("[recordsList] ERROR: " + text.text + "\nstacktrace: " + text.typeName);
  // A failure is no empty list: the screen offers Retry, keeping the list it had.
  std::rethrow_exception(failure);
}

platform::Future<std::vector<RecordItem>> filteredRecordsList(platform::Ref ref) {
  // The inputs and the list are all watched before the co_await, so the dependencies stand even
  // when the list fails. Designated initializers must follow the order in which RecordsFilter
  // declares its fields.
  const RecordsFilter filter{.query = ref.watch(recordsSearchQueryProvider),
                             .sortField = ref.watch(recordsSortFieldProvider),
                             .direction = ref.watch(recordsSortDirectionProvider),
                             .from = ref.watch(recordsDateFromProvider),
                             .to = ref.watch(recordsDateToProvider)};
  platform::Future<std::vector<RecordItem>> listing = ref.watchFuture(recordsListProvider);
  // A failed list throws here and so becomes the failure of the filtered list too.
  const std::vector<RecordItem> records = co_await listing;
  co_return filterRecordItems(records, filter);
}

platform::Future<std::string> recordAudioUrl(platform::Ref ref, std::string s3Key) {
  (void)ref;
  // The key is this coroutine's own copy, so it can be moved into the call.
  platform::Future<std::string> signing = ObjectStorage::presignGetUrl(std::move(s3Key), kRecordAudioUrlLifetime);
  std::string url = co_await signing;
  co_return url;
}

platform::Future<std::string> updateRecordName(platform::Ref ref, std::string fileId, std::string name) {
  platform::Future<Client> reading = ref.container().future(httpClientProvider);
  const Client client = co_await reading;
  // The name is moved as nothing reads it again; fileId is still needed for the publication below.
  platform::Future<std::string> renaming = UserFilesApi(client).updateName(fileId, std::move(name));
  std::string stored = co_await renaming;
  // Published only after the answer: a list that reloaded sooner could still read the old name. A
  // failed request throws at the co_await above and never gets here.
  platform::publishChange(ref.container(), {record_kinds::recording, fileId});
  co_return stored;
}

// Takes the same steps as updateRecordName, and their order matters for the same reason: the
// labels must be stored before the change makes the list read again.
platform::Future<SpeakerLabels> updateRecordSpeakerLabels(platform::Ref ref, std::string recordId,
                                                          SpeakerLabels labels) {
  platform::Future<Client> reading = ref.container().future(httpClientProvider);
  const Client client = co_await reading;
  platform::Future<SpeakerLabels> saving = RecordsSpeakerLabelsApi(client).updateSpeakerLabels(recordId, std::move(labels));
  SpeakerLabels stored = co_await saving;
  platform::publishChange(ref.container(), {record_kinds::recording, recordId});
  co_return stored;
}

const platform::FutureProvider<std::vector<RecordItem>> recordsListProvider =
    platform::FutureProvider<std::vector<RecordItem>>("recordsListProvider", [](platform::Ref& ref) {
      // The coroutine takes its own copy of the ref, as it goes on after this lambda has returned.
      return recordsList(ref);
    })
        .autoDispose()
        // The client has retried the read already: its failure shows at once, with Retry.
        .noRetry();

// The starting values keep everything: no query and no dates, so the first filtered list holds all
// the records.
const platform::StateProvider<std::string> recordsSearchQueryProvider =
    platform::StateProvider<std::string>("recordsSearchQueryProvider", [](platform::Ref&) { return std::string(); });

// Date, descending, is the order recordsList already delivers.
const platform::StateProvider<RecordsSortField> recordsSortFieldProvider = platform::StateProvider<RecordsSortField>(
    "recordsSortFieldProvider", [](platform::Ref&) { return RecordsSortField::date; });

const platform::StateProvider<SortDirection> recordsSortDirectionProvider = platform::StateProvider<SortDirection>(
    "recordsSortDirectionProvider", [](platform::Ref&) { return SortDirection::descending; });

// While this end and the other are both open, records without a creation time are listed too;
// setting either hides them.
const platform::StateProvider<std::optional<DateTime>> recordsDateFromProvider =
    platform::StateProvider<std::optional<DateTime>>("recordsDateFromProvider",
                                                     [](platform::Ref&) { return std::optional<DateTime>(); });

const platform::StateProvider<std::optional<DateTime>> recordsDateToProvider =
    platform::StateProvider<std::optional<DateTime>>("recordsDateToProvider",
                                                     [](platform::Ref&) { return std::optional<DateTime>(); });

const platform::FutureProvider<std::vector<RecordItem>> filteredRecordsListProvider =
    platform::FutureProvider<std::vector<RecordItem>>("filteredRecordsListProvider", [](platform::Ref& ref) {
      return filteredRecordsList(ref);
    }).autoDispose();

// Each key has an entry of its own, so one record's failed signing does not affect another's URL.
const platform::FutureProviderFamily<std::string, std::string> recordAudioUrlProvider =
    platform::FutureProviderFamily<std::string, std::string>("recordAudioUrlProvider", [](platform::Ref& ref,
                                                                                          const std::string& key) {
      return recordAudioUrl(ref, key);
    }).noRetry();

}  // namespace tessarel

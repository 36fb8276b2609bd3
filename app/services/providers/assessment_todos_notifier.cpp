#include "app/services/providers/assessment_todos_notifier.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/services/api/assessment_todos_api.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/storage/file_upload_service.h"

namespace tessarel {

namespace {

using platform::AsyncValue;
using platform::Future;
using Client = std::shared_ptr<HttpClientWrapper>;
using TodosValue = AsyncValue<AssessmentTodosState>;

// Takes the ref by value, so it lives in the coroutine's frame across the wait.
Future<Client> readClient(platform::Ref ref) {
  Future<Client> reading = ref.future(httpClientProvider);
  Client client = co_await reading;
  co_return client;
}

// The data in force, also the previous data a loading state carries.
std::optional<AssessmentTodosState> dataOf(const std::weak_ptr<AssessmentTodosNotifier>& self) {
  const auto notifier = self.lock();
  if (!notifier || !notifier->mounted()) return std::nullopt;
  // This points into the notifier's state, so the data is copied out; the callers keep it across
  // awaits during which the state may be replaced.
  const AssessmentTodosState* data = notifier->state().value();
  return data ? std::optional<AssessmentTodosState>(*data) : std::nullopt;
}

// An answer that arrives after the notifier was destroyed is dropped here. The locked pointer
// keeps it alive for the length of setState.
void setIfAlive(const std::weak_ptr<AssessmentTodosNotifier>& self, TodosValue next) {
  if (const auto notifier = self.lock()) notifier->setState(std::move(next));
}

// The data a failed operation started from, or the error when it had none.
TodosValue restored(const std::optional<AssessmentTodosState>& before, std::exception_ptr failure) {
  // An error state is used only when there is no list to go back to; otherwise the list stays and
  // the caller learns of the failure from the rethrow.
  return before ? TodosValue::data(*before) : TodosValue::error({std::move(failure), {}});
}

Future<std::optional<std::string>> registerAttachment(Client client, std::string assessmentId, std::string todoId,
                                                      UploadedFileData data) {
  Future<AssessmentFile> creating =
      AssessmentTodosApi(std::move(client))
          .createAttachment(std::move(assessmentId), std::move(todoId), data.registrationBody());
  const AssessmentFile file = co_await creating;
  // A missing and an empty id both become none, so the upload has a single case to test for a file
  // that was not registered.
  if (!file.id || file.id->empty()) co_return std::nullopt;
  co_return file.id;
}

}  // namespace

Future<AssessmentTodosState> AssessmentTodosNotifier::build() { return building(ref(), assessmentId_); }

Future<AssessmentTodosState> AssessmentTodosNotifier::building(platform::Ref ref, std::string assessmentId) {
  Future<Client> reading = readClient(ref);
  Client client = co_await reading;
  Future<AssessmentTodosPage> listing = AssessmentTodosApi(client).list(assessmentId, 1, false);
  const AssessmentTodosPage page = co_await listing;
  co_return AssessmentTodosState::fromPage(page);
}

// Reads pages 1 to `lastPage` one after another and joins them into one state, stopping early when
// the backend has no more. Asked for 3 pages where page 2 is the last, it makes two requests.
Future<AssessmentTodosState> AssessmentTodosNotifier::loadThroughPage(platform::Ref ref, std::string assessmentId,
                                                                      std::int64_t lastPage, bool includeCompleted) {
  Future<Client> reading = readClient(ref);
  Client client = co_await reading;
  std::vector<std::shared_ptr<LineItem>> collected;
  std::int64_t lastNonEmpty = 1;
  AssessmentTodosPage last;
  // The lower bound of 1 makes sure at least one page is read, so `last` is a real answer when the
  // state is built from it.
  for (std::int64_t n = 1; n <= std::max<std::int64_t>(lastPage, 1); ++n) {
    Future<AssessmentTodosPage> listing = AssessmentTodosApi(client).list(assessmentId, n, includeCompleted);
    last = co_await listing;
    if (!last.todos.empty() || n == 1) lastNonEmpty = n;
    collected.insert(collected.end(), last.todos.begin(), last.todos.end());
    if (!last.hasMore) break;
  }
  co_return AssessmentTodosState::fromPage(last, AssessmentTodosState::merge({}, collected), lastNonEmpty);
}

Future<void> AssessmentTodosNotifier::refresh() {
  // The first load still under way is page 1 without completed todos, as fresh as a reload would be.
  if (state().isLoading() && !state().hasValue() && !state().hasError()) {
    // Joins the load under way rather than sending the same request twice.
    return awaitFirstLoad(ref().container().future(assessmentTodosProvider(assessmentId_)));
  }
  return refreshing(weak_from_this(), ref(), assessmentId_);
}

// Drops the loaded value but not a failure: that still passes through the await to whoever called
// refresh().
Future<void> AssessmentTodosNotifier::awaitFirstLoad(Future<AssessmentTodosState> loading) { (void)co_await loading; }

Future<void> AssessmentTodosNotifier::refreshing(Self self, platform::Ref ref, std::string assessmentId) {
  const std::optional<AssessmentTodosState> before = dataOf(self);
  // The lambda has no captures and gets everything as parameters. The lambda object is gone once
  // this statement ends, while parameters live in the coroutine's frame until it finishes;
  // captures would dangle after the first suspension.
  Future<void> attempt = [](Self self, platform::Ref ref, std::string assessmentId,
                            std::optional<AssessmentTodosState> before) -> Future<void> {
    Future<AssessmentTodosState> loading =
        loadThroughPage(ref, assessmentId, before ? before->loadedPage : 1, before ? before->includeCompleted : false);
    AssessmentTodosState loaded = co_await loading;
    // Set once, after the last page has arrived, so the list does not shrink to page 1 and grow
    // back while reloading.
    setIfAlive(self, TodosValue::data(std::move(loaded)));
  }(self, std::move(ref), std::move(assessmentId), before);
  // Cancellation is handled as a failure here too, so the earlier state is put back before it is
  // passed on.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  setIfAlive(self, restored(before, failure));
  std::rethrow_exception(failure);
}

Future<void> AssessmentTodosNotifier::loadMore() {
  const AssessmentTodosState* data = state().value();
  // Nothing to do without data, after the last page or while a page is already being fetched; the
  // caller gets a finished future, not an error.
  if (!data || !data->hasMore || data->isLoadingMore) return Future<void>::ready();
  // Copied before setState, which replaces the state `data` points into. The copy still has
  // isLoadingMore false.
  const AssessmentTodosState from = *data;
  // Raised before the request starts, so a second call made while this one waits is turned away
  // above.
  setState(TodosValue::data(from.copyWith({}, true)));
  return loadingMore(weak_from_this(), ref(), assessmentId_, from);
}

Future<void> AssessmentTodosNotifier::loadingMore(Self self, platform::Ref ref, std::string assessmentId,
                                                  AssessmentTodosState from) {
  Future<void> attempt = [](Self self, platform::Ref ref, std::string assessmentId,
                            AssessmentTodosState from) -> Future<void> {
    Future<Client> reading = readClient(ref);
    Client client = co_await reading;
    // With two pages loaded this asks for page 3, under the filter the list was loaded with.
    Future<AssessmentTodosPage> listing =
        AssessmentTodosApi(client).list(assessmentId, from.loadedPage + 1, from.includeCompleted);
    const AssessmentTodosPage page = co_await listing;
    setIfAlive(self, TodosValue::data(
                         AssessmentTodosState::fromPage(page, AssessmentTodosState::merge(from.items, page.todos))));
  }(self, std::move(ref), std::move(assessmentId), from);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // `from` was taken before the loading mark was raised, so putting it back also lowers the mark,
  // and the same page can be asked for again.
  setIfAlive(self, TodosValue::data(from));
  std::rethrow_exception(failure);
}

Future<void> AssessmentTodosNotifier::setIncludeCompleted(bool includeCompleted) {
  const AssessmentTodosState* data = state().value();
  // Without data there is no filter to compare with, so the request goes ahead even for the
  // default value.
  if (data && data->includeCompleted == includeCompleted) return Future<void>::ready();
  return switchingFilter(weak_from_this(), ref(), assessmentId_, includeCompleted);
}

Future<void> AssessmentTodosNotifier::switchingFilter(Self self, platform::Ref ref, std::string assessmentId,
                                                      bool includeCompleted) {
  // Read before the state is marked as loading, so a failed switch can return to the earlier list.
  const std::optional<AssessmentTodosState> before = dataOf(self);
  if (const auto notifier = self.lock()) notifier->setState(notifier->state().asLoading());
  Future<void> attempt = [](Self self, platform::Ref ref, std::string assessmentId,
                            bool includeCompleted) -> Future<void> {
    Future<Client> reading = readClient(ref);
    Client client = co_await reading;
    // Page numbers under one filter mean nothing under the other, so the list starts over at page
    // 1 however many pages were loaded.
    Future<AssessmentTodosPage> listing = AssessmentTodosApi(client).list(assessmentId, 1, includeCompleted);
    const AssessmentTodosPage page = co_await listing;
    setIfAlive(self, TodosValue::data(AssessmentTodosState::fromPage(page)));
  }(self, std::move(ref), std::move(assessmentId), std::move(includeCompleted));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // The earlier data carries its own includeCompleted, so the filter goes back together with the
  // list. Without earlier data the state becomes an error instead of staying in loading.
  setIfAlive(self, restored(before, failure));
  std::rethrow_exception(failure);
}

void AssessmentTodosNotifier::replace(const LineItem& updated) {
  const AssessmentTodosState* data = state().value();
  if (!data) return;
  // The list is copied and the matching item replaced by a new object, not edited in place, so
  // earlier states that share the item keep the values they had.
  std::vector<std::shared_ptr<LineItem>> items = data->items;
  for (auto& item : items) {
    if (item && item->id == updated.id) item = std::make_shared<LineItem>(updated);
  }
  setState(TodosValue::data(data->copyWith(std::move(items))));
}

Future<void> AssessmentTodosNotifier::refreshAfterChange(Self self, std::string what) {
  auto notifier = self.lock();
  if (!notifier) co_return;
  Future<void> refreshing = notifier->refresh();
  // Released before the wait, so this coroutine does not keep the notifier alive for the length of
  // the reload.
  notifier.reset();
  try {
    co_await refreshing;
  } catch (...) {
    // Swallowed because the change itself has already succeeded: rethrowing would report a saved
    // status or an upload as failed. A cancelled reload is not worth a warning.
    if (!platform::AsyncError{std::current_exception(), {}}.isCancellation()) {
      logWarning("Failed to refresh assessment Todos after " + what + ": " +
                 describeException(std::current_exception()).text);
    }
  }
}

Future<LineItem> AssessmentTodosNotifier::updateStatus(std::shared_ptr<LineItem> todo, ProcessingStatus status) {
  return updatingStatus(weak_from_this(), ref(), assessmentId_, todo && todo->id ? *todo->id : "", status);
}

Future<LineItem> AssessmentTodosNotifier::updatingStatus(Self self, platform::Ref ref, std::string assessmentId,
                                                         std::string todoId, ProcessingStatus status) {
  Future<Client> reading = readClient(ref);
  Client client = co_await reading;
  Future<LineItem> putting = AssessmentTodosApi(client).updateStatus(assessmentId, todoId, status);
  LineItem updated = co_await putting;
  // Shows the new status at once, ahead of the reload, which then brings the list in line with the
  // filter in force.
  if (const auto notifier = self.lock()) notifier->replace(updated);
  Future<void> refreshing = refreshAfterChange(self, "a status change");
  co_await refreshing;
  // The answer to the status request is returned even when the reload after it failed.
  co_return updated;
}

Future<LineItem> AssessmentTodosNotifier::addMessage(std::shared_ptr<LineItem> todo, std::string text) {
  return addingMessage(weak_from_this(), ref(), assessmentId_, todo && todo->id ? *todo->id : "", std::move(text));
}

Future<LineItem> AssessmentTodosNotifier::addingMessage(Self self, platform::Ref ref, std::string assessmentId,
                                                        std::string todoId, std::string text) {
  Future<Client> reading = readClient(ref);
  Client client = co_await reading;
  Future<LineItem> posting = AssessmentTodosApi(client).addMessage(assessmentId, todoId, text);
  LineItem updated = co_await posting;
  if (const auto notifier = self.lock()) notifier->replace(updated);
  co_return updated;
}

Future<void> AssessmentTodosNotifier::uploadAttachment(std::shared_ptr<LineItem> todo, PlatformFile file) {
  return uploading(weak_from_this(), ref(), assessmentId_, todo && todo->id ? *todo->id : "", std::move(file));
}

Future<void> AssessmentTodosNotifier::uploading(Self self, platform::Ref ref, std::string assessmentId,
                                                std::string todoId, PlatformFile file) {
  Future<Client> reading = readClient(ref);
  Client client = co_await reading;
  // Captures copies, as the callback is moved into the upload and called from there.
  RegisterUploadedFile registerFile = [client, assessmentId, todoId](UploadedFileData data) {
    return registerAttachment(client, assessmentId, todoId, std::move(data));
  };
  Future<std::optional<std::string>> upload =
      FileUploadService::uploadAndIndexFile(assessmentId, client, false, std::move(file), std::move(registerFile));
  const std::optional<std::string> fileId = co_await upload;
  // Thrown before the reload and the change notice, so neither happens for an upload that yielded
  // no file.
  if (!fileId) throw platform::StateError(kTodoUploadWithoutFileMessage);
  Future<void> refreshing = refreshAfterChange(self, "an upload");
  co_await refreshing;
  // The provider may have been disposed during the waits, so the ref is checked before its
  // container is used.
  if (ref.mounted()) platform::publishChange(ref.container(), {record_kinds::userFile, ""});
}

// Failures end here as a warning, including one thrown while the notifier is being looked up,
// since that too stands inside the try block.
Future<void> refreshTodosAfterChangeEvent(platform::Ref ref, std::string assessmentId) {
  try {
    platform::Future<void> refreshing = ref.container().notifier(assessmentTodosProvider(assessmentId)).refresh();
    co_await refreshing;
  } catch (...) {
    if (!platform::AsyncError{std::current_exception(), {}}.isCancellation()) {
      logWarning("Failed to refresh assessment Todos after SSE: " + describeException(std::current_exception()).text);
    }
  }
}

// Kept while unwatched, so the pages loaded and the chosen filter survive closing the view. A
// failed first load is not repeated on its own; a later refresh() starts again from page 1.
const platform::AsyncNotifierProviderFamily<AssessmentTodosNotifier, std::string> assessmentTodosProvider =
    platform::AsyncNotifierProviderFamily<AssessmentTodosNotifier, std::string>("assessmentTodosProvider")
        .autoDispose(false)
        .noRetry();

}  // namespace tessarel

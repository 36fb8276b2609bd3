/*
 * Drives the screen state of one tender assessment: its record, files, line items, summaries and
 * the progress of a summary run. A load resets the state, fetches record and files, publishes them
 * together, and then starts the change stream, polling and the summary work. Later updates arrive
 * through subscriptions to the file, line item and chat providers. Changes go through write(),
 * which drops them once the controller is disposed. Coroutines hold a shared pointer to the
 * controller and check for disposal after awaits, while the lifetime token cancels their requests.
 */
#include "app/services/providers/tender_assessment_controller.h"

#include <algorithm>
#include <exception>
#include <map>

#include "app/services/api/assessments_api.h"
#include "app/services/providers/agent_operations_controller.h"
#include "app/services/providers/assessment_files_provider.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_items_notifications.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user_role.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/providers/chat/effective_chat_delivery_provider.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace tessarel {

namespace {

// The fetched record's roles, with the given record's roles it lacks appended in their order, when it has fewer.
void keepGivenRoles(Assessment& fetched, const Assessment& given) {
  // The counts decide whether anything is added. Fetched roles [a] against given [a, b, c] become
  // [a, b, c], but fetched [a] against given [b] stays [a], because it is not shorter.
  if (fetched.userRoles.size() >= given.userRoles.size()) return;
  for (const auto& role : given.userRoles) {
    const bool held = std::any_of(fetched.userRoles.begin(), fetched.userRoles.end(),
                                  [&role](const auto& own) { return own->id == role->id; });
    if (!held) fetched.userRoles.push_back(role);
  }
}

}  // namespace

TenderAssessmentController::TenderAssessmentController(std::string assessmentId)
    : assessmentId_(std::move(assessmentId)) {
  // Ties the poll and the change stream to the lifetime token, so dispose() stops both by
  // cancelling it.
  stopOnCancel_ = lifetime_.token().onCancel([this] { stopBackgroundWork(); });
}

TenderAssessmentController::~TenderAssessmentController() {
  // The hook captures a bare `this`, so it is removed before members are destroyed; the work is
  // then stopped directly, which also covers a controller that was never disposed.
  stopOnCancel_.reset();
  stopBackgroundWork();
}

TenderAssessmentState TenderAssessmentController::build() {
  // The callbacks below hold weak pointers, so the subscriptions do not keep the controller alive,
  // and a late call finds nothing to lock and does nothing. Both subscriptions follow
  // assessmentId_, fixed at construction, not the id of the record loaded later.
  std::weak_ptr<TenderAssessmentController> weak = weak_from_this();
  ref().onDispose([weak] {
    if (auto self = weak.lock()) self->dispose();
  });
  // Only the runtime status: the chat state changes with every streamed token.
  chatRuntimeStatus_ = ref().container().select(
      goAgentSessionControllerProvider(assessmentId_),
      [](const GoAgentSessionState& state) { return state.runtimeStatus; },
      [weak](const SessionRuntimeStatus* previous, const SessionRuntimeStatus& next) {
        const auto self = weak.lock();
        // Without a previous status there is no transition to judge, so a first delivery is
        // ignored.
        if (self && previous) self->onChatRuntimeStatus(*previous, next);
      });
  // A reload or a failure still carries the list the provider had before.
  ref().listen(assessmentFilesProvider(assessmentId_), [weak](const platform::AsyncValue<AssessmentFilesData>*,
                                                              const platform::AsyncValue<AssessmentFilesData>& next) {
    const auto self = weak.lock();
    if (self && next.value()) self->applyFiles(next.value()->files);
  });
  current_ = TenderAssessmentState{};
  return current_;
}

// Applies a change to a copy, stores it in current_ and then publishes it. The order matters:
// anything that setState triggers and that reads current_ already sees the new values. The
// controller's own methods read current_, so a change published by another route would be
// overwritten by the next write.
void TenderAssessmentController::write(const std::function<void(TenderAssessmentState&)>& change) {
  if (disposed_) return;
  TenderAssessmentState next = current_;
  change(next);
  current_ = next;
  setState(std::move(next));
}

// Touches just the loading flag and the error text, so whatever the load had already published
// stays on screen.
void TenderAssessmentController::recordFailure(const std::exception_ptr& failure) {
  write([&failure](TenderAssessmentState& state) {
    state.isLoading = false;
    state.error = describeException(failure).text;
  });
}

void TenderAssessmentController::dispose() {
  if (disposed_) return;
  // Set before the subscription is closed and the token cancelled, so that a callback run by
  // either of them finds write() already shut.
  disposed_ = true;
  lineItemTree_.close();
  lifetime_.cancel();
}

// Reached from the token's cancel hook and from the destructor, so it can run twice for one
// controller.
void TenderAssessmentController::stopBackgroundWork() {
  poll_.stop();
  changeStream_.close();
}

// Tells "nothing loaded" (no value) from "loaded, but the record has no id" (an empty string).
std::optional<std::string> TenderAssessmentController::loadedId() const {
  if (!current_.assessment) return std::nullopt;
  return current_.assessment->id.value_or("");
}

std::string TenderAssessmentController::requireLoadedId() const {
  const std::optional<std::string> id = loadedId();
  if (!id) throw platform::StateError("No assessment loaded");
  return *id;
}

// Loading.

platform::Future<void> TenderAssessmentController::loadAssessment(std::shared_ptr<Assessment> assessment) {
  // Passing shared ownership into the static coroutine keeps the controller alive across its
  // awaits, even if the provider lets go of it meanwhile.
  return runLoad(shared_from_this(), ref(), std::move(assessment));
}

platform::Future<void> TenderAssessmentController::runLoad(Self self, platform::Ref ref,
                                                           std::shared_ptr<Assessment> given) {
  // A null argument is replaced by a placeholder record, so the reads of id, category and roles
  // below need no null checks.
  if (!given) given = std::make_shared<Assessment>("");
  const std::string id = given->id.value_or("");
  logInfo("[TenderProvider] loadAssessment called — id: " + id + ", category: " + given->category.value_or("null"));
  // The old poll must not run against the state being reset; startPollingIfNeeded decides about a
  // new one once the fresh files are in place.
  self->poll_.stop();
  // Everything returns to its default, including error, files, line items and selection, except
  // the summary fields when the same record is reloaded. Reloading "a1" over "a1" keeps its
  // summary visible and its generating flag; loading "a2" over "a1" starts with neither.
  self->write([&id](TenderAssessmentState& state) {
    TenderAssessmentState reset;
    reset.isLoading = true;
    if (state.assessment && state.assessment->id == id) {
      reset.allFilesSummary = state.allFilesSummary;
      reset.summaryRenderPayload = state.summaryRenderPayload;
      reset.isSummaryGenerating = state.isSummaryGenerating;
    }
    state = reset;
  });
  // The whole sequence is one inner coroutine, so that a failure at any step reaches the single
  // handler below. All it needs comes in as parameters, which live in its frame, and not as
  // captures of a temporary lambda.
  platform::Future<void> attempt = [](Self self, platform::Ref ref, std::shared_ptr<Assessment> given,
                                      std::string id) -> platform::Future<void> {
    platform::Future<std::optional<Assessment>> fetching = fetchAssessment(self, ref, id);
    std::optional<Assessment> record = co_await fetching;
    if (!record) throw ApiError("Assessment not found", "ASSESSMENT_NOT_FOUND");
    auto fetched = std::make_shared<Assessment>(std::move(*record));
    // Done before the record is published, so no observer sees it with the shorter role list.
    keepGivenRoles(*fetched, *given);
    logInfo("[TenderProvider] Fetched assessment — id: " + id + ", category: " + fetched->category.value_or("null") +
            ", name: " + fetched->name.value_or("null"));
    platform::Future<Files> refetching = refetchFiles(self, ref, id);
    const Files files = co_await refetching;
    logInfo("[TenderProvider] Fetched " + std::to_string(files.size()) + " files");
    // Record, files and the end of loading go out in one write, so observers never see the new
    // record paired with the old files.
    self->write([&](TenderAssessmentState& state) {
      state.assessment = fetched;
      state.files = files;
      state.isLoading = false;
    });
    // Disposal may have happened during the fetches; write() ignores that by itself, but the
    // spawns and the poll below need this check.
    if (self->disposed_) co_return;
    platform::spawn(self->lifetime_, startChangeStream(self, ref, id));
    self->startPollingIfNeeded();
    if (!files.empty()) {
      self->write([&files](TenderAssessmentState& state) {
        state.selectedFile = files.front();
        state.selectedPage = 0;
      });
    }
    // Awaited, so the line items have been read, or their failure logged, before the summary work
    // begins. An error reading the tree is caught there and does not fail the load.
    platform::Future<void> syncing = syncLineItemsFromTree(self, ref);
    co_await syncing;
    // The assessment summary runs on its own while the file summaries are awaited, so the load's
    // future completes without waiting for it.
    platform::spawn(self->lifetime_, loadSummaryInBackground(self, ref, id));
    platform::Future<void> summarising = fetchFileSummaries(self, ref);
    co_await summarising;
  }(self, std::move(ref), std::move(given), std::move(id));
  // Asks for cancellation to be returned like other failures, so that the next line can end
  // quietly on it instead of reporting an error to the user.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || self->disposed_ || platform::isCancellation(failure)) co_return;
  CentralizedErrorHandler::instance().handleException(failure, "Tender assessment load failed");
  self->recordFailure(failure);
}

platform::Future<std::optional<Assessment>> TenderAssessmentController::fetchAssessment(Self self, platform::Ref ref,
                                                                                        std::string assessmentId) {
  auto clientLoad = ref.future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  // The lifetime token goes with the request, so disposing the controller cancels it.
  platform::Future<std::optional<Assessment>> fetching =
      AssessmentsApi(client).getAssessment(assessmentId, self->lifetime_.token());
  co_return co_await fetching;
}

platform::Future<void> TenderAssessmentController::refresh() { return runRefresh(shared_from_this(), ref()); }

platform::Future<void> TenderAssessmentController::runRefresh(Self self, platform::Ref ref) {
  // The local pointer keeps the record alive while runLoad clears it from the state. It is also
  // passed as the given record, so roles known before the refresh survive a shorter reply.
  const std::shared_ptr<Assessment> loaded = self->current_.assessment;
  if (!loaded) co_return;
  const std::string id = loaded->id.value_or("");
  logInfo("Refresh: Invalidating assessmentLineItemsProvider for " + id);
  notifyLineItemsChanged(ref.container(), {.assessmentId = id});
  platform::Future<void> loading = runLoad(self, ref, loaded);
  co_await loading;
}

// Files.

void TenderAssessmentController::applyFiles(const Files& files) {
  if (disposed_) return;
  // Must be read before the write replaces the files. The follow-up runs only on the step from
  // some files processing to none: a second delivery with nothing processing finds false here and
  // starts nothing.
  const bool wasProcessing = current_.hasProcessingFiles();
  const Files carried = carryOverSummaries(files);
  write([&carried](TenderAssessmentState& state) { state.files = carried; });
  if (wasProcessing && !current_.hasProcessingFiles()) {
    platform::spawn(lifetime_, afterProcessingFinished(shared_from_this(), ref()));
  }
}

// Fills in summaries that a fresh listing lacks from the files currently held. If the held file
// "f1" has the summary "Roof plan", a new "f1" with none or an empty one receives it, while a new
// "f1" with its own text keeps that. The vector is a copy but its entries point to shared records,
// so the caller's records are changed too.
TenderAssessmentController::Files TenderAssessmentController::carryOverSummaries(Files files) const {
  std::map<std::string, std::string> summaries;
  for (const auto& held : current_.files) {
    if (held->summary && !held->summary->empty()) summaries.insert_or_assign(held->id.value_or(""), *held->summary);
  }
  if (summaries.empty()) return files;
  for (const auto& file : files) {
    if (file->summary && !file->summary->empty()) continue;
    if (const auto found = summaries.find(file->id.value_or("")); found != summaries.end())
      file->summary = found->second;
  }
  return files;
}

platform::Future<TenderAssessmentController::Files> TenderAssessmentController::refetchFiles(Self self,
                                                                                             platform::Ref ref,
                                                                                             std::string assessmentId) {
  platform::Future<AssessmentFilesData> listing = ref.container().refresh(assessmentFilesProvider(assessmentId));
  const AssessmentFilesData data = co_await listing;
  // The held summaries are looked up after the await, so any that arrived during the listing are
  // carried over as well.
  co_return self->carryOverSummaries(data.files);
}

platform::Future<void> TenderAssessmentController::afterProcessingFinished(Self self, platform::Ref ref) {
  platform::Future<void> summarising = fetchFileSummaries(self, ref);
  co_await summarising;
  // The id is read again after the await, because another load may have cleared or replaced the
  // assessment in the meantime.
  if (const std::optional<std::string> id = self->loadedId(); id && !self->disposed_) {
    platform::spawn(self->lifetime_, loadSummaryInBackground(self, ref, *id));
  }
}

platform::Future<void> TenderAssessmentController::fetchFileSummaries(Self self, platform::Ref ref) {
  const std::optional<std::string> id = self->loadedId();
  if (!id || self->current_.files.empty()) co_return;
  try {
    logInfo("Fetching file summaries of " + *id);
    auto clientLoad = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<std::map<std::string, std::string>> fetching =
        AssessmentsApi(client).getFileSummaries(*id, self->lifetime_.token());
    const std::map<std::string, std::string> summaries = co_await fetching;
    if (summaries.empty() || self->disposed_) co_return;
    // Takes the list as it is after the request, not as it was before, so a file update that
    // arrived meanwhile is not undone by the write below.
    const Files files = self->current_.files;
    std::size_t matched = 0;
    for (const auto& file : files) {
      if (const auto found = summaries.find(file->id.value_or("")); found != summaries.end()) {
        // The text is set on the shared file record itself; the write afterwards is what announces
        // the change to observers.
        file->summary = found->second;
        ++matched;
      }
    }
    logInfo(kFileSummariesMatchedLog + std::to_string(matched) + "/" + std::to_string(files.size()) +
            " file summaries");
    self->write([&files](TenderAssessmentState& state) { state.files = files; });
  } catch (...) {
    // Missing file summaries are not worth failing for: the error is logged as a warning and the
    // state keeps the files it has.
    if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
      logWarning("Failed to fetch file summaries: " + describeException(std::current_exception()).text);
    }
  }
}

// The summary.

platform::Future<std::optional<AssessmentSummary>> TenderAssessmentController::fetchAssessmentSummary(
    Self self, platform::Ref ref, std::string assessmentId) {
  if (self->disposed_) co_return std::nullopt;
  platform::Future<std::optional<AssessmentSummary>> fetching =
      [](Self self, platform::Ref ref, std::string assessmentId) -> platform::Future<std::optional<AssessmentSummary>> {
    auto clientLoad = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    // Disposal during the wait for the client ends here, before any request is made.
    if (self->disposed_) co_return std::nullopt;
    platform::Future<std::optional<AssessmentSummary>> asking =
        AssessmentsApi(client).getSummary(assessmentId, self->lifetime_.token());
    co_return co_await asking;
  }(self, ref, std::move(assessmentId));
  // Failure, cancellation and disposal all come back as no value, the same as an absent summary,
  // so callers need a single test.
  if (const std::exception_ptr failure = co_await platform::failureOf(fetching, platform::Cancellation::returned)) {
    if (!self->disposed_ && !platform::isCancellation(failure)) {
      logError(kSummaryFetchFailedLog + describeException(failure).text);
    }
    co_return std::nullopt;
  }
  co_return fetching.get();
}

platform::Future<void> TenderAssessmentController::loadSummaryInBackground(Self self, platform::Ref ref,
                                                                           std::string assessmentId) {
  if (self->disposed_) co_return;
  try {
    platform::Future<std::optional<AssessmentSummary>> fetching = fetchAssessmentSummary(self, ref, assessmentId);
    const std::optional<AssessmentSummary> fetched = co_await fetching;
    if (self->disposed_) co_return;
    // Without a fetched summary the state keeps the one it has, so a failed fetch does not blank a
    // text already shown.
    if (fetched) {
      self->write([&fetched](TenderAssessmentState& state) {
        state.allFilesSummary = fetched->summary;
        state.summaryRenderPayload = fetched->htmlRenderPayload;
      });
    }
    // Reached whether or not a summary came back, since fetchAssessmentSummary reports failure as
    // no value and not as an exception.
    platform::spawn(self->lifetime_, startChangeStream(self, ref, assessmentId));
  } catch (...) {
    if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
      logWarning("Failed to load summary in background: " + describeException(std::current_exception()).text);
    }
  }
}

platform::Future<std::optional<AssessmentRunDispatch>> TenderAssessmentController::regenerateSummary() {
  return runRegenerateSummary(shared_from_this(), ref());
}

// Runs the summary through the chat agent and returns its dispatch, or no value when nothing is
// loaded or the run fails. The change stream's start is awaited first, so it has been attempted
// before the run can produce anything.
platform::Future<std::optional<AssessmentRunDispatch>> TenderAssessmentController::runRegenerateSummary(
    Self self, platform::Ref ref) {
  const std::optional<std::string> id = self->loadedId();
  if (!id) co_return std::nullopt;
  platform::Future<void> streaming = startChangeStream(self, ref, *id);
  co_await streaming;
  bool flagged = false;
  std::exception_ptr failure;
  try {
    platform::ProviderContainer& container = ref.container();
    if (container.read(floatingChatPanelControllerProvider).isMinimized) {
      // Restoring never reads the available size.
      container.notifier(floatingChatPanelControllerProvider).setMinimized(false, {});
    }
    const ChatDeliverySelection delivery = container.read(effectiveChatDeliveryProvider(*id));
    // Just these two delivery choices raise the generating flag. `flagged` remembers that this
    // call raised it, so the failure path lowers its own flag and not one set by an earlier run.
    if (std::holds_alternative<ChatDeliveryImmediate>(delivery) ||
        std::holds_alternative<ChatDeliveryAfterCurrentTurn>(delivery)) {
      // Raised before the dispatch, because onChatRuntimeStatus ignores a turn's end while the
      // flag is down.
      self->write([](TenderAssessmentState& state) { state.isSummaryGenerating = true; });
      flagged = true;
    }
    platform::Future<AssessmentRunDispatch> running =
        container.notifier(agentOperationsProvider).runAssessmentInChat(*id, delivery, {}, {}, "summary");
    AssessmentRunDispatch dispatch = co_await running;
    // The delivery choice is cleared after a successful dispatch alone, so a failed run leaves it
    // selected for another try. The provider may be gone after the await, hence the mounted check.
    if (ref.mounted()) ref.container().notifier(chatDeliverySelectionControllerProvider(*id)).clear();
    co_return dispatch;
  } catch (...) {
    failure = std::current_exception();
  }
  if (platform::isCancellation(failure)) co_return std::nullopt;
  if (flagged) self->write([](TenderAssessmentState& state) { state.isSummaryGenerating = false; });
  logError(kSummaryRunFailedLog + describeException(failure).text);
  co_return std::nullopt;
}

void TenderAssessmentController::onChatRuntimeStatus(SessionRuntimeStatus previous, SessionRuntimeStatus next) {
  // Acts on the step out of running and on nothing else: running to running, or a change between
  // two other states, returns here. A flag still up at that point means the turn ended with no
  // summary having lowered it.
  if (!current_.isSummaryGenerating || previous != SessionRuntimeStatus::running ||
      next == SessionRuntimeStatus::running) {
    return;
  }
  logInfo("Tender summary: chat turn ended as " + std::string(next.toJson()) + " without publishing");
  write([](TenderAssessmentState& state) { state.isSummaryGenerating = false; });
}

// Line items.

void TenderAssessmentController::followLineItems(const std::string& assessmentId) {
  // Repeated calls for the same assessment keep the live subscription; another id, or a
  // subscription no longer active, leads to a new one.
  if (disposed_ || !ref().mounted() || (lineItemTree_.isActive() && followedTreeId_ == assessmentId)) return;
  followedTreeId_ = assessmentId;
  lineItemTree_ = ref().container().listen(
      assessmentLineItemsProvider(assessmentId),
      [weak = weak_from_this(), assessmentId](const platform::AsyncValue<LineItemsGroupedData>*,
                                              const platform::AsyncValue<LineItemsGroupedData>& next) {
        // The id captured at subscription time travels with each delivery, so projectLineItems can
        // tell a late one from another assessment.
        const auto self = weak.lock();
        if (self && next.value()) self->projectLineItems(assessmentId, next.value()->allItems);
      });
}

void TenderAssessmentController::projectLineItems(const std::string& assessmentId,
                                                  const std::vector<std::shared_ptr<LineItem>>& roots) {
  // An empty optional differs from every id, so deliveries are also ignored while nothing is
  // loaded. With "a2" loaded, a late tree of "a1" stops here.
  if (loadedId() != assessmentId) return;
  // An edit changes the records in place and keeps the roots: the views that show the items' values read the tree
  // itself, so only another set of records is news for the state.
  if (current_.lineItems == roots) return;
  write([&roots](TenderAssessmentState& state) { state.lineItems = roots; });
}

platform::Future<void> TenderAssessmentController::syncLineItemsFromTree(Self self, platform::Ref ref) {
  const std::optional<std::string> id = self->loadedId();
  if (!id) co_return;
  // Subscribes before reading, so no change falls between the two. The same tree may then arrive
  // twice, and the second projection returns early because the roots are equal.
  self->followLineItems(*id);
  try {
    platform::Future<LineItemsGroupedData> reading = ref.container().future(assessmentLineItemsProvider(*id));
    const LineItemsGroupedData tree = co_await reading;
    self->projectLineItems(*id, tree.allItems);
  } catch (...) {
    if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
      logError("Error reading line items from provider: " + describeException(std::current_exception()).text);
    }
  }
}

platform::Future<void> TenderAssessmentController::refreshLineItems() {
  return refreshLineItemsFromApi(shared_from_this(), ref());
}

platform::Future<void> TenderAssessmentController::refreshLineItemsFromApi(Self self, platform::Ref ref) {
  const std::optional<std::string> id = self->loadedId();
  if (!id) co_return;
  try {
    platform::ProviderContainer& container = ref.container();
    const auto tree = assessmentLineItemsProvider(*id);
    // A re-fetch already under way (a change notification starts one) is the fresh value asked for.
    const bool refetching = container.exists(tree) && container.read(tree).isLoading();
    // Joining the fetch already in progress avoids a second request; otherwise refresh forces a
    // new one, since future() alone could return the tree already held.
    platform::Future<LineItemsGroupedData> reading = refetching ? container.future(tree) : container.refresh(tree);
    const LineItemsGroupedData data = co_await reading;
    self->projectLineItems(*id, data.allItems);
  } catch (...) {
    // On failure the line items already in the state stay as they are.
    if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
      logError("Error refreshing line items from API: " + describeException(std::current_exception()).text);
    }
  }
}

// Keyed by a string, so each assessment id has its own controller and state. It is not marked
// autoDispose, unlike the team list providers.
const platform::NotifierProviderFamily<TenderAssessmentController, std::string> tenderAssessmentControllerProvider =
    platform::NotifierProviderFamily<TenderAssessmentController, std::string>("tenderAssessmentControllerProvider");

}  // namespace tessarel

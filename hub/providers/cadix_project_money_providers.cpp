/*
 * Loads a project's invoices, purchase orders, claims and retentions through providers, and runs
 * the writes that change its money records. A guarded write takes a key in a shared set of running
 * writes, sends its request, publishes a change of the record's kind and shows a toast. The list
 * providers here rebuild on changes of their own kind, which is how a finished write reaches them.
 * When the answer to a POST is lost, the affected list is read again to see whether the write took
 * effect. The deletes and the disconnect use neither the key nor that read, and leave failures to
 * their caller.
 */
#include "hub/providers/cadix_project_money_providers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_finance_api_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using platform::FutureProviderFamily;
using platform::ProviderContainer;
using platform::Ref;
using tessarel::HttpClientWrapper;
using tessarel::HttpResponse;
using tessarel::Json;
using FinanceClient = std::shared_ptr<CadixFinanceApi>;

// The id is encoded so that a slash in it cannot alter the path, while `tail` is appended as it
// stands and must bring its own leading slash. An id of "p1" with "/invoices" gives
// "/go-api/pm/projects/p1/invoices".
std::string moneyProjectPath(const std::string& projectId, std::string_view tail) {
  return "/go-api/pm/projects/" + platform::encodePathSegment(projectId) + std::string(tail);
}

// Shared by the two lists that are read straight over HTTP. The parameters are taken by value
// because the coroutine can run on after the provider's builder has returned, when references to
// its arguments could dangle.
template <class T>
Future<std::vector<T>> loadPmList(Ref ref, std::string path, std::string operationName) {
  Future<std::shared_ptr<HttpClientWrapper>> reading = ref.watchFuture(tessarel::httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  Future<HttpResponse> sending = client->get(tessarel::goApiUrl(path), std::move(operationName));
  const HttpResponse response = co_await sending;
  const std::optional<Json> reply = response.json();
  // A response without JSON gives an empty list, not a failure, so the caller sees the same result
  // as for a project with no records.
  co_return reply ? financeObjects<T>(&*reply) : std::vector<T>{};
}

Future<std::vector<ProjectInvoice>> loadInvoices(Ref ref, ProjectInvoicesKey key) {
  std::string path = moneyProjectPath(key.projectId, "/invoices");
  // An empty type leaves the query off altogether instead of sending a blank filter.
  if (!key.invoiceType.empty()) path += platform::queryString({{"invoiceType", key.invoiceType}});
  return loadPmList<ProjectInvoice>(std::move(ref), std::move(path), "listPMProjectInvoices");
}

// Counterpart of loadPmList for lists that the finance client serves: `call` picks the client's
// method and T the record type. The client's shared_ptr stays in this coroutine's frame until the
// fetch ends, so the object cannot go away under a request in progress.
template <class T, class Call>
Future<std::vector<T>> moneyListVia(Ref ref, std::string projectId, Call call) {
  Future<FinanceClient> reading = ref.watchFuture(cadixFinanceApiProvider);
  const FinanceClient api = co_await reading;
  Future<std::vector<T>> fetching = call(*api, std::move(projectId));
  co_return co_await fetching;
}

// For the write flows, which run outside a provider build and so have a container but no Ref to
// watch with.
Future<FinanceClient> moneyClient(ProviderContainer& container) { return container.future(cadixFinanceApiProvider); }

// Holds `key` in the running writes for the life of the guard.
class RunningMoneyWrite {
 public:
  // started_ is initialised from key_, so key_ must stay declared before it: members are
  // initialised in declaration order, whatever the order written here.
  RunningMoneyWrite(ProviderContainer& container, std::string key)
      : container_(container),
        key_(std::move(key)),
        started_(container.notifier(cadixMoneyWritesProvider).begin(key_)) {}
  // A copy would end the key while the original still relies on it.
  RunningMoneyWrite(const RunningMoneyWrite&) = delete;
  RunningMoneyWrite& operator=(const RunningMoneyWrite&) = delete;
  ~RunningMoneyWrite() {
    // A guard that was refused leaves the key alone, since it belongs to the write already
    // running. The container may be disposed while a write waits, and its notifier is then no
    // longer asked for.
    if (started_ && !container_.isDisposed()) container_.notifier(cadixMoneyWritesProvider).end(key_);
  }
  // A flow must check this before it sends: false means the same write is already under way, and
  // the flow then ends without a request or a toast.
  [[nodiscard]] bool started() const { return started_; }

 private:
  ProviderContainer& container_;
  std::string key_;
  bool started_;
};

// What a failed write logs and toasts: none for a cancellation, which is never reported.
std::optional<std::string> moneyFailureText(const std::exception_ptr& failure) {
  // Rethrowing is how an exception_ptr is sorted by type. `failure` must not be null, as
  // rethrow_exception requires. The empty catch lets other exceptions go on to describeException.
  try {
    std::rethrow_exception(failure);
  } catch (const platform::CancelledError&) {
    return std::nullopt;
  } catch (...) {
  }
  return tessarel::describeException(failure).text;
}

void reportMoneyFailure(ProviderContainer& container, const std::exception_ptr& failure, const std::string& logLine,
                        std::string toast) {
  const std::optional<std::string> text = moneyFailureText(failure);
  if (!text) return;
  // Logged even when the container is disposed; the toast alone needs it alive.
  tessarel::logError(logLine + *text);
  if (!container.isDisposed()) showCadixToast(container, std::move(toast), *text);
}

// What a money write that went through tells: none, or how the read after its lost answer found it.
using MoneyWriteDone = std::optional<std::optional<std::string>>;

// `send` on the finance client, sent once (a POST): a lost answer is read after through `landing`. A failure is
// logged after `logLine` and toasted as `failureToast` with its text; a lost answer that the read did not find is
// toasted with what the read found. Done (MoneyWriteDone) on success. Never throws.
template <class Send>
Future<MoneyWriteDone> sendMoneyWrite(ProviderContainer& container, Send send, std::string logLine,
                                      std::string failureToast, WriteLanding landing) {
  // The lambda captures nothing and takes `send` as a parameter, because a coroutine keeps its
  // parameters in its frame but not its captures, which would die with this temporary lambda.
  // `container` stays a reference, so the container object has to outlive the whole write,
  // disposed or not.
  Future<void> attempt = [](ProviderContainer& container, Send send) -> Future<void> {
    const FinanceClient api = co_await moneyClient(container);
    // The JSON reply is awaited for success alone and then dropped, so the callers do not learn a
    // new record's id from it.
    Future<Json> sending = send(*api);
    (void)co_await sending;
  }(container, std::move(send));
  Future<std::optional<std::string>> sent = sendOnce(std::move(attempt), std::move(landing));
  // Waiting through failureOf turns an exception into a value, a cancellation included, so it is
  // handled in the branches below and does not reach the caller.
  const std::exception_ptr failure = co_await platform::failureOf(sent, platform::Cancellation::returned);
  // The wrapping keeps two kinds of empty apart: an empty text from sent.get() becomes a filled
  // outer optional, meaning done with nothing to add, whereas the nullopt at the end means not
  // done.
  if (!failure) co_return MoneyWriteDone(sent.get());
  // A lost answer brings its own text in place of `failureToast`, which would state a failure that
  // nobody confirmed, and it is logged as a warning, not an error.
  if (const std::optional<std::string> lost = unconfirmedText(failure)) {
    const std::string& told = *lost;
    tessarel::logWarning(logLine + told);
    if (!container.isDisposed()) showCadixToast(container, told);
  } else {
    reportMoneyFailure(container, failure, logLine, std::move(failureToast));
  }
  co_return std::nullopt;
}

// keyId decides how much a running write blocks. A new retention or claim uses the project, so a
// second one of that kind is refused there until the first ends; a certification uses the claim,
// so two different claims can be certified side by side.
struct AmountWrite {
  MoneyWrite write;
  std::string keyId;
  std::string logLine;  // the failure's log line, before the error's text
  std::string successToast;
  std::string failureToast;
};

// One POST of an amount under its running key, then (on success) the change published and the toast.
template <class Send>
Future<void> runAmountWrite(ProviderContainer& container, AmountWrite write, Send send, WriteLanding landing,
                            platform::RecordChange change) {
  // As a local of the coroutine, the guard keeps its key across the waits below and gives it back
  // whichever way the coroutine ends.
  const RunningMoneyWrite running(container, moneyWriteKey(write.write, write.keyId));
  if (!running.started()) co_return;
  Future<MoneyWriteDone> sending =
      sendMoneyWrite(container, send, write.logLine, write.failureToast, std::move(landing));
  const MoneyWriteDone done = co_await sending;
  if (!done) co_return;
  // Published after success alone. The provider of the changed list registered for this kind
  // through rebuildOnChange, so the new record or amount shows up there.
  platform::publishChange(container, std::move(change));
  // The second text is empty after a plain answer; after a lost one it holds what the read found.
  showCadixToast(container, write.successToast, done->value_or(""));
}

// The reads after a lost answer, each of the list the write changes, afresh.
Future<bool> retentionHeld(ProviderContainer* container, std::string projectId,
                           std::optional<std::set<std::string>> before, std::int64_t cents) {
  // The match needs the exact amount in cents and also gets the ids cached before the send,
  // because an older retention may have the same amount. Like the other reads here, this takes its
  // arguments by value, as it runs on after the lambda that called it has returned.
  Future<std::vector<CadixFinanceRetention>> reading = container->refresh(cadixProjectRetentionsProvider(projectId));
  const std::vector<CadixFinanceRetention> retentions = co_await reading;
  co_return holdsNew(retentions, before, [&](const CadixFinanceRetention& held) { return held.heldAmount == cents; });
}

Future<bool> claimMade(ProviderContainer* container, std::string projectId, std::optional<std::set<std::string>> before,
                       std::int64_t cents) {
  Future<std::vector<CadixFinanceClaim>> reading = container->refresh(cadixProjectClaimsProvider(projectId));
  const std::vector<CadixFinanceClaim> claims = co_await reading;
  // Compares claimedAmount, which is what createClaim was sent; certifiedAmount is left to
  // claimCertified.
  co_return holdsNew(claims, before, [&](const CadixFinanceClaim& claim) { return claim.claimedAmount == cents; });
}

Future<bool> retentionReleased(ProviderContainer* container, std::string projectId, std::string retentionId,
                               std::int64_t outstandingAfter) {
  Future<std::vector<CadixFinanceRetention>> reading = container->refresh(cadixProjectRetentionsProvider(projectId));
  const std::vector<CadixFinanceRetention> retentions = co_await reading;
  // The release names an existing record, so it is looked up by id and no set of earlier ids is
  // needed.
  const auto found = std::ranges::find(retentions, retentionId, &CadixFinanceRetention::id);
  // At most, not equal, so that a further release by someone else does not hide this one. With
  // 10000 outstanding and 4000 released the limit is 6000: a read of 6000 or 5000 counts as
  // released, while 10000 or a missing retention does not.
  co_return found != retentions.end() && found->outstanding <= outstandingAfter;
}

Future<bool> claimCertified(ProviderContainer* container, std::string projectId, std::string claimId,
                            std::int64_t cents) {
  Future<std::vector<CadixFinanceClaim>> reading = container->refresh(cadixProjectClaimsProvider(projectId));
  const std::vector<CadixFinanceClaim> claims = co_await reading;
  const auto found = std::ranges::find(claims, claimId, &CadixFinanceClaim::id);
  // Here the amount must be equal: a claim that is missing or shows another certified amount
  // leaves the write unconfirmed.
  co_return found != claims.end() && found->certifiedAmount == cents;
}

Future<bool> ledgerPushed(ProviderContainer* container, std::string invoiceId,
                          std::optional<std::set<std::string>> before) {
  Future<std::vector<CadixFinanceLedgerSyncRecord>> reading =
      container->refresh(cadixFinanceLedgerSyncStatusProvider(invoiceId));
  const std::vector<CadixFinanceLedgerSyncRecord> records = co_await reading;
  // The list was read for this invoice alone, so the records need no further test and the
  // predicate accepts them all.
  co_return holdsNew(records, before, [](const CadixFinanceLedgerSyncRecord&) { return true; });
}

Future<bool> ledgerConnected(ProviderContainer* container, std::string projectId,
                             std::optional<std::set<std::string>> before, std::string provider) {
  Future<std::vector<CadixFinanceLedgerConnection>> reading =
      container->refresh(cadixFinanceLedgerConnectionsProvider(projectId));
  const std::vector<CadixFinanceLedgerConnection> connections = co_await reading;
  // The provider has to match too, so a new connection to a different one is not taken for this
  // write.
  co_return holdsNew(connections, before,
                     [&](const CadixFinanceLedgerConnection& connection) { return connection.provider == provider; });
}

// Indexed by the numeric value of MoneyWrite, so the order here has to follow the enumerators, and
// a new enumerator needs its name at the same place. The subscript in moneyWriteKey does no range
// check.
constexpr std::array<std::string_view, 6> kWriteNames{"ledgerPush",       "holdRetention", "createClaim",
                                                      "releaseRetention", "certifyClaim",  "connectLedger"};

}  // namespace

// The type comes first, so project "p1" without a type gives "/p1".
std::string toString(const ProjectInvoicesKey& key) { return key.invoiceType + "/" + key.projectId; }

// Two types of one project are separate entries, since the key holds both. Pushing an invoice to
// the ledger and deleting one both publish the invoice change that rebuilds them.
const FutureProviderFamily<std::vector<ProjectInvoice>, ProjectInvoicesKey> cadixProjectInvoicesProvider =
    FutureProviderFamily<std::vector<ProjectInvoice>, ProjectInvoicesKey>("cadixProjectInvoicesProvider",
                                                                          [](Ref& ref, const ProjectInvoicesKey& key) {
                                                                            platform::rebuildOnChange(
                                                                                ref, record_kind::invoice);
                                                                            return loadInvoices(ref, key);
                                                                          })
        .autoDispose(false);

// Rebuilt by the change that deleteProjectPurchaseOrder publishes.
const FutureProviderFamily<std::vector<ProjectPurchaseOrder>, std::string> cadixProjectPurchaseOrdersProvider =
    FutureProviderFamily<std::vector<ProjectPurchaseOrder>,
                         std::string>("cadixProjectPurchaseOrdersProvider", [](Ref& ref, const std::string& projectId) {
      platform::rebuildOnChange(ref, record_kind::purchaseOrder);
      return loadPmList<ProjectPurchaseOrder>(ref, moneyProjectPath(projectId, "/purchase-orders"),
                                              "listPMProjectPurchaseOrders");
    }).autoDispose(false);

// createProjectClaim and certifyProjectClaim publish the change this follows. Their checks after a
// lost answer refresh this same provider instead of fetching a list of their own.
const FutureProviderFamily<std::vector<CadixFinanceClaim>, std::string> cadixProjectClaimsProvider =
    FutureProviderFamily<std::vector<CadixFinanceClaim>,
                         std::string>("cadixProjectClaimsProvider", [](Ref& ref, const std::string& projectId) {
      platform::rebuildOnChange(ref, record_kind::claim);
      return moneyListVia<CadixFinanceClaim>(
          ref, projectId, [](const CadixFinanceApi& api, std::string id) { return api.listClaims(std::move(id)); });
    }).autoDispose(false);

// Besides giving the list, this is what releaseProjectRetention refreshes before it sends, to
// compare the amount with current figures.
const FutureProviderFamily<std::vector<CadixFinanceRetention>, std::string> cadixProjectRetentionsProvider =
    FutureProviderFamily<std::vector<CadixFinanceRetention>,
                         std::string>("cadixProjectRetentionsProvider", [](Ref& ref, const std::string& projectId) {
      platform::rebuildOnChange(ref, record_kind::retention);
      return moneyListVia<CadixFinanceRetention>(
          ref, projectId, [](const CadixFinanceApi& api, std::string id) { return api.listRetentions(std::move(id)); });
    }).autoDispose(false);

// The check and the insert have no wait between them, so two flows on one thread cannot both get
// true for the same key. The set is copied, changed and handed to setState, not edited in place.
bool CadixMoneyWritesNotifier::begin(const std::string& key) {
  if (running(key)) return false;
  std::set<std::string> next = state();
  next.insert(key);
  setState(std::move(next));
  return true;
}

void CadixMoneyWritesNotifier::end(const std::string& key) {
  // Ending a key that is not held sets no state.
  if (!running(key)) return;
  std::set<std::string> next = state();
  next.erase(key);
  setState(std::move(next));
}

const platform::NotifierProvider<CadixMoneyWritesNotifier> cadixMoneyWritesProvider =
    platform::NotifierProvider<CadixMoneyWritesNotifier>("cadixMoneyWritesProvider");

// The kind of write is part of the key, so different writes on the same id do not block each
// other. A value of 1 with the id "p7" gives "holdRetention:p7".
std::string moneyWriteKey(MoneyWrite write, const std::string& id) {
  return std::string(kWriteNames[static_cast<std::size_t>(write)]) + ":" + id;
}

// Takes the same steps as runAmountWrite but spells them out, because its success toast falls back
// to the invoice's number where that one falls back to an empty text.
Future<void> pushInvoiceToLedger(ProviderContainer& container, ProjectInvoice invoice) {
  const RunningMoneyWrite running(container, moneyWriteKey(MoneyWrite::ledgerPush, invoice.id));
  if (!running.started()) co_return;
  // The earlier record ids are collected while these arguments are built, before anything is sent,
  // so a record made by this push cannot be among them.
  Future<MoneyWriteDone> sending = sendMoneyWrite(
      container, [id = invoice.id](const CadixFinanceApi& api) { return api.syncInvoiceToLedger(id); },
      "Ledger push failed invoice=" + invoice.id + ": ", "Could not push to the ledger",
      WriteLanding{"The ledger push was not confirmed", "the invoice's ledger records",
                   [container = &container, id = invoice.id,
                    before = cachedIds(container, cadixFinanceLedgerSyncStatusProvider(invoice.id))] {
                     // In this body `container` is the captured pointer, whereas the cachedIds
                     // call in the capture list used the outer reference.
                     return ledgerPushed(container, id, before);
                   }});
  const MoneyWriteDone done = co_await sending;
  if (!done) co_return;
  tessarel::logInfo("Pushed invoice " + invoice.id + " to the ledger");
  platform::publishChange(container, {record_kind::invoice, invoice.id});
  showCadixToast(container, "Pushed to the ledger", done->value_or(invoice.displayNumber()));
}

// Not a coroutine itself: it builds the texts, the request and the check and hands them over by
// value. projectId is copied into each and not moved, because C++ does not fix the order in which
// arguments are evaluated, and a move could leave it empty for another.
Future<void> holdProjectRetention(ProviderContainer& container, std::string projectId, std::int64_t cents) {
  return runAmountWrite(
      container,
      AmountWrite{MoneyWrite::holdRetention, projectId, "Retention create failed project=" + projectId + ": ",
                  "Retention recorded", "Retention not recorded"},
      [projectId, cents](const CadixFinanceApi& api) { return api.createRetention(projectId, cents); },
      WriteLanding{
          "The retention was not confirmed", "the project's retentions",
          [container = &container, projectId, before = cachedIds(container, cadixProjectRetentionsProvider(projectId)),
           cents] { return retentionHeld(container, projectId, before, cents); }},
      {record_kind::retention, ""});
}

// The published change has an empty id, since the new claim's id is not taken from the reply. The
// ids for the check are collected before runAmountWrite is entered, so before the request.
Future<void> createProjectClaim(ProviderContainer& container, std::string projectId, std::int64_t cents) {
  return runAmountWrite(
      container,
      AmountWrite{MoneyWrite::createClaim, projectId, "Claim create failed project=" + projectId + ": ",
                  "Claim created", "Claim not created"},
      [projectId, cents](const CadixFinanceApi& api) { return api.createClaim(projectId, cents); },
      WriteLanding{
          "The claim was not confirmed", "the project's claims",
          [container = &container, projectId, before = cachedIds(container, cadixProjectClaimsProvider(projectId)),
           cents] { return claimMade(container, projectId, before, cents); }},
      {record_kind::claim, ""});
}

Future<void> releaseProjectRetention(ProviderContainer& container, std::string projectId, std::string retentionId,
                                     std::int64_t cents) {
  // Keyed by the retention and taken before the refresh, so that reading the outstanding amount
  // and sending the release that depends on it count as one running write.
  const RunningMoneyWrite running(container, moneyWriteKey(MoneyWrite::releaseRetention, retentionId));
  if (!running.started()) co_return;
  const std::string logLine = "Retention release failed retention=" + retentionId + ": ";
  // The cached outstanding amount may be stale: another release may have run since the card was drawn.
  Future<std::optional<std::int64_t>> reading = [](ProviderContainer* container, std::string projectId,
                                                   std::string retentionId) -> Future<std::optional<std::int64_t>> {
    Future<std::vector<CadixFinanceRetention>> refreshing =
        container->refresh(cadixProjectRetentionsProvider(projectId));
    const std::vector<CadixFinanceRetention> retentions = co_await refreshing;
    const auto found = std::ranges::find(retentions, retentionId, &CadixFinanceRetention::id);
    // A retention that is not in the list gives none, which stays distinct from one with zero
    // outstanding.
    if (found == retentions.end()) co_return std::nullopt;
    co_return found->outstanding;
  }(&container, projectId, retentionId);
  // Without a fresh amount nothing is sent. A cancelled read ends here too, with no log line or
  // toast.
  if (const std::exception_ptr failure = co_await platform::failureOf(reading, platform::Cancellation::returned)) {
    reportMoneyFailure(container, failure, logLine, "Retention not released");
    co_return;
  }
  const std::optional<std::int64_t> outstanding = reading.get();
  // The full amount may be released: with 5000 outstanding, 5000 passes and 5001 is refused. A
  // retention that was not found gets the same toast.
  if (!outstanding || cents > *outstanding) {
    showCadixToast(container, "Release exceeds outstanding retention");
    co_return;
  }
  Future<MoneyWriteDone> sending = sendMoneyWrite(
      container, [retentionId, cents](const CadixFinanceApi& api) { return api.releaseRetention(retentionId, cents); },
      logLine, "Retention not released",
      WriteLanding{"The release was not confirmed", "the project's retentions",
                   [container = &container, projectId, retentionId, after = *outstanding - cents] {
                     // `after` comes from the fresh read, before the release is sent: 5000
                     // outstanding less 2000 gives 3000, the most that the check may then find.
                     return retentionReleased(container, projectId, retentionId, after);
                   }});
  const MoneyWriteDone done = co_await sending;
  if (!done) co_return;
  platform::publishChange(container, {record_kind::retention, retentionId});
  showCadixToast(container, "Retention released", done->value_or(""));
}

// No earlier ids are collected, as the claim exists already and the check finds it by claimId.
// projectId is there for that check, to name the list to refresh.
Future<void> certifyProjectClaim(ProviderContainer& container, std::string projectId, std::string claimId,
                                 std::int64_t cents) {
  return runAmountWrite(
      container,
      AmountWrite{MoneyWrite::certifyClaim, claimId, "Claim certification failed claim=" + claimId + ": ",
                  "Claim certified", "Claim not certified"},
      [claimId, cents](const CadixFinanceApi& api) { return api.certifyClaim(claimId, cents); },
      WriteLanding{"The certification was not confirmed", "the project's claims",
                   [container = &container, projectId, claimId, cents] {
                     return claimCertified(container, projectId, claimId, cents);
                   }},
      {record_kind::claim, claimId});
}

// True when the connection was made, or was found after a lost answer. False covers both a connect
// that is already running for this project and one that failed.
Future<bool> connectProjectLedger(ProviderContainer& container, std::string projectId, std::string provider,
                                  std::string tenant) {
  // The key leaves the provider out, so connecting a second provider to the project is refused
  // while the first connect runs.
  const RunningMoneyWrite running(container, moneyWriteKey(MoneyWrite::connectLedger, projectId));
  if (!running.started()) co_return false;
  Future<MoneyWriteDone> sending = sendMoneyWrite(
      container,
      [projectId, provider, tenant](const CadixFinanceApi& api) {
        return api.createLedgerConnection(projectId, provider, tenant);
      },
      "Ledger connect failed project=" + projectId + ": ", "Could not connect the ledger",
      WriteLanding{"The ledger connection was not confirmed", "the project's ledger connections",
                   [container = &container, projectId,
                    before = cachedIds(container, cadixFinanceLedgerConnectionsProvider(projectId)),
                    provider] { return ledgerConnected(container, projectId, before, provider); }});
  const MoneyWriteDone done = co_await sending;
  if (!done) co_return false;
  platform::publishChange(container, {record_kind::ledgerConnection, ""});
  showCadixToast(container, "Ledger connected", done->value_or(""));
  co_return true;
}

// A failure to get the client or to delete leaves through the returned future, before the log line
// and the change, so the caller has to handle it. projectId is used in the log line alone.
Future<void> deleteProjectInvoice(ProviderContainer& container, std::string projectId, std::string invoiceId) {
  const FinanceClient api = co_await moneyClient(container);
  co_await api->deleteInvoice(invoiceId);
  tessarel::logInfo("Deleted invoice " + invoiceId + " from project " + projectId);
  // The third field is set by the two deletes and the disconnect; the other writes leave it out.
  platform::publishChange(container, {record_kind::invoice, invoiceId, true});
}

// Works like deleteProjectInvoice: no running key, and failures are passed on to the caller.
Future<void> deleteProjectPurchaseOrder(ProviderContainer& container, std::string projectId,
                                        std::string purchaseOrderId) {
  const FinanceClient api = co_await moneyClient(container);
  co_await api->deletePurchaseOrder(purchaseOrderId);
  tessarel::logInfo("Deleted purchase order " + purchaseOrderId + " from project " + projectId);
  platform::publishChange(container, {record_kind::purchaseOrder, purchaseOrderId, true});
}

// Passes failures on as the deletes do. The change is of the kind that connectProjectLedger
// publishes, so a list that follows this kind hears of both.
Future<void> disconnectProjectLedger(ProviderContainer& container, std::string projectId, std::string connectionId) {
  const FinanceClient api = co_await moneyClient(container);
  co_await api->disconnectLedgerConnection(connectionId);
  tessarel::logInfo("Disconnected ledger " + connectionId + " from project " + projectId);
  platform::publishChange(container, {record_kind::ledgerConnection, connectionId, true});
}

// Hands on the provider's future as it is, so a failed load reaches the caller.
Future<std::vector<CadixFinanceInvoice>> paymentInvoiceChoices(ProviderContainer& container, std::string projectId) {
  return container.future(cadixFinanceSupplierInvoicesProvider(projectId));
}

// None means that the loaded list has no such order, while a failed load throws from the await.
// The order is returned as a copy, since `orders` ends with this coroutine.
Future<std::optional<CadixFinancePurchaseOrder>> purchaseOrderToEdit(ProviderContainer& container,
                                                                     std::string projectId,
                                                                     std::string purchaseOrderId) {
  Future<std::vector<CadixFinancePurchaseOrder>> reading =
      container.future(cadixFinancePurchaseOrdersProvider(projectId));
  const std::vector<CadixFinancePurchaseOrder> orders = co_await reading;
  const auto found = std::ranges::find(orders, purchaseOrderId, &CadixFinancePurchaseOrder::id);
  co_return found == orders.end() ? std::nullopt : std::optional<CadixFinancePurchaseOrder>(*found);
}

}  // namespace cadix

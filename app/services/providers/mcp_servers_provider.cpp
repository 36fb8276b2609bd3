/*
 * Loads the servers of one scope and folds the outcome of each change back into the notifier's
 * state. The public methods take what a request needs from the notifier (a weak pointer to it, its
 * ref, the scope or a server id) and hand it to static coroutines, so no `this` has to survive a
 * wait. Coroutines that write state lock the weak pointer again after the wait. A create or a
 * delete edits the held list, an update fetches the list anew, and a test has no way to reach the
 * state.
 */
#include "app/services/providers/mcp_servers_provider.h"

#include <exception>
#include <utility>

#include "app/services/api/mcp_servers_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

using platform::Future;
using ServersValue = platform::AsyncValue<McpServersState>;

// The list in force, also the one a loading or failed state still carries; null without one or after disposal.
const McpServersState* heldServers(const std::shared_ptr<McpServersNotifier>& notifier) {
  // `mounted()` is asked before `state()` is read. The pointer is borrowed from the notifier's
  // state: keep the shared pointer while using it and finish reading before the next `setState`.
  return notifier && notifier->mounted() ? notifier->state().value() : nullptr;
}

}  // namespace

Future<McpServersState> McpServersNotifier::build() { return loadServers(ref(), scope_); }

// Static and given copies, because it may still be waiting when the notifier is gone.
Future<McpServersState> McpServersNotifier::loadServers(platform::Ref ref, std::string scope) {
  // The lambda takes parameters and captures nothing: a coroutine keeps its parameters in its own
  // frame, while captures would die with the temporary lambda at the first wait. `scope` is copied
  // in because the log line below still needs it.
  Future<McpServersState> attempt = [](platform::Ref ref, std::string scope) -> Future<McpServersState> {
    Future<McpServersApi> opening = readApiOverClient<McpServersApi>(ref);
    McpServersApi api = co_await opening;
    Future<std::vector<std::shared_ptr<McpServer>>> listing = api.listMcpServers(scope);
    std::vector<std::shared_ptr<McpServer>> servers = co_await listing;
    co_return McpServersState{std::move(servers)};
  }(std::move(ref), scope);
  // The failure comes back as a value, from opening the client as well as from listing.
  // `Cancellation::returned` makes a cancelled attempt arrive here too, to be told apart below.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // A cancellation skips the log and the error handler but is still rethrown, so the caller never
  // takes it for a list.
  if (!platform::isCancellation(failure)) {
    logError("Failed to load MCP servers (scope=" + scope + "): " + describeException(failure).text);
    CentralizedErrorHandler::instance().handleException(failure, "mcpServersProvider");
  }
  std::rethrow_exception(failure);
}

Future<void> McpServersNotifier::refresh() { return refreshing(weak_from_this(), ref(), scope_); }

// Serves both `refresh` and `updating`. A failed load ends up in the state and not in the future,
// so an update whose reload fails still succeeds for its caller.
Future<void> McpServersNotifier::refreshing(Self self, platform::Ref ref, std::string scope) {
  if (const auto notifier = self.lock()) notifier->setState(ServersValue::loading());
  Future<void> attempt = [](Self self, platform::Ref ref, std::string scope) -> Future<void> {
    Future<McpServersState> loading = loadServers(ref, scope);
    McpServersState loaded = co_await loading;
    if (const auto notifier = self.lock()) notifier->setState(ServersValue::data(std::move(loaded)));
  }(self, std::move(ref), std::move(scope));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // A cancelled load writes neither a list nor an error.
  if (!failure || platform::isCancellation(failure)) co_return;
  if (const auto notifier = self.lock()) notifier->setState(ServersValue::error({failure, {}}));
}

Future<McpServer> McpServersNotifier::createMcpServer(CreateMcpServerRequest request) {
  return creating(weak_from_this(), ref(), std::move(request));
}

Future<McpServer> McpServersNotifier::creating(Self self, platform::Ref ref, CreateMcpServerRequest request) {
  Future<McpServersApi> opening = readApiOverClient<McpServersApi>(ref);
  McpServersApi api = co_await opening;
  Future<McpServer> posting = api.createMcpServer(std::move(request));
  McpServer created = co_await posting;
  const auto notifier = self.lock();
  // The list is read only after the reply, so a change that landed during the request is kept.
  // Holding A and B, a created C gives C, A, B. A list carried by a loading or failed state counts
  // as well, and this write turns that state into data.
  if (const McpServersState* held = heldServers(notifier)) {
    std::vector<std::shared_ptr<McpServer>> servers{std::make_shared<McpServer>(created)};
    servers.insert(servers.end(), held->servers.begin(), held->servers.end());
    notifier->setState(ServersValue::data(held->copyWith(std::move(servers))));
  }
  // Given to the caller even when no list was held; the list above got its own copy.
  co_return created;
}

Future<void> McpServersNotifier::updateMcpServer(McpServer server, UpdateMcpServerRequest request) {
  // Only the id of `server` is used; the new values come from `request`.
  return updating(weak_from_this(), ref(), server.id, std::move(request));
}

Future<void> McpServersNotifier::updating(Self self, platform::Ref ref, std::string serverId,
                                          UpdateMcpServerRequest request) {
  Future<McpServersApi> opening = readApiOverClient<McpServersApi>(ref);
  McpServersApi api = co_await opening;
  Future<void> putting = api.updateMcpServer(std::move(serverId), std::move(request));
  co_await putting;
  const auto notifier = self.lock();
  // The PUT answers with no record to place in the list, so the whole list is loaded again, but
  // only for a notifier that is still mounted.
  if (!notifier || !notifier->mounted()) co_return;
  Future<void> reloading = refreshing(self, ref, notifier->scope());
  co_await reloading;
}

Future<void> McpServersNotifier::deleteMcpServer(McpServer server) {
  return deleting(weak_from_this(), ref(), server.id);
}

Future<void> McpServersNotifier::deleting(Self self, platform::Ref ref, std::string serverId) {
  Future<McpServersApi> opening = readApiOverClient<McpServersApi>(ref);
  McpServersApi api = co_await opening;
  // `serverId` is copied, not moved, because the filter below compares against it.
  Future<void> removing = api.deleteMcpServer(serverId);
  co_await removing;
  const auto notifier = self.lock();
  const McpServersState* held = heldServers(notifier);
  if (!held) co_return;
  std::vector<std::shared_ptr<McpServer>> servers;
  for (const std::shared_ptr<McpServer>& entry : held->servers) {
    // Keeps the order and shares the remaining records: A, B, C without B gives A, C. An id that
    // is not in the list leaves the same entries.
    if (entry->id != serverId) servers.push_back(entry);
  }
  notifier->setState(ServersValue::data(held->copyWith(std::move(servers))));
}

Future<TestMcpServerResult> McpServersNotifier::testMcpServer(TestMcpServerRequest request) {
  // No weak pointer is passed on, which is what keeps a test out of the state.
  return testing(ref(), std::move(request));
}

Future<TestMcpServerResult> McpServersNotifier::testing(platform::Ref ref, TestMcpServerRequest request) {
  Future<McpServersApi> opening = readApiOverClient<McpServersApi>(ref);
  McpServersApi api = co_await opening;
  Future<TestMcpServerResult> posting = api.testMcpServer(std::move(request));
  TestMcpServerResult result = co_await posting;
  co_return result;
}

// The `extern` declaration in the header gives this constant external linkage; a namespace-level
// `const` would otherwise be local to its source file.
const platform::AsyncNotifierProviderFamily<McpServersNotifier, std::string> mcpServersProvider =
    platform::AsyncNotifierProviderFamily<McpServersNotifier, std::string>("mcpServersProvider");

}  // namespace tessarel

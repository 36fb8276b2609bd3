/*
 * Runs the saves, connection tests and deletions of tool servers so that they do not depend on the
 * widgets that started them. A public call checks its guard, marks the work as running, notifies
 * and spawns a coroutine; the coroutine awaits the servers notifier, records the outcome and
 * notifies again. The running marks are what keep a second request out, so they are set before the
 * spawn. Outcomes reach the views through the controllers' state and their queued notices.
 */
#include "app/services/providers/mcp_server_controllers.h"

#include <exception>
#include <utility>

#include "app/services/providers/mcp_servers_provider.h"
#include "platform/async/cancellation.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

void McpServerFormController::open(std::string scope, std::optional<McpServer> server) {
  if (opened_) return;
  opened_ = true;
  scope_ = std::move(scope);
  server_ = std::move(server);
  // A new server starts from the default input; an edited one starts from its stored values.
  draft_ = server_ ? mcpFormInputOf(*server_) : McpServerFormInput{};
}

void McpServerFormController::clearTestResult() {
  if (!testResult_) return;
  testResult_.reset();
  changed();
}

// A failed check only sets the error and notifies; no request is made. The draft is copied into
// the coroutine, so edits typed during the save do not change what is sent.
void McpServerFormController::submit() {
  if (submitting_ || testing_) return;
  if (const auto problem = mcpServerFormProblem(draft_)) {
    error_ = *problem;
    changed();
    return;
  }
  submitting_ = true;
  error_.clear();
  changed();
  spawnHeld(submitting(self<McpServerFormController>(), draft_));
}

// Static, with the controller passed as a shared pointer: the coroutine's frame keeps it alive
// across the await, however long the request takes.
platform::Future<void> McpServerFormController::submitting(std::shared_ptr<McpServerFormController> self,
                                                           McpServerFormInput input) {
  McpServersNotifier& servers = self->container().notifier(mcpServersProvider(self->scope_));
  // Taken before the input is moved away below, and through the request builder so that the notice
  // shows the trimmed name that was sent.
  const std::string name = mcpCreateRequest(input, self->scope_).name;
  // Wraps update and create, whose futures differ in type, into one future with a single failure
  // path. The server is copied rather than moved, because editing() still reads it when the
  // message is chosen.
  platform::Future<void> attempt = [](McpServersNotifier& servers, std::optional<McpServer> server,
                                      McpServerFormInput input, std::string scope) -> platform::Future<void> {
    if (server) {
      platform::Future<void> updating = servers.updateMcpServer(std::move(*server), mcpUpdateRequest(input));
      co_await updating;
    } else {
      platform::Future<McpServer> creating = servers.createMcpServer(mcpCreateRequest(input, std::move(scope)));
      (void)co_await creating;
    }
  }(servers, self->server_, std::move(input), self->scope_);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (platform::isCancellation(failure)) co_return;
  self->submitting_ = false;
  if (failure) {
    logError("McpServerFormDialog submit error: " + describeException(failure).text);
    self->error_ = self->editing() ? "Failed to update MCP server. Please try again."
                                   : "Failed to add MCP server. Please try again.";
  } else {
    // The saved flag and the notice are both in place before the notification, so a listener finds
    // them together.
    self->saved_ = true;
    self->notices_.post(UserNotificationSeverity::success,
                        "MCP server \"" + name + "\" " + (self->editing() ? "updated" : "added"));
  }
  self->changed();
}

void McpServerFormController::test() {
  if (submitting_ || testing_) return;
  if (const auto problem = mcpServerTestProblem(draft_)) {
    error_ = *problem;
    changed();
    return;
  }
  testing_ = true;
  // The previous result goes before the new test starts, so it cannot be taken for the outcome of
  // this one.
  testResult_.reset();
  error_.clear();
  changed();
  spawnHeld(testingConnection(self<McpServerFormController>(), mcpTestRequest(draft_)));
}

platform::Future<void> McpServerFormController::testingConnection(std::shared_ptr<McpServerFormController> self,
                                                                  TestMcpServerRequest request) {
  platform::Future<TestMcpServerResult> attempt =
      self->container().notifier(mcpServersProvider(self->scope_)).testMcpServer(std::move(request));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (platform::isCancellation(failure)) co_return;
  self->testing_ = false;
  if (failure) {
    const std::string text = describeException(failure).text;
    logError("McpServerFormDialog test error: " + text);
    // A test that throws is stored as an unsuccessful result, not in the form's error, so readers
    // of the result handle both kinds of failure alike.
    self->testResult_ = TestMcpServerResult{.success = false, .tools = {}, .error = "Connection test failed: " + text};
  } else {
    self->testResult_ = attempt.get();
  }
  self->changed();
}

// Scope "user" with server id "7" gives "user/7"; without a server it gives "user/new".
std::string mcpServerFormKey(const std::string& scope, const std::optional<McpServer>& server) {
  return scope + (server ? "/" + server->id : "/new");
}

const platform::NotifierProviderFamily<McpServerFormController, std::string> mcpServerFormControllerProvider(
    "mcpServerFormControllerProvider");

void McpServersController::remove(McpServer server) {
  // Inserting an id already in the set reports false, so a repeated request ends here while the
  // first deletion runs.
  if (!deleting_.insert(server.id).second) return;
  changed();
  spawnHeld(removing(self<McpServersController>(), std::move(server)));
}

platform::Future<void> McpServersController::removing(std::shared_ptr<McpServersController> self, McpServer server) {
  platform::Future<void> deleting =
      self->container().notifier(mcpServersProvider(self->scope_)).deleteMcpServer(server);
  const std::exception_ptr failure = co_await platform::failureOf(deleting, platform::Cancellation::returned);
  // Erased before the outcome is looked at, so the id is released after success, failure and
  // cancellation alike.
  self->deleting_.erase(server.id);
  if (platform::isCancellation(failure)) co_return;
  if (failure) {
    logError("Failed to delete MCP server \"" + server.name + "\": " + describeException(failure).text);
    self->notices_.post(UserNotificationSeverity::error, "Failed to delete MCP server. Please try again.");
  } else {
    self->notices_.post(UserNotificationSeverity::success, "MCP server \"" + server.name + "\" deleted");
  }
  self->changed();
}

const platform::NotifierProviderFamily<McpServersController, std::string> mcpServersControllerProvider(
    "mcpServersControllerProvider");

}  // namespace tessarel

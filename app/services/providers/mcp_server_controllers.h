#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/api/mcp_server.h"
#include "app/services/api/mcp_server_request.h"
#include "app/services/providers/mcp_server_form.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

// The work of one open tool-server form, which outlives the form's widgets: what was typed (the secret values too,
// for as long as the form is open or its request runs), the save and the connection test under way, the error and
// the test's result. Keyed by mcpServerFormKey; disposed once no form binds it and nothing of it runs, so a form
// closed with Escape while its test runs takes the late reply here, never in freed widgets. Main loop only.
class McpServerFormController final : public platform::ControllerNotifier {
 public:
  explicit McpServerFormController(std::string key) : key_(std::move(key)) {}

  // The first call fills the form: `scope`, and the server edited (none adds one); later calls keep what was typed.
  void open(std::string scope, std::optional<McpServer> server);

  [[nodiscard]] bool editing() const { return server_.has_value(); }
  [[nodiscard]] const McpServerFormInput& draft() const { return draft_; }
  // Each edit of the form; shown by the form itself, so it notifies nothing.
  void setDraft(McpServerFormInput input) { draft_ = std::move(input); }
  [[nodiscard]] bool submitting() const { return submitting_; }
  [[nodiscard]] bool testing() const { return testing_; }
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] const std::optional<TestMcpServerResult>& testResult() const { return testResult_; }
  // A transport change clears the last result.
  void clearTestResult();

  // Adds or updates the server from the draft once its checks pass; nothing while a save or a test runs.
  void submit();
  // Tests the connection of the draft; nothing while a save or a test runs.
  void test();
  // True once the save went through: the form closes.
  [[nodiscard]] bool saved() const { return saved_; }
  // The save's toast, for the form shown then.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  [[nodiscard]] static platform::Future<void> submitting(std::shared_ptr<McpServerFormController> self,
                                                         McpServerFormInput input);
  [[nodiscard]] static platform::Future<void> testingConnection(std::shared_ptr<McpServerFormController> self,
                                                                TestMcpServerRequest request);

  std::string key_;
  bool opened_ = false;
  std::string scope_;
  std::optional<McpServer> server_;
  McpServerFormInput draft_;
  bool submitting_ = false;
  bool testing_ = false;
  std::string error_;
  std::optional<TestMcpServerResult> testResult_;
  bool saved_ = false;
  Notices<> notices_;
};

// The form's key: the scope and the server edited, or the scope's new server.
[[nodiscard]] std::string mcpServerFormKey(const std::string& scope, const std::optional<McpServer>& server);
extern const platform::NotifierProviderFamily<McpServerFormController, std::string> mcpServerFormControllerProvider;

// The deletions of one scope's servers, which outlive the tab's card: each server is deleted once however often it is
// asked, and its outcome is told to the card shown then. Keyed by the scope ("user", "company"). Main loop only.
class McpServersController final : public platform::ControllerNotifier {
 public:
  explicit McpServersController(std::string scope) : scope_(std::move(scope)) {}

  [[nodiscard]] bool deleting(const std::string& serverId) const { return deleting_.contains(serverId); }
  // After the user confirmed.
  void remove(McpServer server);
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  [[nodiscard]] static platform::Future<void> removing(std::shared_ptr<McpServersController> self, McpServer server);

  std::string scope_;
  std::set<std::string> deleting_;
  Notices<> notices_;
};

extern const platform::NotifierProviderFamily<McpServersController, std::string> mcpServersControllerProvider;

}  // namespace tessarel

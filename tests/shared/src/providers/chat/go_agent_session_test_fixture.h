#pragma once

// The frame of the chat session tests: a signed-in user against the fake agent service on loopback, the key's chat
// adapter registered, telemetry on (so that the log lines can be read) and virtual time that moves only when a
// test moves it, so that each worker or fingerprint tick is the test's own.

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_trigger_announcement.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/fake_agent_service.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

inline constexpr const char* kChatKey = "a1";

// An adapter with the given parameters and, when set, a fingerprint probe; it counts its change calls.
class TestChatAdapter final : public ChatDomainAdapter {
 public:
  explicit TestChatAdapter(ChatSessionParams params = {.assessmentUid = "a1"}, std::string key = kChatKey)
      : key_(std::move(key)), params_(std::move(params)) {}

  [[nodiscard]] std::string sessionKey() const override { return key_; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return params_; }
  [[nodiscard]] ChatFingerprintProbe fingerprint() const override { return probe; }
  void onFingerprintChanged(const platform::Ref&) const override { ++*changes; }
  void onToolCompleted(const platform::Ref&, const std::string& toolName) const override {
    completedTools->push_back(toolName);
  }

  ChatFingerprintProbe probe;
  std::shared_ptr<int> changes = std::make_shared<int>(0);
  std::shared_ptr<std::vector<std::string>> completedTools = std::make_shared<std::vector<std::string>>();

 private:
  std::string key_;
  ChatSessionParams params_;
};

// Starts telemetry before the test's virtual clock is installed, so that its flush timer runs on the system clock.
struct ChatTelemetryStarted {
  ChatTelemetryStarted() { useTelemetryInThisTest("1.0.0"); }
};

class GoAgentSessionTest : private ChatTelemetryStarted, public SignedInBackendTest {
 protected:
  GoAgentSessionTest() {
    clock_.setAutoAdvance(false);
    registry().registerAdapter(kChatKey, adapter_);
    phases_ = container_.listen(goAgentSessionControllerProvider(kChatKey),
                                [this](const GoAgentSessionState*, const GoAgentSessionState& next) {
                                  if (phases.empty() || phases.back() != next.phase) phases.push_back(next.phase);
                                });
  }

  ChatAdapterRegistry& registry() { return *container_.read(chatAdapterRegistryProvider); }
  GoAgentSessionController& controller() { return container_.notifier(goAgentSessionControllerProvider(kChatKey)); }
  const GoAgentSessionState& state() { return container_.read(goAgentSessionControllerProvider(kChatKey)); }
  void setState(GoAgentSessionStateChanges changes) { controller().setState(state().copyWith(std::move(changes))); }

  // Creates the session and waits until what it started has settled.
  void init() {
    runUntilComplete(controller().initSession());
    settle();
  }
  // Runs the loop and the worker pool until nothing is ready: what the server wrote has been read, decoded and
  // handled.
  static void settle() { runUntilIdle(); }
  // Moves virtual time on (the open streams kept alive, as a server keeps them), then lets the work it started reach
  // the backend and back.
  void advance(std::chrono::milliseconds by) {
    agent_.keepStreamsAlive();
    settle();
    clock_.advance(by);
    settle();
  }
  // The server writes one event to the session's stream, which the controller then handles.
  void send(const std::string& type, const Json& data, std::optional<std::string> id = std::nullopt,
            const std::string& sessionId = "s1") {
    agent_.sendEvent(sessionId, type, data, std::move(id));
    settle();
  }
  void waitFor(const std::function<bool()>& condition, const char* what) {
    ASSERT_TRUE(runLoopUntil(condition)) << what;
    settle();
  }

  // Keeps every announcement of the key's trigger notifier in `into` while the subscription lives.
  platform::ProviderSubscription recordAnnouncements(std::vector<std::optional<TriggerAnnouncement>>& into) {
    return container_.listen(goAgentTriggerAnnouncementProvider(kChatKey),
                             [&into](const std::optional<TriggerAnnouncement>*,
                                     const std::optional<TriggerAnnouncement>& next) { into.push_back(next); });
  }

  static std::vector<std::string> loggedMessages() { return bufferedLogMessages(); }
  static const Json* lastRecordWith(const std::string& message) { return lastLogRecordWith(message); }
  static bool logged(const std::string& message) {
    const std::vector<std::string> messages = loggedMessages();
    return std::find(messages.begin(), messages.end(), message) != messages.end();
  }

  FakeAgentService agent_{backend_};
  std::shared_ptr<TestChatAdapter> adapter_ = std::make_shared<TestChatAdapter>();
  std::vector<GoAgentSessionPhase> phases;

 private:
  platform::ProviderSubscription phases_;
};

}  // namespace tessarel::test

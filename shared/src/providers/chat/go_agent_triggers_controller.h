#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/triggers/models/agent_trigger_state.h"

namespace tessarel {

class GoAgentRestService;

// The pending message triggers of one session key: the session's deferred messages, fetched from the server, kept
// fresh by the key's trigger announcements and changed by the chat panel's create, pause, resume, edit and cancel.
// A key without a session has none and fetches nothing; the list is rebuilt when the key's session changes.
//
// A mutation counter guards the list against slow fetches: every local change, every applied state announcement
// and a conflict answer to a cancel count, and a list fetched across a count is dropped, so an older reply never
// overwrites a newer change. One reload loop runs at a time; callers join it, and a fresh one (ensureFresh) makes it
// run one more pass after the current one. Triggers in state disabled or complete are no longer pending and leave
// the list.
//
// Main loop only. Its work belongs to it: after disposal a request still on its way completes into nothing, as each
// step checks after every await that the controller is still mounted.
class GoAgentTriggersController : public platform::AsyncNotifier<std::vector<AgentSessionTrigger>>,
                                  public std::enable_shared_from_this<GoAgentTriggersController> {
 public:
  explicit GoAgentTriggersController(std::string sessionKey);

  [[nodiscard]] platform::Future<std::vector<AgentSessionTrigger>> build() override;

  // Completes when the reload loop it joined or started has ended; never fails (a failed pass is logged and keeps
  // the list).
  [[nodiscard]] platform::Future<void> reload(bool ensureFresh = false);
  // The server's new trigger, first in the list unless it is already over; a listed trigger of that id goes.
  [[nodiscard]] platform::Future<AgentSessionTrigger> create(AgentTriggerCreateRequest request);
  // Pauses, resumes or edits; the answer replaces the listed trigger of that id (or removes it when it is over),
  // and a trigger that is not listed is not added.
  [[nodiscard]] platform::Future<AgentSessionTrigger> updateTrigger(std::string triggerId,
                                                                    AgentTriggerUpdateRequest request);
  // Cancels a deferred message. A conflict answer (the trigger moved on at the server) reloads the list before the
  // failure reaches the caller.
  [[nodiscard]] platform::Future<void> delete_(std::string triggerId);
  // The trigger with this id (trimmed) moved to `state` at the server: an end state drops it at once, another
  // state reloads the list; an id that is not listed changes nothing but the counter.
  void applyServerState(const std::string& triggerId, AgentTriggerState state);

  // Every server operation fails with StateError "No active chat session." without a session.

 private:
  using Self = std::shared_ptr<GoAgentTriggersController>;
  struct Service;

  [[nodiscard]] static platform::Future<std::vector<AgentSessionTrigger>> load(Self self, platform::Ref ref,
                                                                               std::string sessionId);
  [[nodiscard]] static platform::Future<void> runReloadLoop(Self self);
  [[nodiscard]] static platform::Future<Service> service(Self self);
  [[nodiscard]] static platform::Future<AgentSessionTrigger> runCreate(Self self, AgentTriggerCreateRequest request);
  [[nodiscard]] static platform::Future<AgentSessionTrigger> runUpdate(Self self, std::string triggerId,
                                                                       AgentTriggerUpdateRequest request);
  [[nodiscard]] static platform::Future<void> runDelete(Self self, std::string triggerId);

  // The list when the value is one, else empty (still loading or failed).
  [[nodiscard]] std::vector<AgentSessionTrigger> currentList() const;
  [[nodiscard]] bool holdsList() const;
  void setList(std::vector<AgentSessionTrigger> triggers);
  // Starts a fresh reload as the controller's own work.
  void reloadFresh();

  std::string sessionKey_;
  platform::CancellationScope lifetime_;
  platform::Future<void> reloadRun_;
  bool reloadAgain_ = false;
  std::uint64_t mutations_ = 0;
  std::uint64_t builds_ = 0;
};

// The server refused a trigger change as a conflict: the HTTP client's ApiError "HTTP_409" or the agent client's
// ApiException with status 409.
[[nodiscard]] bool isTriggerConflict(const std::exception_ptr& failure);

// "goAgentTriggersControllerProvider(<key>)"; disposed when unwatched.
inline const auto goAgentTriggersControllerProvider =
    platform::AsyncNotifierProviderFamily<GoAgentTriggersController, std::string>("goAgentTriggersControllerProvider");

}  // namespace tessarel

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/triggers/models/board_trigger.h"
#include "shared/src/triggers/models/trigger_scope.h"

namespace tessarel {

// One loaded list of board triggers, in server order with created ones first.
struct BoardTriggersState {
  std::vector<BoardTrigger> triggers;
  // "" when there is no further page.
  std::string nextCursor;
  bool truncated = false;

  // The cursor and the flag change only when given.
  [[nodiscard]] BoardTriggersState copyWith(std::vector<BoardTrigger> list,
                                            std::optional<std::string> cursor = std::nullopt,
                                            std::optional<bool> isTruncated = std::nullopt) const;
  // The triggers of each origin that has some, origins in their declared order, each keeping the list's order.
  [[nodiscard]] std::vector<std::pair<TriggerOrigin, std::vector<BoardTrigger>>> byOrigin() const;
};

// The triggers of one scope: the first page on first watch, further pages on request, and the user's changes applied
// to the list once the backend confirmed them, so a view redraws without reloading. Each call reads the signed-in
// user's client from httpClientProvider and talks through a BoardTriggersApi on it.
//
// Operations are not serialised, except that a second loadMore while one runs does nothing (it would append the
// same page twice). A change confirmed while a refresh loads is applied to the previous list and published; the
// refresh's own result replaces it when it arrives. Every change is published to the change hub
// (record_kinds::boardTrigger), and every other list of triggers reads again when one is. A change whose answer was
// lost reads the scope's first page to find out: it answers as done when it landed, else fails with a
// NotConfirmedError saying so. Failures of loadMore and the changes pass to the caller and leave the list as it was.
// Main loop only; after disposal an answer changes nothing.
class BoardTriggers : public platform::AsyncNotifier<BoardTriggersState>,
                      public std::enable_shared_from_this<BoardTriggers> {
 public:
  explicit BoardTriggers(TriggerScope scope) : scope_(std::move(scope)) {}

  // The first page, or the empty state without a request when the scope is not resolvable. A failure is logged
  // ("Failed to load triggers for <kind>: <error>"), recorded under "boardTriggersProvider" and rethrown.
  [[nodiscard]] platform::Future<BoardTriggersState> build() override;
  // Loading (the previous list still readable), then the first page or the error; never fails. Nothing for an
  // unresolvable scope.
  [[nodiscard]] platform::Future<void> refresh();
  // Appends the next page; nothing without a cursor or while another loadMore runs.
  [[nodiscard]] platform::Future<void> loadMore();
  // Board scopes only: any other fails at once, sending nothing, with StateError "Triggers can only be created on a
  // board scope; <kind> triggers are installed automatically.". The new trigger goes first.
  [[nodiscard]] platform::Future<BoardTrigger> create(TriggerCadence cadence, std::string prompt);
  // The answer replaces every listed trigger of that id, in place; an id not listed adds nothing.
  [[nodiscard]] platform::Future<BoardTrigger> pause(BoardTrigger trigger);
  [[nodiscard]] platform::Future<BoardTrigger> resume(BoardTrigger trigger);
  [[nodiscard]] platform::Future<BoardTrigger> edit(BoardTrigger trigger, std::optional<TriggerCadence> cadence,
                                                    std::optional<std::string> prompt, std::optional<DateTime> runAt);
  // Removes every listed trigger of that id.
  [[nodiscard]] platform::Future<void> delete_(BoardTrigger trigger);

  [[nodiscard]] const TriggerScope& scope() const { return scope_; }

 private:
  using Self = std::weak_ptr<BoardTriggers>;

  [[nodiscard]] static platform::Future<BoardTriggersState> load(platform::Ref ref, TriggerScope scope);
  [[nodiscard]] static platform::Future<void> refreshing(Self self, platform::Ref ref, TriggerScope scope);
  [[nodiscard]] static platform::Future<void> loadingMore(Self self, platform::Ref ref, TriggerScope scope,
                                                          std::string cursor);
  [[nodiscard]] static platform::Future<BoardTrigger> creating(Self self, platform::Ref ref, TriggerScope scope,
                                                               TriggerCadence cadence, std::string prompt);
  [[nodiscard]] static platform::Future<BoardTrigger> mutating(Self self, platform::Ref ref, TriggerScope scope,
                                                               std::string id, std::string action,
                                                               std::optional<TriggerCadence> cadence,
                                                               std::optional<std::string> prompt,
                                                               std::optional<DateTime> runAt);
  // Tells the other lists what a change of this one changed; this one, which applied it, does not follow it.
  static void publish(const Self& self, const platform::Ref& ref, std::string id, bool removed = false);
  [[nodiscard]] static platform::Future<void> deleting(Self self, platform::Ref ref, std::string id);

  // The list the notifier holds, a previous one kept through loading or an error included; null without one.
  [[nodiscard]] const BoardTriggersState* current() const;

  TriggerScope scope_;
  bool loadingMore_ = false;
  bool publishing_ = false;
};

// "boardTriggersProvider(<scope>)": one list per scope, disposed with its list when nothing watches it.
extern const platform::AsyncNotifierProviderFamily<BoardTriggers, TriggerScope> boardTriggersProvider;

}  // namespace tessarel

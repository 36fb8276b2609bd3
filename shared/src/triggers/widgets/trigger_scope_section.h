#pragma once

#include <gtkmm/box.h>

#include <exception>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "shared/src/triggers/models/trigger_scope.h"
#include "shared/src/triggers/providers/board_triggers.h"
#include "shared/src/triggers/widgets/trigger_scope_rules.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// The triggers of one scope ("trigger_section"): while loading a progress ("trigger_section_loading"); a failed load
// as its text with "Try again" ("trigger_section_retry"); an empty list as `emptyText` ("trigger_section_empty"); else
// a scrolling list of the origin groups ("trigger_group_<ORIGIN>") of rows keyed by trigger id, the last failed
// action's text above them ("trigger_section_action_error") and "Load more" ("trigger_load_more") under a truncated
// list. "New trigger" ("trigger-create") stands in the empty state and above the list when the host allows creating
// and the scope is a resolvable board.
//
// Watches boardTriggersProvider for its scope while it lives. Main loop only; an action still running when the
// section goes completes into the list (the notifier takes the answer) but changes nothing here.
class TriggerScopeSection : public Gtk::Box {
 public:
  TriggerScopeSection(platform::ProviderContainer& container, TriggerScope scope, TriggerSettingsConfig config,
                      std::string emptyText);

 private:
  enum class Action : std::uint8_t { pause, resume, remove };

  void show(const platform::AsyncValue<BoardTriggersState>& value);
  void rebuild();
  [[nodiscard]] Gtk::Widget* buildList(const BoardTriggersState& state);
  [[nodiscard]] Gtk::Widget* buildRow(const BoardTrigger& trigger);
  [[nodiscard]] Gtk::Widget* makeCreateButton();
  [[nodiscard]] bool canCreate() const;
  [[nodiscard]] BoardTriggers& controller();
  void run(const std::string& id, platform::Future<std::exception_ptr> action);
  void fail(const std::exception_ptr& failure);

  [[nodiscard]] static platform::Future<void> running(TriggerScopeSection* self, platform::CancellationToken alive,
                                                      platform::Future<std::exception_ptr> action);
  [[nodiscard]] static platform::Future<void> editing(TriggerScopeSection* self, platform::CancellationToken alive,
                                                      BoardTrigger trigger);
  [[nodiscard]] static platform::Future<void> creating(TriggerScopeSection* self, platform::CancellationToken alive);

  platform::ProviderContainer& container_;
  TriggerScope scope_;
  TriggerSettingsConfig config_;
  std::string emptyText_;
  std::optional<platform::AsyncValue<BoardTriggersState>> value_;
  std::optional<std::string> busyId_;
  std::optional<std::string> error_;
  platform::CancellationScope lifetime_;
};

}  // namespace tessarel

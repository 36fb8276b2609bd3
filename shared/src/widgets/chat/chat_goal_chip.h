#pragma once

#include <gtkmm/button.h>

#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "shared/src/models/chat/go_agent_work_items.h"
#include "shared/src/widgets/chat/state/chat_composer_rules.h"

namespace Gtk {
class Box;
class Popover;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// The session goal in the panel's header, keyed "chat_goal_chip": its objective and progress in the status's colour;
// a tap opens the menu with the goal's details and "Pause", "Resume" and "Clear" as its status allows. Main loop
// only; the actions it starts die with it.
class ChatGoalChip : public Gtk::Button {
 public:
  ChatGoalChip(platform::ProviderContainer& container, std::string sessionKey);

  void setGoal(const GoAgentGoalSummary& goal);
  void openMenu();
  [[nodiscard]] Gtk::Popover& menu() { return *menu_; }

 private:
  platform::ProviderContainer& container_;
  std::string sessionKey_;
  GoAgentGoalSummary goal_;
  Gtk::Box* content_ = nullptr;
  Gtk::Popover* menu_ = nullptr;
  platform::CancellationScope scope_;
};

// The header's auto-answer switch, keyed "chat_auto_answer_toggle": shows the session's flag and flips it only while
// the stream and a worker are connected.
class ChatAutoAnswerToggle : public Gtk::Button {
 public:
  ChatAutoAnswerToggle(platform::ProviderContainer& container, std::string sessionKey);

 private:
  void apply(bool on, bool live);

  platform::ProviderContainer& container_;
  std::string sessionKey_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

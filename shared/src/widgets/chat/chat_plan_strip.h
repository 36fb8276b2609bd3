#pragma once

#include <gtkmm/box.h>

#include <string>

#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/chat/state/chat_plan_strip_rules.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// The band of the panel's input area that tells what the agent works towards in the key's session: one line
// ("chat_plan_strip_collapsed") that a tap opens into the goal row, the plan header with its link to the plan's
// text, the items grouped by outcome (finished groups "chat_task_status_group_completed" and "…_unsuccessful",
// closed at first) in a list of at most 180 px, and a row per tool and language server. Nothing at all while the
// session has none of these. Reads only the six fields it shows; main loop only.
class ChatPlanStrip : public Gtk::Box {
 public:
  static constexpr int kListMaxHeight = 180;

  ChatPlanStrip(platform::ProviderContainer& container, std::string sessionKey);

  [[nodiscard]] bool expanded() const { return expanded_; }
  void setExpanded(bool expanded);
  [[nodiscard]] bool completedOpen() const { return completedOpen_; }
  [[nodiscard]] bool unsuccessfulOpen() const { return unsuccessfulOpen_; }
  // Opens the plan's text over the window, as the header's link does; nothing without markdown.
  void openPlan();

 private:
  void apply(const ChatPlanStripInputs& inputs);
  void rebuild();
  void buildCollapsed();
  void buildExpanded();
  Gtk::Widget& groupedList(const ChatPlanStripGroups& groups);

  ChatPlanStripInputs inputs_;
  bool expanded_ = false;
  bool completedOpen_ = false;
  bool unsuccessfulOpen_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

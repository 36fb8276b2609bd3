/*
 * Shows a session's goal as a small button with a menu of actions, and defines a separate toggle
 * for automatic answers. The goal chip is handed its data: setGoal() stores a copy and redraws the
 * face, and a click builds the menu afresh from that copy. The toggle instead binds the session's
 * provider and redraws from its state. Choosing an action or clicking the toggle only starts
 * asynchronous work on scope_; what is shown changes later, through setGoal() or the provider.
 */
#include "shared/src/widgets/chat/chat_goal_chip.h"

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/modelbutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/separator.h>

#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/chat_view_action_context.h"
#include "shared/src/widgets/chat/state/chat_question_actions.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {
namespace {

// The status's style class: its colour comes from the theme's roles.
const char* statusClass(const GoAgentGoalSummary& goal) {
  // Paused and abandoned goals share the muted class and differ only by icon; a goal in none of
  // the four states counts as active.
  if (goal.isBlocked()) return "goal_blocked";
  if (goal.isComplete()) return "goal_complete";
  if (goal.isPaused() || goal.isAbandoned()) return "goal_muted";
  return "goal_active";
}

const char* statusIcon(const GoAgentGoalSummary& goal) {
  if (goal.isPaused()) return "media-playback-pause-symbolic";
  if (goal.isBlocked()) return "dialog-warning-symbolic";
  if (goal.isComplete()) return "emblem-ok-symbolic";
  if (goal.isAbandoned()) return "edit-delete-symbolic";
  return "find-location-symbolic";
}

}  // namespace

ChatGoalChip::ChatGoalChip(platform::ProviderContainer& container, std::string sessionKey)
    : container_(container), sessionKey_(std::move(sessionKey)) {
  set_name("chat_goal_chip");
  set_tooltip_text("Goal");
  set_relief(Gtk::RELIEF_NONE);
  set_size_request(-1, 28);
  get_style_context()->add_class("chat_goal_chip");
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  add(*content_);
  menu_ = Gtk::make_managed<Gtk::Popover>(*this);
  menu_->set_name("chat_goal_menu");
  menu_->set_position(Gtk::POS_BOTTOM);
  signal_clicked().connect([this] { openMenu(); });
}

void ChatGoalChip::setGoal(const GoAgentGoalSummary& goal) {
  goal_ = goal;
  // The previous status is not remembered, so each possible class is removed first. A class newly
  // returned by statusClass() must join this list, or it would linger after the status changes.
  for (const char* each : {"goal_active", "goal_blocked", "goal_complete", "goal_muted"}) {
    get_style_context()->remove_class(each);
  }
  get_style_context()->add_class(statusClass(goal));
  discardChildren(*content_);
  content_->pack_start(*Gtk::make_managed<Gtk::Image>(statusIcon(goal), Gtk::ICON_SIZE_MENU), false, false);
  auto* title = Gtk::make_managed<Gtk::Label>(goalChipTitle(goal));
  title->set_name("chat_goal_title");
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_max_width_chars(18);
  content_->pack_start(*title, false, false);
  if (const std::optional<std::string> progress = goalProgressText(goal)) {
    auto* count = Gtk::make_managed<Gtk::Label>(*progress);
    count->set_name("chat_goal_progress");
    content_->pack_start(*count, false, false);
  }
  // New GTK 3 children start hidden. Only the content is shown here, leaving the chip's own
  // visibility to its owner.
  content_->show_all();
}

void ChatGoalChip::openMenu() {
  // A popover holds a single child, so the column of the last opening goes first. Clearing it here
  // rather than on closing also keeps a clicked item in place while its handler runs.
  if (Gtk::Widget* column = menu_->get_child()) discardChild(*menu_, *column);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  column->set_margin_top(8);
  column->set_margin_bottom(8);
  column->set_margin_start(8);
  column->set_margin_end(8);
  auto* info = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  info->set_size_request(240, -1);
  auto* objective = Gtk::make_managed<Gtk::Label>(goal_.objective);
  objective->set_xalign(0);
  objective->set_line_wrap(true);
  objective->set_lines(3);
  objective->set_ellipsize(Pango::ELLIPSIZE_END);
  objective->set_max_width_chars(30);
  auto* status = Gtk::make_managed<Gtk::Label>(goalMenuStatusLine(goal_));
  status->set_name("chat_goal_status_line");
  status->get_style_context()->add_class("dim-label");
  status->set_xalign(0);
  info->pack_start(*objective, false, false);
  info->pack_start(*status, false, false);
  // A missing blocker and an empty one both leave the row out.
  if (goal_.blocker && !goal_.blocker->empty()) {
    auto* blocker = Gtk::make_managed<Gtk::Label>(*goal_.blocker);
    blocker->get_style_context()->add_class("chat_goal_blocker");
    blocker->set_xalign(0);
    blocker->set_line_wrap(true);
    blocker->set_lines(2);
    info->pack_start(*blocker, false, false);
  }
  column->pack_start(*info, false, false);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  for (const GoalMenuEntry& entry : goalMenuEntries(goal_)) {
    auto* item = Gtk::make_managed<Gtk::ModelButton>();
    item->set_name("chat_goal_" + entry.label);
    item->property_text() = entry.label;
    // The action is copied because the entry lasts only for its turn of the loop, while the click
    // comes later.
    item->signal_clicked().connect([this, action = entry.action] {
      menu_->popdown();
      auto context = std::make_shared<ChatViewActionContext>(*this, scope_, [](const std::string&) {});
      platform::spawn(scope_, runGoalMenuAction(container_, sessionKey_, std::move(context), action));
    });
    column->pack_start(*item, false, false);
  }
  column->show_all();
  menu_->add(*column);
  menu_->popup();
}

ChatAutoAnswerToggle::ChatAutoAnswerToggle(platform::ProviderContainer& container, std::string sessionKey)
    : container_(container), sessionKey_(std::move(sessionKey)) {
  set_name("chat_auto_answer_toggle");
  set_relief(Gtk::RELIEF_NONE);
  get_style_context()->add_class("chat_auto_answer");
  set_image_from_icon_name("mail-reply-all-symbolic", Gtk::ICON_SIZE_MENU);
  platform::bindProvider(*this, container_, goAgentSessionControllerProvider(sessionKey_),
                         [this](const GoAgentSessionState& state) {
                           // Live needs both links: a connected session whose worker is not
                           // connected passes false, which draws the toggle at 0.7 opacity.
                           apply(state.autoAnswer, state.isConnected && state.workerConnected);
                         });
  signal_clicked().connect([this] {
    // An empty result means there is nothing to run. The toggle is not flipped here; apply()
    // redraws it when the provider reports new state.
    if (std::optional<platform::Future<void>> toggling = toggleChatAutoAnswer(container_, sessionKey_)) {
      platform::spawn(scope_, std::move(*toggling));
    }
  });
}

void ChatAutoAnswerToggle::apply(bool on, bool live) {
  // The opposite class is taken off first so that the two never stand together: turning on removes
  // "off" and adds "on".
  get_style_context()->remove_class(on ? "off" : "on");
  get_style_context()->add_class(on ? "on" : "off");
  nameIconControl(*this, autoAnswerTooltip(on));
  // Shown but inert without a worker: the tap is ignored rather than greyed out.
  set_opacity(live ? 1.0 : 0.7);
}

}  // namespace tessarel

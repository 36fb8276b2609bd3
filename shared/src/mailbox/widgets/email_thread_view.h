#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "shared/src/mailbox/providers/mailbox_state.h"

namespace Gtk {
class ScrolledWindow;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class MailboxController;
class MailboxThreadLayout;
struct MailboxConfig;
struct ThemeData;

// A reply to a message of the thread, or its forward: the screen opens the composer.
using EmailThreadCompose = std::function<void(const MailboxMessage& message, bool forward)>;

// The reading pane: only a spinner while the message or its thread loads, "Open a message" while none is open,
// else the thread's subject and count, one card per message (the latest, the opened and the hand-expanded ones in
// full with "thread_reply_<id>" and "thread_forward_<id>", the others as rows "thread_collapsed_<id>" that open in
// place) and the reply bar ("thread_reply_open"). The body is plain text; the HTML version opens through the host's
// preview when it has one ("Preview HTML"), else outside ("Open HTML"). Trash, star and close go to the screen's
// controller. What the user unfolded and where they scrolled is the thread's layout in the container, so a pane
// made again shows the thread as they left it; a change of the mailbox that leaves the thread as it is redraws
// nothing, so a text selection stays too. Main loop only. Named "mailbox_thread_view".
class EmailThreadView : public Gtk::Box {
 public:
  EmailThreadView(platform::ProviderContainer& container, MailboxController& controller, const MailboxConfig& config,
                  const ThemeData& theme, EmailThreadCompose onCompose, bool compact);

  void show(const MailboxState& state);

 private:
  void rebuild();
  void followScroll(Gtk::ScrolledWindow& scroller);
  [[nodiscard]] Gtk::Widget* makeExpanded(const MailboxMessage& message, bool canCollapse);
  [[nodiscard]] Gtk::Widget* makeCollapsed(const MailboxMessage& message);

  platform::ProviderContainer& container_;
  MailboxController& controller_;
  const MailboxConfig& config_;
  const ThemeData& theme_;
  EmailThreadCompose onCompose_;
  bool compact_;
  bool shown_ = false;
  MailboxState state_;
  std::optional<std::string> threadKey_;
  MailboxThreadLayout* layout_ = nullptr;
  // The offset to scroll back to once the rebuilt messages are tall enough for it.
  double restoring_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

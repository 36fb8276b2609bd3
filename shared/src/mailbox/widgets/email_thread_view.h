#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "shared/src/mailbox/providers/mailbox_state.h"
#include "shared/src/mailbox/widgets/mailbox_thread_expansion.h"

namespace tessarel {

struct MailboxConfig;
struct ThemeData;

// Where the thread's actions go: to the mailbox view, which owns the composer, the trash and the selection.
struct EmailThreadActions {
  std::function<void()> onClose;
  std::function<void(const MailboxMessage& message)> onReply;
  std::function<void(const MailboxMessage& message)> onForward;
  std::function<void(const MailboxMessage& message)> onTrash;
  std::function<void(const MailboxMessage& message)> onToggleStar;
  std::function<void(const std::string& url)> onOpenUrl;
};

// The reading pane: only a spinner while the message or its thread loads, "Open a message" while none is open,
// else the thread's subject and count, one card per message (the latest, the opened and the hand-expanded ones in
// full with "thread_reply_<id>" and "thread_forward_<id>", the others as rows "thread_collapsed_<id>" that open in
// place) and the reply bar ("thread_reply_open"). The body is plain text; the HTML version opens through the host's
// preview when it has one ("Preview HTML"), else outside ("Open HTML"). Main loop only. Named "mailbox_thread_view".
class EmailThreadView : public Gtk::Box {
 public:
  EmailThreadView(const MailboxConfig& config, const ThemeData& theme, EmailThreadActions actions, bool compact);

  void show(MailboxState state);

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* makeExpanded(const MailboxMessage& message, bool canCollapse);
  [[nodiscard]] Gtk::Widget* makeCollapsed(const MailboxMessage& message);

  const MailboxConfig& config_;
  const ThemeData& theme_;
  EmailThreadActions actions_;
  bool compact_;
  MailboxState state_;
  MailboxThreadExpansion expansion_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

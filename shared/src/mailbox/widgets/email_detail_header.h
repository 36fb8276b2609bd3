#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>
#include <vector>

#include "shared/src/mailbox/models/mailbox_message.h"

namespace Gtk {
class Button;
}

namespace tessarel {

struct MailboxConfig;
struct ThemeData;

// Who a message row or header names as its sender: the trimmed-to-text name when it has any, else the address.
[[nodiscard]] std::string mailboxSenderDisplay(const MailboxMessage& message);
// The folded recipients line: "To a@x", "To a@x, 1 other", "To a@x, 2 others"; empty for no recipient.
[[nodiscard]] std::string mailboxRecipientsLine(const std::vector<std::string>& recipients);

// How a recipients row starts, and who remembers its fold beyond the row.
struct MailboxRecipientsFold {
  bool unfolded = false;
  std::function<void(bool unfolded)> onToggled;
};

// The recipients of a header, folded into one line with an unfold button ("mailbox_recipients_toggle") when there
// are several; unfolded, every recipient on its own. A toggle is told to the fold's onToggled.
class MailboxRecipientsRow : public Gtk::Box {
 public:
  MailboxRecipientsRow(std::vector<std::string> recipients, const ThemeData& theme, MailboxRecipientsFold fold = {});

  [[nodiscard]] bool expanded() const { return expanded_; }
  void setExpanded(bool expanded);

 private:
  void rebuild();

  std::vector<std::string> recipients_;
  const ThemeData& theme_;
  bool expanded_ = false;
  std::function<void(bool)> onToggled_;
};

// The top of a message in its thread: subject, sender badge, name, date and address, the recipients, the host's chips
// and actions followed by `extraActions`, and the attachments (or, when the server only counted them, a chip of the
// count). Downloads go to `onOpenUrl`; the host opens attachments only through the config's onOpenAttachment. The
// theme and config outlive the header. Main loop only. Named "mailbox_detail_header".
class EmailDetailHeader : public Gtk::Box {
 public:
  EmailDetailHeader(MailboxMessage message, const MailboxConfig& config, const ThemeData& theme,
                    std::vector<Gtk::Widget*> extraActions, std::function<void(const std::string& url)> onOpenUrl,
                    MailboxRecipientsFold recipientsFold = {});

 private:
  MailboxMessage message_;
};

}  // namespace tessarel

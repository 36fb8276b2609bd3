#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/mailbox/models/mailbox_message.h"

namespace tessarel {

struct ThemeData;

// "1 attachment (15 KB)", "3 attachments", the bracketed total left out when it is no byte.
[[nodiscard]] std::string mailboxAttachmentSummary(const std::vector<MailboxAttachment>& attachments);

// The attachments under a message: a summary line, then one card per attachment in a wrapping row. A card's tap
// opens the attachment through `onOpen` when it is set, else downloads it; its Download button (named
// "mailbox_attachment_download") hands the download address to `onOpenUrl`. An attachment without a download
// address is shown, muted, and does neither. Main loop only. Named "mailbox_attachments_section".
class EmailAttachmentsSection : public Gtk::Box {
 public:
  using OpenUrl = std::function<void(const std::string& url)>;
  using Open = std::function<platform::Future<void>(Gtk::Widget& context, const MailboxAttachment& attachment)>;

  EmailAttachmentsSection(std::vector<MailboxAttachment> attachments, const ThemeData& theme, OpenUrl onOpenUrl,
                          Open onOpen = nullptr);

 private:
  [[nodiscard]] Gtk::Widget* makeCard(const MailboxAttachment& attachment, const ThemeData& theme);
  void open(const MailboxAttachment& attachment);

  std::vector<MailboxAttachment> attachments_;
  OpenUrl onOpenUrl_;
  Open onOpen_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel

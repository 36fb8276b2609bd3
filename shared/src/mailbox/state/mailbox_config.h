#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/mailbox/models/mailbox_message.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The kinds of notice the mailbox gives; the host shows each as its toast of the same name.
enum class MailboxToastLevel : std::uint8_t { success, error, warning, info };

// "MailboxToastLevel.success".
[[nodiscard]] std::string toString(MailboxToastLevel level);

// One file picked from the host's file library to attach to a message, by reference.
struct MailboxLibraryFile {
  std::string fileId;
  std::string name;
  std::string contentType;  // empty when the host does not know it
  std::int64_t sizeBytes = 0;
};

// Everything the mailbox asks of its host, as optional callbacks: the host builds one (its closures capture its own
// view context) and hands it by reference to the mailbox's views, which pass the same one down and hide a control,
// or do something plainer, when its callback is absent. Immutable once made; it owns nothing. Views are handed out
// as managed widgets for the caller to pack. Callbacks run on the main loop; a callback's failure goes to its
// caller.
struct MailboxConfig {
  using Notice = std::function<void(MailboxToastLevel level, const std::string& message)>;
  using Alert = std::function<platform::Future<void>(MailboxToastLevel level, std::string message)>;
  using MessageViews = std::function<std::vector<Gtk::Widget*>(Gtk::Widget& context, const MailboxMessage& message)>;

  // Every notice of the mailbox; without it notices are dropped.
  Notice onToast;
  // The end of a send, a scheduled send or a failed one, not awaited; without it the notice goes to onToast.
  Alert onDeliveryAlert;
  // The way to the host's e-mail settings; without it neither settings button is shown.
  std::function<void()> onOpenSettings;
  // Extra chips in a message row and header.
  MessageViews messageChipsBuilder;
  // Controls ahead of the message header's own actions.
  MessageViews messageActionsBuilder;
  // Shown alone when the addresses are loaded and there is none; without it the mailbox shows without an address.
  std::function<Gtk::Widget*(Gtk::Widget& context)> emptyStateBuilder;
  // An in-app preview of the HTML body; without it the thread opens the HTML address outside.
  std::function<platform::Future<void>(Gtk::Widget& context, MailboxMessage message)> onPreviewHtml;
  // Opening an attachment in the app; without it attachment cards have no open action.
  std::function<platform::Future<void>(Gtk::Widget& context, MailboxMessage message, MailboxAttachment attachment)>
      onOpenAttachment;
  // Files of the host's library, none when the user cancels; without it the composer has no such button.
  std::function<platform::Future<std::optional<std::vector<MailboxLibraryFile>>>(Gtk::Widget& context)>
      onPickLibraryFiles;

  // Through onToast when it is set.
  void toast(MailboxToastLevel level, const std::string& message) const;
  // Through onDeliveryAlert when it is set, without waiting for it (its failure is logged), else through toast.
  void reportDelivery(MailboxToastLevel level, const std::string& message) const;
};

}  // namespace tessarel

#pragma once

#include <string>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct MailboxMessage;

// A plain-text body as an HTML page: escaped inside <pre style="white-space:pre-wrap">, so markup in it shows as text.
[[nodiscard]] std::string mailboxTextBodyHtml(const std::string& text);

// The message's HTML body: one unsigned GET of its address (readSignedMailboxUrl, 15 s); without an address, the
// trimmed text body as mailboxTextBodyHtml. Fails with the transport's error, or std::runtime_error for an answer
// outside 2xx.
[[nodiscard]] platform::Future<std::string> loadMailboxHtml(MailboxMessage message);

// Shows the message's HTML body in "/file-preview", named by its trimmed subject or "Email"; a failure toasts "Failed
// to load the email HTML.", an address that is no URI "Unable to open the email preview.", a message without an HTML
// address or text "No preview is available for this email.".
// Nothing once `context` has gone. Main loop only.
[[nodiscard]] platform::Future<void> previewMailboxHtml(Gtk::Widget& context, MailboxMessage message);

}  // namespace tessarel

#pragma once

#include <stdexcept>
#include <string>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct MailboxAttachment;
struct MailboxMessage;

namespace platform {
class ProviderContainer;
}

// An attachment without a download address: there is nothing to fetch.
class MailboxAttachmentMissingError : public std::runtime_error {
 public:
  MailboxAttachmentMissingError() : std::runtime_error("The attachment has no download address") {}
};

// The address as logs show it: without its query, which signs it.
[[nodiscard]] std::string mailboxUrlForLog(const std::string& url);

// The attachment's bytes by one plain GET of its address (no token, 30 s). A 403 (the signed address expired) reads
// the message again through the mailbox and tries its new address once; an unchanged address, a second failure or a
// time-out fail. Fails with MailboxAttachmentMissingError without an address, sending nothing.
[[nodiscard]] platform::Future<std::string> loadMailboxAttachment(platform::ProviderContainer& container,
                                                                  MailboxMessage message, MailboxAttachment attachment);

// Opens the attachment in "/file-preview"; a failure toasts "This attachment has no downloadable content." or "Failed
// to load the attachment.". Nothing once `context` has gone. Main loop only.
[[nodiscard]] platform::Future<void> openMailboxAttachment(Gtk::Widget& context, platform::ProviderContainer& container,
                                                           MailboxMessage message, MailboxAttachment attachment);

}  // namespace tessarel

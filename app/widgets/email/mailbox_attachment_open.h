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

// What an attachment's address answered.
struct MailboxDownloadedAttachment {
  std::string bytes;
  std::string contentType;  // the answer's; empty when it named none
};

// The attachment by one unsigned GET of its address (readSignedMailboxUrl, 30 s). An answer outside 2xx (a signed
// address that expired answers 403) reads the message again through the mailbox and tries its new address once; an
// unchanged address, a failed read or a second failure fail, and a time-out or another transport failure fails at once,
// with no read. Fails with MailboxAttachmentMissingError without an address, sending nothing. Logs each failure, the
// addresses without their queries.
[[nodiscard]] platform::Future<MailboxDownloadedAttachment> loadMailboxAttachment(
    platform::ProviderContainer& container, MailboxMessage message, MailboxAttachment attachment);

// Opens the attachment in "/file-preview", named by its name or "Attachment"; a failure toasts "This attachment has no
// downloadable content." or "Failed to load the attachment.". Nothing once `context` has gone. Main loop only.
[[nodiscard]] platform::Future<void> openMailboxAttachment(Gtk::Widget& context, platform::ProviderContainer& container,
                                                           MailboxMessage message, MailboxAttachment attachment);

}  // namespace tessarel

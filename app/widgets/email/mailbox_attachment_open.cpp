/*
 * Downloads a mail attachment and opens it in the file preview. openMailboxAttachment awaits
 * loadMailboxAttachment, which makes a first GET through attempt and, if the answer is not a
 * success, has the mailbox read the message again to look for a new address and tries that once.
 * Transport failures leave attempt as exceptions, while HTTP failures come back as answers, and
 * that difference decides whether a refresh happens. The widget may disappear during the wait, so
 * it is used again only after its cancellation token has been checked.
 */
#include "app/widgets/email/mailbox_attachment_open.h"

#include <glib.h>
#include <gtkmm/widget.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/core/route_paths.h"
#include "platform/async/cancellation.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/mailbox/providers/mailbox_signed_reads.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/utils/safe_file_name.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {
namespace {

// Applies to each GET separately, so a load that needs its second attempt may wait longer in
// total.
constexpr std::chrono::seconds kAttachmentTimeLimit{30};
// Attachments are limited to 10 MB when sent; a larger answer is no attachment of ours.
constexpr std::size_t kMaxAttachmentBytes = std::size_t{32} * 1024 * 1024;

platform::Future<platform::HttpRawResponse> fetch(const std::string& url) {
  return readSignedMailboxUrl(url, kMaxAttachmentBytes, kAttachmentTimeLimit);
}

std::runtime_error statusError(int status, const std::string& url) {
  return std::runtime_error("HTTP " + std::to_string(status) + " for " + mailboxUrlForLog(url));
}

// A missing content type becomes an empty string, which openMailboxAttachment takes as the cue to
// use the type named in the message.
MailboxDownloadedAttachment downloaded(platform::HttpRawResponse answer) {
  const auto type = answer.headers.find("content-type");
  return {.bytes = std::move(answer.body), .contentType = type == answer.headers.end() ? "" : type->second};
}

// One GET of `url`; a transport failure (a time-out, a cut connection) is logged and ends the load unrefreshed.
platform::Future<platform::HttpRawResponse> attempt(std::string url, std::string attachmentId, std::string messageId) {
  try {
    platform::Future<platform::HttpRawResponse> sending = fetch(url);
    platform::HttpRawResponse answer = co_await sending;
    // An unsuccessful status is logged but still returned, because the caller needs it to choose
    // between a refresh and an error.
    if (!platform::isSuccessStatus(answer.statusCode)) {
      logError("Attachment download failed for message " + messageId + ": HTTP " + std::to_string(answer.statusCode));
    }
    co_return answer;
  } catch (const std::exception& error) {
    // A cancelled load is no failure, so it is passed on without a log entry.
    if (!platform::isCancellation(std::current_exception())) {
      logError("Failed to download attachment " + attachmentId + " of message " + messageId + ": " + error.what());
    }
    throw;
  }
}

}  // namespace

std::string mailboxUrlForLog(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// Message and attachment are taken by value so that they live in the coroutine across its waits.
// The container is only referenced and must outlive the load.
platform::Future<MailboxDownloadedAttachment> loadMailboxAttachment(platform::ProviderContainer& container,
                                                                    MailboxMessage message,
                                                                    MailboxAttachment attachment) {
  if (attachment.downloadUrl.empty()) throw MailboxAttachmentMissingError();
  // Checked before any request, so an address that cannot be parsed fails without a refresh of the
  // message.
  if (!g_uri_is_valid(attachment.downloadUrl.c_str(), G_URI_FLAGS_NONE, nullptr)) {
    logWarning("Unparseable attachment URL \"" + mailboxUrlForLog(attachment.downloadUrl) + "\" for message " +
               message.messageId);
    throw std::runtime_error("Unparseable attachment URL");
  }
  platform::Future<platform::HttpRawResponse> first = attempt(attachment.downloadUrl, attachment.id, message.messageId);
  platform::HttpRawResponse answer = co_await first;
  if (platform::isSuccessStatus(answer.statusCode)) co_return downloaded(std::move(answer));
  // A signed address that expired: the message read again carries a fresh one.
  MailboxNotifier& mailbox = container.notifier(mailboxProvider);
  try {
    platform::Future<void> refreshing = mailbox.getMessage(message.messageId);
    co_await refreshing;
  } catch (const std::exception& error) {
    if (!platform::isCancellation(std::current_exception())) {
      logError("Failed to refresh message " + message.messageId + " for a new attachment URL: " + error.what());
    }
    throw;
  }
  std::string renewed;
  // The refreshed message is read from the mailbox's shared selection, which may be empty or hold
  // another message after the wait, hence the comparison of ids. The address is copied out, so
  // nothing refers to that state during the second request.
  if (const std::optional<MailboxMessage>& fresh = mailbox.state().selectedMessage;
      fresh && fresh->messageId == message.messageId) {
    for (const MailboxAttachment& candidate : fresh->attachments) {
      if (candidate.id == attachment.id) {
        renewed = candidate.downloadUrl;
        break;
      }
    }
  }
  // Repeating the same address would be pointless, so the first answer's status is reported: a 403
  // with an unchanged address ends as "HTTP 403 for" that address. An attachment no longer in the
  // message ends here too.
  if (renewed.empty() || renewed == attachment.downloadUrl)
    throw statusError(answer.statusCode, attachment.downloadUrl);
  platform::Future<platform::HttpRawResponse> second = attempt(renewed, attachment.id, message.messageId);
  platform::HttpRawResponse retried = co_await second;
  if (!platform::isSuccessStatus(retried.statusCode)) throw statusError(retried.statusCode, renewed);
  co_return downloaded(std::move(retried));
}

platform::Future<void> openMailboxAttachment(Gtk::Widget& context, platform::ProviderContainer& container,
                                             MailboxMessage message, MailboxAttachment attachment) {
  // Taken before the first wait, while the widget is certain to exist; afterwards the token alone
  // can tell whether host may still be used.
  const platform::CancellationToken alive = platform::widgetScope(context).token();
  Gtk::Widget* host = &context;
  std::optional<MailboxDownloadedAttachment> loaded;
  bool missing = false;
  try {
    platform::Future<MailboxDownloadedAttachment> loading = loadMailboxAttachment(container, message, attachment);
    loaded = co_await loading;
  } catch (const MailboxAttachmentMissingError&) {
    // This handler has to precede the general one, which would also catch this type and lose the
    // distinction between the two messages.
    missing = true;
  } catch (const std::exception&) {
    // Logged by the load, with the addresses it tried.
  }
  // Must stay ahead of every use of host, the error toast included.
  if (alive.isCancelled()) co_return;
  if (!loaded) {
    showErrorToast(*host, missing ? "This attachment has no downloadable content." : "Failed to load the attachment.");
    co_return;
  }
  // The server's type wins over the one in the message. If both are empty, the item below is given
  // no type at all.
  const std::string& type = loaded->contentType.empty() ? attachment.contentType : loaded->contentType;
  // The name comes from the sender: as the preview's title and the name a save offers it is one safe file name.
  const std::string name = safeFileName(attachment.name, "Attachment");
  const auto* data = reinterpret_cast<const std::uint8_t*>(loaded->bytes.data());
  // The item's id uses the attachment's id, so "a7" gives "email-attachment-a7"; an attachment
  // without an id falls back to the message's.
  auto item = std::make_shared<FileViewerItem>(
      FileViewerItem::inlineBytes(std::span<const std::uint8_t>(data, loaded->bytes.size()),
                                  type.empty() ? std::nullopt : std::optional<std::string>(type),
                                  "email-attachment-" + (attachment.id.empty() ? message.messageId : attachment.id),
                                  name, static_cast<std::int64_t>(loaded->bytes.size())));
  platform::Navigator::of(*host).push(kFilePreviewLocation, platform::RoutePayloadMap{{"item", item}});
}

}  // namespace tessarel

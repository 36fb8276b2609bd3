#include "app/widgets/email/mailbox_attachment_open.h"

#include <gtkmm/widget.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "app/core/route_paths.h"
#include "app/widgets/context_extensions.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/plain_http_request.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/utils/files/file_viewer_item.h"

namespace tessarel {
namespace {

constexpr std::chrono::seconds kAttachmentTimeLimit{30};
// Attachments are limited to 10 MB when sent; a larger answer is no attachment of ours.
constexpr std::size_t kMaxAttachmentBytes = std::size_t{32} * 1024 * 1024;

platform::Future<platform::HttpRawResponse> fetch(const std::string& url) {
  platform::HttpRequest request{.method = "GET", .url = url};
  request.maxBodyBytes = kMaxAttachmentBytes;
  return sendPlainHttpRequest(std::move(request), kAttachmentTimeLimit);
}

std::runtime_error statusError(int status, const std::string& url) {
  return std::runtime_error("HTTP " + std::to_string(status) + " for " + mailboxUrlForLog(url));
}

}  // namespace

std::string mailboxUrlForLog(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

platform::Future<std::string> loadMailboxAttachment(platform::ProviderContainer& container, MailboxMessage message,
                                                    MailboxAttachment attachment) {
  if (attachment.downloadUrl.empty()) throw MailboxAttachmentMissingError();
  platform::Future<platform::HttpRawResponse> first = fetch(attachment.downloadUrl);
  const platform::HttpRawResponse answer = co_await first;
  if (platform::isSuccessStatus(answer.statusCode)) co_return answer.body;
  if (answer.statusCode != 403) throw statusError(answer.statusCode, attachment.downloadUrl);
  // The signed address expired: the message read again carries a fresh one.
  MailboxNotifier& mailbox = container.notifier(mailboxProvider);
  platform::Future<void> refreshing = mailbox.getMessage(message.messageId);
  co_await refreshing;
  std::string renewed;
  if (const std::optional<MailboxMessage>& fresh = mailbox.state().selectedMessage;
      fresh && fresh->messageId == message.messageId) {
    for (const MailboxAttachment& candidate : fresh->attachments) {
      if (candidate.id == attachment.id) renewed = candidate.downloadUrl;
    }
  }
  if (renewed.empty() || renewed == attachment.downloadUrl) throw statusError(403, attachment.downloadUrl);
  platform::Future<platform::HttpRawResponse> second = fetch(renewed);
  const platform::HttpRawResponse retried = co_await second;
  if (!platform::isSuccessStatus(retried.statusCode)) throw statusError(retried.statusCode, renewed);
  co_return retried.body;
}

platform::Future<void> openMailboxAttachment(Gtk::Widget& context, platform::ProviderContainer& container,
                                             MailboxMessage message, MailboxAttachment attachment) {
  const platform::CancellationToken alive = platform::widgetScope(context).token();
  Gtk::Widget* host = &context;
  std::optional<std::string> bytes;
  bool missing = false;
  try {
    platform::Future<std::string> loading = loadMailboxAttachment(container, message, attachment);
    bytes = co_await loading;
  } catch (const MailboxAttachmentMissingError&) {
    missing = true;
  } catch (const std::exception& error) {
    logWarning(std::string("Email attachment failed to load: ") + error.what());
  }
  if (alive.isCancelled()) co_return;
  if (!bytes) {
    showErrorToast(*host, missing ? "This attachment has no downloadable content." : "Failed to load the attachment.");
    co_return;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  auto item = std::make_shared<FileViewerItem>(FileViewerItem::inlineBytes(
      std::span<const std::uint8_t>(data, bytes->size()),
      attachment.contentType.empty() ? std::nullopt : std::optional<std::string>(attachment.contentType),
      "email-attachment-" + attachment.id, attachment.name, static_cast<std::int64_t>(bytes->size())));
  platform::Navigator::of(*host).push(kFilePreviewLocation, platform::RoutePayloadMap{{"item", item}});
}

}  // namespace tessarel

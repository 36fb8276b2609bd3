/*
 * Fetches an e-mail's body as HTML and opens it on the file preview route. The preview first turns
 * away a message with nothing to show or an unusable address, then awaits the load, and touches
 * the widget again once its scope proves still alive. A message without an HTML address is shown
 * from its text body, escaped into a small page.
 */
#include "app/widgets/email/mailbox_html_preview.h"

#include <glib.h>
#include <glibmm/markup.h>
#include <gtkmm/widget.h>

#include <chrono>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/core/route_paths.h"
#include "platform/router/navigator.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/mailbox/providers/mailbox_signed_reads.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {
namespace {

constexpr std::chrono::seconds kHtmlTimeLimit{15};
// An e-mail's HTML body is read whole into the preview; past this the transport drops the answer.
constexpr std::size_t kMaxHtmlBytes = std::size_t{10} * 1024 * 1024;

}  // namespace

// Escaping turns "R&D" into "R&amp;D", which the page shows as "R&D" again; pre-wrap keeps the
// line breaks of the mail and still wraps long lines.
std::string mailboxTextBodyHtml(const std::string& text) {
  return "<pre style=\"white-space:pre-wrap\">" + Glib::Markup::escape_text(text).raw() + "</pre>";
}

// The message is a copy held by the coroutine, so its address stays valid during the request.
// Without an address no request is made.
platform::Future<std::string> loadMailboxHtml(MailboxMessage message) {
  if (message.htmlUrl.empty()) co_return mailboxTextBodyHtml(std::string(trimText(message.textBody)));
  // The address is signed for reading the body alone: it is fetched without the user's token or cookies.
  platform::Future<platform::HttpRawResponse> sending =
      readSignedMailboxUrl(message.htmlUrl, kMaxHtmlBytes, kHtmlTimeLimit);
  const platform::HttpRawResponse response = co_await sending;
  // A 404, for example, becomes the error "HTTP 404", so an error page is not shown as the mail.
  if (!platform::isSuccessStatus(response.statusCode)) {
    throw std::runtime_error("HTTP " + std::to_string(response.statusCode));
  }
  co_return response.body;
}

platform::Future<void> previewMailboxHtml(Gtk::Widget& context, MailboxMessage message) {
  // Text made of whitespace alone counts as missing. Without this check such a message would open
  // an empty page.
  if (message.htmlUrl.empty() && trimText(message.textBody).empty()) {
    logWarning("Mailbox message " + message.messageId + " has no HTML URL or text body to preview");
    showErrorToast(context, "No preview is available for this email.");
    co_return;
  }
  // An empty address is let through, as the load then falls back to the text body.
  if (!message.htmlUrl.empty() && !g_uri_is_valid(message.htmlUrl.c_str(), G_URI_FLAGS_NONE, nullptr)) {
    logWarning("Unparseable mailbox HTML URL for message " + message.messageId);
    showErrorToast(context, "Unable to open the email preview.");
    co_return;
  }
  // Taken before the wait, because the widget can be destroyed during it; the raw pointer below
  // may be used after the token has been checked.
  const platform::CancellationToken alive = platform::widgetScope(context).token();
  Gtk::Widget* host = &context;
  std::string html;
  // A flag of its own, since a successful answer may have an empty body and html alone could not
  // tell that from a failure.
  bool loaded = false;
  try {
    platform::Future<std::string> loading = loadMailboxHtml(message);
    html = co_await loading;
    loaded = true;
  } catch (const std::exception& error) {
    logError("Failed to fetch mailbox HTML for message " + message.messageId + ": " + error.what());
  }
  // A failure is logged even when the widget has gone; the toast needs the widget and comes after
  // this check.
  if (alive.isCancelled()) co_return;
  if (!loaded) {
    showErrorToast(*host, "Failed to load the email HTML.");
    co_return;
  }
  // A subject of "  Invoice " names the page "Invoice", one of blanks alone "Email".
  const std::string subject(trimText(message.subject));
  auto item = std::make_shared<FileViewerItem>(
      FileViewerItem::inlineHtml(std::move(html), "email-" + message.messageId, subject.empty() ? "Email" : subject));
  platform::Navigator::of(*host).push(kFilePreviewLocation, platform::RoutePayloadMap{{"item", item}});
}

}  // namespace tessarel

/*
 * Sends an address out through one process-wide launcher. openMailboxUrlExternally() tests the
 * text first, as a URI and then with opensOutsideTheApp(), and only then starts opening(), a
 * coroutine that awaits the launcher and logs a false answer. launchedThrough() turns two of the
 * plugin's error codes into that answer.
 */
#include "shared/src/mailbox/widgets/mailbox_url_launcher.h"

#include <glib.h>

#include <utility>

#include "platform/channels/plugin_channel.h"
#include "platform/channels/url_launcher_client.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/external_url_rule.h"

namespace tessarel {
namespace {

MailboxUrlLauncher& installed() {
  static auto* launcher = new MailboxUrlLauncher;  // never destroyed: an open may end during exit
  return *launcher;
}

bool parsesAsUri(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_PARSE_RELAXED, nullptr);
  if (!uri) return false;
  g_uri_unref(uri);
  return true;
}

// The address up to its query or fragment.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

void logRefusal(const std::string& url) { logWarning("Failed to open mailbox URL: " + withoutQuery(url)); }

platform::Future<bool> launchedThrough(platform::UrlLauncherClient* client, std::string url) {
  std::exception_ptr failure;
  try {
    platform::Future<void> launching = client->launch(std::move(url));
    co_await launching;
    co_return true;
  } catch (const platform::PluginChannelError& error) {
    if (error.code() == "invalid_url" || error.code() == "launch_failed") co_return false;
    // Kept and thrown again after the handler, so a plugin error with another code fails the
    // future; exceptions of other types are not caught here and fail it directly.
    failure = std::current_exception();
  }
  std::rethrow_exception(failure);
}

// Both parameters live in the coroutine's frame, so installing another launcher during the wait
// cannot pull this one away.
platform::Future<void> opening(MailboxUrlLauncher launcher, std::string url) {
  platform::Future<bool> launching = launcher(url);
  if (!co_await launching) logRefusal(url);
}

}  // namespace

void installMailboxUrlLauncher(MailboxUrlLauncher launcher) { installed() = std::move(launcher); }

MailboxUrlLauncher mailboxUrlLauncherOf(platform::UrlLauncherClient& client) {
  return [&client](std::string url) { return launchedThrough(&client, std::move(url)); };
}

platform::Future<void> openMailboxUrlExternally(std::string url) {
  if (!parsesAsUri(url)) return platform::Future<void>::ready();
  const MailboxUrlLauncher& launcher = installed();
  // An empty std::function tests false, so before any install the address is logged and nothing is
  // called.
  if (!launcher || !opensOutsideTheApp(url)) {
    logRefusal(url);
    return platform::Future<void>::ready();
  }
  return opening(launcher, std::move(url));
}

}  // namespace tessarel

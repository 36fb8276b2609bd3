#pragma once

#include <functional>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class UrlLauncherClient;
}

// How the mailbox hands an address to the desktop: true when an application opened it, false when nothing did.
using MailboxUrlLauncher = std::function<platform::Future<bool>(std::string url)>;

// Installed by start-up once the platform's channels are registered; until then, and where none is installed,
// nothing opens. Main loop only.
void installMailboxUrlLauncher(MailboxUrlLauncher launcher);
// The URL launcher plugin as the mailbox's launcher: its refusals ("invalid_url", "launch_failed") answer false, any
// other failure fails. The client must outlive the launcher's use.
[[nodiscard]] MailboxUrlLauncher mailboxUrlLauncherOf(platform::UrlLauncherClient& client);

// Opens `url` in the application the desktop chooses, never inside the app. A text that is no URI is ignored. Only
// http, https and mailto addresses go out; another scheme, like an address the launcher could not open, is only
// logged as the warning "Failed to open mailbox URL: " and the address without its query (a signed download link
// carries its signature there); the user is told nothing. A failure of the launcher itself fails the result.
[[nodiscard]] platform::Future<void> openMailboxUrlExternally(std::string url);

}  // namespace tessarel
